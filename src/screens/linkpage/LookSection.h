#pragma once

// "Look", a Pro section: theme, cover, upcoming shows and the branding line.
// Each change is sent at once, then the page is reloaded; the controls show
// the stored page until the reloaded one arrives.

#include "model/LinkPageRecords.h"
#include "ui/ScreenAction.h"
#include "ui/ScreenLife.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QCheckBox;
class QComboBox;

class QPushButton;

namespace vundel {

class APIClient;
class ErrorText;
class FormSection;
class PictureCache;
class PictureFrame;
class PictureIntake;

class LookSection : public QWidget {
    Q_OBJECT

public:
    using Reload = std::function<QCoro::Task<void>()>;

    LookSection(APIClient* api, PictureCache* pictures, const LinkPage& page, Reload reload,
                QWidget* parent = nullptr);

    void setPage(const LinkPage& page);
    const LinkPage& page() const { return m_page; }
    bool isBusy() const { return m_action.isBusy(); }
    bool hasError() const;
    QString errorMessage() const;

    /// Exactly one member of `update` is set.
    QCoro::Task<void> update(LinkPageUpdate update);
    QCoro::Task<void> uploadCover(QByteArray bytes);
    QCoro::Task<void> removeCover();
    void openImporter();

    FormSection* section() const { return m_section; }
    QComboBox* themePicker() const { return m_theme; }
    PictureFrame* coverPicture() const { return m_cover; }
    QPushButton* coverButton() const { return m_coverButton; }
    QPushButton* removeButton() const { return m_remove; }
    QCheckBox* upcomingSwitch() const { return m_upcoming; }
    QCheckBox* brandingSwitch() const { return m_branding; }
    QFileDialog* importer() const { return m_importer; }

private:
    void sync();
    void fileChosen(const QString& path);
    /// Sends one change; once it is stored the page is reloaded, even when the
    /// section went meanwhile. The section stays disabled until both end.
    template <class T>
    QCoro::Task<void> sendThenReload(ScreenAction::Run& run, QCoro::Task<T> request);

    QPointer<APIClient> m_api;
    LinkPage m_page;
    Reload m_reload;

    FormSection* m_section;
    QComboBox* m_theme;
    PictureFrame* m_cover;
    PictureIntake* m_coverIntake;
    QPushButton* m_coverButton;
    QPushButton* m_remove;
    QCheckBox* m_upcoming;
    QCheckBox* m_branding;
    ErrorText* m_error;
    QPointer<QFileDialog> m_importer;

    ScreenLife m_life{this};
    ScreenAction m_action{m_life};
};

} // namespace vundel
