#include "screens/planning/PosterPreview.h"

#include "ui/ImageTools.h"
#include "ui/RemotePictures.h"
#include "ui/SkeletonBlock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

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

bool PosterPreview::showsSkeleton() const {
    return !m_skeleton->isHidden();
}

void PosterPreview::load() {
    const quint64 generation = ++m_generation;
    m_picture = QImage();
    if (m_choice.kind == PosterChoice::Kind::photo) {
        m_skeleton->hide();
        decodePhoto(m_choice.bytes, generation);
        update();
        return;
    }
    m_skeleton->show();
    m_skeleton->setGeometry(0, std::max(0, (height() - 200) / 2), width(), std::min(200, height()));
    RemotePictures* pictures = RemotePictures::shared(m_network);
    if (!pictures || RemotePictures::source(m_choice.url).isEmpty()) {
        update();
        return;
    }
    if (const QImage cached = pictures->cached(m_choice.url); !cached.isNull()) {
        setPicture(cached);
        return;
    }
    QPointer<PosterPreview> self(this);
    pictures->load(m_choice.url, this, [self, generation](const QImage& picture) {
        if (self && self->m_generation == generation && !picture.isNull())
            self->setPicture(picture);
    });
}

QCoro::Task<void> PosterPreview::decodePhoto(QByteArray bytes, quint64 generation) {
    QPointer<PosterPreview> self(this);
    QImage picture;
    try {
        picture = co_await ImageTools::decodedOffThread(std::move(bytes), kPreviewPixelSize);
    } catch (const ImageTools::ImageError&) {
        // An undecodable picture shows nothing; the creation reports it.
    }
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
    m_skeleton->setGeometry(0, std::max(0, (height() - 200) / 2), width(), std::min(200, height()));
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
    const QSizeF drawn = QSizeF(m_picture.size())
                             .scaled(QSizeF(width(), height()),
                                     m_fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, m_picture);
}

} // namespace vundel
