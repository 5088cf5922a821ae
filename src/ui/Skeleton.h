#pragma once

// Ready-made loading placeholders in the rough form of the content to come.

#include <QList>
#include <QWidget>

namespace vundel {

class Divider;
class SkeletonBlock;

class Skeleton : public QWidget {
    Q_OBJECT

public:
    enum class Kind { rows, card, text, field, screen };

    /// Which placeholder, with its count of rows or lines, or its height.
    struct Shape {
        Kind kind = Kind::screen;
        int count = 0;
        int height = 0;

        /// `count` two-line rows with dividers between them.
        static Shape rows(int count) { return {Kind::rows, count, 0}; }
        /// One full-width block of a card's height.
        static Shape card(int height) { return {Kind::card, 0, height}; }
        /// A heading bar and `lines` lines of text; every fourth line is short.
        static Shape text(int lines) { return {Kind::text, lines, 0}; }
        /// One form field.
        static Shape field() { return {Kind::field, 0, 0}; }
        /// A whole page: a card above four rows, in a centred column.
        static Shape screen() { return {Kind::screen, 0, 0}; }
    };

    explicit Skeleton(Shape shape, QWidget* parent = nullptr);

    const Shape& shape() const { return m_shape; }
    QList<SkeletonBlock*> blocks() const;
    QList<Divider*> dividers() const;

private:
    void buildRows(QWidget* host, int count);
    void buildText(QWidget* host, int lines);

    Shape m_shape;
};

} // namespace vundel
