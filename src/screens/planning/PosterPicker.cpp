/*
 * Lets the performer choose a poster by dropping a file, through the file dialog or from the
 * gallery of earlier ones. All three ways end in `setChoice`, which stores the choice, refreshes
 * the widgets through `sync` and then emits `choiceChanged`. `sync` derives the tile, the button
 * texts and their state from the members, so each change to one of those members is followed by a
 * call to it. The earlier posters are fetched on each show, and hiding cancels the fetch.
 */
#include "screens/planning/PosterPicker.h"

#include "api/APIClient.h"
#include "screens/planning/PosterGallery.h"
#include "screens/planning/PosterTile.h"
#include "ui/PictureIntake.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>
#include <QFileDialog>

namespace vundel {

namespace {
// The stretches above and below keep the content in the vertical middle of the tile.
QWidget* pickerPrompt() {
    auto* prompt = new QWidget;
    auto* column = new QVBoxLayout(prompt);
    column->setSpacing(6);
    column->addStretch(1);
    auto* symbol = new SymbolView(QStringLiteral("photo"), TextStyle::largeTitle);
    symbol->setInk(Theme::Ink::secondary);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title =
        new StyledLabel(QStringLiteral("Upload the event poster"), TextStyle::subheadline);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* note =
        new StyledLabel(QStringLiteral("Fans see it on your live page. Drop a picture here."),
                        TextStyle::caption, Theme::Ink::secondary);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);
    return prompt;
}
} // namespace

PosterPicker::PosterPicker(const AppContext& context, std::optional<QString> currentURL,
                           QWidget* parent)
    : QWidget(parent), m_context(context), m_currentURL(std::move(currentURL)),
      m_tile(new PosterTile(context.network, PosterTile::Look::picker, pickerPrompt(), false)),
      m_upload(new WideLabel(QString(), QStringLiteral("photo.badge.plus"))),
      m_galleryButton(
          new WideLabel(QStringLiteral("Your posters"), QStringLiteral("photo.stack"))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_tile->setFixedHeight(220);
    column->addWidget(m_tile);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_upload->setControlSize(WideLabel::ControlSize::large);
    m_galleryButton->setControlSize(WideLabel::ControlSize::large);
    buttons->addWidget(m_upload);
    buttons->addWidget(m_galleryButton);
    column->addLayout(buttons);

    connect(m_upload, &QPushButton::clicked, this, [this] { openImporter(); });
    connect(m_galleryButton, &QPushButton::clicked, this, [this] { openGallery(); });
    // Dropped files and those from the dialog both arrive here, since `openImporter` uses the
    // intake of the same tile.
    connect(m_tile->intake(), &PictureIntake::taken, this,
            [this](const QByteArray& bytes) { setChoice(PosterChoice::photo(bytes)); });
    connect(m_tile->intake(), &PictureIntake::refused, this, &PosterPicker::pictureRefused);
    // Gives the upload button its first title, and hides the gallery button while no posters are
    // loaded.
    sync();
}

PosterPicker::~PosterPicker() = default;

// Photos compare by their bytes and earlier posters by their address, so choosing the same one
// twice emits nothing. State and widgets are updated before the signal, which lets a slot read the
// new `choice()`.
void PosterPicker::setChoice(const std::optional<PosterChoice>& choice) {
    if (choice == m_choice)
        return;
    m_choice = choice;
    sync();
    emit choiceChanged();
}

void PosterPicker::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    sync();
}

void PosterPicker::setCurrentURL(const std::optional<QString>& url) {
    if (url == m_currentURL)
        return;
    m_currentURL = url;
    sync();
}

QString PosterPicker::uploadTitle() const {
    return (m_choice || m_currentURL) ? QStringLiteral("Upload new…") : QStringLiteral("Upload…");
}

// A choice takes precedence over the session's current poster, so a later `setCurrentURL` does not
// replace the chosen picture in the tile.
void PosterPicker::sync() {
    if (m_choice)
        m_tile->setShown(m_choice);
    else if (m_currentURL)
        m_tile->setShown(PosterChoice::existing(*m_currentURL));
    else
        m_tile->setShown(std::nullopt);
    m_upload->setTitle(uploadTitle());
    m_galleryButton->setVisible(!m_posters.isEmpty());
    m_upload->setEnabled(!m_busy);
    m_galleryButton->setEnabled(!m_busy);
}

QFileDialog* PosterPicker::openImporter() {
    return m_tile->intake()->pick(this, QStringLiteral("Choose a poster"));
}

PosterGallery* PosterPicker::openGallery() {
    // A second call while the gallery is open returns that one instead of stacking another dialog
    // on top.
    if (m_gallery && m_gallery->isVisible())
        return m_gallery;
    std::optional<QString> selected = m_currentURL;
    // An earlier poster chosen here is newer than the session's address, so the check mark goes to
    // it.
    if (m_choice && m_choice->kind == PosterChoice::Kind::existing)
        selected = m_choice->url;
    auto* gallery = new PosterGallery(m_context.network, m_posters, selected, this);
    // The dialog deletes itself once closed. `m_gallery` is a `QPointer` and turns null then, so
    // `gallery()` does not dangle.
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    connect(gallery, &PosterGallery::picked, this, &PosterPicker::pickFromGallery);
    m_gallery = gallery;
    // Returns at once, unlike `exec()`; the pick arrives later through the signal.
    gallery->open();
    return gallery;
}

void PosterPicker::pickFromGallery(const QString& url) {
    setChoice(PosterChoice::existing(url));
    // The gallery stays open after a pick, so it is closed here, also when the pick equals the
    // present choice and `setChoice` did nothing.
    if (m_gallery)
        m_gallery->close();
}

void PosterPicker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A cancelled source is not used again: each show makes a new one, and its token belongs to
    // that load alone.
    m_loading = std::make_unique<CancelSource>();
    loadPosters(m_loading->token());
}

void PosterPicker::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Cancelling comes before the reset, so that the load holding the token learns of it and drops
    // its answer.
    if (m_loading)
        m_loading->cancel();
    m_loading.reset();
}

QCoro::Task<void> PosterPicker::loadPosters(CancelToken cancel) {
    const ScreenLife::Guard guard = m_life.guard();
    APIClient* api = m_context.api();
    if (!api)
        co_return;
    QList<PastPoster> posters;
    try {
        posters = co_await api->fetchPastPosters(cancel);
    } catch (...) {
        // No gallery without posters; nothing is reported.
    }
    // The picker may be gone or hidden after the wait, so this is tested before any member is
    // touched. It also ends a load whose exception was swallowed above because of the cancel.
    if (!guard || cancel.isCancelled())
        co_return;
    // After a failure the list is empty and replaces the one of an earlier show; `sync` then hides
    // the gallery button.
    m_posters = posters;
    sync();
    emit postersChanged();
}

} // namespace vundel
