#pragma once

// The sheet that creates one link or edits it: kind, title, address, shown to
// fans, and the Pro options spotlight, time window and thumbnail. It saves by
// itself 0.7 s after the last change; "Done" sends what is pending and closes.

#include "model/LinkPageRecords.h"
#include "ui/ScreenAction.h"
#include "ui/ScreenLife.h"

#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QDateTimeEdit;

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;

namespace vundel {

class APIClient;
class ErrorText;
class FormSection;
class PictureCache;
class PictureFrame;
class PictureIntake;

/// Saves never overlap: each waits for the one in flight and only then
/// compares the form with what the server holds, so a link is created at most once.
class LinkEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int kAutosaveMs = 700;
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 560;

    /// `link` none: a new link. `done` closes the sheet.
    LinkEditor(APIClient* api, QNetworkAccessManager* network, std::optional<PerformerLink> link,
               bool pro, std::function<void()> done, QWidget* parent = nullptr);
    ~LinkEditor() override;

    QString navigationTitle() const;

    const LinkInput& form() const { return m_form; }
    bool schedule() const { return m_schedule; }
    const std::optional<QString>& thumb() const { return m_thumb; }
    const std::optional<QString>& linkId() const { return m_linkId; }
    const std::optional<LinkInput>& saved() const { return m_saved; }
    bool isBusy() const { return m_action.isBusy(); }
    bool isSaving() const;
    bool hasError() const;
    QString errorMessage() const;

    /// The input the server is to hold: without Pro a plain button, and the
    /// window only while it is switched on.
    LinkInput effectiveInput() const;
    bool isValid() const;

    /// Fills the form once, at the first appearance.
    void loadForm();
    QCoro::Task<void> save();
    /// "Done".
    QCoro::Task<void> finish();
    QCoro::Task<void> deleteLink();
    QCoro::Task<void> uploadThumbnail(QByteArray bytes);
    QCoro::Task<void> removeThumbnail();

    // The controls, for tests and the sheet.
    QLineEdit* titleField() const { return m_title; }
    QLineEdit* urlField() const { return m_url; }
    QCheckBox* enabledSwitch() const { return m_enabled; }
    QCheckBox* spotlightSwitch() const { return m_spotlight; }
    QCheckBox* scheduleSwitch() const { return m_scheduleSwitch; }
    QDateTimeEdit* fromPicker() const { return m_from; }
    QDateTimeEdit* untilPicker() const { return m_until; }
    QAbstractButton* buttonKind() const { return m_kindButton; }
    QAbstractButton* playerKind() const { return m_kindPlayer; }
    QWidget* kindPicker() const { return m_kindRow; }
    FormSection* mainSection() const { return m_mainSection; }
    QWidget* thumbnailSection() const;
    QWidget* deleteSection() const;
    QPushButton* thumbnailButton() const { return m_thumbButton; }
    QPushButton* removeThumbnailButton() const { return m_thumbRemove; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* doneButton() const { return m_doneButton; }
    QTimer* autosaveTimer() { return &m_autosave; }
    /// The image chooser; null until first opened.
    QFileDialog* importer() const { return m_importer; }
    void openImporter();

signals:
    void savingChanged(bool saving);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class SaveGate;

    void build();
    void sync();
    void formEdited();
    void scheduleChanged(bool on);
    void startSave();
    void startFinish();
    void startDelete();
    void startRemoveThumbnail();
    void fileChosen(const QString& path);

    QPointer<APIClient> m_api;
    PictureCache* m_pictures;
    std::optional<PerformerLink> m_link;
    bool m_pro;
    std::function<void()> m_done;

    LinkInput m_form;
    bool m_schedule = false;
    std::optional<QString> m_thumb;
    std::optional<QString> m_linkId;
    std::optional<LinkInput> m_saved;
    std::shared_ptr<SaveGate> m_gate;
    QTimer m_autosave;
    std::optional<LinkInput> m_autosaveFor; // the identity the timer was started for
    bool m_syncing = false;

    QWidget* m_kindRow = nullptr;
    QAbstractButton* m_kindButton = nullptr;
    QAbstractButton* m_kindPlayer = nullptr;
    FormSection* m_mainSection = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_url = nullptr;
    QCheckBox* m_enabled = nullptr;
    FormSection* m_spotlightSection = nullptr;
    QCheckBox* m_spotlight = nullptr;
    FormSection* m_scheduleSection = nullptr;
    QCheckBox* m_scheduleSwitch = nullptr;
    QWidget* m_fromRow = nullptr;
    QWidget* m_untilRow = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_until = nullptr;
    FormSection* m_thumbSection = nullptr;
    QWidget* m_thumbRow = nullptr;
    PictureFrame* m_thumbPicture = nullptr;
    PictureIntake* m_thumbIntake = nullptr;
    QPushButton* m_thumbButton = nullptr;
    QPushButton* m_thumbRemove = nullptr;
    FormSection* m_deleteSection = nullptr;
    QPushButton* m_delete = nullptr;
    FormSection* m_errorSection = nullptr;
    ErrorText* m_error = nullptr;
    QPushButton* m_doneButton = nullptr;
    QPointer<QFileDialog> m_importer;

    ScreenLife m_life{this};
    /// A delete or a thumbnail request: the sheet's busy state.
    ScreenAction m_action{m_life};
    /// A save, beside them; the gate keeps saves one after another.
    ScreenAction m_saving{m_life};
};

} // namespace vundel
