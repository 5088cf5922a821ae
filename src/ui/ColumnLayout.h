#pragma once

// One item, at most a given width, centred across the space it is given.

#include <QLayout>

namespace vundel {

/// The margins lie outside the column: a window wider than the column plus
/// its side margins keeps the column centred between empty margins; a
/// narrower one gives the column all of its width less the margins. The
/// item takes the whole height.
class ColumnLayout : public QLayout {
public:
    explicit ColumnLayout(int maxWidth, QWidget* parent = nullptr);
    ~ColumnLayout() override;

    int maxWidth() const { return m_maxWidth; }
    void setMaxWidth(int width);

    /// Holds one item; adding another replaces (and deletes) the first.
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_item ? 1 : 0; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int columnWidth(int outerWidth) const;

    QLayoutItem* m_item = nullptr;
    int m_maxWidth;
};

} // namespace vundel
