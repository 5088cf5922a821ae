#pragma once

// The one way a screen asks before it acts.

#include <QMessageBox>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace vundel {

struct ConfirmationText {
    QString title;
    /// Under the title; none when empty.
    QString message;
    /// The button that acts ("End session").
    QString action;
    /// The button that changes nothing ("Keep performing").
    QString keep;
    /// An action that cannot be undone: Return, Enter and Escape all answer with `keep`, so
    /// the action takes a click, or Space once it has the focus.
    bool irreversible = true;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

/// A window-modal question over `owner`'s window, deleted when it closes.
struct Confirmation {
    QMessageBox* box = nullptr;
    QPushButton* action = nullptr;
    QPushButton* keep = nullptr;

    /// `onAction` runs when the action is chosen, only while `owner` exists and, when given,
    /// `stillHolds` answers true then: an answer that comes after its reason went does nothing.
    static Confirmation ask(QWidget* owner, const ConfirmationText& text,
                            std::function<void()> onAction, std::function<bool()> stillHolds = {});
};

} // namespace vundel
