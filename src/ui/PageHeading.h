#pragma once

#include "ui/StyledLabel.h"

namespace vundel {

/// A heading inside a page: title 3, bold.
class PageHeading : public StyledLabel {
    Q_OBJECT

public:
    explicit PageHeading(const QString& text = {}, QWidget* parent = nullptr);
};

} // namespace vundel
