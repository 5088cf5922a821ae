#pragma once

// Screens that later releases fill in. Each stands where its real screen will
// stand, built with the same arguments, and says plainly that it is not there yet.

#include "appstate/Router.h"
#include "screens/common/AppContext.h"

#include <QString>
#include <QWidget>

namespace vundel {

class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& title, const QString& symbol, const QString& detail,
                      QWidget* parent = nullptr);
    const QString& title() const { return m_title; }

private:
    QString m_title;
};

class SessionScreen : public PlaceholderScreen {
    Q_OBJECT
public:
    SessionScreen(const AppContext& context, const QString& sessionId, bool isLiveSection,
                  QWidget* parent = nullptr);
    const QString& sessionId() const { return m_sessionId; }
    bool isLiveSection() const { return m_isLiveSection; }

private:
    QString m_sessionId;
    bool m_isLiveSection;
};

} // namespace vundel
