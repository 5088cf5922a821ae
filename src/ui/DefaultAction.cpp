#include "ui/DefaultAction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

namespace vundel {

namespace {

/// While a pop-up is open, Return, Enter and Escape act on it alone: whatever the pop-up does
/// with them, no shortcut of the window under it fires. A picker's list otherwise lets them
/// through to the window's shortcuts, so Return both picked an item and pressed the sheet's
/// main button.
class PopupKeys : public QObject {
public:
    using QObject::QObject;

    static void install() {
        static QPointer<PopupKeys> installed;
        if (installed || !qApp)
            return;
        installed = new PopupKeys(qApp);
        qApp->installEventFilter(installed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride || event == m_forwarding ||
            !popupHasKeyboard())
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            break;
        default:
            return false;
        }
        // The pop-up answers first (a picker's list takes its item here), then the key
        // counts as taken, so the shortcut map leaves it alone.
        m_forwarding = event;
        QCoreApplication::sendEvent(watched, event);
        m_forwarding = nullptr;
        event->accept();
        return true;
    }

private:
    QEvent* m_forwarding = nullptr;
};

/// Keeps one button the dialog's only default, again at every show.
class MainButton : public QObject {
public:
    MainButton(QWidget* screen, QPushButton* button)
        : QObject(screen), m_screen(screen), m_button(button) {
        screen->installEventFilter(this);
        apply();
    }

    void apply() {
        if (!m_screen)
            return;
        auto* dialog = qobject_cast<QDialog*>(m_screen->window());
        if (!dialog)
            return;
        for (QPushButton* other : dialog->findChildren<QPushButton*>()) {
            // A question open over the dialog keeps its own buttons.
            if (other != m_button && other->window() == dialog)
                other->setAutoDefault(false);
        }
        if (m_button)
            m_button->setDefault(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Before the dialog picks a default of its own, which it does once it is shown.
        if (watched == m_screen && event->type() == QEvent::Show)
            apply();
        return false;
    }

private:
    QPointer<QWidget> m_screen;
    QPointer<QPushButton> m_button;
};

void addShortcut(QWidget* screen, QAbstractButton* button, int key, Qt::ShortcutContext context) {
    auto* shortcut = new QShortcut(QKeySequence(key), screen);
    shortcut->setContext(context);
    QPointer<QAbstractButton> target(button);
    QObject::connect(shortcut, &QShortcut::activated, screen, [target] {
        if (target && target->isEnabled() && target->isVisible() && !popupHasKeyboard())
            target->click();
    });
}

} // namespace

bool popupHasKeyboard() {
    return QApplication::activePopupWidget() != nullptr;
}

void setDefaultAction(QWidget* screen, QAbstractButton* button) {
    PopupKeys::install();
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        addShortcut(screen, button, key, Qt::WidgetWithChildrenShortcut);
    if (auto* push = qobject_cast<QPushButton*>(button))
        setMainButton(screen, push);
    else
        setMainButton(screen, nullptr);
}

void setEscapeAction(QWidget* screen, QAbstractButton* button) {
    PopupKeys::install();
    addShortcut(screen, button, Qt::Key_Escape, Qt::WidgetWithChildrenShortcut);
}

void setMainButton(QWidget* screen, QPushButton* button) {
    PopupKeys::install();
    new MainButton(screen, button);
}

} // namespace vundel
