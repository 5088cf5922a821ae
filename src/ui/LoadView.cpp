/*
 * Switches one column between a placeholder, the content and a failure panel. Each show method
 * ends in setState, which stores the state, sets visibility and only then emits, so listeners find
 * the view already switched. Pressing the retry button changes nothing here; it only emits
 * retryRequested.
 */
#include "ui/LoadView.h"

#include "ui/ContentUnavailableView.h"

#include <QBoxLayout>
#include <QPushButton>

namespace vundel {

namespace {
const QString kCouldntLoad = QStringLiteral("Couldn\u2019t load");
const QString kTryAgain = QStringLiteral("Try again");
} // namespace

LoadView::LoadView(QWidget* skeleton, QWidget* content, QWidget* parent)
    : QWidget(parent), m_skeleton(skeleton) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_failure = new ContentUnavailableView(kCouldntLoad, QStringLiteral("wifi.exclamationmark"));
    m_retry = m_failure->addAction(kTryAgain);
    connect(m_retry, &QPushButton::clicked, this, &LoadView::retryRequested);
    if (m_skeleton)
        m_layout->addWidget(m_skeleton);
    m_layout->addWidget(m_failure);
    setContent(content);
    // Needed even after setContent, which returns early for null content and would leave the
    // failure panel unhidden.
    syncVisibility();
}

void LoadView::setContent(QWidget* content) {
    if (m_content == content)
        return;
    // Deleting a widget also takes it out of the layout.
    delete m_content;
    m_content = content;
    if (m_content)
        m_layout->addWidget(m_content);
    syncVisibility();
}

void LoadView::showLoading() {
    setState(State::loading);
}

void LoadView::showContent() {
    setState(State::loaded);
}

void LoadView::showFailure(const QString& message) {
    // Handled apart from the state: a second failure with another message must still update the
    // panel, although setState then returns early.
    if (m_failureMessage != message) {
        m_failureMessage = message;
        m_failure->setDescription(message);
        emit failureMessageChanged(message);
    }
    setState(State::failed);
}

void LoadView::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    syncVisibility();
    emit stateChanged(m_state);
}

void LoadView::syncVisibility() {
    // Only the current one is in the layout's sums, so the view is the size of what it shows.
    if (m_skeleton)
        m_skeleton->setVisible(m_state == State::loading);
    if (m_content)
        m_content->setVisible(m_state == State::loaded);
    m_failure->setVisible(m_state == State::failed);
}

} // namespace vundel
