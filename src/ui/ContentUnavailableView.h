#pragma once

// A centred panel that says why there is nothing to show, with its actions.

#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace vundel {

class StyledLabel;
class SymbolView;

/// A large symbol, a title, an optional description and a row of buttons,
/// centred in the space it is given.
class ContentUnavailableView : public QWidget {
    Q_OBJECT

public:
    ContentUnavailableView(const QString& title, const QString& symbol,
                           const QString& description = {}, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QString description() const;
    /// An empty description hides its line.
    void setDescription(const QString& description);
    void setSymbol(const QString& symbol);

    /// Appends a button to the action row; a prominent one is filled with the accent.
    QPushButton* addAction(const QString& text, bool prominent = false);
    /// Puts a control of the caller's own in the action row, at `position` (-1: the end).
    void addActionWidget(QWidget* widget, int position = -1);

    SymbolView* symbolView() const { return m_symbol; }
    StyledLabel* titleLabel() const { return m_title; }
    StyledLabel* descriptionLabel() const { return m_description; }

private:
    SymbolView* m_symbol;
    StyledLabel* m_title;
    StyledLabel* m_description;
    QWidget* m_actions;
    QHBoxLayout* m_actionRow;
};

} // namespace vundel
