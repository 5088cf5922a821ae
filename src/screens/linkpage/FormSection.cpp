/*
 * Stacks a header line, a plate holding the rows, and a footer in one column. The constructor
 * builds these parts up front and hides a header or footer label whose text is empty. Rows go into
 * a layout owned by the plate, so they appear on its painted background.
 */
#include "screens/linkpage/FormSection.h"

#include "ui/Card.h"
#include "ui/StyledLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vundel {

namespace {
class Plate : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Card::paintPlate(painter, QRectF(rect()), palette(), 10);
    }
};
} // namespace

FormSection::FormSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent), m_plate(new Plate(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_headerRow = new QHBoxLayout;
    m_headerRow->setSpacing(6);
    m_header = new StyledLabel(header, TextStyle::subheadline, Theme::Ink::secondary, this);
    m_header->setWeight(QFont::DemiBold);
    m_header->setVisible(!header.isEmpty());
    m_headerRow->setContentsMargins(10, 0, 10, 0);
    m_headerRow->addWidget(m_header);
    m_headerRow->addStretch(1);
    layout->addLayout(m_headerRow);
    // Installed on the plate rather than on the section, so addRow() makes the row a child of the
    // plate.
    m_rows = new QVBoxLayout(m_plate);
    m_rows->setContentsMargins(14, 10, 14, 10);
    m_rows->setSpacing(10);
    layout->addWidget(m_plate);
    m_footer = new StyledLabel(footer, TextStyle::footnote, Theme::Ink::secondary, this);
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(10, 0, 10, 0);
    m_footer->setVisible(!footer.isEmpty());
    layout->addWidget(m_footer);
}

void FormSection::addRow(QWidget* row) {
    m_rows->addWidget(row);
}

// Visibility follows the text, so an emptied footer gives up its space and a later one brings it
// back.
void FormSection::setFooter(const QString& footer) {
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
}

QString FormSection::footer() const {
    // isHidden() reads the label's own flag; isVisible() would also be false while the section's
    // window is not shown yet.
    return m_footer->isHidden() ? QString() : m_footer->text();
}

QString FormSection::header() const {
    return m_header->text();
}

void FormSection::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
}

} // namespace vundel
