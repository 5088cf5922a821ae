/*
 * Builds the blocks of a settings page: a form stacks sections, a section puts its rows in a card
 * between an optional header and a footer, and a labeled row pairs a label with a trailing widget
 * or text. A section's card stays hidden until addRow() gives it a first row, so a section may
 * consist of header and footer alone.
 */
#include "screens/settings/SettingsForm.h"

#include "ui/Card.h"
#include "ui/Divider.h"
#include "ui/SectionLabel.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

namespace {
constexpr int kFormWidth = 680;
}

SettingsSection::SettingsSection(const QString& header, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!header.isEmpty()) {
        auto* title = new SectionLabel(header, this);
        title->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(title);
    }
    m_card = new Card(14, this);
    auto* host = new QWidget(m_card);
    m_rows = new QVBoxLayout(host);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    m_card->setContent(host);
    layout->addWidget(m_card);
    m_footer = new QVBoxLayout;
    m_footer->setContentsMargins(4, 0, 4, 0);
    layout->addLayout(m_footer);
    m_card->hide();
}

QWidget* SettingsSection::rowsHost() const {
    return m_card->content();
}

void SettingsSection::addRow(QWidget* row) {
    // A divider goes before each row except the first, so three rows get two dividers and none
    // trails at the end.
    if (m_rowCount > 0)
        m_rows->addWidget(new Divider(Qt::Horizontal, 0, m_card->content()));
    m_rows->addWidget(row);
    ++m_rowCount;
    m_card->show();
}

void SettingsSection::setFooterText(const QString& text) {
    // The label is made on the first call and reused afterwards, so repeated calls replace the
    // text instead of stacking labels.
    if (!m_footerText) {
        m_footerText = new StyledLabel(text, TextStyle::footnote, Theme::Ink::secondary, this);
        m_footerText->setWordWrap(true);
        m_footer->addWidget(m_footerText);
    }
    m_footerText->setText(text);
}

// Takes ownership through the parent and appends below whatever the footer already holds.
void SettingsSection::setFooterWidget(QWidget* footer) {
    footer->setParent(this);
    m_footer->addWidget(footer);
}

SettingsForm::SettingsForm(QWidget* parent) : Page(kFormWidth, parent) {}

SettingsSection* SettingsForm::addSection(const QString& header) {
    auto* section = new SettingsSection(header);
    addWidget(section);
    return section;
}

LabeledRow::LabeledRow(const QString& label, QWidget* trailing, QWidget* parent) : QWidget(parent) {
    build(label, trailing);
}

LabeledRow::LabeledRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent) {
    // Created without a parent; build() adopts it.
    m_value = new StyledLabel(value, TextStyle::body, Theme::Ink::secondary);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    build(label, m_value);
}

// Shared by both constructors. The label takes the spare width, which pushes the trailing widget
// to the right; a null one leaves just the label.
void LabeledRow::build(const QString& label, QWidget* trailing) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_label = new StyledLabel(label, TextStyle::body, Theme::Ink::primary, this);
    layout->addWidget(m_label, 1);
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        layout->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
}

QString LabeledRow::label() const {
    return m_label->text();
}

} // namespace vundel
