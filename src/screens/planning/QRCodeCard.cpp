/*
 * Shows a performer's QR code and business code, as a full card or a compact row, with actions to
 * save, copy, mail, drag and replace it. The picture, its PNG bytes and the replacement state live
 * in PlanningService, while the card keeps only its own marks and last error. Signals from the
 * service and the signed-in account, like the card's own state changes, lead to sync(), which sets
 * the widgets anew from the current state. Loading runs through m_reload, and its outcome comes
 * back by the service's signal rather than as a return value.
 */
#include "screens/planning/QRCodeCard.h"

#include "screens/planning/PlanningService.h"

#include "api/APIClient.h"
#include "api/AuthModel.h"
#include "api/DataCache.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "screens/common/ReloadingTask.h"
#include "ui/Confirmation.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/SkeletonBlock.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolLabelButton.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtMath>

namespace vundel {

namespace {

const QString kPictureLabel =
    QStringLiteral("Your VUNDEL QR code. Fans scan it to join your live session.");

/// White plate with rounded corners behind the picture.
class WhitePlate : public QWidget {
public:
    // The layout makes the plate the parent of `content`, so the plate owns it. The inset is the
    // white margin left around the code, and a radius of 0 gives square corners, as in the full
    // size sheet.
    WhitePlate(qreal radius, int inset, QWidget* content) : m_radius(radius) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(content);
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, Qt::white);
    }

private:
    qreal m_radius;
};

// Hands back the same button, so that a construction can be wrapped in the call.
QPushButton* bordered(QPushButton* button) {
    button->setMinimumHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QRPicture::QRPicture(QWidget* parent) : QWidget(parent) {
    setAccessibleName(kPictureLabel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Keeps the same code in two forms: the image is what gets painted, the PNG bytes travel with a
// drag. A null image paints nothing and also blocks dragging.
void QRPicture::setPicture(const QImage& picture, const QByteArray& png) {
    m_picture = picture;
    m_png = png;
    update();
}

// The caller owns the result; in mouseMoveEvent() the QDrag takes it over. Targets that ask for
// image/png get the encoded bytes unchanged, others can take the decoded image.
QMimeData* QRPicture::dragData() const {
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), m_png);
    mime->setImageData(m_picture);
    return mime;
}

void QRPicture::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Modules stay sharp at any size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The largest centred fit: a square code in a 240x200 view is drawn 200x200 at x 20.
    const QSizeF drawn = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    painter.drawImage(QRectF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                             drawn.width(), drawn.height()),
                      m_picture);
}

void QRPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

// A press turns into a drag once the pointer has travelled far enough, counting both axes
// together. With a start distance of 10, moving 6 across and 5 down gives 11 and starts it.
void QRPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || m_picture.isNull() ||
        (event->position().toPoint() - m_pressAt).manhattanLength() <
            QApplication::startDragDistance())
        return;
    // Cleared before exec(), which blocks until the drop, so that a release arriving afterwards
    // does not count as a click.
    m_pressed = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(QPixmap::fromImage(m_picture.scaled(96, 96, Qt::KeepAspectRatio)));
    drag->exec(Qt::CopyAction);
}

// A click needs a press that began here, no drag in between and a release inside the picture.
void QRPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

