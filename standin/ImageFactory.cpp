/*
 * Draws PNG images in memory: QR codes from text, and gradient artwork with translucent discs.
 * artworkFor derives colors and seed from a name, calls artworkPng and keeps the result for the
 * life of the process, so a repeated name and size costs only a lookup.
 */
#include "ImageFactory.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <qrencode.h>

#include <memory>

namespace vundel::standin {

namespace {

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QByteArray ImageFactory::qrPng(const QString& text, int moduleSize) {
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that fits. It returns null when it
    // cannot encode the text, and the caller then gets an empty array.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return {};
    // Scanners need a light margin of four modules on each side. A 21-module code at moduleSize 4
    // gives (21 + 8) * 4 = 116 pixels.
    const int quiet = 4;
    const int side = (code->width + 2 * quiet) * moduleSize;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Each byte is one module, row by row; only its lowest bit tells dark from light.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + quiet) * moduleSize, (y + quiet) * moduleSize, moduleSize,
                                 moduleSize, Qt::black);
        }
    }
    painter.end();
    return pngOf(image);
}

QByteArray ImageFactory::artworkPng(QSize size, QColor from, QColor to, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    // A private generator, so equal arguments repeat the same discs.
    QRandomGenerator random(seed);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        QColor disc = i % 2 ? from.lighter(150) : to.lighter(130);
        disc.setAlpha(70);
        painter.setBrush(disc);
        // A width of 600 gives radii from 75 to 175; the + 1 keeps the bound above zero for tiny
        // widths.
        const int radius = int(random.bounded(size.width() / 6 + 1)) + size.width() / 8;
        painter.drawEllipse(
            QPoint(int(random.bounded(size.width())), int(random.bounded(size.height()))), radius,
            radius);
    }
    painter.end();
    return pngOf(image);
}

QByteArray ImageFactory::artworkFor(const QString& name, QSize size) {
    // Drawn once per name and size: every test seeds the fixture again.
    static QHash<QString, QByteArray> drawn;
    const QString key = QStringLiteral("%1@%2x%3").arg(name).arg(size.width()).arg(size.height());
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    // The explicit seed replaces Qt's per-process random one, so colors do not change from run to
    // run. A hash of 725 gives the hues 5 and 142.
    const quint32 hash = qHash(name, 0x5eed);
    const QColor from = QColor::fromHsv(int(hash % 360), 170, 200);
    const QColor to = QColor::fromHsv(int((hash / 360 + 140) % 360), 200, 90);
    return *drawn.insert(key, artworkPng(size, from, to, hash));
}

} // namespace vundel::standin
