/*
 * Edits one link through a form model, m_form: user edits write to it, effectiveInput() derives
 * what is to be sent, and sync() copies model and request state back to the widgets. Showing the
 * widget loads the form, edits restart a single-shot timer, and its timeout runs save(), which
 * creates or updates the link if that input differs from m_saved. Saves pass a gate that lets one
 * request run at a time; finish() saves through it and deleteLink() waits on it. Delete and
 * thumbnail requests use a second action, so their busy state is separate from saving.
 */
#include "screens/linkpage/LinkEditor.h"

#include "api/APIClient.h"
#include "model/TextFormatting.h"
#include "screens/linkpage/LinkImages.h"
#include "screens/linkpage/LinkPageService.h"
#include "screens/linkpage/LinkText.h"
#include "screens/linkpage/PictureCache.h"
#include "screens/linkpage/PictureFrame.h"
#include "screens/linkpage/ProBadge.h"
#include "ui/DefaultAction.h"
#include "ui/ErrorText.h"
#include "ui/FormSection.h"
#include "ui/ImageTools.h"
#include "ui/PictureIntake.h"
#include "ui/StyledLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

Q_LOGGING_CATEGORY(lcLinkEditor, "vundel.screens.linkeditor")

namespace vundel {

namespace {
const QString kPlayerFooter = QStringLiteral(
    "Plays right on your page. Works with YouTube, Spotify, Audiomack and SoundCloud links.");

QWidget* labelledWithBadge(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new StyledLabel(text, TextStyle::body, Theme::Ink::primary, row));
    layout->addWidget(new ProBadge(row), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// Gives two results: the box is returned for connecting and reading, and the row that holds it
// comes back through the pointer for adding to a section.
QCheckBox* switchWithBadge(const QString& text, QWidget* parent, QWidget** row) {
    *row = new QWidget(parent);
    auto* layout = new QHBoxLayout(*row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* box = new QCheckBox(text, *row);
    layout->addWidget(box);
    layout->addWidget(new ProBadge(*row), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

// Works in local time, while the form keeps UTC; the change handlers and sync() convert between
// the two.
QDateTimeEdit* dateTimePicker(QWidget* parent) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(abbreviatedDateTimeFormat());
    picker->setTimeSpec(Qt::LocalTime);
    return picker;
}
} // namespace

/// Whether a save request is in flight; outlives the editor so that a request
/// that runs on after the sheet closed can still release its waiters.
class LinkEditor::SaveGate : public QObject {
    Q_OBJECT
public:
    // Set and cleared by save() alone; deleteLink() only waits for it to be false.
    bool running = false;
signals:
    void finished();
};

LinkEditor::LinkEditor(APIClient* api, QNetworkAccessManager* network,
                       std::optional<PerformerLink> link, bool pro, std::function<void()> done,
                       QWidget* parent)
    : QWidget(parent), m_api(api), m_pictures(new PictureCache(network, this)),
      m_link(std::move(link)), m_pro(pro), m_done(std::move(done)),
      m_gate(std::make_shared<SaveGate>()) {
    setObjectName(QStringLiteral("linkEditor"));
    m_autosave.setSingleShot(true);
    m_autosave.setInterval(kAutosaveMs);
    connect(&m_autosave, &QTimer::timeout, this, &LinkEditor::startSave);
    // Has to come before the lines below: it creates m_error, which both actions are given, and
    // the widgets that sync() writes to.
    build();
    for (ScreenAction* action : {&m_action, &m_saving}) {
        action->showErrorsIn(m_error);
        connect(action, &ScreenAction::errorChanged, this, &LinkEditor::sync);
    }
    // The requests store m_linkId or m_thumb without calling sync() themselves; the busy change
    // when their run ends is what brings the new values to the widgets.
    connect(&m_action, &ScreenAction::busyChanged, this, &LinkEditor::sync);
    connect(&m_saving, &ScreenAction::busyChanged, this, [this](bool saving) {
        emit savingChanged(saving);
        sync();
    });
    sync();
}

LinkEditor::~LinkEditor() = default;

void LinkEditor::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(18);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // Kind: a segmented choice of its own, outside any section.
    m_kindRow = new QWidget(body);
    auto* kindLayout = new QHBoxLayout(m_kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(8);
    kindLayout->addWidget(
        new StyledLabel(QStringLiteral("Kind"), TextStyle::body, Theme::Ink::primary, m_kindRow));
    kindLayout->addStretch(1);
    auto* group = new QButtonGroup(m_kindRow);
    auto* buttonKind = new QToolButton(m_kindRow);
    buttonKind->setText(QStringLiteral("Button"));
    auto* playerKind = new QToolButton(m_kindRow);
    playerKind->setText(QStringLiteral("Player"));
    for (QToolButton* b : {buttonKind, playerKind}) {
        b->setCheckable(true);
        b->setMinimumWidth(90);
        group->addButton(b);
        kindLayout->addWidget(b);
    }
    group->setExclusive(true);
    m_kindButton = buttonKind;
    m_kindPlayer = playerKind;
    // In an exclusive pair both buttons emit toggled on a switch, so only the one turning on
    // writes the kind. The m_syncing test keeps sync()'s own setChecked() from counting as an
    // edit.
    connect(buttonKind, &QToolButton::toggled, this, [this](bool on) {
        if (on && !m_syncing) {
            m_form.kind = LinkKind::link;
            formEdited();
        }
    });
    connect(playerKind, &QToolButton::toggled, this, [this](bool on) {
        if (on && !m_syncing) {
            m_form.kind = LinkKind::embed;
            formEdited();
        }
    });
    // m_pro keeps its constructor value, so this is set once here; the other Pro sections also get
    // their visibility from sync().
    m_kindRow->setVisible(m_pro);
    column->addWidget(m_kindRow);

    m_mainSection = new FormSection(FormSection::Style::compact, {}, {}, body);
    auto* fields = new QWidget(m_mainSection);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_title = new QLineEdit(fields);
    m_title->setAccessibleName(QStringLiteral("Title"));
    form->addRow(QStringLiteral("Title"), m_title);
    m_url = new QLineEdit(fields);
    m_url->setAccessibleName(QStringLiteral("Link"));
    m_url->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                               Qt::ImhUrlCharactersOnly);
    form->addRow(QStringLiteral("Link"), m_url);
    m_enabled = new QCheckBox(QStringLiteral("Show to fans"), fields);
    form->addRow(m_enabled);
    m_mainSection->addRow(fields);
    column->addWidget(m_mainSection);
    // textEdited fires for user input but not for setText(), so the two line edits need no
    // m_syncing test.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.title = text;
        formEdited();
    });
    connect(m_url, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.url = text;
        formEdited();
    });
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_form.enabled = on;
        formEdited();
    });

    m_spotlightSection = new FormSection(
        FormSection::Style::compact, {},
        QStringLiteral("Shown first, bigger and animated. One link at a time."), body);
    QWidget* spotlightRow = nullptr;
    m_spotlight = switchWithBadge(QStringLiteral("Spotlight"), m_spotlightSection, &spotlightRow);
    m_spotlightSection->addRow(spotlightRow);
    column->addWidget(m_spotlightSection);
    connect(m_spotlight, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_form.spotlight = on;
        formEdited();
    });

    m_scheduleSection = new FormSection(FormSection::Style::compact, {}, {}, body);
    QWidget* scheduleRow = nullptr;
    m_scheduleSwitch = switchWithBadge(QStringLiteral("Show only between two times"),
                                       m_scheduleSection, &scheduleRow);
    m_scheduleSection->addRow(scheduleRow);
    // Returns the whole row, so that sync() can hide label and picker together, and stores the
    // picker itself through the pointer.
    auto pickerRow = [&](const QString& label, QDateTimeEdit** picker) {
        auto* row = new QWidget(m_scheduleSection);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new StyledLabel(label, TextStyle::body, Theme::Ink::primary, row));
        layout->addStretch(1);
        *picker = dateTimePicker(row);
        (*picker)->setAccessibleName(label);
        layout->addWidget(*picker);
        m_scheduleSection->addRow(row);
        return row;
    };
    m_fromRow = pickerRow(QStringLiteral("From"), &m_from);
    m_untilRow = pickerRow(QStringLiteral("Until"), &m_until);
    column->addWidget(m_scheduleSection);
    connect(m_scheduleSwitch, &QCheckBox::toggled, this, [this](bool on) {
        if (m_syncing)
            return;
        m_schedule = on;
        // Goes before formEdited(), so that a start time filled in here is part of the input
        // compared and saved.
        scheduleChanged(on);
        formEdited();
    });
    connect(m_from, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& when) {
        if (m_syncing)
            return;
        // With a local zone of UTC+2, a picked 20:00 is stored as 18:00 UTC.
        m_form.startsAt = when.toUTC();
        formEdited();
    });
    connect(m_until, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& when) {
        if (m_syncing)
            return;
        m_form.endsAt = when.toUTC();
        formEdited();
    });

    m_thumbSection = new FormSection(FormSection::Style::compact, {}, {}, body);
    m_thumbRow = new QWidget(m_thumbSection);
    auto* thumbLayout = new QHBoxLayout(m_thumbRow);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    thumbLayout->setSpacing(10);
    thumbLayout->addWidget(labelledWithBadge(QStringLiteral("Thumbnail"), m_thumbRow));
    thumbLayout->addStretch(1);
    auto* thumbControls = new QWidget(m_thumbRow);
    auto* controls = new QHBoxLayout(thumbControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    m_thumbPicture = new PictureFrame(m_pictures, QSize(36, 36), 8, thumbControls);
    controls->addWidget(m_thumbPicture);
    // Files from the chooser are handed to this intake as well, in fileChosen(). A refusal is
    // reported through m_action and so appears in the shared error text.
    m_thumbIntake = new PictureIntake(m_thumbPicture);
    connect(m_thumbIntake, &PictureIntake::taken, this,
            [this](const QByteArray& bytes) { uploadThumbnail(bytes); });
    connect(m_thumbIntake, &PictureIntake::refused, this,
            [this](const std::exception_ptr& error) { m_action.showError(error); });
    m_thumbButton = new QPushButton(thumbControls);
    controls->addWidget(m_thumbButton);
    m_thumbRemove = new QPushButton(QStringLiteral("Remove"), thumbControls);
    controls->addWidget(m_thumbRemove);
    thumbLayout->addWidget(thumbControls);
    m_thumbSection->addRow(m_thumbRow);
    column->addWidget(m_thumbSection);
    connect(m_thumbButton, &QPushButton::clicked, this, &LinkEditor::openImporter);
    connect(m_thumbRemove, &QPushButton::clicked, this, &LinkEditor::startRemoveThumbnail);

    m_deleteSection = new FormSection(FormSection::Style::compact, {}, {}, body);
    m_delete = new QPushButton(QStringLiteral("Delete link"), m_deleteSection);
    m_delete->setObjectName(QStringLiteral("destructive"));
    // Starts from the button's own palette, so only the text colour changes.
    QPalette red = m_delete->palette();
    red.setColor(QPalette::ButtonText, Theme::redColor(palette()));
    m_delete->setPalette(red);
    m_deleteSection->addRow(m_delete);
    column->addWidget(m_deleteSection);
    connect(m_delete, &QPushButton::clicked, this, &LinkEditor::startDelete);

    // Both actions report into this one ErrorText; sync() hides the section around it while there
    // is no error.
    m_errorSection = new FormSection(FormSection::Style::compact, {}, {}, body);
    m_error = new ErrorText(m_errorSection);
    m_errorSection->addRow(m_error);
    column->addWidget(m_errorSection);
    column->addStretch(1);

    // Sits outside the scroll area, so "Done" stays in reach however long the form grows.
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 12);
    barLayout->addStretch(1);
    m_doneButton = new QPushButton(QStringLiteral("Done"), bar);
    // "Delete link" never takes Return, even with the focus.
    setMainButton(this, m_doneButton);
    barLayout->addWidget(m_doneButton);
    outer->addWidget(bar);
    connect(m_doneButton, &QPushButton::clicked, this, &LinkEditor::startFinish);
}