QRCodeCard::QRCodeCard(const AppContext& context, bool manage, bool row, QWidget* parent)
    : QWidget(parent), m_context(context), m_manage(manage), m_row(row),
      m_service(AreaService::of<PlanningService>(context)) {
    // Takes the copied mark away again; setCopied() starts it.
    m_copiedTimer.setSingleShot(true);
    m_copiedTimer.setInterval(kCopiedMs);
    m_copiedTimer.callOnTimeout(this, [this] { setCopied(false); });

    m_save = bordered(m_row ? new QPushButton
                            : symbolLabelButton(QStringLiteral("Save…"),
                                                QStringLiteral("square.and.arrow.down")));
    m_copyImage =
        bordered(m_row ? new QPushButton
                       : symbolLabelButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc")));
    m_share = bordered(
        m_row ? new QPushButton
              : symbolLabelButton(QStringLiteral("Share"), QStringLiteral("square.and.arrow.up")));
    m_replace = bordered(
        m_row ? new QPushButton
              : symbolLabelButton(QStringLiteral("Replace"), QStringLiteral("arrow.clockwise")));
    // The row's buttons carry only an icon, so the tooltip and the accessible name have to say
    // what each one does.
    if (m_row) {
        m_save->setIcon(Symbols::icon(QStringLiteral("square.and.arrow.down")));
        m_save->setToolTip(QStringLiteral("Save…"));
        m_save->setAccessibleName(QStringLiteral("Save…"));
        m_copyImage->setIcon(Symbols::icon(QStringLiteral("doc.on.doc")));
        m_copyImage->setToolTip(QStringLiteral("Copy QR code"));
        m_copyImage->setAccessibleName(QStringLiteral("Copy QR code"));
        m_share->setIcon(Symbols::icon(QStringLiteral("square.and.arrow.up")));
        m_share->setToolTip(QStringLiteral("Share"));
        m_share->setAccessibleName(QStringLiteral("Share"));
        m_replace->setIcon(Symbols::icon(QStringLiteral("arrow.clockwise")));
        m_replace->setToolTip(QStringLiteral("Replace code"));
        m_replace->setAccessibleName(QStringLiteral("Replace"));
    }
    auto* shareMenu = new QMenu(m_share);
    QAction* email = shareMenu->addAction(QStringLiteral("Send by e-mail…"));
    connect(email, &QAction::triggered, this, [this] { shareByEmail(); });
    // With a menu set, pressing the button opens the menu, so sharing starts from the action and
    // not from a clicked signal.
    m_share->setMenu(shareMenu);
    connect(m_save, &QPushButton::clicked, this, [this] { saveImage(); });
    connect(m_copyImage, &QPushButton::clicked, this, &QRCodeCard::copyImage);
    connect(m_replace, &QPushButton::clicked, this, [this] { askReplace(); });

    // Created without a parent, like the error text and the picture below; the layouts of either
    // branch adopt them.
    m_buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(m_buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(m_row ? 8 : 10);
    for (QPushButton* b : {m_save, m_copyImage, m_share, m_replace})
        buttonRow->addWidget(b);
    if (m_row)
        buttonRow->addStretch(1);
    m_errorText = new ErrorText;
    m_pictureView = new QRPicture;

    if (!m_row) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        // The order of the pages matters, since sync() picks them by index: 0 is the picture, 1
        // the load error, 2 the skeleton.
        m_pictureArea = new QStackedWidget;
        m_pictureArea->addWidget(m_pictureView);
        m_loadError = new ErrorText;
        auto* errorBox = new QWidget;
        auto* errorLayout = new QVBoxLayout(errorBox);
        errorLayout->addStretch(1);
        errorLayout->addWidget(m_loadError);
        errorLayout->addStretch(1);
        m_pictureArea->addWidget(errorBox);
        m_skeleton = new SkeletonBlock(kCardSide, kCardSide, 8);
        m_skeleton->setAccessibleName(QStringLiteral("Loading"));
        // The box centres the block within the page. It makes the box, not the skeleton, the
        // current page, which showsSkeleton() allows for.
        auto* skeletonBox = new QWidget;
        auto* skeletonLayout = new QVBoxLayout(skeletonBox);
        skeletonLayout->setContentsMargins(0, 0, 0, 0);
        skeletonLayout->addWidget(m_skeleton, 0, Qt::AlignCenter);
        m_pictureArea->addWidget(skeletonBox);
        // The inset of 8 takes 16 px from each direction, which leaves kCardSide + 16 by kCardSide
        // for the picture area.
        auto* plate = new WhitePlate(20, 8, m_pictureArea);
        // At most 240 wide, at least 200 high inside its 8 px inset.
        plate->setFixedSize(kCardSide + 32, kCardSide + 16);
        column->addWidget(plate, 0, Qt::AlignHCenter);
        m_codeBox = codeBlock(TextStyle::largeTitle, true);
        column->addWidget(m_codeBox, 0, Qt::AlignHCenter);
        const QString host = settings::webBaseURL().host();
        auto* footnote = new StyledLabel(
            QStringLiteral("Fans scan this code to join your live session, or type your business "
                           "code at %1 to open your profile.")
                .arg(host),
            TextStyle::footnote, Theme::Ink::secondary);
        footnote->setWordWrap(true);
        footnote->setAlignment(Qt::AlignCenter);
        column->addWidget(footnote);
        column->addWidget(m_buttons, 0, Qt::AlignHCenter);
        column->addWidget(m_errorText);
    } else {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(20);
        m_thumbnail = new QPushButton;
        m_thumbnail->setFlat(true);
        // The plate's inset of 6 on both sides leaves exactly kRowSide for the picture.
        m_thumbnail->setFixedSize(kRowSide + 12, kRowSide + 12);
        m_thumbnail->setToolTip(QStringLiteral("Show full size"));
        m_thumbnail->setAccessibleName(
            QStringLiteral("Your VUNDEL QR code. Click to show it full size."));
        m_thumbnail->setCursor(Qt::PointingHandCursor);
        m_thumbnail->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; }"));
        auto* thumbLayout = new QVBoxLayout(m_thumbnail);
        thumbLayout->setContentsMargins(0, 0, 0, 0);
        // Only two pages here: 0 is the picture, 1 the skeleton. A load error has no page of its
        // own and appears beside the thumbnail instead, so sync() treats the row separately.
        m_pictureArea = new QStackedWidget;
        // The picture, its stack and the plate all let the mouse through to the button beneath. In
        // the row the picture therefore starts no drag and emits no click of its own.
        m_pictureView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pictureArea->addWidget(m_pictureView);
        m_skeleton = new SkeletonBlock(kRowSide, kRowSide, 8);
        m_pictureArea->addWidget(m_skeleton);
        m_pictureArea->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* plate = new WhitePlate(8, 6, m_pictureArea);
        plate->setAttribute(Qt::WA_TransparentForMouseEvents);
        thumbLayout->addWidget(plate);
        connect(m_thumbnail, &QPushButton::clicked, this, [this] {
            if (pictureDecodes())
                showFullSize();
        });
        line->addWidget(m_thumbnail, 0, Qt::AlignVCenter);
        auto* column = new QVBoxLayout;
        column->setSpacing(8);
        m_codeBox = codeBlock(TextStyle::title, false);
        column->addWidget(m_codeBox);
        column->addWidget(m_buttons);
        m_loadError = new ErrorText;
        column->addWidget(m_loadError);
        column->addWidget(m_errorText);
        line->addLayout(column);
        line->addStretch(1);
    }

    if (m_context.auth)
        connect(m_context.auth, &AuthModel::performerChanged, this, &QRCodeCard::sync);
    if (m_service) {
        connect(m_service, &PlanningService::qrChanged, this, &QRCodeCard::sync);
        connect(m_service, &PlanningService::qrReplaceFinished, this,
                &QRCodeCard::replaceFinishedHere);
    }
    m_reload = new ReloadingTask(this, m_context.connectivity,
                                 [this](CancelToken cancel) { return load(cancel); });
    // Brings the widgets to the current state right away, as the signals connected above report
    // only later changes.
    sync();
}

