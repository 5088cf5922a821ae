// The window manager behind its interface: a watched window's frame is reported once the
// window is on screen (offscreen: Qt's own margins; on X11: the manager's extents, 0 without
// a manager), and only for the windows it watches.

#include "platform/X11WindowManager.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace vundel;

class TestWindowManager : public QObject {
    Q_OBJECT

private slots:
    void reportsTheFrameOnceShown() {
        X11WindowManager windows;
        QWindow window;
        window.resize(200, 100);
        window.create();
        QSignalSpy known(&windows, &WindowManager::frameKnown);
        windows.watchFrame(&window);
        windows.showOnEveryWorkspace(&window);
        window.show();
        QVERIFY(known.wait(10000));
        QCOMPARE(known.first().at(0).value<QWindow*>(), &window);
        const QMargins expected = windows.isX11()
                                      ? windows.readFrameExtents(&window).value_or(QMargins())
                                      : window.frameMargins();
        QCOMPARE(known.first().at(1).value<QMargins>(), expected);
    }

    void unwatchedWindowsAreNotReported() {
        X11WindowManager windows;
        QWindow watched;
        watched.resize(200, 100);
        watched.create();
        windows.watchFrame(&watched);
        QWindow other;
        other.resize(200, 100);
        QSignalSpy known(&windows, &WindowManager::frameKnown);
        other.show();
        watched.show();
        QVERIFY(known.wait(10000));
        QTRY_VERIFY(watched.isExposed() && other.isExposed());
        for (const QList<QVariant>& report : std::as_const(known))
            QCOMPARE(report.at(0).value<QWindow*>(), &watched);
    }

    void watchedWindowMayGoAway() {
        X11WindowManager windows;
        QSignalSpy known(&windows, &WindowManager::frameKnown);
        {
            QWindow window;
            window.resize(200, 100);
            window.create();
            windows.watchFrame(&window);
            window.show();
        }
        // A report already on its way for a window that is gone is dropped.
        QWindow next;
        next.resize(200, 100);
        next.create();
        windows.watchFrame(&next);
        next.show();
        QVERIFY(known.wait(10000));
        for (const QList<QVariant>& report : std::as_const(known))
            QCOMPARE(report.at(0).value<QWindow*>(), &next);
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"
