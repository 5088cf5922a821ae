/*
 * Draws a dark panel with a picture, a title, a line of detail and a row of dots, and turns
 * through a fixed list of pages. The timer, the dots and the public setters all go through
 * showPage(), which swaps the drawing, the texts and the dots together. One animation drives the
 * cross-fade between the arriving drawing, m_art, and the departing one, m_leaving. The timer runs
 * only between a show and a hide event.
 */
#include "screens/account/OnboardingPanel.h"

#include "screens/account/OnboardingPalette.h"
#include "ui/MotionSettings.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVariantAnimation>

namespace vundel {

namespace {

// Milliseconds: the timed turn fades more slowly than a click on a dot.
constexpr int kAdvanceFadeMs = 500;
constexpr int kDotFadeMs = 350;

QList<OnboardingPanel::Page> makePages() {
    using Kind = OnboardingArt::Kind;
    return {
        {Kind::goLive, QStringLiteral("Go live in one click"),
         QStringLiteral("Pick the venue you\u2019re at and you\u2019re on.")},
        {Kind::gifts, QStringLiteral("People scan. Gifts arrive."),
         QStringLiteral("They scan your QR or type your code, then send a gift with a message.")},
        {Kind::payout, QStringLiteral("Cash out to mobile money"),
         QStringLiteral(
             "You always see what you keep. Withdraw any time, usually paid in minutes.")},
    };
}

// The radius of 4 is half the dots' height of 8, which gives round ends at either width. name()
// writes #rrggbb without alpha, so the fill has to be opaque.
QString dotStyle(const QColor& fill) {
    return QStringLiteral("QPushButton { border: none; border-radius: 4px; background-color: %1; }")
        .arg(fill.name());
}

} // namespace

// The list is built once and never changed, so showPage() can hold a reference into it.
const QList<OnboardingPanel::Page>& OnboardingPanel::pages() {
    static const QList<Page> list = makePages();
    return list;
}

OnboardingPanel::OnboardingPanel(QWidget* parent, int advanceIntervalMs) : QWidget(parent) {
    setPalette(Theme::standardPalette(true));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_stage = new QWidget;
    auto* stack = new QStackedLayout(m_stage);
    // Both drawings must be visible during a cross-fade; the default mode would hide all but the
    // current one.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);

    m_title = new QLabel;
    QFont titleFont = font();
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette titleInk = m_title->palette();
    titleInk.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(titleInk);
    m_title->setWordWrap(true);

    m_detail = new QLabel;
    m_detail->setFont(Theme::font(TextStyle::body));
    QPalette detailInk = m_detail->palette();
    detailInk.setColor(QPalette::WindowText, OnboardingPalette::mist());
    m_detail->setPalette(detailInk);
    m_detail->setWordWrap(true);

    auto* dotRow = new QHBoxLayout;
    dotRow->setContentsMargins(0, 8, 0, 0);
    dotRow->setSpacing(8);
    for (int i = 0; i < pages().size(); ++i) {
        auto* dot = new QPushButton;
        dot->setFlat(true);
        dot->setCursor(Qt::PointingHandCursor);
        // Tab reaches a dot, but a click does not take the focus away from another field.
        dot->setFocusPolicy(Qt::TabFocus);
        dot->setAccessibleName(pages()[i].title);
        connect(dot, &QPushButton::clicked, this, [this, i] { showPage(i, kDotFadeMs); });
        dotRow->addWidget(dot, 0, Qt::AlignVCenter);
        m_dots.append(dot);
    }
    dotRow->addStretch(1);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(36, 36, 36, 36);
    text->setSpacing(10);
    text->addWidget(m_title);
    text->addWidget(m_detail);
    text->addLayout(dotRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stage, 1);
    layout->addLayout(text);

    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The two opacities add up to 1: at 0.25 the new drawing has 0.25 and the old one 0.75. Either
    // may be missing, hence the checks.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal v = value.toReal();
        if (m_art)
            m_art->setOpacity(v);
        if (m_leaving)
            m_leaving->setOpacity(1 - v);
    });
    // Runs when a fade reaches its end. A stop() halfway does not emit finished, so showPage()
    // deletes the departing drawing itself in that case.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (m_art)
            m_art->setOpacity(1);
        delete m_leaving.data();
    });

    // The rhythm runs on regardless of the dots.
    m_advance.setInterval(advanceIntervalMs);
    connect(&m_advance, &QTimer::timeout, this, [this] { showPage(m_page + 1, kAdvanceFadeMs); });

    // Builds the first drawing without a fade and without pageChanged.
    showPage(0, 0);
}

void OnboardingPanel::setPage(int index) {
    showPage(index, 0);
}

void OnboardingPanel::advance() {
    showPage(m_page + 1, 0);
}

void OnboardingPanel::showPage(int index, int fadeMs) {
    const int count = int(pages().size());
    // C++ keeps the sign of the dividend in %, so the count is added before a second %. With three
    // pages, -1 becomes 2 and 3 becomes 0.
    index = ((index % count) + count) % count;
    // The m_art check lets the constructor's call through: m_page is already 0 then, but nothing
    // has been drawn.
    if (m_art && index == m_page)
        return;
    const bool changed = m_art != nullptr;
    m_page = index;
    const Page& page = pages()[index];

    // A fade still under way ends at once: only the newest two drawings meet.
    m_fade->stop();
    // Must come before m_leaving is reassigned, or the older drawing would stay in the stack. The
    // QPointer turns null on deletion, so deleting again does nothing.
    delete m_leaving.data();
    m_leaving = m_art;
    m_art = new OnboardingArt(page.art);
    auto* stack = static_cast<QStackedLayout*>(m_stage->layout());
    stack->addWidget(m_art);
    // With all widgets visible, the current one is raised above the rest.
    stack->setCurrentWidget(m_art);

    // Without a fade the old drawing goes at once, as it does when the user has asked for less
    // motion.
    if (fadeMs > 0 && m_leaving && !MotionSettings::instance()->reduceMotion()) {
        m_art->setOpacity(0);
        m_fade->setDuration(fadeMs);
        m_fade->start();
    } else {
        delete m_leaving.data();
    }

    m_title->setText(page.title);
    m_detail->setText(page.detail);
    styleDots();
    // Emitted last, so a listener finds the new title, detail and dots in place.
    if (changed)
        emit pageChanged(m_page);
}

void OnboardingPanel::styleDots() {
    for (int i = 0; i < m_dots.size(); ++i) {
        const bool current = i == m_page;
        m_dots[i]->setFixedSize(current ? 22 : 8, 8);
        m_dots[i]->setStyleSheet(
            dotStyle(current ? OnboardingPalette::red() : OnboardingPalette::grey()));
    }
}

void OnboardingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OnboardingPalette::night());
}

void OnboardingPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A further show event while the timer runs does not start the interval anew. After a hide,
    // the page gets a full interval again.
    if (!m_advance.isActive())
        m_advance.start();
}

void OnboardingPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_advance.stop();
}

} // namespace vundel
