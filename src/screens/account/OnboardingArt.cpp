/*
 * Paints one of three looping vector scenes, each worked out from a time in seconds and drawn in a
 * fixed box that is scaled to fit the canvas. A paint event hands the elapsed time to the static
 * render(), which sets up the transform and clip, wraps the painter in a Scene and picks the
 * drawing function. Those functions and the static helpers derive their motion from the same
 * wrapped phases, so a given time gives the same picture on screen and in image(). Ticks from the
 * frame ticker cause repaints, and Reduce Motion both stops the request for ticks and pins the
 * time at 0.
 */
#include "screens/account/OnboardingArt.h"

#include "screens/account/OnboardingPalette.h"
#include "ui/AnimationClock.h"
#include "ui/MotionSettings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace vundel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Wraps a growing time into a repeating phase that starts at 0 and runs up towards 1. Rounding
// down rather than towards zero keeps negative input in that range too: -0.25 gives 0.75.
double frac(double v) {
    return v - std::floor(v);
}

QPainterPath circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

// A dashed guide line: 2 points on, 9 off. Qt counts dashes in pen widths.
QPen guidePen(const QColor& color, qreal width) {
    QPen pen(color, width, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // For a width of 2 this is {1, 4.5}, which comes to 2 and 9 units again. The width must not be
    // zero. The round caps add half a pen width to both ends of each dash.
    pen.setDashPattern({2 / width, 9 / width});
    pen.setDashOffset(0);
    return pen;
}

// Draws with opacities relative to the opacity the whole drawing was asked
// for, and gives each item its own copy of the painter's state.
class Scene {
public:
    // QPainter's opacity is replaced by each setOpacity call, not multiplied, so the starting
    // value is kept here and multiplied in by fill() and stroke(). The caller must set the
    // painter's opacity before making the Scene. At a base of 0.5, an item at 0.4 is drawn at 0.2.
    explicit Scene(QPainter& painter) : m_p(painter), m_base(painter.opacity()) {}

    QPainter& painter() { return m_p; }

    void fill(const QPainterPath& path, const QColor& color, qreal opacity = 1) {
        m_p.setOpacity(m_base * opacity);
        m_p.fillPath(path, color);
    }
    void stroke(const QPainterPath& path, const QPen& pen, qreal opacity = 1) {
        m_p.setOpacity(m_base * opacity);
        m_p.strokePath(path, pen);
    }

    /// A frame moved to `at`, then rotated by `degrees`, then scaled.
    class Frame {
    public:
        // Later calls act inside earlier ones, so a point is scaled first, then turned about the
        // frame's origin, then moved to `at`. The state saved here is restored by the destructor,
        // so frames must end in reverse order of creation, which block scope ensures.
        Frame(Scene& scene, QPointF at, qreal degrees = 0, qreal scale = 1) : m_p(scene.m_p) {
            m_p.save();
            m_p.translate(at);
            m_p.rotate(degrees);
            m_p.scale(scale, scale);
        }
        ~Frame() { m_p.restore(); }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        QPainter& m_p;
    };

private:
    QPainter& m_p;
    qreal m_base;
};

// The go-live scene: a pulsing record button on a stage of sound bars.

void drawGoLive(Scene& s, double t) {
    using P = OnboardingPalette;
    for (int k = 0; k < 4; ++k) {
        const OnboardingArt::Ring ring = OnboardingArt::pulseRing(k, t);
        // Rings start at radius 62, the size of the dark disc painted later, so they seem to grow
        // out from its edge.
        s.stroke(circle({195, 190}, ring.radius), QPen(P::red(), 2), ring.opacity);
    }

    static constexpr std::array<double, 15> heights = {70, 105, 140, 90, 122, 98,  74, 60,
                                                       78, 102, 128, 88, 144, 100, 68};
    const std::array<const QColor*, 15> colours = {
        &P::darkestRed(), &P::darkRed(), &P::deepRed(), &P::darkRed(), &P::darkestRed(),
        &P::deepRed(),    &P::darkRed(), &P::red(),     &P::darkRed(), &P::deepRed(),
        &P::darkestRed(), &P::darkRed(), &P::deepRed(), &P::darkRed(), &P::darkestRed()};
    for (int i = 0; i < 15; ++i) {
        // The factor swings between 0.44 and 1, so a bar never exceeds its listed height. The 1.3
        // * i term shifts neighbours out of step, and i % 4 gives four different speeds, so the
        // bars don't move as one wave.
        const double g =
            heights[i] * (0.72 + 0.28 * std::sin(1.3 * i + (1.6 + 0.35 * (i % 4)) * t));
        // The lower end reaches below the box and is clipped away.
        s.fill(roundedRect(4 + 26 * i, 440 - g, 18, g + 20, 9), *colours[i]);
    }

    s.fill(circle({195, 190}, 62), P::night());
    s.stroke(circle({195, 190}, 54), QPen(Qt::white, 6));
    s.fill(circle({195, 190}, 36 * (1 + 0.06 * std::sin(2.4 * t))), P::red());

    {
        Scene::Frame pin(s, {103, 92 + 3 * std::sin(1.8 * t)});
        QPainterPath tip;
        tip.moveTo(-10.4, 2);
        tip.lineTo(10.4, 2);
        tip.lineTo(0, 16);
        tip.closeSubpath();
        s.fill(tip, Qt::white);
        s.fill(circle({0, -4}, 12), Qt::white);
        s.fill(circle({0, -4}, 4.5), P::deepRed());
    }
    {
        Scene::Frame badge(s, {262, 112});
        s.fill(roundedRect(0, 0, 58, 26, 13), Qt::white);
        // Taking the absolute value keeps the opacity between 0.4 and 1 and makes the dot pulse
        // twice per sine period, about every 1.26 seconds.
        s.fill(circle({14, 13}, 4), P::deepRed(), 0.4 + 0.6 * std::abs(std::sin(2.5 * t)));
        QFont font;
        font.setPixelSize(12);
        font.setBold(true);
        const QFontMetricsF metrics(font);
        // addText() places the baseline, not the middle, hence the shift by half of ascent minus
        // descent. With an ascent of 11 and a descent of 3 the baseline lands at 17. The metrics
        // must come from the same font, after its size and weight are set.
        QPainterPath text;
        // The middle of the text's leading edge sits at (23, 13).
        text.addText(QPointF(23, 13 + (metrics.ascent() - metrics.descent()) / 2), font,
                     QStringLiteral("LIVE"));
        s.fill(text, P::deepRed());
    }
}

// The gifts scene: gifts and hearts rising out of a code card.

void drawGiftBox(Scene& s, const QColor& body, const QColor& lid, bool bow) {
    s.fill(roundedRect(-16, -4, 32, 22, 4), body);
    s.fill(roundedRect(-19, -12, 38, 10, 3), lid);
    QPainterPath ribbon;
    ribbon.addRect(-3, -12, 6, 30);
    s.fill(ribbon, Qt::white);
    if (!bow)
        return;
    QPainterPath loops;
    // The second pass mirrors the first across x = 0, and both loops start and end at the knot (0,
    // -12).
    for (const qreal side : {1.0, -1.0}) {
        loops.moveTo(0, -12);
        loops.cubicTo(-4 * side, -22, -16 * side, -22, -14 * side, -14);
        loops.cubicTo(-13 * side, -10, -6 * side, -10, 0, -12);
        loops.closeSubpath();
    }
    s.fill(loops, Qt::white);
}

void drawHeart(Scene& s, const QColor& color) {
    QPainterPath heart;
    // Starts at the bottom point, goes up round the left lobe to the notch at (0, -8), then
    // mirrors that on the right.
    heart.moveTo(0, 10);
    heart.cubicTo(-14, 0, -12, -12, -5, -12);
    heart.cubicTo(-2, -12, 0, -9, 0, -8);
    heart.cubicTo(0, -9, 2, -12, 5, -12);
    heart.cubicTo(12, -12, 14, 0, 0, 10);
    heart.closeSubpath();
    s.fill(heart, color);
}

void drawGifts(Scene& s, double t) {
    using P = OnboardingPalette;
    QPainterPath flight;
    flight.moveTo(195, 205);
    flight.cubicTo(150, 150, 250, 120, 195, 30);
    s.stroke(flight, guidePen(P::red(), 2), 0.5);

    // The colours are borrowed pointers, so they must refer to objects that outlive the array. A
    // null `body` selects the heart, which then takes its colour from `lid`.
    struct Floater {
        qreal x, y, phase, angle, scale;
        const QColor* body; // a gift box of this colour; none for a heart
        const QColor* lid;  // the box's lid, or the heart's colour
        bool bow;
    };
    static const QColor white(Qt::white);
    // Rebuilt on every call because one scale depends on t: the large heart beats between 1.38 and
    // 1.62.
    const std::array<Floater, 5> floaters = {
        Floater{196, 44, 0, -8, 1.7, &P::red(), &P::deepRed(), true},
        Floater{92, 86, 1.3, -16, 1.5 * (1 + 0.08 * std::sin(3 * t)), nullptr, &P::red(), false},
        Floater{302, 98, 2.1, 14, 1.15, &P::deepRed(), &P::darkRed(), true},
        Floater{252, 142, 3.4, 10, 1, nullptr, &white, false},
        Floater{140, 138, 4.2, -6, 0.8, &P::red(), &P::deepRed(), false},
    };
    for (const Floater& f : floaters) {
        // The phase offsets keep the items from bobbing in step. Each moves up to 6 units
        // vertically and tilts up to 4 degrees around its own angle.
        Scene::Frame frame(s, {f.x, f.y + 6 * std::sin(1.4 * t + f.phase)},
                           f.angle + 4 * std::sin(1.1 * t + f.phase), f.scale);
        if (f.body)
            drawGiftBox(s, *f.body, *f.lid, f.bow);
        else
            drawHeart(s, *f.lid);
    }

    static constexpr std::array<qreal, 5> columns = {150, 180, 205, 230, 255};
    for (int i = 0; i < 5; ++i) {
        // Must stay the same formula as in confettiColor() and confettiOpacity(), or colour and
        // fade would drift away from position. A piece rises from y = 200 to 130 in 3 seconds, and
        // the jump back is hidden because its opacity is 0 at both ends.
        const double p = frac(i / 5.0 + t / 3);
        const qreal d = i % 2 == 0 ? 10 : 14;
        Scene::Frame piece(s, {columns[i] + 8 * std::sin(2 * kPi * p + i), 200 - 70 * p},
                           i % 2 == 0 ? 90 * p : -90 * p);
        s.fill(roundedRect(-d / 2, -d / 2, d, d, 3), OnboardingArt::confettiColor(i, t),
               OnboardingArt::confettiOpacity(i, t));
    }

    // Painted after the confetti, so the pieces emerge from behind the card's top edge.
    s.fill(roundedRect(85, 200, 220, 220, 28), Qt::white);
    for (const QPointF corner : {QPointF(105, 220), QPointF(225, 220), QPointF(105, 340)}) {
        // The pen is centred on the path, so a 48 square with a 12 pen covers 60 by 60 from the
        // corner, leaving a 36 wide hole around the centre dot.
        s.stroke(roundedRect(corner.x() + 6, corner.y() + 6, 48, 48, 8), QPen(P::ink(), 12));
        s.fill(roundedRect(corner.x() + 24, corner.y() + 24, 12, 12, 3), P::ink());
    }
    // One path, filled once.
    QPainterPath modules;
    const QList<QList<int>>& rows = qrModuleRows();
    for (int r = 0; r < rows.size(); ++r) {
        for (const int c : rows[r])
            modules.addRect(106 + 12 * c, 221 + 12 * r, 10, 10);
    }
    s.fill(modules, P::ink());
    // Sits at the centre of the card and covers the modules beneath it, so it has to come last.
    s.fill(circle({195, 310}, 15 + 1.5 * std::sin(3 * t)), P::red());
}

// The payout scene: banknotes flying into a phone that says "paid".

void drawPayout(Scene& s, double t) {
    using P = OnboardingPalette;
    QPainterPath guide;
    guide.moveTo(52, 400);
    // Shares its first three control points with banknoteCentre(); change both together. The end
    // at x = 232 lies under the phone, whose left edge is at 222.
    guide.cubicTo(40, 230, 120, 130, 232, 196);
    s.stroke(guide, guidePen(P::red(), 2), 0.55);

    struct NoteColours {
        QColor body;
        QColor detail;
    };
    const std::array<NoteColours, 3> notes = {NoteColours{P::darkestRed(), P::darkRed()},
                                              NoteColours{P::deepRed(), P::darkestRed()},
                                              NoteColours{P::red(), QColor(Qt::white)}};
    for (int n = 0; n < 3; ++n) {
        // The same phase as in banknoteCentre() and banknoteOpacity(). Over one 4 second flight a
        // note turns from -30 to 15 degrees and shrinks from full size to 0.55.
        const double p = frac(n / 3.0 + t / 4);
        const double opacity = OnboardingArt::banknoteOpacity(n, t);
        Scene::Frame note(s, OnboardingArt::banknoteCentre(n, t), 45 * p - 30, 1 - 0.45 * p);
        const QColor& detail = notes[n].detail;
        s.fill(roundedRect(-78, -44, 156, 88, 14), notes[n].body, opacity);
        s.stroke(roundedRect(-66, -32, 132, 64, 8), QPen(detail, 2), 0.75 * opacity);
        QPainterPath marks = circle({0, 0}, 20);
        marks.addEllipse(QPointF(-50, 0), 5, 5);
        marks.addEllipse(QPointF(50, 0), 5, 5);
        s.fill(marks, detail, 0.75 * opacity);
    }

    // Painted after the notes, so they slide behind the phone.
    const QPainterPath phone = roundedRect(222, 86, 136, 268, 28);
    s.fill(phone, P::charcoal());
    s.stroke(phone, QPen(Qt::white, 4));
    s.fill(roundedRect(268, 100, 44, 10, 5), P::grey());
    s.fill(roundedRect(250, 272, 80, 9, 4.5), P::grey());
    s.fill(roundedRect(264, 292, 52, 9, 4.5), P::grey(), 0.7);

    // A short pop every 4/3 seconds.
    const double n = frac(0.75 * t);
    // Half a sine wave over the first fifth of the cycle: it begins and ends at scale 1, so there
    // is no jump, and peaks at 1.12 when n is 0.1.
    const double scale = n < 0.2 ? 1 + 0.12 * std::sin(kPi * n / 0.2) : 1;
    Scene::Frame badge(s, {290, 206}, 0, scale);
    s.fill(circle({0, 0}, 38), P::red());
    QPainterPath tick;
    tick.moveTo(-17, 1);
    tick.lineTo(-5, 13);
    tick.lineTo(17, -12);
    s.stroke(tick, QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Fifteen rows with columns 0 to 14. The first five rows leave out columns 0 to 4 and 10 to 14,
// and the last five leave out 0 to 4, because the corner marks cover those cells.
QList<QList<int>> makeModuleRows() {
    return {
        {6, 8},
        {7},
        {6, 7},
        {8},
        {6},
        {7, 8},
        {0, 2, 3, 5, 9, 11, 12, 14},
        {1, 4, 10, 13},
        {0, 2, 5, 9, 11, 14},
        {6, 8, 10, 12, 13},
        {7, 9, 11, 14},
        {6, 8, 10, 13},
        {7, 9, 12, 14},
        {6, 10, 11, 13},
        {8, 9, 12, 14},
    };
}

} // namespace

const QList<QList<int>>& qrModuleRows() {
    // Built once on the first call, so the returned reference stays valid and repaints don't
    // rebuild the lists.
    static const QList<QList<int>> rows = makeModuleRows();
    return rows;
}

OnboardingArt::OnboardingArt(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    m_clock.start();
    // On the shared clock: frames only while the drawing can be seen.
    m_frames = new AnimationTicker(this, 1000 / kFrameIntervalMs, this);
    connect(m_frames, &AnimationTicker::tick, this, qOverload<>(&QWidget::update));
    MotionSettings* motion = MotionSettings::instance();
    m_reduceMotion = motion->reduceMotion();
    // Passing `this` as context ends the connection with the widget, so a later settings change
    // can't reach a destroyed drawing.
    connect(motion, &MotionSettings::reduceMotionChanged, this, [this](bool reduce) {
        m_reduceMotion = reduce;
        updateFrames();
        // Needed as well as updateFrames(): once frames are no longer wanted, this repaint is what
        // shows the still picture.
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

double OnboardingArt::elapsed() const {
    // The clock keeps running while motion is reduced, so turning motion back on jumps to the
    // current time instead of restarting at 0.
    return m_reduceMotion ? 0.0 : double(m_clock.nsecsElapsed()) / 1e9;
}

void OnboardingArt::setOpacity(qreal opacity) {
    // The comparison is relative, so a change to or from exactly 0 is never taken as equal and
    // does repaint.
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    update();
}

void OnboardingArt::render(QPainter& painter, const QSizeF& size, Kind kind, double t) {
    // The smaller ratio keeps the whole box visible. A 780 by 645 canvas gives min(2, 1.5) = 1.5,
    // so the box is 585 wide with 97.5 free on either side. An empty canvas gives 0 and draws
    // nothing.
    const qreal s = std::min(size.width() / kBoxWidth, size.height() / kBoxHeight);
    if (s <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((size.width() - kBoxWidth * s) / 2, (size.height() - kBoxHeight * s) / 2);
    painter.scale(s, s);
    // Set after the transform, so it is in box units; it cuts off whatever the scenes draw past
    // the edges.
    painter.setClipRect(QRectF(0, 0, kBoxWidth, kBoxHeight));
    Scene scene(painter);
    switch (kind) {
    case Kind::goLive:
        drawGoLive(scene, t);
        break;
    case Kind::gifts:
        drawGifts(scene, t);
        break;
    case Kind::payout:
        drawPayout(scene, t);
        break;
    }
    painter.restore();
}

QImage OnboardingArt::image(Kind kind, const QSize& size, double t) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the scenes leave much of the box unpainted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    render(painter, QSizeF(size), kind, t);
    return picture;
}

OnboardingArt::Ring OnboardingArt::pulseRing(int k, double t) {
    // The four rings are a quarter of a 3.2 second cycle apart. At t = 0, ring 1 has p = 0.25, so
    // its radius is 89.5 and its opacity 0.4125.
    const double p = frac(k / 4.0 + t / 3.2);
    return {62 + 110 * p, 0.55 * (1 - p)};
}

QColor OnboardingArt::confettiColor(int i, double t) {
    // Each colour lasts about a second of the 3 second rise. At t = 0 piece 2 has p = 0.4 and is
    // pink; one second later p is 0.73 and it is red.
    const double p = frac(i / 5.0 + t / 3);
    if (p < 0.33)
        return Qt::white;
    if (p < 0.66)
        return OnboardingPalette::pink();
    return OnboardingPalette::red();
}

double OnboardingArt::confettiOpacity(int i, double t) {
    return std::sin(kPi * frac(i / 5.0 + t / 3));
}

QPointF OnboardingArt::banknoteCentre(int n, double t) {
    // The notes end inside the phone, beyond the end of the drawn guide.
    const double p = frac(n / 3.0 + t / 4);
    const double q = 1 - p;
    const QPointF p0(52, 400), p1(40, 230), p2(120, 130), p3(262, 200);
    // A cubic Bézier curve in p, starting at p0 and ending at p3, with p1 and p2 pulling it
    // upwards. Halfway along, the centre is at (99.25, 210).
    return q * q * q * p0 + 3 * q * q * p * p1 + 3 * q * p * p * p2 + p * p * p * p3;
}

double OnboardingArt::banknoteOpacity(int n, double t) {
    const double p = frac(n / 3.0 + t / 4);
    // The lowest of three limits wins: a fade in over the first tenth, full opacity, and a fade
    // out over the last 0.15. A p of 0.05 gives 0.5, and 0.94 gives 0.4.
    return std::min({p / 0.1, 1.0, (1 - p) / 0.15});
}

void OnboardingArt::paintEvent(QPaintEvent*) {
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    // Must come before render(), whose Scene reads the opacity as its base.
    painter.setOpacity(m_opacity);
    render(painter, QSizeF(size()), m_kind, elapsed());
}

void OnboardingArt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateFrames();
}

void OnboardingArt::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateFrames();
}

bool OnboardingArt::isAnimating() const {
    return m_frames->isTicking();
}

void OnboardingArt::updateFrames() {
    // Depends on Reduce Motion alone, so show and hide events pass the same value. The constructor
    // doesn't call this, so frames are first asked for on a show event or a settings change.
    m_frames->setWanted(!m_reduceMotion);
}

} // namespace vundel