QString LinkEditor::navigationTitle() const {
    return m_link ? QStringLiteral("Edit link") : QStringLiteral("Add link");
}

bool LinkEditor::isSaving() const {
    return m_saving.isBusy();
}

bool LinkEditor::hasError() const {
    return m_error->hasError();
}

QString LinkEditor::errorMessage() const {
    return m_error->message();
}

QWidget* LinkEditor::thumbnailSection() const {
    return m_thumbSection;
}

QWidget* LinkEditor::deleteSection() const {
    return m_deleteSection;
}

// Changes a copy, so m_form keeps the values that are not sent. Switching the schedule off with
// 18:00 and 20:00 set sends neither time, and switching it on again brings both back.
LinkInput LinkEditor::effectiveInput() const {
    LinkInput input = m_form;
    if (!(m_schedule && m_pro)) {
        input.startsAt.reset();
        input.endsAt.reset();
    }
    if (!m_pro) {
        input.spotlight = false;
        input.kind = LinkKind::link;
    }
    return input;
}

// Trims for the check only; the form keeps its text as typed. A title of two spaces counts as
// missing, and save() then sends nothing.
bool LinkEditor::isValid() const {
    return !LinkText::trimmedBlanks(m_form.title).isEmpty() &&
           !LinkText::trimmedBlanks(m_form.url).isEmpty();
}

