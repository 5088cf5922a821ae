#pragma once

// The logo, the product name and the word "Business" above the account forms.

#include <QWidget>

namespace vundel {

class BrandHeader : public QWidget {
    Q_OBJECT

public:
    explicit BrandHeader(QWidget* parent = nullptr);
};

} // namespace vundel
