/*
 * Lays out one form group from top to bottom: a caption row, a card holding the rows, and a footer
 * column. The constructor makes all three at once and hides the parts that have nothing to show,
 * so later calls only fill or reveal them. The style decides insets, padding, corner radius and
 * caption weight through metrics(), and also whether addRow() puts dividers between rows.
 */
#include "ui/FormSection.h"

#include "ui/Card.h"
#include "ui/Divider.h"
#include "ui/SectionLabel.h"

#include <QBoxLayout>

namespace vundel {

namespace {

struct Metrics {
    int textInset;    // caption and footer, from the card's edge
    QMargins padding; // inside the card
    qreal radius;
    QFont::Weight captionWeight;
};

// The fields style leaves the switch and takes the final return, which also gives the function a
// value on every path.
Metrics metrics(FormSection::Style style) {
    switch (style) {
    case FormSection::Style::divided:
        return {4, QMargins(14, 14, 14, 14), Card::kRadius, QFont::Medium};
    case FormSection::Style::compact:
        return {10, QMargins(14, 10, 14, 10), 10, QFont::DemiBold};
    case FormSection::Style::fields:
        break;
    }
    return {12, QMargins(12, 12, 12, 12), Card::kRadius, QFont::Medium};
}

} // namespace

FormSection::FormSection(Style style, const QString& caption, const QString& footer,
                         QWidget* parent)
    : QWidget(parent), m_style(style) {
    const Metrics m = metrics(style);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_headerRow = new QHBoxLayout;
    m_headerRow->setContentsMargins(m.textInset, 0, m.textInset, 0);
    m_headerRow->setSpacing(6);
    m_header = new SectionLabel(caption, this);
    m_header->setWeight(m.captionWeight);
    m_header->setVisible(!caption.isEmpty());
    m_headerRow->addWidget(m_header);
    m_headerRow->addStretch(1);
    layout->addLayout(m_headerRow);

    m_card = new Card(0, this);
    m_card->setRadius(m.radius);
    m_rowsHost = new QWidget(m_card);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(m.padding);
    m_rows->setSpacing(10);
    m_card->setContent(m_rowsHost);
    layout->addWidget(m_card);
    // An empty divided list would show as a bare plate; addRow() reveals the card.
    if (style == Style::divided)
        m_card->hide();

    m_footer = new QVBoxLayout;
    m_footer->setContentsMargins(m.textInset, 0, m.textInset, 0);
    m_footerText = new StyledLabel(footer, TextStyle::footnote, Theme::Ink::secondary, this);
    m_footerText->setWordWrap(true);
    m_footerText->setVisible(!footer.isEmpty());
    m_footer->addWidget(m_footerText);
    layout->addLayout(m_footer);
}

QString FormSection::header() const {
    return m_header->text();
}

// The divider goes before every row but the first, so three rows get two. m_rowCount counts calls
// to this method: a widget put straight into rows() is not counted and gets no divider.
void FormSection::addRow(QWidget* row) {
    if (m_style == Style::divided && m_rowCount > 0)
        m_rows->addWidget(new Divider(Qt::Horizontal, 0, m_rowsHost));
    m_rows->addWidget(row);
    ++m_rowCount;
    m_card->show();
}

void FormSection::setFooter(const QString& footer) {
    m_footerText->setText(footer);
    m_footerText->setVisible(!footer.isEmpty());
}

QString FormSection::footer() const {
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the window is not yet on screen, and the text would be lost.
    return m_footerText->isHidden() ? QString() : m_footerText->text();
}

// The section becomes the widget's parent and so its owner. Widgets stack in the order they are
// added, and setFooter() does not touch them.
void FormSection::addFooterWidget(QWidget* widget) {
    widget->setParent(this);
    m_footer->addWidget(widget);
}

} // namespace vundel
