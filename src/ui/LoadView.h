#pragma once

// One remote value in its three states: placeholder, content, or a failure panel.

#include "api/Loadable.h"

#include <QWidget>

#include <type_traits>

class QPushButton;
class QVBoxLayout;

namespace vundel {

class ContentUnavailableView;

/// Shows the placeholder while loading, the content once loaded and, when
/// failed, "Couldn’t load" with the error's message and "Try again". The view
/// never changes the value: "Try again" only asks the holder to refresh,
/// and the holder hands the view whatever it then holds.
class LoadView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY failureMessageChanged)

public:
    enum class State { loading, loaded, failed };
    Q_ENUM(State)

    /// Takes ownership of both; the content may be given later with `setContent`.
    explicit LoadView(QWidget* skeleton, QWidget* content = nullptr, QWidget* parent = nullptr);

    State state() const { return m_state; }
    QString failureMessage() const { return m_failureMessage; }

    /// Follows `load`. When loaded, `present` is called with the value: one
    /// that returns a widget replaces the content with it; one that returns
    /// nothing updates the content in place.
    template <class T, class Present> void setLoad(const Loadable<T>& load, Present&& present) {
        if (const T* value = load.value()) {
            using Result = std::invoke_result_t<Present&, const T&>;
            if constexpr (std::is_void_v<Result>)
                present(*value);
            else
                setContent(present(*value));
            showContent();
        } else if (const auto* failure = load.failure()) {
            showFailure(failure->message);
        } else {
            showLoading();
        }
    }
    /// Follows `load` with the content as it is.
    template <class T> void setLoad(const Loadable<T>& load) {
        setLoad(load, [](const T&) {});
    }

    void showLoading();
    void showContent();
    /// `message` is the error's text for the user (see `errorMessage`).
    void showFailure(const QString& message);

    /// Replaces the content (the old one is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    QWidget* skeleton() const { return m_skeleton; }
    ContentUnavailableView* failurePanel() const { return m_failure; }
    QPushButton* retryButton() const { return m_retry; }

signals:
    void stateChanged(vundel::LoadView::State state);
    void failureMessageChanged(const QString& message);
    /// "Try again" was pressed; each press asks once.
    void retryRequested();

private:
    void setState(State state);
    void syncVisibility();

    QVBoxLayout* m_layout;
    QWidget* m_skeleton;
    QWidget* m_content = nullptr;
    ContentUnavailableView* m_failure;
    QPushButton* m_retry;
    State m_state = State::loading;
    QString m_failureMessage;
};

} // namespace vundel
