#include "app/PlaceholderScreens.h"

#include "ui/ContentUnavailableView.h"

#include <QVBoxLayout>

namespace vundel {

namespace {
const QString kLater = QStringLiteral("This screen arrives in a later release.");
}

PlaceholderScreen::PlaceholderScreen(const QString& title, const QString& symbol,
                                     const QString& detail, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(QStringLiteral("placeholder"));
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ContentUnavailableView(title, symbol, detail + u'\n' + kLater, this));
}

} // namespace vundel
