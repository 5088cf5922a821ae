#pragma once

// A line of text after a system symbol, as a form row shows a label.

#include "ui/Theme.h"

#include <QString>
#include <QWidget>

namespace vundel {

class StyledLabel;
class SymbolView;

class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    SymbolLabel(const QString& text, const QString& symbol, QWidget* parent = nullptr);

    QString text() const;
    QString symbol() const;
    StyledLabel* textLabel() const { return m_text; }
    SymbolView* symbolView() const { return m_symbol; }

private:
    SymbolView* m_symbol;
    StyledLabel* m_text;
};

} // namespace vundel
