#pragma once

// Grouped forms: captioned cards of named rows, each with an optional line below.

#include <QList>
#include <QPointer>
#include <QString>

class QFormLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vundel {

class Page;
class StyledLabel;

/// Appends groups to a page so that a settings-style page reads as the list
/// of its rows:
///
///     FormBuilder form(page);
///     form.section().row(u"Full legal name"_s, m_fullName);
///     form.footer(u"Used for payouts. Not shown to fans."_s);
///     form.section(u"Business terms"_s).wide(m_termsView).wide(m_accept);
///
/// Every row name of the form shares one column width, so the fields line up
/// down the page across groups.
class FormBuilder {
public:
    /// Where a row's name stands against its field.
    enum class NameAlignment {
        centred,   // level with a one-line field
        firstLine, // level with the first line of a taller field
    };

    explicit FormBuilder(Page* page);
    FormBuilder(const FormBuilder&) = delete;
    FormBuilder& operator=(const FormBuilder&) = delete;

    /// Starts a group: the caption when given, then a card for the rows that follow.
    FormBuilder& section(const QString& caption = {});
    /// A named row in the current group.
    FormBuilder& row(const QString& name, QWidget* field,
                     NameAlignment alignment = NameAlignment::centred);
    /// A row across the whole card: a check box, a button, a LoadView of rows.
    FormBuilder& wide(QWidget* widget);
    /// The footnote under the current group's card; set its text later when it depends on input.
    StyledLabel* footer(const QString& text);

    /// A named row on a widget of its own, sharing the form's name column, for
    /// wrapping (in a LoadView, say) before it is added with `wide`.
    QWidget* rowWidget(const QString& name, QWidget* field);

    /// The current group, caption, card and footer, to hide or show it whole.
    QWidget* currentSection() const { return m_section; }
    /// The name of the row added last.
    QLabel* lastName() const { return m_lastName; }

    /// A one-line text field of the form's height, named for accessibility.
    static QLineEdit* textField(const QString& accessibleName);

private:
    QLabel* nameLabel(const QString& text, NameAlignment alignment);
    static QFormLayout* rowsLayout(QWidget* host);

    Page* m_page;
    QWidget* m_section = nullptr;
    QVBoxLayout* m_sectionLayout = nullptr;
    QFormLayout* m_rows = nullptr;
    QLabel* m_lastName = nullptr;
    QList<QPointer<QLabel>> m_names;
    int m_nameWidth = 0;
};

} // namespace vundel
