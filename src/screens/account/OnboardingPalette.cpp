/*
 * Supplies fixed colours as references to function-local statics, so a caller may keep a reference
 * until static objects are destroyed at exit, and no setup call has to come first.
 */
#include "screens/account/OnboardingPalette.h"

namespace vundel {

namespace {
// Channels are fractions of 1, not steps of 255: red() passes 0.898, 0.282 and 0.302, which
// QColor::name() writes as #e5484d.
QColor rgb(float r, float g, float b) {
    return QColor::fromRgbF(r, g, b, 1.0f);
}
} // namespace

const QColor& OnboardingPalette::night() {
    static const QColor c = rgb(0.055f, 0.055f, 0.063f);
    return c;
}

const QColor& OnboardingPalette::red() {
    static const QColor c = rgb(0.898f, 0.282f, 0.302f);
    return c;
}

const QColor& OnboardingPalette::deepRed() {
    static const QColor c = rgb(0.792f, 0.188f, 0.188f);
    return c;
}

const QColor& OnboardingPalette::darkRed() {
    static const QColor c = rgb(0.478f, 0.071f, 0.071f);
    return c;
}

const QColor& OnboardingPalette::darkestRed() {
    static const QColor c = rgb(0.275f, 0.016f, 0.016f);
    return c;
}

const QColor& OnboardingPalette::pink() {
    static const QColor c = rgb(0.949f, 0.639f, 0.647f);
    return c;
}

const QColor& OnboardingPalette::ink() {
    static const QColor c = rgb(0.078f, 0.078f, 0.086f);
    return c;
}

const QColor& OnboardingPalette::charcoal() {
    static const QColor c = rgb(0.09f, 0.09f, 0.102f);
    return c;
}

const QColor& OnboardingPalette::grey() {
    static const QColor c = rgb(0.227f, 0.227f, 0.251f);
    return c;
}

const QColor& OnboardingPalette::mist() {
    static const QColor c = rgb(0.631f, 0.631f, 0.667f);
    return c;
}

} // namespace vundel
