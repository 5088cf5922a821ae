/*
 * Shows one remote picture in a fixed-size rounded frame. Painting itself asks the cache for the
 * picture, and the cache's arrival signal triggers the repaint that finally draws it.
 */
#include "screens/linkpage/PictureFrame.h"

#include "screens/linkpage/LinkText.h"
#include "screens/linkpage/PictureCache.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace vundel {

PictureFrame::PictureFrame(PictureCache* pictures, QSize size, int radius, QWidget* parent)
    : QWidget(parent), m_pictures(pictures), m_size(size), m_radius(radius) {
    setFixedSize(size);
    setVisible(false);
    // The cache may be null, which leaves the tint. It serves other addresses too, so only a
    // matching one repaints.
    if (m_pictures)
        connect(m_pictures, &PictureCache::pictureArrived, this, [this](const QString& url) {
            if (m_url && *m_url == url)
                update();
        });
}

// An address that does not parse is still stored and returned by url(), but the frame stays
// hidden.
void PictureFrame::setUrl(const std::optional<QString>& url) {
    m_url = url;
    setVisible(url && LinkText::parsesAsAddress(*url));
    update();
}

bool PictureFrame::hasPicture() const {
    return m_url && m_pictures &&
           m_pictures->status(*m_url, shownSize()) == PictureCache::Status::loaded;
}

// Device pixels: 64 by 40 at a ratio of 1.5 gives 96 by 60. hasPicture and paintEvent must ask
// with the same size, as the loader is queried by address and size.
QSize PictureFrame::shownSize() const {
    return (QSizeF(m_size) * devicePixelRatioF()).toSize();
}

void PictureFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    const QImage picture =
        m_url && m_pictures ? m_pictures->picture(*m_url, shownSize()) : QImage();
    const QImage shown = PictureCache::filled(picture, size() * devicePixelRatioF());
    if (shown.isNull())
        painter.fillRect(rect(), Theme::withOpacity(Theme::secondaryColor(palette()), 0.2));
    else
        painter.drawImage(rect(), shown);
}

} // namespace vundel