// m_saved doubles as the "already loaded" mark: it is empty until the first load and stays set, so
// showing the sheet again does not overwrite edits.
void LinkEditor::loadForm() {
    if (m_saved)
        return;
    if (m_link) {
        // Turns anything but embed into link, so the form holds a kind that one of the two
        // segments can show.
        m_form.kind = m_link->kind == LinkKind::embed ? LinkKind::embed : LinkKind::link;
        m_form.title = m_link->title;
        m_form.url = m_link->url;
        m_form.enabled = m_link->enabled;
        m_form.spotlight = m_link->spotlight;
        m_form.startsAt = m_link->startsAt;
        m_form.endsAt = m_link->endsAt;
        // One bound is enough to turn the switch on; the other stays unset in the form.
        m_schedule = m_link->startsAt || m_link->endsAt;
        m_thumb = m_link->thumbnailUrl;
        m_linkId = m_link->id;
    }
    // The baseline goes through effectiveInput() too, so loading alone is no change. Without Pro,
    // a link stored with the spotlight on gets a baseline with it off, and nothing is sent until
    // an edit. For a new link the baseline is the untouched form, so opening and closing the sheet
    // creates nothing.
    m_saved = effectiveInput();
    m_autosaveFor = m_saved;
    sync();
    // The autosave starts with the sheet; with nothing changed it sends nothing.
    m_autosave.start();
}

