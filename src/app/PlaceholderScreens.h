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

} // namespace vundel
