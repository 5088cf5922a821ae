#include "app/PlaceholderScreens.h"

#include "ui/ContentUnavailableView.h"

#include <QVBoxLayout>

namespace vundel {

namespace {
// Added under the detail of each placeholder, on a line of its own.
const QString kLater = QStringLiteral("This screen arrives in a later release.");
}

// The title is also the accessible name, so a screen reader announces the same words.
PlaceholderScreen::PlaceholderScreen(const QString& title, const QString& symbol,
                                     const QString& detail, QWidget* parent)
    : QWidget(parent), m_title(title) {
    setObjectName(QStringLiteral("placeholder"));
    setAccessibleName(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ContentUnavailableView(title, symbol, detail + u'\n' + kLater, this));
}

// The context is not used. For id 42 with isLiveSection true, the title is "Live session" and the
// detail reads "The console of session 42."
SessionScreen::SessionScreen(const AppContext&, const QString& sessionId, bool isLiveSection,
                             QWidget* parent)
    : PlaceholderScreen(isLiveSection ? QStringLiteral("Live session") : QStringLiteral("Session"),
                        QStringLiteral("record.circle"),
                        QStringLiteral("The console of session %1.").arg(sessionId), parent),
      m_sessionId(sessionId), m_isLiveSection(isLiveSection) {}

} // namespace vundel