// Fills in a start only when both bounds are missing, so switching off and on again leaves times
// already chosen alone.
void LinkEditor::scheduleChanged(bool on) {
    if (on && !m_form.startsAt && !m_form.endsAt)
        m_form.startsAt = QDateTime::currentDateTimeUtc();
}

// Restarts the countdown only when the input to be sent has changed. Edits at 0 ms and 500 ms give
// one timeout at 1200 ms; an edit that alters nothing to be sent leaves the timer alone and just
// refreshes the widgets.
void LinkEditor::formEdited() {
    const LinkInput input = effectiveInput();
    if (!m_autosaveFor || !(input == *m_autosaveFor)) {
        m_autosaveFor = input;
        m_autosave.start();
    }
    sync();
}

void LinkEditor::sync() {
    // setChecked() and setDateTime() emit the same signals as a user's change. Without this flag
    // their handlers would write the displayed fallback times into m_form and start a save.
    m_syncing = true;
    const bool embed = m_form.kind == LinkKind::embed;
    m_kindButton->setChecked(!embed);
    m_kindPlayer->setChecked(embed);
    // The chosen segment reads bold as well, since some palettes barely shade it.
    for (QAbstractButton* segment : {m_kindButton, m_kindPlayer}) {
        QFont font = segment->font();
        font.setBold(segment->isChecked());
        segment->setFont(font);
    }
    // setText() moves the cursor to the end even for equal text, and sync() runs after every
    // keystroke, so typing in the middle of a title would jump without this test.
    if (m_title->text() != m_form.title)
        m_title->setText(m_form.title);
    if (m_url->text() != m_form.url)
        m_url->setText(m_form.url);
    m_url->setPlaceholderText(embed ? QStringLiteral("youtube.com/watch?v=\u2026")
                                    : QStringLiteral("https://\u2026"));
    m_enabled->setChecked(m_form.enabled);
    m_mainSection->setFooter(embed ? kPlayerFooter : QString());

    m_spotlightSection->setVisible(m_pro);
    m_spotlight->setChecked(m_form.spotlight);
    m_scheduleSection->setVisible(m_pro);
    m_scheduleSwitch->setChecked(m_schedule);
    m_fromRow->setVisible(m_schedule);
    m_untilRow->setVisible(m_schedule);
    const QDateTime now = QDateTime::currentDateTime();
    // A missing bound is only displayed as now, or as 86400 s (one day) ahead for the end; the
    // form stays without it until the picker is changed.
    m_from->setDateTime(m_form.startsAt ? m_form.startsAt->toLocalTime() : now);
    m_until->setDateTime(m_form.endsAt ? m_form.endsAt->toLocalTime() : now.addSecs(86400));

    // Thumbnail requests address the link by its id, so a new link gets this section only after
    // its first successful save.
    m_thumbSection->setVisible(m_pro && m_linkId && m_form.kind == LinkKind::link);
    m_thumbRow->setEnabled(!m_action.isBusy());
    m_thumbPicture->setUrl(m_thumb);
    m_thumbButton->setText(m_thumb ? QStringLiteral("Change\u2026")
                                   : QStringLiteral("Upload\u2026"));
    m_thumbRemove->setVisible(m_thumb.has_value());
    m_deleteSection->setVisible(m_linkId.has_value());
    m_delete->setEnabled(!m_action.isBusy());
    m_errorSection->setVisible(m_error->hasError());
    // Only a running save disables "Done"; a delete or thumbnail request leaves it enabled.
    m_doneButton->setEnabled(!m_saving.isBusy());
    m_syncing = false;
}

void LinkEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    loadForm();
}

// An explicit hide sets isHidden() on this widget or on its window, while minimising leaves it
// false on both; the test below tells them apart that way.
void LinkEditor::hideEvent(QHideEvent* event) {
    // Closing the sheet drops a change younger than the autosave delay; a
    // minimised window hides it too but leaves it open, and its autosave runs on.
    if (isHidden() || !window() || window()->isHidden())
        m_autosave.stop();
    QWidget::hideEvent(event);
}

// This slot and the three after it start a coroutine and drop the returned task; a QCoro coroutine
// begins at once and carries on without it.
void LinkEditor::startSave() {
    save();
}

void LinkEditor::startFinish() {
    finish();
}

void LinkEditor::startDelete() {
    deleteLink();
}

void LinkEditor::startRemoveThumbnail() {
    removeThumbnail();
}

// Compares only after its turn has come, so a save that waited behind a create finds m_linkId and
// m_saved set and sends an update or nothing. It also sends nothing when the form is not loaded
// yet or lacks a title or address.
QCoro::Task<void> LinkEditor::save() {
    const ScreenLife::Guard alive = m_life.guard();
    // A share of its own keeps the gate alive across the awaits, since the editor may be destroyed
    // while the request runs.
    const std::shared_ptr<SaveGate> gate = m_gate;
    // A loop rather than a single test: one finished() can wake several waiters, and the first to
    // go on closes the gate again.
    while (gate->running) {
        co_await qCoro(gate.get(), &SaveGate::finished);
        if (!alive)
            co_return;
    }
    // Taken after the wait, so it includes what was typed meanwhile.
    const LinkInput input = effectiveInput();
    if (!m_saved || input == *m_saved || !isValid())
        co_return;
    {
        ScreenAction::Run run = m_saving.start(m_api);
        if (!run)
            co_return;
        // Taken before the first await, so no other save can start meanwhile.
        gate->running = true;
        const std::optional<QString> linkId = m_linkId;
        APIClient* api = m_api;
        // The request is not tied to the sheet: once sent it runs to its end.
        LinkPageService::EditorRequest request(api);
        bool stored = false;
        std::optional<QString> createdId;
        if (linkId) {
            stored = (co_await run.attempt(api->updateLink(*linkId, input))).has_value();
        } else if (const std::optional<PerformerLink> created =
                       co_await run.attempt(api->createLink(input))) {
            stored = true;
            createdId = created->id;
        }
        request.end();
        // Members are touched only while the run still holds; the lines after this block use just
        // the local gate.
        if (run) {
            if (stored) {
                if (createdId)
                    m_linkId = createdId;
                // Records what was sent, not what the form holds now. If the title went from "A"
                // to "AB" during the request, the next comparison still differs and "AB" is sent.
                m_saved = input;
            } else {
                qCWarning(lcLinkEditor) << "saving the link failed";
            }
        }
    } // not saving any more, before the waiting saves go on
    // Cleared before the signal, or a woken waiter would find it true and wait again. A failed
    // request gets here as well, so its waiters are released too.
    gate->running = false;
    emit gate->finished();
}

