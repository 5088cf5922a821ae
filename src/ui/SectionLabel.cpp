/*
 * Passes its fixed style to StyledLabel and adds the medium weight.
 */
#include "ui/SectionLabel.h"

namespace vundel {

SectionLabel::SectionLabel(const QString& text, QWidget* parent)
    : StyledLabel(text, TextStyle::subheadline, Theme::Ink::secondary, parent) {
    setWeight(QFont::Medium);
}

} // namespace vundel
