// Helper of scripts/idle-wakeups: the floor it compares the app with, a bare Qt window in
// the same style, shown and doing nothing.

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(1120, 760);
    window.show();
    return app.exec();
}
