#pragma once

// One group of a grouped form: a caption, the rows on a card, and a footer of
// explanatory text and, where a page needs them, widgets of its own.

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace vundel {

class Card;
class StyledLabel;

class FormSection : public QWidget {
    Q_OBJECT

public:
    enum class Style {
        fields,  // named fields (FormBuilder): the card shows from the start
        divided, // a list of rows kept apart by hairlines; no card until the first row
        compact, // a small plate with tighter corners and a stronger caption
    };

    /// An empty caption or footer takes no space.
    explicit FormSection(Style style, const QString& caption = {}, const QString& footer = {},
                         QWidget* parent = nullptr);

    Style style() const { return m_style; }
    /// The row beside the caption, for a badge.
    QHBoxLayout* headerRow() const { return m_headerRow; }
    QString header() const;

    Card* card() const { return m_card; }
    QWidget* rowsHost() const { return m_rowsHost; }
    QVBoxLayout* rows() const { return m_rows; }
    /// Appends a row, after a hairline in a divided section.
    void addRow(QWidget* row);

    void setFooter(const QString& footer);
    /// The footer text, empty while it is hidden.
    QString footer() const;
    StyledLabel* footerLabel() const { return m_footerText; }
    /// A footer widget of the caller's own (a button row), below the text.
    void addFooterWidget(QWidget* widget);

private:
    Style m_style;
    QHBoxLayout* m_headerRow;
    StyledLabel* m_header;
    Card* m_card;
    QWidget* m_rowsHost;
    QVBoxLayout* m_rows;
    QVBoxLayout* m_footer;
    StyledLabel* m_footerText;
    int m_rowCount = 0;
};

} // namespace vundel
