/*
 * Paints the link page as one rounded card. setContent() stores the page, name and avatar address
 * and then fixes the height; layout() decides the order, size and place of the parts, and both
 * heightForWidth() and paintEvent() run it, so the measured and the painted card agree. Painting
 * asks the PictureCache for pictures, leaves out what is not there yet, and pictureArrived brings
 * a repaint. Measuring and drawing must use the same fonts and constants, or text will outgrow its
 * box.
 */
#include "screens/linkpage/LinkPagePreview.h"

#include "screens/linkpage/LinkText.h"
#include "screens/linkpage/PictureCache.h"
#include "ui/AvatarView.h"
#include "ui/RemotePictures.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vundel {

namespace {
constexpr int kGiftHeight = 44;
constexpr int kIcon = 36;
constexpr int kIconMax = 40;
constexpr int kIconGap = 10;
constexpr int kGridMax = 260;
constexpr int kLinkGap = 10;
constexpr int kPlayerHeight = 72;
constexpr int kLinkInset = 14;
constexpr int kLinkThumb = 30;
const QColor kVeil = QColor(255, 255, 255, 31); // white at 12 %

QFont nameFont() {
    return Theme::font(TextStyle::title3, QFont::Bold);
}
QFont giftFont() {
    return Theme::font(TextStyle::subheadline, QFont::DemiBold);
}
QFont bioFont() {
    return Theme::font(TextStyle::subheadline);
}
QFont linkFont(bool spotlight) {
    return spotlight ? Theme::font(TextStyle::body, QFont::Bold)
                     : Theme::font(TextStyle::subheadline, QFont::DemiBold);
}
QFont captionFont() {
    return Theme::font(TextStyle::caption);
}

// The 100000 only leaves the height open while the text wraps at `width`. A `maxLines` of 0 sets
// no limit; with 2 and a line spacing of 18, a title that wraps to 54 counts as 36.
int wrappedHeight(const QFont& font, const QString& text, int width, int maxLines = 0) {
    const QFontMetrics metrics(font);
    const int h =
        metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignHCenter, text)
            .height();
    return maxLines > 0 ? qMin(h, metrics.lineSpacing() * maxLines) : h;
}

void drawFilled(QPainter& painter, const QRectF& frame, const QImage& picture) {
    const qreal dpr = painter.device()->devicePixelRatioF();
    // The picture is asked for in device pixels but drawn into the logical frame: a frame of 30 by
    // 30 at ratio 2 gets 60 by 60 pixels and stays sharp. A null result draws nothing, so what
    // lies beneath still shows.
    const QImage shown = PictureCache::filled(picture, (frame.size() * dpr).toSize());
    if (!shown.isNull())
        painter.drawImage(frame, shown);
}
} // namespace

// The result of one pass over the page for a given width. `link` is set for player and button
// entries alone and points into the `links` of the same Layout, not into the page's own list,
// which can have another order and also holds links that are not visible now.
struct LinkPagePreview::Layout {
    struct Entry {
        enum class Kind { avatar, name, gift, bio, socials, player, button, branding } kind;
        QRect rect;
        int link = -1; // index into `links`
    };
    QList<Entry> entries;
    QList<PerformerLink> links;
    int columns = 1;
    int height = 0;
};

LinkPagePreview::LinkPagePreview(PictureCache* pictures, QWidget* parent)
    : QWidget(parent), m_pictures(pictures) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Preview of your page"));
    if (m_pictures)
        connect(m_pictures, &PictureCache::pictureArrived, this, [this] { update(); });
}

void LinkPagePreview::setContent(const LinkPage& page, const QString& name,
                                 const std::optional<QString>& avatarUrl) {
    m_page = page;
    m_name = name;
    m_avatarUrl = avatarUrl;
    updateGeometry();
    // layout() reads the members, so they are stored before the height is worked out. The fallback
    // of 320 is the width sizeHint() uses.
    setFixedHeight(heightForWidth(width() > 0 ? width() : 320));
    update();
}

QList<PerformerLink> LinkPagePreview::orderedLinks(const LinkPage& page) {
    QList<PerformerLink> spotlight;
    QList<PerformerLink> plain;
    for (const PerformerLink& link : page.links) {
        // A link not visible now is dropped before the grouping, spotlight or not. Plain A,
        // spotlight B, hidden C and spotlight D come out as B, D, A.
        if (!link.visibleNow)
            continue;
        (link.spotlight ? spotlight : plain).append(link);
    }
    return spotlight + plain;
}

std::optional<QString> LinkPagePreview::shownBio(const LinkPage& page) {
    const QString bio = LinkText::trimmedWhiteSpace(page.bio);
    // Having no value, rather than an empty string, keeps layout() from adding an entry and the
    // gap above it.
    if (bio.isEmpty())
        return std::nullopt;
    return bio;
}

