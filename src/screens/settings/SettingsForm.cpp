#include "screens/settings/SettingsForm.h"

#include "ui/FormSection.h"
#include "ui/PageToolbar.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

namespace {
constexpr int kFormWidth = 680;
}

SettingsForm::SettingsForm(QWidget* parent) : Page(kFormWidth, parent) {}

SettingsForm* SettingsForm::underToolbar(QWidget* view) {
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageToolbar(view->windowTitle(), view));
    auto* form = new SettingsForm(view);
    layout->addWidget(form);
    return form;
}

FormSection* SettingsForm::addSection(const QString& header) {
    auto* section = new FormSection(FormSection::Style::divided, header);
    addWidget(section);
    return section;
}

LabeledRow::LabeledRow(const QString& label, QWidget* trailing, QWidget* parent) : QWidget(parent) {
    build(label, trailing);
}

LabeledRow::LabeledRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent) {
    m_value = new StyledLabel(value, TextStyle::body, Theme::Ink::secondary);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    build(label, m_value);
}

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
