/*
 * Builds a form from FormSection cards, one per group, and sends each named row, whole-width row
 * or footnote to the group opened last. section() gives the new card a form layout of its own and
 * keeps it in m_rows, where row() and wide() append. Those two and footer() open an uncaptioned
 * group themselves if there is none yet. Names from row() and rowWidget() all pass through
 * nameLabel(), which holds one column width for the whole form.
 */
#include "ui/FormBuilder.h"

#include "ui/FormSection.h"
#include "ui/Page.h"
#include "ui/StyledLabel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vundel {

namespace {

constexpr int kRowHeight = 28;

} // namespace

FormBuilder::FormBuilder(Page* page) : m_page(page) {}

FormBuilder& FormBuilder::section(const QString& caption) {
    m_section = new FormSection(FormSection::Style::fields, caption);
    auto* rows = new QWidget;
    m_rows = rowsLayout(rows);
    m_section->addRow(rows);
    m_page->addWidget(m_section);
    return *this;
}

FormBuilder& FormBuilder::row(const QString& name, QWidget* field, NameAlignment alignment) {
    if (!m_rows)
        section();
    m_rows->addRow(nameLabel(name, alignment), field);
    return *this;
}

FormBuilder& FormBuilder::wide(QWidget* widget) {
    if (!m_rows)
        section();
    m_rows->addRow(widget);
    return *this;
}

StyledLabel* FormBuilder::footer(const QString& text) {
    if (!m_rows)
        section();
    // setFooter() hides the label when the text is empty, so the show() below has to come after
    // it.
    m_section->setFooter(text);
    // Shown even while empty: callers whose footnote depends on input set its text later.
    m_section->footerLabel()->show();
    return m_section->footerLabel();
}

// The host has no parent until the caller places it, and it joins no group by itself. Its name
// still counts towards the shared column and becomes lastName().
QWidget* FormBuilder::rowWidget(const QString& name, QWidget* field) {
    auto* host = new QWidget;
    rowsLayout(host)->addRow(nameLabel(name, NameAlignment::centred), field);
    return host;
}

QLineEdit* FormBuilder::textField(const QString& accessibleName) {
    auto* field = new QLineEdit;
    field->setAccessibleName(accessibleName);
    field->setMinimumHeight(kRowHeight);
    return field;
}

QLabel* FormBuilder::nameLabel(const QString& text, NameAlignment alignment) {
    auto* name = new QLabel(text);
    name->setTextFormat(Qt::PlainText);
    name->setMinimumHeight(kRowHeight);
    if (alignment == NameAlignment::firstLine) {
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        name->setContentsMargins(0, 5, 0, 0);
    } else {
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The widest name so far sets the column for every group.
    const int width = name->fontMetrics().horizontalAdvance(text) + 8;
    // The column only grows. With names 90, 120 and 70 wide, the second raises the first to 120
    // and the third is given 120 too. Labels destroyed in the meantime read as null in m_names and
    // are skipped.
    if (width > m_nameWidth) {
        m_nameWidth = width;
        for (const QPointer<QLabel>& earlier : std::as_const(m_names)) {
            if (earlier)
                earlier->setMinimumWidth(m_nameWidth);
        }
    }
    name->setMinimumWidth(m_nameWidth);
    m_names.append(name);
    m_lastName = name;
    return name;
}

QFormLayout* FormBuilder::rowsLayout(QWidget* host) {
    auto* form = new QFormLayout(host);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(10);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return form;
}

} // namespace vundel
