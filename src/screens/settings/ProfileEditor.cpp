/*
 * Edits a performer's stage name, bio and picture. Text stays in the fields until save() sends it
 * through runSave() and hands the answer to the auth model, while picture changes go straight to
 * the settings service and come back as signals. Edits, flags and new profile data lead to sync(),
 * which derives the buttons, the spinner and the saved mark from them by comparing the fields with
 * m_performer. The setters for saving and picture work also report changes of isBusy() to the
 * outside.
 */
#include "screens/settings/ProfileEditor.h"

#include "api/AuthModel.h"
#include "model/Graphemes.h"
#include "model/TextFormatting.h"
#include "screens/settings/SettingsService.h"
#include "screens/settings/SymbolLabel.h"
#include "ui/AvatarView.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/PictureIntake.h"
#include "ui/Spinner.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Theme.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>

namespace vundel {

namespace {

constexpr int kAvatarSize = 72;

/// The drop highlight: a ring just inside the picture's edge.
class DropRing : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accentColor(palette()), 2));
        // The pen is 2 wide and centred on the outline, so moving the ellipse in by 1 keeps the
        // whole stroke inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

/// A bio field that grows from three to six lines.
void fitBioHeight(QPlainTextEdit* field) {
    const QFontMetrics metrics(field->font());
    int lines = 0;
    // Counts lines after wrapping, not paragraphs. Each block counts as at least 1, since a block
    // that isn't laid out yet may report no lines.
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 3, 6);
    const int frame = int(field->document()->documentMargin() * 2) + field->frameWidth() * 2;
    // Two lines are raised to 3: with a line spacing of 16, a document margin of 4 and a frame of
    // 1, the height is 3 * 16 + 8 + 2 = 58.
    field->setFixedHeight(lines * metrics.lineSpacing() + frame);
}

} // namespace

ProfileEditor::ProfileEditor(const AppContext& context, const Performer& performer,
                             std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent), m_context(context), m_service(AreaService::of<SettingsService>(context)),
      m_performer(performer), m_onSaved(std::move(onSaved)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(14);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(16);
    m_avatar = new AvatarView(context.network, QString(), performer.stageName, kAvatarSize, this);
    m_avatar->setAcceptDrops(true);
    // Drag events go to the avatar, not to this widget, so eventFilter() picks them up there.
    m_avatar->installEventFilter(this);
    auto* ring = new DropRing(m_avatar);
    // setDropTargeted() finds the ring again by this name.
    ring->setObjectName(QStringLiteral("dropRing"));
    // The ring covers the avatar and would otherwise take the mouse events meant for it.
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    ring->setGeometry(0, 0, kAvatarSize, kAvatarSize);
    ring->hide();
    m_pictures = new PictureIntake(m_avatar);
    connect(m_pictures, &PictureIntake::taken, this, &ProfileEditor::uploadPicture);
    connect(m_pictures, &PictureIntake::refused, this, &ProfileEditor::setError);
    pictureRow->addWidget(m_avatar);
    m_pictureButton = new QPushButton(this);
    m_removeButton = new QPushButton(QStringLiteral("Remove"), this);
    pictureRow->addWidget(m_pictureButton);
    pictureRow->addWidget(m_removeButton);
    m_progress = new Spinner(this);
    pictureRow->addWidget(m_progress);
    pictureRow->addStretch(1);
    column->addLayout(pictureRow);

    // Each field carries its title at its leading side, as a form row does.
    const auto titled = [this, column](const QString& title, QWidget* field) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* label = new StyledLabel(title, TextStyle::body, Theme::Ink::primary, this);
        // One fixed width for every title lines up the left edges of the fields.
        label->setFixedWidth(96);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(field, 1);
        column->addLayout(row);
        field->setAccessibleName(title);
    };
    m_stageName = new QLineEdit(this);
    titled(QStringLiteral("Stage name"), m_stageName);
    m_bio = new QPlainTextEdit(this);
    // Tab moves to the next field instead of typing a tab into the bio.
    m_bio->setTabChangesFocus(true);
    titled(QStringLiteral("Bio"), m_bio);
    m_error = new ErrorText(this);
    column->addWidget(m_error);

    auto* saveRow = new QHBoxLayout;
    m_savedMark = new SymbolLabel(QStringLiteral("Saved"), QStringLiteral("checkmark"), this);
    m_savedMark->textLabel()->setTextStyle(TextStyle::callout);
    m_savedMark->textLabel()->setInk(Theme::Ink::green);
    m_savedMark->symbolView()->setInk(Theme::Ink::green);
    m_savedMark->symbolView()->setTextStyle(TextStyle::callout);
    saveRow->addWidget(m_savedMark);
    saveRow->addStretch(1);
    m_saveButton = WideLabel::actionButton(QStringLiteral("Save"), true, this);
    m_saveButton->setToolTip(QStringLiteral("Save (Ctrl+S)"));
    saveRow->addWidget(m_saveButton);
    column->addLayout(saveRow);

    m_saveShortcut = new QShortcut(QKeySequence::Save, this);
    // Saving by key works wherever the focus is in the window, not just in these fields.
    m_saveShortcut->setContext(Qt::WindowShortcut);
    connect(m_saveShortcut, &QShortcut::activated, this, [this] {
        if (canSave())
            save();
    });
    connect(m_saveButton, &QPushButton::clicked, this, &ProfileEditor::save);
    connect(m_pictureButton, &QPushButton::clicked, this, &ProfileEditor::choosePicture);
    connect(m_removeButton, &QPushButton::clicked, this, &ProfileEditor::removePicture);
    connect(m_stageName, &QLineEdit::textChanged, this, &ProfileEditor::sync);
    if (m_service) {
        connect(m_service, &SettingsService::pictureBusyChanged, this,
                &ProfileEditor::setChangingPicture);
        connect(m_service, &SettingsService::pictureStarted, this, [this] { setError(nullptr); });
        connect(m_service, &SettingsService::pictureFailed, this, &ProfileEditor::setError);
        connect(m_service, &SettingsService::pictureChanged, this, &ProfileEditor::setAvatarURL);
        // A picture change may be running since before this editor was built. Its start signal
        // won't come again, so the flag is read once; the reset below brings the widgets in line.
        m_changingPicture = m_service->isChangingPicture();
    }
    connect(m_bio, &QPlainTextEdit::textChanged, this, [this] {
        // The height follows the text at every edit, including the one that resetFromPerformer()
        // makes.
        fitBioHeight(m_bio);
        sync();
    });
    // Must come last: it runs sync(), which touches nearly every widget created above.
    resetFromPerformer();
}

