#pragma once

// The shared objects of the app, signed in against a fresh stand-in, with a preferences file
// of the test's own.

#include "../../app/AppFixture.h"
#include "appstate/Preferences.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

namespace vundel::testing {

struct MoneyKit : AppFixture {
    explicit MoneyKit(standin::Fixture::Kind fixture = standin::Fixture::Kind::activePerformer)
        : AppFixture(false) {
        if (fixture != standin::Fixture::Kind::activePerformer)
            h.server.resetState(fixture);
        h.signIn();
        build();
        preferences = std::make_unique<Preferences>(h.scratch.filePath("prefs.ini"));
        context.preferences = preferences.get();
    }

    /// Sessions and balance as the shell would have them.
    void refreshLive() {
        if (!await(live->refresh()).finished)
            qFatal("refresh did not finish");
    }

    std::unique_ptr<Preferences> preferences;
};

/// The confirmation or alert open over `owner`'s window, if any.
inline QMessageBox* openMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

inline QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

inline void saveShot(QWidget& w, const QString& name) {
    const QString dir = QStringLiteral(VUNDEL_BUILD_DIR) + "/screenshots/money";
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name + ".png");
}

} // namespace vundel::testing
