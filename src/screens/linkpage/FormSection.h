#pragma once

// One section of a grouped form: a header, the rows on a rounded plate, and
// an explanatory footer.

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace vundel {

class StyledLabel;

class FormSection : public QWidget {
    Q_OBJECT

public:
    /// An empty header or footer takes no space.
    explicit FormSection(const QString& header = {}, const QString& footer = {},
                         QWidget* parent = nullptr);

    /// The row beside the header text, for a badge.
    QHBoxLayout* headerRow() const { return m_headerRow; }
    QVBoxLayout* rows() const { return m_rows; }
    void addRow(QWidget* row);
    void setFooter(const QString& footer);
    QString footer() const;
    QString header() const;
    StyledLabel* footerLabel() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_plate;
    QHBoxLayout* m_headerRow;
    StyledLabel* m_header;
    QVBoxLayout* m_rows;
    StyledLabel* m_footer;
};

} // namespace vundel