void ProfileEditor::setPerformer(const Performer& performer) {
    // Moves only the saved state that the fields are compared with. Text being typed stays, and
    // isDirty() is judged anew in sync(). The picture isn't taken from here; it changes through
    // setAvatarURL().
    m_performer = performer;
    m_avatar->setName(performer.stageName);
    sync();
}

void ProfileEditor::resetFromPerformer() {
    // Overwrites whatever is in the fields, so unsaved text is lost here.
    m_stageName->setText(m_performer.stageName);
    m_bio->setPlainText(m_performer.bio.value_or(QString()));
    setAvatarURL(m_performer.avatarUrl);
    fitBioHeight(m_bio);
    sync();
}

void ProfileEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and must not discard text being typed. A show from within the app starts again
    // from the saved profile.
    if (!event->spontaneous())
        resetFromPerformer();
}

QString ProfileEditor::stageName() const {
    return m_stageName->text();
}

QString ProfileEditor::bio() const {
    return m_bio->toPlainText();
}

bool ProfileEditor::isDirty() const {
    // Trims just as save() does, so the comparison is with what would be sent: " Ann " against a
    // saved "Ann" is no change.
    const QString name = trimmedSpacesAndTabs(stageName());
    const QString about = bio().trimmed();
    if (name != m_performer.stageName)
        return true;
    // An empty field stands for no bio, so it is a change only if the profile has one.
    if (about.isEmpty())
        return m_performer.bio.has_value();
    return !m_performer.bio || *m_performer.bio != about;
}

bool ProfileEditor::canSave() const {
    // The name needs two characters as the user sees them: " A " is one after trimming, and so is
    // a single emoji made of several code points.
    return isDirty() && !isBusy() && graphemeCount(trimmedSpacesAndTabs(stageName())) >= 2;
}

QWidget* ProfileEditor::savedMark() const {
    return m_savedMark;
}

void ProfileEditor::sync() {
    const bool hasPicture = m_avatarURL.has_value();
    m_pictureButton->setText(hasPicture ? QString::fromUtf8("Change picture…")
                                        : QString::fromUtf8("Upload picture…"));
    m_pictureButton->setEnabled(!isBusy());
    m_removeButton->setVisible(hasPicture);
    m_removeButton->setEnabled(!isBusy());
    m_progress->setVisible(isBusy());
    // The mark hides while the fields differ from the profile and returns when the edit is undone.
    m_savedMark->setVisible(m_saved && !isDirty());
    m_saveButton->setEnabled(canSave());
    // Sent at every pass, even if nothing changed, so receivers must cope with repeats.
    emit stateChanged();
}

void ProfileEditor::setSaving(bool saving) {
    // Read before the flag moves, so that busyMayHaveChanged() can compare the state before and
    // after.
    const bool wasBusy = isBusy();
    m_saving = saving;
    busyMayHaveChanged(wasBusy);
}

