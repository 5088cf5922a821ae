#include "screens/planning/PosterEditor.h"

#include "api/APIClient.h"
#include "screens/planning/PosterPicker.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/Spinner.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

#include <stdexcept>

namespace vundel {

PosterEditor::PosterEditor(const AppContext& context, const Session& session, QWidget* parent)
    : QWidget(parent), m_context(context), m_session(session),
      m_picker(new PosterPicker(context, session.posterUrl)),
      m_progress(
          new StyledLabel(QStringLiteral("Uploading…"), TextStyle::callout, Theme::Ink::secondary)),
      m_error(new ErrorText) {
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
    if (!choice || m_clearing)
        return;
    if (m_busy) {
        m_waiting = *choice;
        return;
    }
    setBusy(true);
    sendAll(this, m_context, m_session.id, *choice);
}

QCoro::Task<void> PosterEditor::sendAll(QPointer<PosterEditor> self, AppContext context,
                                        QString sessionId, PosterChoice first) {
    std::optional<PosterChoice> next = first;
    while (next) {
        const PosterChoice choice = *next;
        self->m_error->clear();
        std::exception_ptr failure;
        try {
            APIClient* api = context.api();
            if (!api)
                throw std::runtime_error("no service client");
            if (choice.kind == PosterChoice::Kind::existing) {
                co_await api->reusePoster(sessionId, choice.url);
            } else {
                const QByteArray jpeg = co_await ImageTools::prepareUpload(choice.bytes);
                co_await api->uploadPoster(sessionId, jpeg);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        next = std::exchange(self->m_waiting, std::nullopt);
        if (failure) {
            self->m_error->setError(failure);
            // A later choice is still to be sent: it stays shown.
            if (!next) {
                self->m_clearing = true;
                self->m_picker->setChoice(std::nullopt);
                self->m_clearing = false;
            }
        }
        emit self->sent(!failure);
    }
    if (self)
        self->setBusy(false);
}

} // namespace vundel
