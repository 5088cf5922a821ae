#pragma once

#include "ui/StyledLabel.h"

namespace vundel {

/// The caption above a group of content: subheadline, medium, secondary.
class SectionLabel : public StyledLabel {
    Q_OBJECT

public:
    explicit SectionLabel(const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace vundel
