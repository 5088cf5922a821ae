#pragma once

#include "appstate/Preferences.h"
#include "screens/common/AppContext.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QAction;
class QSystemTrayIcon;

namespace vundel {

class Preferences;
class TrayPanel;

/// The app's presence in the desktop's tray: the brand mark, the record mark
/// while a session is live (its net total in the tooltip, since a tray icon
/// carries no text) or the pause mark, and a click that opens the tray panel.
/// Where no tray exists, the panel is opened from the main window's menu.
class Tray : public QObject {
    Q_OBJECT
public:
    struct Label {
        enum class Kind { brand, record, pause };
        Kind kind = Kind::brand;
        /// The net total of a live session with a snapshot.
        std::optional<QString> text;
        friend bool operator==(const Label&, const Label&) = default;
    };

    /// `openWindow` opens the main window or brings it forward, and activates the app.
    Tray(const AppContext& context, Preferences* preferences, std::function<void()> openWindow,
         QObject* parent = nullptr);
    ~Tray() override;

    static bool isAvailable();
    /// Where the panel opens: centred under the icon's middle (above it when the icon sits
    /// at the bottom of the screen), kept inside `area`.
    static QPoint panelPosition(const QRect& icon, const QSize& panel, const QRect& area);
    /// The icon of each label, drawn to be seen on light and dark panels.
    static QIcon iconFor(Label::Kind kind);
    /// What the tray shows now.
    Label label() const;
    /// The tooltip: the name, the live total, and the gifts since the app was last active
    /// (the launcher badge's count).
    QString toolTip() const;

    /// Made on first need; until then nothing is built or refreshed for it.
    TrayPanel* panel();
    bool hasPanel() const { return m_panel; }
    /// Actions the panel answers to (the app's shortcuts), added when it is made.
    void setPanelActions(QList<QAction*> actions);
    /// Opens the panel (under the icon where there is one), or closes it when open. The click
    /// that took the focus from an open panel (which hid it) does not open it again.
    void togglePanel();
    /// What a click on the icon does: a double click is the first click's alone.
    void activate(int reason);
    void showPanel();
    QSystemTrayIcon* icon() const { return m_icon; }

private:
    /// The icon and tooltip follow at most a few times a second, not every frame.
    void scheduleSync();
    void sync();

    AppContext m_context;
    QPointer<Preferences> m_preferences;
    std::function<void()> m_openWindow;
    QSystemTrayIcon* m_icon = nullptr;
    QPointer<TrayPanel> m_panel;
    QList<QAction*> m_panelActions;
    std::optional<Label> m_shown;
    QString m_shownToolTip;
    QTimer m_syncTimer;
};

} // namespace vundel
