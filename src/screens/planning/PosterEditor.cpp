#include "screens/planning/PosterEditor.h"

#include "api/APIClient.h"
#include "screens/planning/PlanningService.h"
#include "screens/planning/PosterPicker.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/Spinner.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

PosterEditor::PosterEditor(const AppContext& context, const Session& session, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session),
      m_picker(new PosterPicker(context, session.posterUrl)),
      m_progress(
          new StyledLabel(QStringLiteral("Uploading…"), TextStyle::callout, Theme::Ink::secondary)),
      m_error(new ErrorText), m_service(AreaService::of<PlanningService>(context)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_picker);
    auto* busyRow = new QWidget;
    auto* row = new QHBoxLayout(busyRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new Spinner);
    row->addWidget(m_progress);
    row->addStretch(1);
    busyRow->setObjectName(QStringLiteral("uploading"));
    busyRow->hide();
    column->addWidget(busyRow);
    column->addWidget(m_error);
    connect(this, &PosterEditor::busyChanged, busyRow, &QWidget::setVisible);
    connect(m_picker, &PosterPicker::choiceChanged, this, &PosterEditor::choiceChanged);
    // Nothing is sent for a file that does not decode; the choice stays.
    connect(m_picker, &PosterPicker::pictureRefused, this,
            [this](const std::exception_ptr& error) { m_error->setError(error); });
    if (m_service) {
        connect(m_service, &PlanningService::posterBusyChanged, this,
                [this](const QString& sessionId, bool busy) {
                    if (sessionId == m_session.id)
                        setBusy(busy);
                });
        connect(m_service, &PlanningService::posterSent, this, &PosterEditor::posterSent);
        // An editor opened again while its session's poster is on its way shows it busy.
        setBusy(m_service->isSendingPoster(m_session.id));
    }
}

const std::optional<PosterChoice>& PosterEditor::choice() const {
    return m_picker->choice();
}

void PosterEditor::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    m_picker->setBusy(busy);
    emit busyChanged(busy);
}

void PosterEditor::choiceChanged() {
    const std::optional<PosterChoice>& choice = m_picker->choice();
    if (!choice || m_clearing || !m_service)
        return;
    if (!m_service->isSendingPoster(m_session.id))
        m_error->clear();
    // The queue lives with the service, so a choice still waiting when the
    // editor closes is sent all the same.
    m_service->sendPoster(m_session.id, *choice);
}

void PosterEditor::posterSent(const QString& sessionId, const std::exception_ptr& error,
                              bool more) {
    if (sessionId != m_session.id)
        return;
    if (more) {
        // A later choice goes out now and stays shown; its own outcome counts.
        m_error->clear();
    } else if (error) {
        m_error->setError(error);
        m_clearing = true;
        m_picker->setChoice(std::nullopt);
        m_clearing = false;
    }
    emit sent(!error);
}

} // namespace vundel
