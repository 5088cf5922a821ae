/*
 * Edits the look of the link page by sending one change per user action. m_page holds the stored
 * page, and sync copies it into the controls. A handler notes the user's choice, lets sync put the
 * controls back, then starts a request; after success sendThenReload awaits the reload callback,
 * and setPage is the way a new page gets in. Each request first takes a run from m_action, whose
 * busy state disables the section.
 */
#include "screens/linkpage/LookSection.h"

#include "api/APIClient.h"
#include "screens/linkpage/LinkImages.h"
#include "screens/linkpage/LinkPageTables.h"
#include "screens/linkpage/PictureFrame.h"
#include "screens/linkpage/ProBadge.h"
#include "ui/ErrorText.h"
#include "ui/FormSection.h"
#include "ui/ImageTools.h"
#include "ui/PictureIntake.h"
#include "ui/StyledLabel.h"
#include "ui/Symbols.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcLook, "vundel.screens.look")

namespace vundel {

LookSection::LookSection(APIClient* api, PictureCache* pictures, const LinkPage& page,
                         Reload reload, QWidget* parent)
    : QWidget(parent), m_api(api), m_page(page), m_reload(std::move(reload)),
      m_section(new FormSection(
          FormSection::Style::compact, QStringLiteral("Look"),
          QStringLiteral(
              "The cover sits behind your page and sets its colour, like an event poster."),
          this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
    m_section->headerRow()->insertWidget(1, new ProBadge(m_section), 0, Qt::AlignVCenter);

    auto* fields = new QWidget(m_section);
    auto* form = new QFormLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    m_theme = new QComboBox(fields);
    m_theme->setAccessibleName(QStringLiteral("Theme"));
    // Wide enough for its longest name, also after the themes arrive or change.
    m_theme->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    form->addRow(QStringLiteral("Theme"), m_theme);
    // `activated` comes from the user only, so the index set by sync sends nothing. The key is
    // copied out first because sync clears the items it came from.
    connect(m_theme, &QComboBox::activated, this, [this](int index) {
        const QString key = m_theme->itemData(index).toString();
        // The stored theme chosen again changes nothing: nothing to send.
        if (key == m_page.theme)
            return;
        LinkPageUpdate change;
        change.theme = key;
        // The picker goes back to the stored theme until the reload shows the new one.
        sync();
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle.
        update(change);
    });

    auto* cover = new QWidget(fields);
    auto* coverRow = new QHBoxLayout(cover);
    coverRow->setContentsMargins(0, 0, 0, 0);
    coverRow->setSpacing(8);
    m_cover = new PictureFrame(pictures, QSize(64, 40), 8, cover);
    coverRow->addWidget(m_cover);
    m_coverIntake = new PictureIntake(m_cover);
    connect(m_coverIntake, &PictureIntake::taken, this,
            [this](const QByteArray& bytes) { uploadCover(bytes); });
    connect(m_coverIntake, &PictureIntake::refused, this,
            [this](const std::exception_ptr& error) { m_action.showError(error); });
    m_coverButton = new QPushButton(cover);
    coverRow->addWidget(m_coverButton);
    m_remove = new QPushButton(QStringLiteral("Remove"), cover);
    coverRow->addWidget(m_remove);
    coverRow->addStretch(1);
    form->addRow(QStringLiteral("Cover photo"), cover);
    connect(m_coverButton, &QPushButton::clicked, this, &LookSection::openImporter);
    connect(m_remove, &QPushButton::clicked, this, [this] { removeCover(); });

    m_upcoming = new QCheckBox(QStringLiteral("Upcoming shows"), fields);
    form->addRow(m_upcoming);
    // `clicked`, unlike `toggled`, is not emitted by setChecked, so sync cannot set off a request.
    // The box has already flipped when this runs: with false stored, `on` is true, sync unticks
    // the box, and true is sent.
    connect(m_upcoming, &QCheckBox::clicked, this, [this](bool on) {
        LinkPageUpdate change;
        change.showUpcoming = on;
        sync();
        update(change);
    });
    m_branding = new QCheckBox(QStringLiteral("Hide \u201CMade with VUNDEL\u201D"), fields);
    form->addRow(m_branding);
    connect(m_branding, &QCheckBox::clicked, this, [this](bool on) {
        LinkPageUpdate change;
        change.hideBranding = on;
        sync();
        update(change);
    });
    m_section->addRow(fields);
    m_error = new ErrorText(m_section);
    m_section->addRow(m_error);
    m_action.showErrorsIn(m_error);
    connect(&m_action, &ScreenAction::busyChanged, m_section,
            [this](bool busy) { m_section->setEnabled(!busy); });
    // Has to come last, as sync touches nearly all the controls made above.
    sync();
}

// Sends nothing; it may also be called while an action runs, as sync then keeps the section
// disabled.
void LookSection::setPage(const LinkPage& page) {
    m_page = page;
    sync();
}

bool LookSection::hasError() const {
    return m_error->hasError();
}

QString LookSection::errorMessage() const {
    return m_error->message();
}

void LookSection::sync() {
    // Clearing and refilling moves the current index several times; the blocker keeps that from
    // listeners.
    const QSignalBlocker blockTheme(m_theme);
    m_theme->clear();
    // Stays -1 when the stored theme is not in the list. It must be set explicitly after the loop,
    // because a combo box selects its first item by itself when filled from empty. For themes a,
    // b, c with b stored it is 1; of duplicates the first wins.
    int current = -1;
    for (const QString& key : m_page.themes) {
        m_theme->addItem(
            Symbols::icon(QStringLiteral("circle.fill"), LinkPageTables::themeSwatch(key)),
            LinkPageTables::themeLabel(key), key);
        if (current < 0 && key == m_page.theme)
            current = m_theme->count() - 1;
    }
    m_theme->setCurrentIndex(current);
    // The popup's rows are menu items, wider than the closed picker's label: the popup
    // takes the width of its widest row so that no name is cut short.
    QAbstractItemView* list = m_theme->view();
    // The popup is a top-level window of its own, so this is not the window that holds the
    // section.
    QWidget* popup = list->window();
    int chrome = 2 * list->frameWidth();
    if (const auto* frame = qobject_cast<QFrame*>(popup))
        chrome += 2 * frame->frameWidth();
    if (const QLayout* layout = popup->layout())
        chrome += layout->contentsMargins().left() + layout->contentsMargins().right();
    // The scroll bar takes width from the rows, but only shows when there are more rows than fit.
    // Rows of 160, two frames of 1 and a bar of 14 give 160 + 2 + 2 + 14 = 178, plus any layout
    // margins.
    if (m_theme->count() > m_theme->maxVisibleItems())
        chrome += list->verticalScrollBar()->sizeHint().width();
    popup->setMinimumWidth(list->sizeHintForColumn(0) + chrome);
    m_cover->setUrl(m_page.coverUrl);
    m_coverButton->setText(m_page.coverUrl ? QStringLiteral("Change\u2026")
                                           : QStringLiteral("Upload\u2026"));
    m_remove->setVisible(m_page.coverUrl.has_value());
    m_upcoming->setChecked(m_page.showUpcoming);
    m_branding->setChecked(m_page.hideBranding);
    m_section->setEnabled(!m_action.isBusy());
}

// `run` is a reference into the caller's coroutine frame, which stays alive because the caller
// awaits this task.
template <class T>
QCoro::Task<void> LookSection::sendThenReload(ScreenAction::Run& run, QCoro::Task<T> request) {
    // Copied before the first suspension, since the section may be destroyed while the request is
    // under way. For the same reason no member may be used after the co_await.
    const Reload reload = m_reload;
    if (!co_await run.attempt(std::move(request))) {
        qCWarning(lcLook) << "changing the page's look failed";
        co_return;
    }
    if (reload)
        co_await reload();
}

// Without a run nothing is sent and the change is dropped; the controls already show the stored
// page.
QCoro::Task<void> LookSection::update(LinkPageUpdate change) {
    ScreenAction::Run run = m_action.start(m_api);
    if (run)
        co_await sendThenReload(run, m_api->updateLinkPage(std::move(change)));
}

// Takes the bytes by value, as the coroutine can outlive the signal's argument. One run spans
// conversion and upload, so no second action can slip in between.
QCoro::Task<void> LookSection::uploadCover(QByteArray bytes) {
    ScreenAction::Run run = m_action.start(m_api);
    if (!run)
        co_return;
    const std::optional<QByteArray> jpeg =
        co_await run.attempt(LinkImages::coverJPEG(std::move(bytes)));
    // `run` is tested again because things may have changed during the conversion; an empty `jpeg`
    // means that the conversion failed.
    if (run && jpeg)
        co_await sendThenReload(run, m_api->uploadCover(*jpeg, QByteArrayLiteral("image/jpeg")));
}

QCoro::Task<void> LookSection::removeCover() {
    ScreenAction::Run run = m_action.start(m_api);
    if (run)
        co_await sendThenReload(run, m_api->deleteCover());
}

// The dialog is made on first use and then kept, so fileSelected is connected once and a choice is
// not reported twice. open() returns at once; the result arrives in fileChosen.
void LookSection::openImporter() {
    if (!m_importer) {
        m_importer = new QFileDialog(this, QStringLiteral("Choose a cover photo"));
        m_importer->setFileMode(QFileDialog::ExistingFile);
        m_importer->setNameFilter(ImageTools::imageNameFilter());
        connect(m_importer, &QFileDialog::fileSelected, this, &LookSection::fileChosen);
    }
    m_importer->open();
}

// Goes through the cover's intake, whose signals lead to uploadCover or to the error line.
void LookSection::fileChosen(const QString& path) {
    m_coverIntake->checkFile(path);
}

} // namespace vundel