void ProfileEditor::setChangingPicture(bool changing) {
    const bool wasBusy = isBusy();
    m_changingPicture = changing;
    busyMayHaveChanged(wasBusy);
}

void ProfileEditor::busyMayHaveChanged(bool wasBusy) {
    // The widgets are brought up to date first, so whoever receives busyChanged sees them in the
    // new state. The signal goes out only if the result of isBusy() differs.
    sync();
    if (isBusy() != wasBusy)
        emit busyChanged(isBusy());
}

void ProfileEditor::setError(std::exception_ptr error) {
    m_error->setError(error);
}

void ProfileEditor::setAvatarURL(std::optional<QString> url) {
    m_avatarURL = std::move(url);
    m_avatar->setUrl(m_avatarURL.value_or(QString()));
    sync();
}

void ProfileEditor::setDropTargeted(bool targeted) {
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    if (auto* ring = m_avatar->findChild<QWidget*>(QStringLiteral("dropRing")))
        ring->setVisible(targeted);
}

void ProfileEditor::save() {
    if (!canSave())
        return;
    // Both texts are copied now, so typing during the request doesn't alter what is sent.
    const QString name = trimmedSpacesAndTabs(stageName());
    const QString about = bio().trimmed();
    runSave(this, name, about.isEmpty() ? std::nullopt : std::optional<QString>(about));
}

QCoro::Task<void> ProfileEditor::runSave(QPointer<ProfileEditor> self, QString stageName,
                                         std::optional<QString> bio) {
    // Until the first co_await this runs inside save(), so self is still there. After it, the
    // editor, the auth model and the client may each be gone and are checked before use.
    QPointer<AuthModel> auth = self->m_context.auth;
    QPointer<APIClient> api = self->m_context.api();
    if (!auth || !api)
        co_return;
    self->setSaving(true);
    self->setError(nullptr);
    // Tells after the wait whether the session is still the one that sent the request.
    const quint64 generation = api->sessionGeneration();
    std::optional<Performer> saved;
    std::exception_ptr error;
    try {
        saved = co_await api->updatePerformer(stageName, bio);
    } catch (...) {
        error = std::current_exception();
    }
    if (!auth || !api || api->sessionGeneration() != generation) {
        // Signed out meanwhile: the answer belongs to nobody.
        if (self)
            self->setSaving(false);
        co_return;
    }
    // saved is still empty when the call threw. The fields keep their text, so the user can try
    // again.
    if (!saved) {
        if (self) {
            self->setError(error);
            self->setSaving(false);
        }
        co_return;
    }
    // Comes before the check of self, so the saved profile reaches the auth model even if the
    // editor was closed meanwhile.
    auth->applySavedProfile(*saved);
    if (!self)
        co_return;
    // Set before setSaving(false), whose sync() then shows the mark.
    self->m_saved = true;
    // The page may leave the navigation stack here; this editor goes later.
    if (self->m_onSaved)
        self->m_onSaved();
    // The callback may have led to the editor's destruction, so the pointer is tested again.
    if (self)
        self->setSaving(false);
}

void ProfileEditor::uploadPicture(const QByteArray& bytes) {
    // A drop while busy is still taken, as the button would not be. The work
    // belongs to the settings service: leaving the page does not stop it.
    if (m_service)
        m_service->uploadPicture(m_context.auth, bytes);
}

void ProfileEditor::removePicture() {
    // Unlike a dropped picture, a removal is refused while the editor is busy.
    if (isBusy() || !m_service)
        return;
    m_service->removePicture(m_context.auth);
}

QFileDialog* ProfileEditor::choosePicture() {
    // Callers get null while the editor is busy, so the result has to be checked before use.
    if (isBusy())
        return nullptr;
    return m_pictures->pick(this, QStringLiteral("Choose a picture"));
}

bool ProfileEditor::dropFiles(const QList<QUrl>& urls) {
    // The result tells only whether the drop was taken. The bytes come through the taken signal to
    // uploadPicture(), a refusal through refused to setError().
    return m_pictures->drop(urls);
}

bool ProfileEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_avatar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Only a drag that carries a local file is accepted and lights the ring. The event ends
        // here either way and doesn't reach the avatar's own handling.
        if (ImageTools::hasLocalFile(drag->mimeData())) {
            drag->acceptProposedAction();
            setDropTargeted(true);
        }
        return true;
    }
    case QEvent::DragLeave:
        setDropTargeted(false);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Qt sends no DragLeave after a drop, so the ring has to be turned off here too.
        setDropTargeted(false);
        if (dropFiles(drop->mimeData()->urls()))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace vundel
