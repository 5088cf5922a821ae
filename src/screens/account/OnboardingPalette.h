#pragma once

// The fixed colours of the onboarding panel and its drawings.

#include <QColor>

namespace vundel {

/// sRGB, fully opaque, each made once on first use.
class OnboardingPalette {
public:
    static const QColor& night();
    static const QColor& red();
    static const QColor& deepRed();
    static const QColor& darkRed();
    static const QColor& darkestRed();
    static const QColor& pink();
    static const QColor& ink();
    static const QColor& charcoal();
    static const QColor& grey();
    static const QColor& mist();
};

} // namespace vundel
