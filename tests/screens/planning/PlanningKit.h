/*
 * Builds the client harness first, then the auth model, router and live store on top of it, and
 * offers them to screens through one AppContext. Requests made during setup are wiped from the
 * server's record, so later counts start from zero. The location source and picture helpers have
 * the same names as those in PlanningFakes.h, so a source file can include one of the two headers,
 * not both.
 */
#pragma once

// A signed-in client on a fresh stand-in with everything a planning screen
// is built from, and small helpers for the sheets it opens.

#include "ClientHarness.h"
#include "FakeDesktop.h"
#include "api/AuthModel.h"
#include "appstate/Connectivity.h"
#include "appstate/Router.h"
#include "live/LiveStore.h"
#include "platform/LocationSource.h"
#include "screens/common/AppContext.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace vundel::testing {

/// A location source whose answers the test gives.
class ScriptedLocation : public LocationSource {
public:
    explicit ScriptedLocation(Authorization authorization = Authorization::authorized,
                              QObject* parent = nullptr)
        : LocationSource(parent), status(authorization) {}
    Authorization authorization() const override { return status; }
    void requestAuthorization() override { ++authorizationRequests; }
    void requestLocation() override { ++locationRequests; }

    void deliver(const QList<QGeoCoordinate>& fixes) { emit locationsUpdated(fixes); }
    void fail() { emit failed(); }
    void change(Authorization a) {
        status = a;
        emit authorizationChanged(a);
    }

    Authorization status;
    int authorizationRequests = 0;
    int locationRequests = 0;
};

struct PlanningKit {
    explicit PlanningKit(bool signIn = true) {
        if (signIn)
            h.signIn();
        auth = std::make_unique<AuthModel>(h.api.get(), &h.cache);
        // Without a sign-in there is no session to load, so the reload is skipped. A failed reload
        // ends the process, because no later check would mean anything.
        if (signIn && !await(auth->reload()).ok())
            qFatal("reload did not finish");
        router = std::make_unique<Router>();
        live = std::make_unique<LiveStore>(h.api.get(), &desktop);
        // The context holds plain pointers into this kit, so a screen built from it must be gone
        // before the kit is.
        context = AppContext{auth.get(), router.get(), live.get(), nullptr, &connectivity,
                             &h.cache,   &h.network,   nullptr,    &desktop};
        h.server.clearRequests();
    }

    void loadSessions() {
        await(live->refresh());
        h.server.clearRequests();
    }

    // Keeps just the calls to the service: "/api/v1/sessions" stays, "/media/p.png" is dropped.
    QList<standin::RecordedRequest> apiRequests() const {
        QList<standin::RecordedRequest> out;
        for (const auto& r : h.server.requests())
            if (r.path.startsWith(QLatin1String("/api/")))
                out.append(r);
        return out;
    }

    // Members are destroyed from last to first, so the models go before the desktop and harness
    // whose addresses they received.
    ClientHarness h;
    FakeDesktop desktop;
    Connectivity connectivity{false};
    std::unique_ptr<AuthModel> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<LiveStore> live;
    AppContext context;
};

inline QByteArray encodedPicture(QSize size, const char* format = "png", QColor color = Qt::red) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline QImage decodedPicture(const QByteArray& bytes) {
    QImage image;
    image.loadFromData(bytes);
    return image;
}

/// The newest top-level widget of that type that is shown.
template <class T> T* shownWindow() {
    // Stays null when no window matches, so callers check the result before using it.
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            found = t;
    return found;
}

} // namespace vundel::testing
