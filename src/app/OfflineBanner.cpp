/*
 * Shows a connection notice whose opacity, height and position all follow one number, m_progress.
 * setShown picks the target and either jumps there or starts m_move; each step of the animation
 * goes through applyProgress, which sets the fade, fixes the height and places the plate. The
 * outer widget draws nothing and only reserves the space, while the inner plate carries the
 * colour, icon and label.
 */
#include "app/OfflineBanner.h"

#include "ui/MotionSettings.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace vundel {

namespace {

// Space around the plate; kMarginY counts twice in the full height, above and below.
constexpr int kMarginX = 16;
constexpr int kMarginY = 6;
// The platform's default animation: a short ease in and out.
constexpr int kMoveMs = 350;

// Draws the rounded background. The accent is looked up at each paint, so a repaint is enough to
// pick up a new palette.
class Plate : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, Theme::accentColor(palette()));
    }
};
} // namespace

QString OfflineBanner::text() {
    return QStringLiteral("No connection. Trying to reconnect\u2026");
}

OfflineBanner::OfflineBanner(QWidget* parent)
    : QWidget(parent), m_plate(new Plate(this)), m_fade(new QGraphicsOpacityEffect(this)),
      m_move(new QVariantAnimation(this)) {
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fade->setOpacity(1);
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    m_move->setDuration(kMoveMs);
    m_move->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_move, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toReal()); });
    // A leaving banner is hidden only at the end, so it can be seen on its way out; an arriving
    // one stays.
    connect(m_move, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            hide();
    });

    auto* row = new QHBoxLayout(m_plate);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(6);
    row->addStretch(1);
    auto* icon = new QLabel(m_plate);
    icon->setObjectName(QStringLiteral("symbol"));
    const int size = Theme::symbolSize(TextStyle::subheadline);
    icon->setPixmap(
        Symbols::pixmap(QStringLiteral("wifi.slash"), size, Qt::white, devicePixelRatioF()));
    row->addWidget(icon);
    auto* label = new QLabel(text(), m_plate);
    label->setFont(Theme::font(TextStyle::subheadline, QFont::DemiBold));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    row->addWidget(label);
    row->addStretch(1);
    // Comes last because the height is worked out from the plate's size hint, which needs the
    // finished row.
    applyProgress(1);
}

int OfflineBanner::fullHeight() const {
    return m_plate->sizeHint().height() + 2 * kMarginY;
}

// The height scales with the progress: a plate 34 high gives a full height of 34 + 2 * 6 = 46, and
// 23 at half way.
QSize OfflineBanner::sizeHint() const {
    const QSize plate = m_plate->sizeHint();
    return {plate.width() + 2 * kMarginX, qRound(fullHeight() * m_progress)};
}

QSize OfflineBanner::minimumSizeHint() const {
    return {m_plate->minimumSizeHint().width() + 2 * kMarginX, qRound(fullHeight() * m_progress)};
}

bool OfflineBanner::isMoving() const {
    return m_move->state() == QAbstractAnimation::Running;
}

void OfflineBanner::setShown(bool shown) {
    // Nothing to do if the target is the same and the banner is moving there or already there.
    // isHidden is asked rather than isVisible, which is also false when merely the window is
    // hidden.
    if (shown == m_shown && (isMoving() || isHidden() != shown))
        return;
    m_shown = shown;
    // Stopped before any jump, or a running move would overwrite the progress set here.
    m_move->stop();
    const bool animate = !MotionSettings::instance()->reduceMotion() && window()->isVisible() &&
                         !window()->isMinimized();
    if (!animate) {
        applyProgress(shown ? 1 : 0);
        setVisible(shown);
        return;
    }
    // Must be visible before the move starts, or the growth would not be seen.
    if (shown)
        show();
    // From wherever it is now, so a change of mind midway turns it back smoothly.
    m_move->setStartValue(m_progress);
    m_move->setEndValue(shown ? 1.0 : 0.0);
    // The time shrinks with the distance left, which keeps the pace even: turned back in at 0.4,
    // the move takes 350 * 0.6 = 210 ms. At least 1 ms is kept so that the duration is never zero.
    m_move->setDuration(qMax(1, qRound(kMoveMs * qAbs((shown ? 1.0 : 0.0) - m_progress))));
    m_move->start();
}

void OfflineBanner::applyProgress(qreal progress) {
    m_progress = progress;
    m_fade->setOpacity(progress);
    // The effect costs a pixmap per paint: only while partly faded.
    m_fade->setEnabled(progress < 1);
    // The fixed height makes the surrounding layout give or take back the space at each step.
    setFixedHeight(qRound(fullHeight() * progress));
    // Called directly as well, since no resize event comes when the rounded height stays the same.
    placePlate();
}

void OfflineBanner::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePlate();
}

void OfflineBanner::placePlate() {
    // The plate keeps its size and sits at the bottom edge, so while the banner
    // grows it moves in from the top edge.
    const int plateHeight = m_plate->sizeHint().height();
    // With a plate 34 high, y is 46 - 6 - 34 = 6 when fully in, -17 at a height of 23 and -40 at
    // 0, so the top is cut off first.
    m_plate->setGeometry(kMarginX, height() - kMarginY - plateHeight, width() - 2 * kMarginX,
                         plateHeight);
}

// Left empty because the plate does the drawing.
void OfflineBanner::paintEvent(QPaintEvent*) {}

void OfflineBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        m_plate->update();
    QWidget::changeEvent(event);
}

} // namespace vundel
