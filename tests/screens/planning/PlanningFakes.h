/*
 * Lets a test play the part of the location service: requests are only counted, and fixes,
 * failures and permission changes go out when the test calls for them. The picture helpers encode
 * and decode through Qt in memory, without files.
 */
#pragma once

// A location source the test answers, and pictures made in code, for the planning screens.

#include "ScreenTestKit.h"
#include "platform/LocationSource.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace vundel::testing {

/// A location source whose answers the test gives.
class ScriptedLocation : public LocationSource {
public:
    explicit ScriptedLocation(Authorization authorization = Authorization::authorized,
                              QObject* parent = nullptr)
        : LocationSource(parent), status(authorization) {}
    Authorization authorization() const override { return status; }
    void requestAuthorization() override { ++authorizationRequests; }
    void requestLocation() override { ++locationRequests; }

    void deliver(const QList<QGeoCoordinate>& fixes) { emit locationsUpdated(fixes); }
    void fail() { emit failed(); }
    void change(Authorization a) {
        // Stored before the signal, so a listener that calls authorization() reads the new value.
        status = a;
        emit authorizationChanged(a);
    }

    Authorization status;
    int authorizationRequests = 0;
    int locationRequests = 0;
};

inline QByteArray encodedPicture(QSize size, const char* format = "png", QColor color = Qt::red) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    // The temporary painter ends with this statement, before the image is encoded. A picture 80
    // wide is dark blue from x 0 to 39 and keeps the fill colour from x 40.
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline QImage decodedPicture(const QByteArray& bytes) {
    QImage image;
    image.loadFromData(bytes);
    return image;
}

} // namespace vundel::testing
