// The application window: its menus and its root view over the shared objects.

#include "AppFixture.h"
#include "app/AppWindow.h"
#include "app/RootView.h"
#include "screens/account/SignInView.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

QStringList titles(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

} // namespace

class TestAppWindow : public QObject {
    Q_OBJECT

private slots:
    void windowHoldsTheRootViewAndTheFileMenu() {
        AppFixture f;
        QPointer<AppWindow> window = new AppWindow(f.context, nullptr);
        QCOMPARE(window->objectName(), "main");
        QCOMPARE(window->windowTitle(), "VUNDEL Business");
        QCOMPARE(window->centralWidget(), window->rootView());
        QVERIFY(qobject_cast<SignInView*>(window->rootView()->screen()));
        QVERIFY(window->minimumWidth() >= 920 && window->minimumHeight() >= 620);
        QCOMPARE(titles(window->fileMenu()),
                 QStringList({"Close Window", "-", "Quit VUNDEL Business"}));
        window->show();
        QVERIFY(window->close());
        QTRY_VERIFY(!window); // closing deletes it; the app goes on
    }
};

QTEST_MAIN(TestAppWindow)
#include "tst_app_window.moc"
