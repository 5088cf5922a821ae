#include "app/GiftBanner.h"

#include "ui/Card.h"
#include "ui/MotionSettings.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace vundel {

namespace {

constexpr int kMaxWidth = 420;
constexpr int kTopPadding = 10;

class BannerCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Card::paintPlate(p, QRectF(rect()), palette(), 20);
    }
};

class GiftBadge : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {38, 38}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::greenColor(palette()));
        p.drawEllipse(rect());
        const int s = Theme::symbolSize(TextStyle::title3);
        Symbols::paint(p, QRectF((width() - s) / 2.0, (height() - s) / 2.0, s, s),
                       QStringLiteral("gift.fill"), Qt::white);
    }
};

} // namespace

GiftBanner::GiftBanner(QWidget* parent) : QWidget(parent), m_card(new BannerCard(this)) {
    setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 4, 16, 20); // room for the shadow
    outer->addWidget(m_card);

    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, 46));
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    m_card->setGraphicsEffect(shadow);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* badge = new GiftBadge(m_card);
    badge->setFixedSize(38, 38);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(m_card);
    m_title->setFont(Theme::font(TextStyle::headline));
    m_detail = new QLabel(m_card);
    m_detail->setFont(Theme::font(TextStyle::subheadline));
    m_detail->setWordWrap(true);
    m_detail->setMaximumHeight(m_detail->fontMetrics().lineSpacing() * 2 + 2);
    QPalette secondary = m_detail->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondaryColor(palette()));
    m_detail->setPalette(secondary);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);

    setAccessibleName(QStringLiteral("Gift"));
    QWidget::hide();
    if (parent)
        parent->installEventFilter(this);
}

QString GiftBanner::title() const {
    return m_title->text();
}
QString GiftBanner::detail() const {
    return m_detail->text();
}

void GiftBanner::show(const QString& id, const QString& title, const QString& detail) {
    const bool fresh = m_id != id;
    m_id = id;
    m_title->setText(title);
    m_detail->setText(detail);
    reposition();
    raise();
    QWidget::show();
    if (!fresh || MotionSettings::instance()->reduceMotion() || !parentWidget())
        return;
    // A new gift slides in from the top edge.
    if (!m_slide) {
        m_slide = new QPropertyAnimation(this, "pos", this);
        m_slide->setDuration(350);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
    }
    const QPoint end = pos();
    m_slide->stop();
    m_slide->setStartValue(QPoint(end.x(), -height()));
    m_slide->setEndValue(end);
    m_slide->start();
}

void GiftBanner::dismiss() {
    m_id.reset();
    if (m_slide)
        m_slide->stop();
    QWidget::hide();
}

void GiftBanner::reposition() {
    QWidget* host = parentWidget();
    if (!host)
        return;
    const int width = std::min(kMaxWidth + 32, host->width());
    resize(width, sizeHint().height());
    move((host->width() - width) / 2, kTopPadding - 4);
}

void GiftBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void GiftBanner::paintEvent(QPaintEvent*) {}

bool GiftBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        reposition();
    return QWidget::eventFilter(watched, event);
}

} // namespace vundel
