#pragma once

// Picture files that read as a JPEG or PNG up to their header and segments
// but whose image data does not decode: a look at the header takes them, only
// a whole decode refuses them.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

namespace vundel::testing {

namespace damaged {

inline QByteArray encoded(QSize size, const char* format, bool progressive = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(size.width() / 2, 0, size.width() / 2, size.height()), Qt::blue);
        painter.setPen(Qt::white);
        for (int y = 0; y < size.height(); y += 7)
            painter.drawLine(0, y, size.width(), size.height() - y);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

/// Where the first marker `marker` after `from` starts, or -1.
inline qsizetype markerAt(const QByteArray& jpeg, uchar marker, qsizetype from = 0) {
    for (qsizetype i = from; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xff && uchar(jpeg[i + 1]) == marker)
            return i;
    return -1;
}

inline int segmentLength(const QByteArray& jpeg, qsizetype at) {
    return (int(uchar(jpeg[at + 2])) << 8) | uchar(jpeg[at + 3]);
}

} // namespace damaged

/// A PNG cut off halfway through its image data.
inline QByteArray cutPNG(QSize size = {400, 300}) {
    const QByteArray png = damaged::encoded(size, "png");
    return png.left(png.size() / 2);
}

/// A whole JPEG with its quantisation tables taken out: no scan can be read.
inline QByteArray jpegWithoutTables(QSize size = {400, 300}) {
    QByteArray jpeg = damaged::encoded(size, "jpeg");
    for (qsizetype at; (at = damaged::markerAt(jpeg, 0xdb)) >= 0;)
        jpeg.remove(at, 2 + damaged::segmentLength(jpeg, at));
    return jpeg;
}

/// A whole progressive JPEG whose second scan starts past the last coefficient.
inline QByteArray jpegWithDamagedScan(QSize size = {400, 300}) {
    QByteArray jpeg = damaged::encoded(size, "jpeg", true);
    const qsizetype first = damaged::markerAt(jpeg, 0xda);
    const qsizetype second = damaged::markerAt(jpeg, 0xda, first + 2);
    if (second < 0)
        return {};
    // The scan header ends with its first and last coefficient and the bit position.
    jpeg[second + 2 + damaged::segmentLength(jpeg, second) - 3] = char(70);
    return jpeg;
}

} // namespace vundel::testing