LinkPagePreview::AvatarFill LinkPagePreview::avatarFill() const {
    if (m_avatarUrl && LinkText::parsesAsAddress(*m_avatarUrl)) {
        // This must equal the size picture() works out when the avatar is painted, or the status
        // would be asked for another size than the one drawn. At ratio 1.5 both give 114 by 114.
        const QSize shown = (QSizeF(kAvatar, kAvatar) * devicePixelRatioF()).toSize();
        if (m_pictures && m_pictures->status(*m_avatarUrl, shown) == PictureCache::Status::loaded)
            return AvatarFill::picture;
        // A usable address whose picture is not loaded, for whatever reason, leaves the circle
        // plain; the initial is kept for when there is no usable address.
        return AvatarFill::tint;
    }
    return AvatarFill::initial;
}

QString LinkPagePreview::avatarInitial() const {
    return AvatarView::initialOf(m_name);
}

QStringList LinkPagePreview::socialLabels() const {
    QStringList labels;
    for (const Social& social : m_page.socials)
        labels << LinkPageTables::networkLabel(social.network);
    return labels;
}

LinkPagePreview::Layout LinkPagePreview::layout(int width) const {
    Layout l;
    const int content = qMax(0, width - 2 * kPadding);
    int y = kPadding;
    // Places one part, centred in the content, and moves `y` to its lower edge. A negative `w`
    // takes the full content width. At width 320 the content is 280, so the avatar stands at x 122
    // and y 20, and the name follows at y 110.
    auto add = [&](Layout::Entry::Kind kind, int height, int w = -1, int link = -1) {
        // The gap goes above a part and not below it, so a left-out bio or social row leaves no
        // hole.
        if (!l.entries.isEmpty())
            y += kSpacing;
        const int shownWidth = w < 0 ? content : w;
        l.entries.append(
            {kind, QRect(kPadding + (content - shownWidth) / 2, y, shownWidth, height), link});
        y += height;
    };
    using Kind = Layout::Entry::Kind;
    add(Kind::avatar, kAvatar, kAvatar);
    // An empty name is measured as a space, so that its row keeps the height of a line.
    add(Kind::name,
        wrappedHeight(nameFont(), m_name.isEmpty() ? QStringLiteral(" ") : m_name, content));
    add(Kind::gift, qMax(kGiftHeight, QFontMetrics(giftFont()).height() + 16));
    if (const auto bio = shownBio(m_page))
        add(Kind::bio, wrappedHeight(bioFont(), *bio, content));
    if (!m_page.socials.isEmpty()) {
        const int grid = qMin(content, kGridMax);
        // n icons need n * 36 + (n - 1) * 10, hence the gap added to the grid: 260 gives 270 / 46
        // = 5 columns, and 7 icons then take 2 rows, 82 high. At least one column is kept because
        // rows and positions are found by dividing by it.
        l.columns = qMax(1, (grid + kIconGap) / (kIcon + kIconGap));
        const int rows = int((m_page.socials.size() + l.columns - 1) / l.columns);
        add(Kind::socials, rows * kIcon + (rows - 1) * kIconGap, grid);
    }
    l.links = orderedLinks(m_page);
    for (int i = 0; i < l.links.size(); ++i) {
        const PerformerLink& link = l.links[i];
        // The links stand 10 apart, closer than the page's own children.
        const bool first = i == 0;
        // add() puts 14 on again, so taking 4 off first leaves a gap of 10.
        if (!first)
            y -= kSpacing - kLinkGap;
        if (link.kind == LinkKind::embed) {
            add(Kind::player, kPlayerHeight + 6 + QFontMetrics(captionFont()).height(), -1, i);
        } else {
            // Takes off what paintEvent() draws beside the title: the insets, the arrow, the gaps
            // and a thumbnail. Both places must test the thumbnail address in the same way, or the
            // title is measured for a width it does not get.
            const int textWidth =
                content - 2 * kLinkInset - 2 * 10 - Theme::symbolSize(TextStyle::caption) -
                (link.thumbnailUrl && LinkText::parsesAsAddress(*link.thumbnailUrl)
                     ? kLinkThumb + 10
                     : 0);
            const int text = wrappedHeight(linkFont(link.spotlight), link.title, textWidth, 2);
            // The 16 leaves 8 above and below the text. A text height of 40 gives 56, which a
            // plain button takes as it is and a spotlight one raises to 58.
            add(Kind::button, qMax(link.spotlight ? 58 : 48, text + 16), -1, i);
        }
    }
    if (!m_page.hideBranding)
        add(Kind::branding, QFontMetrics(captionFont()).height());
    l.height = y + kPadding;
    return l;
}

int LinkPagePreview::heightForWidth(int width) const {
    return layout(width).height;
}

