/*
 * Turns symbol names into tinted pictures. A name is looked up in a table that gives an SVG
 * resource path, the path gives a parsed renderer kept for later calls, and the drawing is
 * rendered, recoloured and stored in QPixmapCache. paint() and pixmap() both end in tintedSvg(),
 * while icon() hands the name and colour to a SymbolIconEngine. The renderer map and the pixmap
 * cache are used without a lock, so drawing belongs on the GUI thread.
 */
#include "ui/Symbols.h"

#include "ui/Logging.h"
#include "ui/SymbolIconEngine.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

// Q_INIT_RESOURCE declares a function where it expands, so it cannot be used inside a namespace.
// This wrapper stays at global scope for ensureResources() to call.
static void initVundelResources() {
    Q_INIT_RESOURCE(vundel);
}

namespace vundel {

namespace {

// Plain pointers to string literals, so that the table can be constexpr; the QStrings are made
// later, in table().
struct Entry {
    const char* symbol;
    const char* file;
};

// Symbol name -> Bootstrap Icons file. Where the set has no exact match the
// nearest picture of the same meaning stands in.
constexpr Entry kTable[] = {
    {"arrow.clockwise", "arrow-clockwise"},
    {"arrow.up.right", "arrow-up-right"},
    {"arrow.up.right.square", "arrow-up-right-square"},
    {"banknote", "cash"},
    {"banknote.fill", "cash-stack"},
    {"bell", "bell"},
    {"bell.badge", "bell"},
    {"bell.badge.fill", "bell-fill"},
    {"bell.slash", "bell-slash"},
    {"bubble.left", "chat-left"},
    {"bubble.left.fill", "chat-left-fill"},
    {"calendar", "calendar"},
    {"calendar.badge.plus", "calendar-plus"},
    {"camera", "camera"},
    {"checkmark", "check-lg"},
    {"checkmark.circle", "check-circle"},
    {"checkmark.circle.fill", "check-circle-fill"},
    {"circle.fill", "circle-fill"},
    {"clock", "clock"},
    {"cloud.fill", "cloud-fill"},
    {"doc.on.doc", "copy"},
    {"doc.text", "file-text"},
    {"dot.radiowaves.left.and.right", "broadcast"},
    {"ellipsis.circle", "three-dots"},
    {"envelope", "envelope"},
    {"envelope.fill", "envelope-fill"},
    {"exclamationmark", "exclamation-lg"},
    {"exclamationmark.triangle.fill", "exclamation-triangle-fill"},
    {"eye", "eye"},
    {"eye.slash", "eye-slash"},
    {"flag", "flag"},
    {"flag.fill", "flag-fill"},
    {"gift", "gift"},
    {"gift.fill", "gift-fill"},
    {"globe", "globe"},
    {"hand.raised", "slash-circle"},
    {"heart", "heart"},
    {"hourglass", "hourglass-split"},
    {"house", "house"},
    {"link", "link-45deg"},
    {"lock.fill", "lock-fill"},
    {"mappin.and.ellipse", "geo-alt"},
    {"megaphone.fill", "megaphone-fill"},
    {"music.note", "music-note"},
    {"pause", "pause-fill"},
    {"pause.circle", "pause-circle"},
    {"pause.circle.fill", "pause-circle-fill"},
    {"pencil", "pencil"},
    {"person.2", "people"},
    {"person.2.fill", "people-fill"},
    {"person.crop.circle.badge.xmark", "person-x"},
    {"person.text.rectangle", "person-vcard"},
    {"phone.fill", "telephone-fill"},
    {"photo", "image"},
    {"photo.badge.plus", "file-earmark-image"},
    {"photo.stack", "images"},
    {"play", "play"},
    {"play.circle.fill", "play-circle-fill"},
    {"play.fill", "play-fill"},
    {"play.rectangle", "play-btn"},
    {"play.rectangle.fill", "play-btn-fill"},
    {"plus", "plus-lg"},
    {"qrcode", "qr-code"},
    {"questionmark", "question-lg"},
    {"record.circle", "record-circle"},
    {"record.circle.fill", "record-circle-fill"},
    {"sparkles", "stars"},
    {"square.and.arrow.down", "download"},
    {"square.and.arrow.up", "box-arrow-up"},
    {"star.fill", "star-fill"},
    {"target", "bullseye"},
    {"waveform", "soundwave"},
    {"wifi.exclamationmark", "cloud-slash"},
    {"wifi.slash", "wifi-off"},
    {"xmark", "x-lg"},
    {"xmark.circle", "x-circle"},
};

// Built on the first call and shared from then on. "doc.on.doc" with file "copy" becomes
// ":/icons/copy.svg". Two symbols may share a file, as "bell" and "bell.badge" do, but a symbol
// listed twice would silently keep its last file.
const QHash<QString, QString>& table() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Entry& e : kTable)
            m.insert(QString::fromLatin1(e.symbol),
                     QStringLiteral(":/icons/%1.svg").arg(QLatin1String(e.file)));
        return m;
    }();
    return map;
}

