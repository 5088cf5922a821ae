/*
 * Draws one poster choice scaled to its own size, decoding no sooner than a size is known. load()
 * resets the view and hands over to fetch(), which decodes picked bytes off the thread or asks the
 * shared picture loader, and setPicture() takes the result. Both waits are guarded by
 * m_generation: a new choice or a larger view raises it, and a result carrying an older number is
 * dropped.
 */
#include "screens/planning/PosterPreview.h"

#include "ui/ImageTools.h"
#include "ui/RemotePictures.h"
#include "ui/SkeletonBlock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace vundel {

namespace {
// Previews never need more than this; the upload is prepared separately.
constexpr int kPreviewPixelSize = 1600;
} // namespace

PosterPreview::PosterPreview(QNetworkAccessManager* network, const PosterChoice& choice, bool fill,
                             QWidget* parent)
    : QWidget(parent), m_network(network), m_choice(choice), m_fill(fill),
      m_skeleton(new SkeletonBlock(std::nullopt, 200, 8, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    load();
}

void PosterPreview::setChoice(const PosterChoice& choice) {
    if (choice == m_choice)
        return;
    m_choice = choice;
    load();
}

// isHidden() reads the flag set by setVisible(), so the answer holds even while the window itself
// is not on screen.
bool PosterPreview::showsSkeleton() const {
    return !m_skeleton->isHidden();
}

void PosterPreview::load() {
    const quint64 generation = ++m_generation;
    m_picture = QImage();
    const bool remote = m_choice.kind != PosterChoice::Kind::photo;
    m_skeleton->setVisible(remote);
    if (remote)
        m_skeleton->setGeometry(0, std::max(0, (height() - 200) / 2), width(),
                                std::min(200, height()));
    update();
    // Before a layout has sized the widget, size() is only Qt's default. The fetch then waits one
    // event loop turn, and the check in the timer lets only the newest of several quick choices
    // through.
    if (testAttribute(Qt::WA_Resized)) {
        fetch(generation);
        return;
    }
    // Laid out within this turn: decoded for the size it gets, not a guess.
    QTimer::singleShot(0, this, [this, generation] {
        if (m_generation == generation)
            fetch(generation);
    });
}

QSize PosterPreview::wantedSize() const {
    if (!testAttribute(Qt::WA_Resized) || size().isEmpty())
        return {};
    return RemotePictures::steppedSize(size() * devicePixelRatioF());
}

// m_requested is set before either branch, since decodePhoto() reads it and resizeEvent() compares
// against it.
void PosterPreview::fetch(quint64 generation) {
    m_requested = wantedSize();
    if (m_choice.kind == PosterChoice::Kind::photo) {
        decodePhoto(m_choice.bytes, generation);
        return;
    }
    RemotePictures* pictures = RemotePictures::shared(m_network);
    if (!pictures || RemotePictures::source(m_choice.url).isEmpty())
        return;
    if (const QImage cached = pictures->cached(m_choice.url, m_requested); !cached.isNull()) {
        setPicture(cached);
        return;
    }
    QPointer<PosterPreview> self(this);
    pictures->load(
        m_choice.url, this,
        [self, generation](const QImage& picture) {
            if (self && self->m_generation == generation && !picture.isNull())
                self->setPicture(picture);
        },
        m_requested);
}

// The bytes come by value, so the coroutine owns them while it is suspended. The widget may be
// gone when it resumes, hence the check of `self` before any member is read.
QCoro::Task<void> PosterPreview::decodePhoto(QByteArray bytes, quint64 generation) {
    QPointer<PosterPreview> self(this);
    // A null picture when it does not decode: it shows nothing, the creation reports it.
    const QImage picture = co_await ImageTools::decodedToShowOffThread(
        std::move(bytes), m_requested, kPreviewPixelSize);
    if (!self || self->m_generation != generation)
        co_return;
    self->setPicture(picture);
}

void PosterPreview::setPicture(const QImage& picture) {
    m_picture = picture;
    m_skeleton->setVisible(m_picture.isNull() && m_choice.kind == PosterChoice::Kind::existing);
    update();
    emit pictureChanged();
}

void PosterPreview::setCornerRadius(qreal radius) {
    m_radius = radius;
    update();
}

void PosterPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A height of 500 puts the 200 px block at y 150; a height of 120 puts it at 0, cut to 120.
    m_skeleton->setGeometry(0, std::max(0, (height() - 200) / 2), width(), std::min(200, height()));
    // Grown past what the picture was decoded for: decode again, the old one
    // staying until then.
    const QSize wanted = wantedSize();
    if (m_requested.isValid() && wanted.isValid() &&
        (wanted.width() > m_requested.width() || wanted.height() > m_requested.height()))
        fetch(++m_generation);
}

void PosterPreview::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    // A 400x200 picture in a 200x200 view fits as 200x100 at y 50. With m_fill it stays 400x200 at
    // x -100, and the widget's edges cut off both sides.
    const QSizeF drawn = QSizeF(m_picture.size())
                             .scaled(QSizeF(width(), height()),
                                     m_fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, m_picture);
}

} // namespace vundel