QCoro::Task<void> LinkEditor::finish() {
    const ScreenLife::Guard alive = m_life.guard();
    // The save below replaces the one the timer was to start.
    m_autosave.stop();
    co_await save();
    if (!alive)
        co_return;
    // An error showing, from a save or from the other action, keeps the sheet open so it can be
    // read. An incomplete form closes even then, because save() sends nothing for it and staying
    // open would not store it.
    if (!m_error->hasError() || !isValid()) {
        if (m_done)
            m_done();
    }
}

// Starts its run before waiting for the gate, so the delete button and the thumbnail row are
// disabled during the wait too. On failure the form, the timer and the sheet stay as they are.
QCoro::Task<void> LinkEditor::deleteLink() {
    if (!m_linkId)
        co_return;
    const QString id = *m_linkId;
    ScreenAction::Run run = m_action.start(m_api);
    if (!run)
        co_return;
    const std::shared_ptr<SaveGate> gate = m_gate;
    // Lets a save in flight finish before the delete request goes out.
    while (gate->running) {
        co_await qCoro(gate.get(), &SaveGate::finished);
        if (!run)
            co_return;
    }
    LinkPageService::EditorRequest request(m_api);
    const bool deleted = co_await run.attempt(m_api->deleteLink(id));
    request.end();
    if (!run || !deleted)
        co_return;
    // A change still pending is not sent for a link that is gone.
    m_saved = effectiveInput();
    // With m_saved equal to the form, a save already waiting finds no difference; stopping the
    // timer covers one that has not started.
    m_autosave.stop();
    if (m_done)
        m_done();
}

// Does nothing without a link id. One run spans both the conversion and the upload, so the row
// stays disabled throughout.
QCoro::Task<void> LinkEditor::uploadThumbnail(QByteArray bytes) {
    if (!m_linkId)
        co_return;
    const QString id = *m_linkId;
    ScreenAction::Run run = m_action.start(m_api);
    if (!run)
        co_return;
    const std::optional<QByteArray> jpeg =
        co_await run.attempt(LinkImages::thumbnailJPEG(std::move(bytes)));
    // A picture that cannot be converted ends here, before any request, and m_thumb keeps its
    // value.
    if (!run || !jpeg)
        co_return;
    APIClient* api = m_api;
    LinkPageService::EditorRequest request(api);
    // Two layers: an empty outer value means the request failed, while an empty inner one is a
    // successful reply without an address, which clears m_thumb.
    const std::optional<std::optional<QString>> url =
        co_await run.attempt(api->uploadLinkThumbnail(id, *jpeg, QByteArrayLiteral("image/jpeg")));
    request.end();
    if (run && url)
        m_thumb = *url;
}

// Clears m_thumb only after the request succeeded, so a failed removal leaves the picture showing.
QCoro::Task<void> LinkEditor::removeThumbnail() {
    if (!m_linkId)
        co_return;
    const QString id = *m_linkId;
    ScreenAction::Run run = m_action.start(m_api);
    if (!run)
        co_return;
    LinkPageService::EditorRequest request(m_api);
    const bool removed = (co_await run.attempt(m_api->deleteLinkThumbnail(id))).has_value();
    request.end();
    if (run && removed)
        m_thumb.reset();
}

void LinkEditor::openImporter() {
    // Created on first use and then reused. The connection is made along with it, so opening the
    // chooser again does not deliver one chosen file twice.
    if (!m_importer) {
        m_importer = new QFileDialog(this, QStringLiteral("Choose a picture"));
        m_importer->setFileMode(QFileDialog::ExistingFile);
        m_importer->setNameFilter(ImageTools::imageNameFilter());
        connect(m_importer, &QFileDialog::fileSelected, this, &LinkEditor::fileChosen);
    }
    m_importer->open();
}

void LinkEditor::fileChosen(const QString& path) {
    m_thumbIntake->checkFile(path);
}

} // namespace vundel

#include "LinkEditor.moc"