QRCodeCard::~QRCodeCard() = default;

// Besides returning the box, this sets m_code and m_copyCode, which sync() fills. It is meant to
// run once per card: a second call would point both members at new widgets and leave the first
// ones without updates.
QWidget* QRCodeCard::codeBlock(TextStyle style, bool centred) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption =
        new StyledLabel(QStringLiteral("Business code"), TextStyle::caption, Theme::Ink::secondary);
    column->addWidget(caption, 0, centred ? Qt::AlignHCenter : Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    m_code = new StyledLabel(QString(), style);
    m_code->setWeight(QFont::Bold);
    QFont mono = m_code->font();
    mono.setFamily(QStringLiteral("monospace"));
    // Steers Qt to another fixed-width font if no family of that name is installed.
    mono.setStyleHint(QFont::Monospace);
    m_code->setFont(mono);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_copyCode = new QPushButton;
    m_copyCode->setFlat(true);
    m_copyCode->setToolTip(QStringLiteral("Copy business code"));
    m_copyCode->setAccessibleName(QStringLiteral("Copy business code"));
    m_copyCode->setCursor(Qt::PointingHandCursor);
    connect(m_copyCode, &QPushButton::clicked, this, &QRCodeCard::copyCode);
    if (centred)
        row->addStretch(1);
    row->addWidget(m_code);
    row->addWidget(m_copyCode);
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

QString QRCodeCard::formattedCode(const QString& code) {
    return displayedBusinessCode(code);
}

// Mailing goes through the xdg-email tool, looked up on the PATH at each call. sync() hides the
// share button when it is not found.
bool QRCodeCard::canShare() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

QString QRCodeCard::errorMessage() const {
    return m_errorText->message();
}

// Tests the hide flag that sync() sets from the performer, not actual visibility, so it also works
// before the card is on screen.
QString QRCodeCard::shownCode() const {
    return m_codeBox->isHidden() ? QString() : m_code->text();
}

// The row puts the skeleton into the stack directly, the full card wraps it in a box, so either
// the block or its parent may be the current page.
bool QRCodeCard::showsSkeleton() const {
    return m_pictureArea->currentWidget() == m_skeleton ||
           m_pictureArea->currentWidget() == m_skeleton->parentWidget();
}

// Without a service the card counts as still loading. The static value gives the returned
// reference something lasting to refer to, as does the one in png().
const Loadable<PerformerQr>& QRCodeCard::qr() const {
    static const Loadable<PerformerQr> none = Loadable<PerformerQr>::loading();
    return m_service ? m_service->qr() : none;
}

const std::optional<QByteArray>& QRCodeCard::png() const {
    static const std::optional<QByteArray> none;
    return m_service ? m_service->qrPNG() : none;
}

// Asks for device pixels, rounded up so that the picture is never smaller than the space: a side
// of 90 at a ratio of 1.25 is 112.5 and becomes 113. A null image means there is nothing to show
// for that size at the moment.
QImage QRCodeCard::shownPicture(int side) const {
    if (!m_service)
        return {};
    const qreal ratio = devicePixelRatioF();
    const int pixels = qCeil(side * ratio);
    return m_service->qrPicture(QSize(pixels, pixels));
}

QImage QRCodeCard::shownPicture() const {
    return shownPicture(m_row ? kRowSide : kCardSide);
}

// Reads the service's state, so a replacement begun from another card on the same service counts
// too.
bool QRCodeCard::isBusy() const {
    return m_service && m_service->isReplacingQR();
}

QCoro::Task<void> QRCodeCard::load(CancelToken cancel) {
    if (QPointer<PlanningService> service = m_service)
        co_await service->loadQR(std::move(cancel));
}

// Puts the code on the clipboard as the account holds it, not in the form formattedCode() prepares
// for the label.
void QRCodeCard::copyCode() {
    if (!m_context.auth || !m_context.auth->performer())
        return;
    QApplication::clipboard()->setText(m_context.auth->performer()->code);
    setCopied(true);
}

// While the mark is showing, another copy changes nothing here, so the mark ends kCopiedMs after
// the first copy. Clearing it passes the guard and puts the copy icon back through sync().
void QRCodeCard::setCopied(bool copied) {
    if (copied && m_copied)
        return; // a second copy does not extend the mark
    m_copied = copied;
    if (copied)
        m_copiedTimer.start();
    sync();
}

void QRCodeCard::copyImage() {
    if (!png())
        return;
    auto* mime = new QMimeData;
    // The PNG bytes are enough to copy. The decoded image is added only if there is one, for
    // programs that do not ask for image/png. The clipboard then takes ownership of the data.
    mime->setData(QStringLiteral("image/png"), *png());
    if (!shownPicture().isNull())
        mime->setImageData(shownPicture());
    QApplication::clipboard()->setMimeData(mime);
}

QFileDialog* QRCodeCard::saveImage() {
    if (!png())
        return nullptr;
    // Both callbacks run later, when the card may already be gone, so they go through a guarded
    // pointer. An error is kept in m_error and shown by sync().
    QPointer<QRCodeCard> self(this);
    // The code current when the performer confirms: a replacement may end meanwhile.
    return ImageTools::savePNG(
        this, [self]() -> std::optional<QByteArray> { return self ? self->png() : std::nullopt; },
        QString::fromLatin1(ImageTools::kQRFileName),
        [self](std::exception_ptr error) {
            if (!self || !error)
                return;
            self->m_error = error;
            self->sync();
        });
}

// True means only that the mail helper was started, not that anything was sent. The file name is
// fixed, so a later share overwrites the earlier file.
bool QRCodeCard::shareByEmail() {
    if (!png() || shownPicture().isNull() || !canShare() || !m_context.cache)
        return false;
    // The mail client reads the file later, so it stays in the private cache.
    const QString folder = m_context.cache->directory() + QStringLiteral("/share");
    QDir().mkpath(folder);
    // The folder is narrowed to its owner first, because the file gets its own permissions only
    // after it has been written.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(ImageTools::kQRFileName);
    try {
        ImageTools::writeFileAtomically(path, *png());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    } catch (const ImageTools::FileWriteError& e) {
        m_error = std::make_exception_ptr(e);
        sync();
        return false;
    }
    // Started detached, so the helper can outlive this program. The arguments go as a list,
    // without a shell, so spaces in the title or path need no quoting.
    return QProcess::startDetached(QStringLiteral("xdg-email"),
                                   {QStringLiteral("--subject"), QString::fromLatin1(kShareTitle),
                                    QStringLiteral("--attach"), path});
}

// Returns with the box without having replaced anything; replace() runs from the callback once the
// action is confirmed. The object names let the two buttons be found from the returned box.
QMessageBox* QRCodeCard::askReplace() {
    const Confirmation c = Confirmation::ask(
        this,
        {.title = QStringLiteral("Replace your QR code?"),
         .message = QStringLiteral("Only do this if your code was misused. Every printed or "
                                   "shared copy of the current code stops working."),
         .action = QStringLiteral("Replace code"),
         .keep = QStringLiteral("Keep it"),
         .icon = QMessageBox::Warning},
        [this] { replace(); });
    c.action->setObjectName(QStringLiteral("replace"));
    c.keep->setObjectName(QStringLiteral("keep"));
    return c.box;
}

void QRCodeCard::replace() {
    if (!m_service || isBusy())
        return;
    // Marks this card as the one that asked, because the service's finish signal reaches every
    // card connected to it. It is set before the call so that a finish reported from within
    // replaceQR() is still recognised.
    m_replacing = true;
    m_error = nullptr;
    m_service->replaceQR();
    sync();
}

// A card that did not start the replacement stops at the first check. The error is stored and
// shown before replaceFinished goes out, so listeners find the card already up to date.
void QRCodeCard::replaceFinishedHere(bool ok, const std::exception_ptr& error) {
    if (!m_replacing)
        return;
    m_replacing = false;
    m_error = error;
    sync();
    emit replaceFinished(ok);
}

// A repeated request returns the sheet already held instead of opening a second one. open() does
// not block, so the caller gets the sheet while it is showing.
QDialog* QRCodeCard::showFullSize() {
    if (m_fullSize)
        return m_fullSize;
    auto* sheet = new QDialog(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(QString::fromLatin1(kShareTitle));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const QImage shown = shownPicture(); !shown.isNull()) {
        auto* picture = new QRPicture;
        // The card's picture until the one for this size is decoded.
        const QImage full = shownPicture(kFullSide);
        picture->setPicture(full.isNull() ? shown : full, png().value_or(QByteArray()));
        picture->setFixedSize(kFullSide, kFullSide);
        // Remembered so that sync() can swap in the larger picture once it has been decoded.
        m_fullPicture = picture;
        picture->setObjectName(QStringLiteral("fullSize"));
        auto* plate = new WhitePlate(0, 16, picture);
        layout->addWidget(plate);
        connect(picture, &QRPicture::clicked, sheet, &QDialog::accept);
    }
    m_fullSize = sheet;
    sheet->open();
    return sheet;
}

void QRCodeCard::sync() {
    // Asking may finish a decode at once and sync this card from within; the
    // state read after it is the latest either way.
    const QImage shown = shownPicture();
    const bool decodes = !shown.isNull();
    m_pictureView->setPicture(shown, png().value_or(QByteArray()));
    // The sheet changes in two cases: the large picture is ready, or nothing decodes any more and
    // the null image clears it. If only the card's size is ready, the sheet keeps what it has.
    if (m_fullPicture) {
        const QImage full = shownPicture(kFullSide);
        if (!full.isNull() || !decodes)
            m_fullPicture->setPicture(full, png().value_or(QByteArray()));
    }
    // A decoded picture wins over a failure, so a failed reload does not take away a code already
    // on show.
    if (!m_row) {
        if (decodes)
            m_pictureArea->setCurrentIndex(0);
        else if (qr().isFailed())
            m_pictureArea->setCurrentIndex(1);
        else
            m_pictureArea->setCurrentIndex(2);
        m_loadError->setMessage(qr().isFailed() ? qr().failure()->message : QString());
    } else {
        m_pictureArea->setCurrentIndex(decodes ? 0 : 1);
        // Here the error stands next to the picture rather than on a hidden page, so it is held
        // back as long as there are PNG bytes.
        m_loadError->setMessage(qr().isFailed() && !png() ? qr().failure()->message : QString());
    }
    const std::optional<Performer> performer =
        m_context.auth ? m_context.auth->performer() : std::nullopt;
    m_codeBox->setVisible(performer.has_value());
    if (performer)
        m_code->setText(formattedCode(performer->code));
    m_copyCode->setIcon(
        Symbols::icon(m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc")));
    // Hiding the row hides all four buttons, whatever the lines below decide. Sharing needs a
    // decoded picture as well as the bytes, matching the checks in shareByEmail().
    m_buttons->setVisible(m_manage && png().has_value());
    m_share->setVisible(decodes && canShare());
    m_replace->setEnabled(!isBusy());
    m_errorText->setError(m_error);
    // Sent on every pass, even if nothing differs from before. A listener that triggers another
    // sync() from here would run in a circle.
    emit changed();
}

} // namespace vundel
