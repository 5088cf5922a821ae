/*
 * Draws a round picture loaded from a web address, or the name's first letter on a tinted disc
 * while there is none. A new address clears the picture and starts a load; the generation counter
 * ties each answer to the load that asked for it, and setPicture is where the picture changes and
 * its repaint is requested.
 */
#include "ui/AvatarView.h"

#include "ui/Theme.h"

#include "ui/RemotePictures.h"

#include <QNetworkAccessManager>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

namespace vundel {

namespace {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty();
}
} // namespace

AvatarView::AvatarView(QNetworkAccessManager* network, const QString& url, const QString& name,
                       int size, QWidget* parent)
    : QWidget(parent), m_network(network), m_url(url), m_name(name), m_size(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_size, m_size);
    setAccessibleName(m_name);
    load();
}

AvatarView::~AvatarView() = default;

QUrl AvatarView::pictureSource(const QString& url) {
    if (url.isEmpty())
        return {};
    const QUrl parsed(url, QUrl::StrictMode);
    // Anything but http or https with a host, such as a file path, becomes an empty address, which
    // load takes as nothing to fetch.
    return isWebAddress(parsed) ? parsed : QUrl();
}

QString AvatarView::initialOf(const QString& name) {
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    // Counts what a reader sees as one character, so a letter and its combining accent stay
    // together; "anna" gives "A".
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : name.size()).toUpper();
}

QString AvatarView::initial() const {
    return initialOf(m_name);
}

void AvatarView::setUrl(const QString& url) {
    if (m_url == url)
        return;
    m_url = url;
    setPicture(QImage());
    load();
    emit urlChanged(m_url);
}

void AvatarView::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    setAccessibleName(m_name);
    update();
    emit nameChanged(m_name);
}

void AvatarView::setAvatarSize(int size) {
    if (m_size == size)
        return;
    m_size = size;
    setFixedSize(m_size, m_size);
    update();
    emit avatarSizeChanged(m_size);
}

void AvatarView::load() {
    // Raised even when nothing is fetched, so an answer still on its way for the old address is
    // dropped.
    ++m_generation;
    m_loading = false;
    const QUrl source = pictureSource(m_url);
    RemotePictures* pictures = RemotePictures::shared(m_network);
    if (source.isEmpty() || !pictures)
        return;
    m_loading = true;
    // Decoded no larger than needed for the sharpest screen it may be shown on.
    const int side = qMax(1, qRound(m_size * qMax<qreal>(2.0, devicePixelRatioF())));
    // A size of 40 asks for 80 pixels at a ratio of 1 and for 120 at a ratio of 3.
    pictures->load(
        m_url, this,
        [this, generation = m_generation](const QImage& picture) {
            if (generation != m_generation)
                return;
            m_loading = false;
            // A null picture leaves the initial showing.
            if (!picture.isNull())
                setPicture(picture);
        },
        QSize(side, side));
}

void AvatarView::setPicture(const QImage& picture) {
    const bool had = hasPicture();
    m_picture = picture;
    update();
    if (had != hasPicture())
        emit hasPictureChanged(hasPicture());
}

void AvatarView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, m_size, m_size);
    QPainterPath circle;
    circle.addEllipse(box);
    p.setClipPath(circle);
    if (hasPicture()) {
        // Scaled to fill: the shorter side fits, the longer one is cropped evenly.
        const QSizeF drawn =
            QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 by 100 picture in a box of 40 is drawn 80 by 40 and centred; the clip hides 20 on
        // each side.
        QRectF target(QPointF(0, 0), drawn);
        target.moveCenter(box.center());
        p.drawImage(target, m_picture);
        return;
    }
    const QColor accent = Theme::accentColor(palette());
    p.fillRect(box, Theme::withOpacity(accent, 0.15));
    const QString letter = initial();
    if (letter.isEmpty())
        return;
    QFont f = QWidget::font();
    // Qt wants a pixel size above zero; 40 * 0.42 = 16.8 gives 17.
    f.setPixelSize(qMax(1, qRound(m_size * 0.42)));
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(accent);
    p.drawText(box, Qt::AlignCenter, letter);
}

} // namespace vundel
