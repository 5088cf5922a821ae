#pragma once

#include "app/FloatingPanel.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QSettings;
class QWindow;

namespace vundel {

class AuthModel;
class LiveStore;
class WindowManager;

/// The controller of the floating panel, one for the whole process: it opens
/// the panel by itself while the account has a session live or paused, closes
/// it when that session stops being current, and keeps the user's choice: a
/// panel closed by hand stays closed for that session.
class FloatingWindow : public QObject {
    Q_OBJECT
public:
    /// `settingsFile` empty: the user's own settings; else an INI file (tests). `windows`
    /// reports the frame the window manager draws around the panel; without it the panel
    /// takes the frame Qt knows once it is shown.
    explicit FloatingWindow(QString settingsFile = {}, WindowManager* windows = nullptr,
                            QObject* parent = nullptr);
    ~FloatingWindow() override;

    static constexpr char kFrameKey[] = "FloatingWindow";
    static constexpr int kEdgeMargin = 24;

    /// Where the content of a panel of `content` size goes so that its frame, `extents` around
    /// it, stands 24 in from the right and 24 down from the top of `area`.
    static QPoint topRightPlace(const QRect& area, const QSize& content, const QMargins& extents);

    /// The live store and sign-in model to follow; set again on every start of
    /// the signed-in services. The first call starts the following, once.
    void follow(LiveStore* live, AuthModel* auth);
    bool isFollowing() const { return m_following; }

    /// The session the panel should show now, if any.
    std::optional<QString> currentSessionId() const;
    /// Opens or closes the panel to match the current session.
    void sync();
    /// Makes the panel when needed and brings it to the front without activating it.
    void show();
    /// The "Floating Window" command: forgets the user's closing, then shows the
    /// panel when there is a current session.
    void showFromMenu();

    FloatingPanel* panel() const { return m_panel; }
    bool isPanelVisible() const { return m_panel && m_panel->isVisible(); }
    const std::optional<QString>& dismissedSessionId() const { return m_dismissed; }

private:
    void scheduleSync();
    void panelClosing();
    void saveFrame();
    bool restoreFrame();
    void placeAtTopRight();
    void frameKnown(QWindow* window, const QMargins& extents);
    std::unique_ptr<QSettings> settings() const;

    QString m_settingsFile;
    QPointer<WindowManager> m_windows;
    QPointer<LiveStore> m_live;
    QPointer<AuthModel> m_auth;
    QPointer<FloatingPanel> m_panel;
    std::optional<QString> m_dismissed;
    bool m_closingBySession = false;
    bool m_following = false;
    bool m_syncQueued = false;
    bool m_placing = false;
    // Placed by default and not moved or resized since: a frame that becomes known places it
    // again.
    bool m_placedByDefault = false;
    QRect m_placed;
    QMargins m_extents;
};

} // namespace vundel
