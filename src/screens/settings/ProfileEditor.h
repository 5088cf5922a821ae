#pragma once

// What fans see of the business: stage name, bio and picture.

#include "model/Records.h"
#include "screens/common/AppContext.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShortcut;

namespace vundel {

class AvatarView;
class ErrorText;
class PictureIntake;
class SettingsService;
class SymbolLabel;
class WideLabel;

class ProfileEditor : public QWidget {
    Q_OBJECT

public:
    ProfileEditor(const AppContext& context, const Performer& performer,
                  std::function<void()> onSaved, QWidget* parent = nullptr);

    const Performer& performer() const { return m_performer; }
    /// The profile as last known; the fields stay the user's.
    void setPerformer(const Performer& performer);
    /// Copies the profile into the fields, as every showing does.
    void resetFromPerformer();

    QString stageName() const;
    QString bio() const;
    const std::optional<QString>& avatarURL() const { return m_avatarURL; }
    /// A save or a picture change runs; each has its own state, so one ending
    /// leaves the other's controls as they are.
    bool isBusy() const { return m_saving || m_changingPicture; }
    bool isSaving() const { return m_saving; }
    bool isChangingPicture() const { return m_changingPicture; }
    bool isSaved() const { return m_saved; }
    bool isDropTargeted() const { return m_dropTargeted; }
    bool isDirty() const;
    bool canSave() const;

    /// Each starts a task of its own and returns at once.
    void save();
    void uploadPicture(const QByteArray& bytes);
    void removePicture();
    /// Opens the picture chooser.
    QFileDialog* choosePicture();

    QLineEdit* stageNameField() const { return m_stageName; }
    QPlainTextEdit* bioField() const { return m_bio; }
    QPushButton* pictureButton() const { return m_pictureButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    WideLabel* saveButton() const { return m_saveButton; }
    QWidget* savedMark() const;
    ErrorText* errorText() const { return m_error; }
    AvatarView* avatar() const { return m_avatar; }

    /// A drop of these files on the picture, as the drop target takes it;
    /// false when it is refused at once. A picture is uploaded once it
    /// decodes; one that does not shows the image error.
    bool dropFiles(const QList<QUrl>& urls);
    /// Checks dropped and chosen files before they are uploaded.
    PictureIntake* pictureIntake() const { return m_pictures; }

signals:
    void busyChanged(bool busy);
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Change { save, upload, remove };
    static QCoro::Task<void> runSave(QPointer<ProfileEditor> self, QString stageName,
                                     std::optional<QString> bio);
    void setSaving(bool saving);
    void setChangingPicture(bool changing);
    void busyMayHaveChanged(bool wasBusy);
    void setError(std::exception_ptr error);
    void setDropTargeted(bool targeted);
    void setAvatarURL(std::optional<QString> url);
    void sync();

    AppContext m_context;
    QPointer<SettingsService> m_service;
    Performer m_performer;
    std::function<void()> m_onSaved;
    std::optional<QString> m_avatarURL;
    bool m_saving = false;
    bool m_changingPicture = false;
    bool m_saved = false;
    bool m_dropTargeted = false;

    AvatarView* m_avatar;
    PictureIntake* m_pictures;
    QPushButton* m_pictureButton;
    QPushButton* m_removeButton;
    QWidget* m_progress;
    QLineEdit* m_stageName;
    QPlainTextEdit* m_bio;
    ErrorText* m_error;
    SymbolLabel* m_savedMark;
    WideLabel* m_saveButton;
    QShortcut* m_saveShortcut;
};

} // namespace vundel
