#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QSettings;

namespace vundel {

class AuthModel;
class LiveStore;

/// The "Requests" panel itself: a utility window above ordinary windows that
/// never takes the focus. Closing only hides it; it tells its controller.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    explicit FloatingPanel(LiveStore* live, QWidget* parent = nullptr);

signals:
    /// The panel is closing, by the user or by its controller.
    void closing();
    /// Moved or resized by the user.
    void frameChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

/// The controller of the floating panel, one for the whole process: it opens
/// the panel by itself while the account has a session live or paused, closes
/// it when that session stops being current, and keeps the user's choice: a
/// panel closed by hand stays closed for that session.
class FloatingWindow : public QObject {
    Q_OBJECT
public:
    /// `settingsFile` empty: the user's own settings; else an INI file (tests).
    explicit FloatingWindow(QString settingsFile = {}, QObject* parent = nullptr);
    ~FloatingWindow() override;

    static constexpr char kFrameKey[] = "FloatingWindow";
    static constexpr int kEdgeMargin = 24;
    /// How long after its first show the panel is placed again as its decoration arrives.
    static constexpr int kSettleMs = 1500;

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
    std::unique_ptr<QSettings> settings() const;

    QString m_settingsFile;
    QPointer<LiveStore> m_live;
    QPointer<AuthModel> m_auth;
    QPointer<FloatingPanel> m_panel;
    std::optional<QString> m_dismissed;
    bool m_closingBySession = false;
    bool m_following = false;
    bool m_syncQueued = false;
    bool m_placing = false;
    bool m_settling = false;
    QSize m_placedFrame; // the decoration's size when last placed
};

} // namespace vundel