QSize LinkPagePreview::sizeHint() const {
    return {320, heightForWidth(320)};
}

QImage LinkPagePreview::picture(const std::optional<QString>& url, QSizeF shown) const {
    if (!url || !m_pictures || !LinkText::parsesAsAddress(*url))
        return {};
    return m_pictures->picture(*url, (shown * devicePixelRatioF()).toSize());
}

QSizeF LinkPagePreview::coverSize() const {
    const qreal ratio = devicePixelRatioF();
    // Stepped in device pixels and then divided by the ratio, because picture() multiplies by it
    // again.
    return QSizeF(RemotePictures::steppedSize((QSizeF(size()) * ratio).toSize())) / ratio;
}

void LinkPagePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width decides the height: settle it whenever the width changes.
    const int wanted = heightForWidth(width());
    // setFixedHeight() brings on another resize event; that one finds the height settled and goes
    // no further.
    if (height() != wanted)
        setFixedHeight(wanted);
}

void LinkPagePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Palette colours = palette(m_page.theme);
    const QColor ink = LinkPageTables::inkColor(m_page.theme);
    const QRectF card = rect();

    QPainterPath clip;
    clip.addRoundedRect(card, kRadius, kRadius);
    // All later drawing is cut to the rounded card. A part that clips further does so with
    // IntersectClip between save() and restore(), or it would lose these corners and pass its own
    // clip on to the next part.
    painter.setClipPath(clip);
    painter.fillRect(card, colours.deep);
    if (const QImage cover = picture(m_page.coverUrl, coverSize()); !cover.isNull()) {
        // Opacity holds for everything drawn after it, so it goes back to 1 right after the cover.
        // At 0.4 the deep colour shows through.
        painter.setOpacity(0.4);
        drawFilled(painter, card, cover);
        painter.setOpacity(1);
    }
    QRadialGradient glow(QPointF(card.center().x(), card.top()), 320);
    glow.setColorAt(0, Theme::withOpacity(colours.primary, 0.5));
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(card, glow);
    QLinearGradient fade(QPointF(0, card.center().y()), QPointF(0, card.bottom()));
    fade.setColorAt(0, Qt::transparent);
    fade.setColorAt(1, Theme::withOpacity(colours.deep, 0.85));
    painter.fillRect(QRectF(card.left(), card.center().y(), card.width(), card.height() / 2 + 1),
                     fade);

    const Layout l = layout(width());
    using Kind = Layout::Entry::Kind;
    for (const Layout::Entry& entry : l.entries) {
        const QRect r = entry.rect;
        switch (entry.kind) {
        case Kind::avatar: {
            QPainterPath circle;
            circle.addEllipse(QRectF(r));
            painter.save();
            painter.setClipPath(circle, Qt::IntersectClip);
            painter.fillRect(r, kVeil);
            const QImage avatar =
                picture(m_avatarUrl, QSizeF(kAvatar, kAvatar)); // starts the fetch
            const AvatarFill fill = avatarFill();
            if (fill == AvatarFill::picture) {
                drawFilled(painter, r, avatar);
            } else if (fill == AvatarFill::initial) {
                painter.setPen(Qt::white);
                painter.setFont(Theme::font(TextStyle::title, QFont::Bold));
                painter.drawText(r, Qt::AlignCenter, avatarInitial());
            }
            painter.restore();
            painter.setPen(QPen(colours.primary, 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on its path, so moving in by 1 keeps the ring within
            // the 76 circle. It is drawn after restore(), so the avatar's clip cannot shave its
            // edge.
            painter.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
            break;
        }
        case Kind::name:
            painter.setPen(Qt::white);
            painter.setFont(nameFont());
            painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_name);
            break;
        case Kind::gift:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.primary);
            painter.drawRoundedRect(QRectF(r), r.height() / 2.0, r.height() / 2.0);
            painter.setPen(ink);
            painter.setFont(giftFont());
            painter.drawText(
                r.adjusted(12, 0, -12, 0), Qt::AlignCenter,
                QFontMetrics(giftFont()).elidedText(giftText(), Qt::ElideRight, r.width() - 24));
            break;
        case Kind::bio: {
            QColor c(Qt::white);
            c.setAlphaF(0.85);
            painter.setPen(c);
            painter.setFont(bioFont());
            painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                             shownBio(m_page).value_or(QString()));
            break;
        }
        case Kind::socials: {
            const int columnWidth =
                qMin(kIconMax, (r.width() - (l.columns - 1) * kIconGap) / l.columns);
            const int count = int(m_page.socials.size());
            for (int i = 0; i < count; ++i) {
                const int row = i / l.columns;
                const int column = i % l.columns;
                // The last row may be short and is centred by itself: 2 columns of 40 with a gap
                // of 10 take 90, so in a grid of 260 they start 85 in, and 2 more centre the
                // circle in its column.
                const int inRow = qMin(l.columns, count - row * l.columns);
                const int rowWidth = inRow * columnWidth + (inRow - 1) * kIconGap;
                const int x = r.left() + (r.width() - rowWidth) / 2 +
                              column * (columnWidth + kIconGap) + (columnWidth - kIcon) / 2;
                const QRectF icon(x, r.top() + row * (kIcon + kIconGap), kIcon, kIcon);
                painter.setPen(Qt::NoPen);
                painter.setBrush(kVeil);
                painter.drawEllipse(icon);
                const int side = Theme::symbolSize(TextStyle::footnote);
                Symbols::paint(painter,
                               QRectF(icon.center().x() - side / 2.0,
                                      icon.center().y() - side / 2.0, side, side),
                               LinkPageTables::networkSymbol(m_page.socials[i].network), Qt::white);
            }
            break;
        }
        case Kind::player: {
            const PerformerLink& link = l.links[entry.link];
            // The entry's rectangle holds box and caption together: the box takes the top 72 and
            // the caption starts 6 below it, as layout() reckoned.
            const QRectF box(r.left(), r.top(), r.width(), kPlayerHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 89));
            painter.drawRoundedRect(box, 14, 14);
            const int side = Theme::symbolSize(TextStyle::title3);
            Symbols::paint(
                painter,
                QRectF(box.center().x() - side / 2.0, box.center().y() - side / 2.0, side, side),
                QStringLiteral("play.fill"), Qt::white);
            QColor c(Qt::white);
            c.setAlphaF(0.85);
            painter.setPen(c);
            painter.setFont(captionFont());
            const QRect caption(r.left(), int(box.bottom()) + 6, r.width(),
                                QFontMetrics(captionFont()).height());
            painter.drawText(
                caption, Qt::AlignCenter,
                QFontMetrics(captionFont()).elidedText(link.title, Qt::ElideRight, r.width()));
            break;
        }
        case Kind::button: {
            const PerformerLink& link = l.links[entry.link];
            const QColor fore = link.spotlight ? ink : QColor(Qt::white);
            painter.setPen(Qt::NoPen);
            painter.setBrush(link.spotlight ? colours.primary : kVeil);
            painter.drawRoundedRect(QRectF(r), 16, 16);
            QRect inner = r.adjusted(kLinkInset, 0, -kLinkInset, 0);
            if (link.thumbnailUrl && LinkText::parsesAsAddress(*link.thumbnailUrl)) {
                const QRectF thumb(inner.left(), r.center().y() - kLinkThumb / 2.0 + 0.5,
                                   kLinkThumb, kLinkThumb);
                QPainterPath rounded;
                rounded.addRoundedRect(thumb, 8, 8);
                painter.save();
                painter.setClipPath(rounded, Qt::IntersectClip);
                painter.fillRect(thumb, kVeil);
                drawFilled(painter, thumb, picture(link.thumbnailUrl, thumb.size()));
                painter.restore();
                inner.setLeft(inner.left() + kLinkThumb + 10);
            }
            const int arrow = Theme::symbolSize(TextStyle::caption);
            // QRect::right() is the last pixel inside, so 1 is added to end the arrow flush with
            // the inset.
            const QRectF arrowRect(inner.right() - arrow + 1, r.center().y() - arrow / 2.0 + 0.5,
                                   arrow, arrow);
            QColor faded = fore;
            faded.setAlphaF(0.7);
            Symbols::paint(painter, arrowRect, QStringLiteral("arrow.up.right"), faded);
            inner.setRight(int(arrowRect.left()) - 10);
            painter.setPen(fore);
            painter.setFont(linkFont(link.spotlight));
            const QFontMetrics metrics(linkFont(link.spotlight));
            // At most two lines: the rest of a longer title is cut.
            QString shown = link.title;
            const QRect needed =
                metrics.boundingRect(inner, Qt::TextWordWrap | Qt::AlignCenter, shown);
            // The cut allows two full lines less about four characters, since word wrap seldom
            // fills a line to its end: at 200 wide with an average character of 7, the title is
            // cut to 372.
            if (needed.height() > metrics.lineSpacing() * 2)
                shown = metrics.elidedText(shown, Qt::ElideRight,
                                           inner.width() * 2 - metrics.averageCharWidth() * 4);
            painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, shown);
            break;
        }
        case Kind::branding: {
            QColor c(Qt::white);
            c.setAlphaF(0.55);
            painter.setPen(c);
            painter.setFont(captionFont());
            painter.drawText(r, Qt::AlignCenter, QStringLiteral("Made with VUNDEL"));
            break;
        }
        }
    }
}

} // namespace vundel
