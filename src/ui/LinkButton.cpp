/*
 * Builds a flat button with the accent colour as its text in the active and inactive palette
 * groups only, so a disabled one keeps its disabled colour.
 */
#include "ui/LinkButton.h"

#include <QPushButton>

namespace vundel {

QPushButton* linkButton(const QString& text, std::optional<TextStyle> style) {
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    if (style)
        button->setFont(Theme::font(*style));
    QPalette ink = button->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        ink.setColor(group, QPalette::ButtonText, Theme::accentColor(ink));
    button->setPalette(ink);
    return button;
}

} // namespace vundel
