/*
 * Builds a map search link from a venue's coordinates and writes numbers in the short decimal form
 * that the link uses.
 */
#include "screens/settings/MapsAddress.h"

#include <QLocale>

#include <cmath>

namespace vundel {

namespace {

QString encoded(const QString& value, const QByteArray& keep = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
}

} // namespace

QString shortestDecimalText(double value) {
    // Infinity and NaN must leave before ".0" could be appended to them.
    if (!std::isfinite(value))
        return QString::number(value);
    // 0.00001 becomes "1e-05", while 0.0001 stays plain. Zero would pass the size test, so it is
    // excluded.
    if (value != 0 && std::abs(value) < 1e-4)
        return QString::number(value, 'e', QLocale::FloatingPointShortest);
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Negative zero keeps its sign, or it would read back as a different value.
    if (value == 0 && std::signbit(value) && !text.startsWith(u'-'))
        text.prepend(u'-');
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

std::optional<QUrl> mapsURL(const std::optional<Venue>& venue, const QUrl& base) {
    if (!venue || !venue->lat || !venue->lng)
        return std::nullopt;
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(base.scheme());
    url.setHost(base.host());
    // port() is -1 when the base names none, and setting -1 leaves the port out.
    url.setPort(base.port());
    url.setPath(QStringLiteral("/maps/search/"));
    // Every value is escaped here ("+" and "&" included); the comma between
    // the coordinates stays as the map search writes it.
    QString query =
        QStringLiteral("api=1&query=") +
        encoded(shortestDecimalText(*venue->lat) + u',' + shortestDecimalText(*venue->lng), ",");
    if (venue->googlePlaceId)
        query += QStringLiteral("&query_place_id=") + encoded(*venue->googlePlaceId);
    // StrictMode makes the address invalid instead of repairing a bad escape; the next check turns
    // that into no result.
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace vundel
