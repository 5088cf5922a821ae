/*
 * Builds a StyledLabel in the title3 style and makes it bold.
 */
#include "ui/PageHeading.h"

namespace vundel {

PageHeading::PageHeading(const QString& text, QWidget* parent)
    : StyledLabel(text, TextStyle::title3, Theme::Ink::primary, parent) {
    setWeight(QFont::Bold);
}

} // namespace vundel
