#pragma once

// The bar at the top of a page pushed in the window: its title and its actions.

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace vundel {

class StyledLabel;

class PageToolbar : public QWidget {
    Q_OBJECT

public:
    explicit PageToolbar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    /// Appends an action at the trailing end.
    void addAction(QWidget* action);

    /// Marks a page (or the view that holds it) as showing its own title, so
    /// the window's bar does not repeat it.
    static constexpr const char* kShowsOwnTitle = "showsOwnTitle";

private:
    StyledLabel* m_title;
    QHBoxLayout* m_row;
};

} // namespace vundel
