#pragma once

// A session's poster, saved as soon as a picture or an earlier poster is chosen.

#include "model/Records.h"
#include "screens/common/AppContext.h"
#include "screens/planning/PosterChoice.h"
#include "ui/ScreenLife.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace vundel {

class ErrorText;
class PlanningService;
class PosterPicker;
class StyledLabel;

/// Sends run one at a time per session, queued by the planning service: a
/// choice made while one runs waits, and only the latest waiting choice is sent
/// after it, so the last choice is the one the service keeps, also when the
/// editor goes away meanwhile.
class PosterEditor : public QWidget {
    Q_OBJECT

public:
    PosterEditor(const AppContext& context, const Session& session, QWidget* parent = nullptr);

    const Session& session() const { return m_session; }
    bool isBusy() const { return m_busy; }
    const std::optional<PosterChoice>& choice() const;
    PosterPicker* picker() const { return m_picker; }
    ErrorText* errorText() const { return m_error; }

signals:
    void busyChanged(bool busy);
    /// A send finished; `ok` false when it failed.
    void sent(bool ok);

private:
    void choiceChanged();
    void posterSent(const QString& sessionId, const std::exception_ptr& error, bool more);
    void setBusy(bool busy);

    AppContext m_context;
    Session m_session;
    PosterPicker* m_picker;
    StyledLabel* m_progress;
    ErrorText* m_error;
    bool m_busy = false;
    bool m_clearing = false;
    QPointer<PlanningService> m_service;
};

} // namespace vundel