// Parses each resource once. The map keeps ownership, so callers must not delete the pointer. It
// is null when the SVG does not load.
QSvgRenderer* renderer(const QString& resource) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto it = renderers.find(resource);
    if (it == renderers.end()) {
        // The resources have to be registered before QSvgRenderer opens the path; otherwise the
        // load would fail and that failure would be remembered.
        Symbols::ensureResources();
        auto r = std::make_shared<QSvgRenderer>(resource);
        if (!r->isValid())
            qCWarning(lcUi) << "Symbol" << resource << "does not load";
        // A failure is stored as null, so the warning appears once per resource and the load is
        // not tried again on every repaint.
        it = renderers.insert(resource, r->isValid() ? r : nullptr);
    }
    return it->get();
}

} // namespace

// The initialiser of the local static runs on the first call alone; later calls cost next to
// nothing.
void Symbols::ensureResources() {
    static const bool once = [] {
        initVundelResources();
        return true;
    }();
    Q_UNUSED(once);
}

// QHash gives its keys in no fixed order, so they are sorted once to keep the list stable between
// runs.
const QStringList& Symbols::names() {
    static const QStringList list = [] {
        QStringList l = table().keys();
        l.sort();
        return l;
    }();
    return list;
}

bool Symbols::contains(const QString& name) {
    return table().contains(name);
}

// An unknown name yields an empty string, which pixmap() tests for.
QString Symbols::resourcePath(const QString& name) {
    return table().value(name);
}

// The invalid QColor passed here stands for "no fixed colour". An unknown name gives a null icon;
// otherwise QIcon takes ownership of the engine.
QIcon Symbols::icon(const QString& name) {
    if (!contains(name))
        return {};
    return QIcon(new SymbolIconEngine(name, QColor()));
}

QIcon Symbols::icon(const QString& name, const QColor& color) {
    if (!contains(name))
        return {};
    return QIcon(new SymbolIconEngine(name, color));
}

QPixmap Symbols::pixmap(const QString& name, int size, const QColor& color,
                        qreal devicePixelRatio) {
    const QString resource = resourcePath(name);
    if (resource.isEmpty())
        return {};
    return tintedSvg(resource, QSize(size, size), color, devicePixelRatio);
}

QPixmap Symbols::tintedSvg(const QString& resource, const QSize& size, const QColor& color,
                           qreal devicePixelRatio) {
    if (size.isEmpty())
        return {};
    // The size comes in device-independent pixels and is rendered in real ones: 16x16 at a ratio
    // of 1.5 becomes 24x24.
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // The key holds the pixel size and not the ratio, so 24x24 at 1.0 and 12x12 at 2.0 share one
    // entry. The colour goes in with its alpha as eight hex digits, opaque red being ffff0000, so
    // two opacities of one colour stay apart.
    const QString key = QStringLiteral("vundel-svg:%1:%2x%3:%4")
                            .arg(resource)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        // The entry may have been made for another ratio, so the caller's ratio is set on this
        // copy.
        cached.setDevicePixelRatio(devicePixelRatio);
        return cached;
    }
    QSvgRenderer* svg = renderer(resource);
    if (!svg)
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and leftover alpha would show up as colour after
    // the SourceIn fill.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted to a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Keep the drawing's proportions, centred in the square.
        QSizeF drawn = QSizeF(svg->defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
        // A drawing of 32x16 in 24x24 pixels is scaled to 24x12 and placed at (0, 6).
        QRectF target(QPointF((pixels.width() - drawn.width()) / 2.0,
                              (pixels.height() - drawn.height()) / 2.0),
                      drawn);
        svg->render(&p, target);
        // Only the drawing's coverage is kept; the colour is ours.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // SourceIn scales the fill by the alpha already in the image: a pixel half covered by the
        // drawing gets half the colour's alpha, and the SVG's own colours disappear.
        p.fillRect(image.rect(), color);
    }
    QPixmap result = QPixmap::fromImage(image);
    QPixmapCache::insert(key, result);
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

void Symbols::paint(QPainter& painter, const QRectF& rect, const QString& name,
                    const QColor& color) {
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    // A painter without a device counts as ratio 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounded up to a whole size, so a side of 15.2 draws a 16 pixel symbol that overhangs the
    // rectangle slightly.
    const int size = qCeil(side);
    QPixmap pm = pixmap(name, size, color, dpr);
    if (pm.isNull())
        return;
    // On whole device pixels, so the edges stay sharp.
    const QPointF topLeft(qRound((rect.center().x() - size / 2.0) * dpr) / dpr,
                          qRound((rect.center().y() - size / 2.0) * dpr) / dpr);
    // At a ratio of 1.5, a left edge of 10.3 is 15.45 device pixels; it rounds to 15 and comes
    // back as 10.0.
    painter.drawPixmap(topLeft, pm);
}

} // namespace vundel
