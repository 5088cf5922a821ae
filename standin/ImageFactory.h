#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace vundel::standin {

// Pictures the stand-in serves without anyone having uploaded them: the QR code and
// simple abstract artwork for seeded posters, avatars, covers and place photos.
class ImageFactory {
public:
    // The QR code of the text as a PNG: black modules on white, a 4-module quiet zone.
    static QByteArray qrPng(const QString& text, int moduleSize = 12);
    // A PNG of a diagonal two-colour gradient with a few soft discs; the seed varies them.
    static QByteArray artworkPng(QSize size, QColor from, QColor to, quint32 seed);
    // Artwork whose colours follow from the text, so one name always gets the same picture.
    // Not thread-safe: the stand-in runs on one thread.
    static QByteArray artworkFor(const QString& name, QSize size);
};

} // namespace vundel::standin
