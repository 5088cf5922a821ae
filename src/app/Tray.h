#pragma once

#include "appstate/Preferences.h"
#include "screens/common/AppContext.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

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
    /// What the tray shows now.
    Label label() const;
    /// The tooltip: the name, the live total, and the gifts since the app was last active
    /// (the launcher badge's count).
    QString toolTip() const;

    TrayPanel* panel();
    /// Opens the panel (under the icon where there is one), or closes it when open.
    void togglePanel();
    void showPanel();
    QSystemTrayIcon* icon() const { return m_icon; }

private:
    void sync();

    AppContext m_context;
    QPointer<Preferences> m_preferences;
    std::function<void()> m_openWindow;
    QSystemTrayIcon* m_icon = nullptr;
    QPointer<TrayPanel> m_panel;
    std::optional<Label> m_shown;
};

} // namespace vundel
