#pragma once

// One session in the detail area: its console while it can run, its summary once finished.

#include "api/APIClient.h"
#include "api/Loadable.h"
#include "live/ConsoleSocket.h"
#include "live/SnapshotChange.h"
#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "ui/LoadView.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace vundel {

class ConsoleSocket;
class LoadView;
class ReloadingTask;
class SessionContent;
class SessionSummaryView;

/// Follows the live session through the live store's console; opens a console of its own
/// for a draft and hands over to the store's once the draft has gone live; never closes the
/// store's console.
class SessionScreen : public QWidget {
    Q_OBJECT

public:
    enum class Face { content, summary, skeleton, summaryPanel, finished };
    Q_ENUM(Face)

    SessionScreen(const AppContext& context, const QString& sessionId, bool isLiveSection,
                  QWidget* parent = nullptr);
    ~SessionScreen() override;

    const QString& sessionId() const { return m_sessionId; }
    bool isLiveSection() const { return m_isLiveSection; }

    /// The session as the live store's list knows it, while the list is loaded.
    std::optional<Session> session() const;
    /// The live store's console for the live session, else the screen's own.
    ConsoleSocket* console() const;
    ConsoleSocket* ownConsole() const { return m_own; }
    const Loadable<Snapshot>& summary() const { return m_summary; }

    QCoro::Task<void> loadSummary(CancelToken cancel = {});

    Face face() const { return m_face; }
    QWidget* faceWidget() const { return m_faceWidget; }
    /// The console view shown now, directly or inside the summary panel.
    SessionContent* content() const;
    SessionSummaryView* summaryView() const;
    LoadView* summaryPanel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void openOwnConsole();
    void closeOwnConsole();
    void liveSessionChanged();
    void watch(ConsoleSocket* socket);
    void evaluate();
    void edited(ConsoleSocket* socket, const SnapshotChange& change);
    void stateChanged();
    void setFace(Face face, ConsoleSocket* console);
    QWidget* contentView(const Snapshot& data, ConsoleSocket* console);
    void showSummary();
    void setSummary(Loadable<Snapshot> summary);

    AppContext m_context;
    QString m_sessionId;
    bool m_isLiveSection;
    QPointer<ConsoleSocket> m_own;
    Loadable<Snapshot> m_summary;
    std::optional<QString> m_lastLiveId;
    std::optional<SessionState> m_observedState;
    bool m_openedWhileShown = false;

    Face m_face = Face::skeleton;
    QPointer<ConsoleSocket> m_faceConsole;
    QPointer<QWidget> m_faceWidget;
    QPointer<LoadView> m_panel;
    ReloadingTask* m_panelReload = nullptr;
    quint64 m_summaryGeneration = 0;
    ScreenLife m_life{this};
};

} // namespace vundel
