/*
 * Paints the balance card and keeps its text, eye button and accessible name in step with the
 * earnings and the hidden flag. New earnings, a toggle and a preference change all end in sync(),
 * which feeds the number roll and signals a changed text. The roll then asks for repaints, and
 * painting reads its current number through shownText(), so the drawn amount can trail
 * amountText(). With preferences the flag lives there and a toggle comes back through their
 * signal; without them the card flips its own.
 */
#include "screens/money/BalanceCard.h"

#include "appstate/Preferences.h"
#include "model/TextFormatting.h"
#include "ui/MotionSettings.h"
#include "ui/NumberRoll.h"
#include "ui/Symbols.h"
#include "ui/TabularFigures.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace vundel {

namespace {

const QString kHiddenText = QStringLiteral("•••••• RWF");

/// The eye: a 40-point square that is clickable as a whole.
class EyeButton : public QAbstractButton {
public:
    explicit EyeButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the button but a click does not focus it, so using the mouse leaves no focus
        // ring behind.
        setFocusPolicy(Qt::TabFocus);
    }
    // Setting the symbol or the ink does not repaint: syncEye() sets both and then calls update().
    QString symbol;
    QColor ink;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int side = Theme::symbolSize(TextStyle::body);
        const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
        Symbols::paint(p, r, symbol, isDown() ? Theme::withOpacity(ink, 0.6) : ink);
        if (hasFocus()) {
            p.setPen(QPen(Theme::accentColor(palette()), 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(rect().adjusted(4, 4, -4, -4));
        }
    }
};

QFont amountBaseFont() {
    QFont f = Theme::font(TextStyle::largeTitle, QFont::Bold);
    // fittedAmountFont() scales from the same 44, so the two numbers must change together.
    f.setPixelSize(44);
    return f;
}

} // namespace

BalanceCard::BalanceCard(const BalanceLoadable& earnings, bool compact, Preferences* preferences,
                         QWidget* parent)
    : QWidget(parent), m_earnings(earnings), m_compact(compact), m_preferences(preferences),
      m_roll(new NumberRoll(this)), m_eye(new EyeButton(this)) {
    setObjectName(QStringLiteral("balanceCard"));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(compact ? kCompactHeight : kFullHeight);
    connect(m_roll, &NumberRoll::shownChanged, this, qOverload<>(&QWidget::update));
    connect(m_eye, &QAbstractButton::clicked, this, &BalanceCard::toggleHidden);
    if (m_preferences)
        connect(m_preferences, &Preferences::hideBalanceChanged, this, [this](bool hidden) {
            // The card is synced before the signal goes out, so a listener that reads amountText()
            // gets the new text.
            sync();
            emit hiddenChanged(hidden);
        });
    sync();
}

bool BalanceCard::isAmountHidden() const {
    // If the preferences are destroyed first, the QPointer turns null and the card falls back to
    // its own flag.
    return m_preferences ? m_preferences->hideBalance() : m_ownHidden;
}

QString BalanceCard::amountText(const BalanceLoadable& earnings, bool hidden) {
    // Hidden is tested first, so the dots also cover loading and failure.
    if (hidden)
        return kHiddenText;
    if (const Earnings* e = earnings.value())
        return formatRWF(e->availableMinor);
    if (earnings.isFailed())
        return QStringLiteral("—");
    return QStringLiteral("…");
}

QString BalanceCard::amountText() const {
    return m_text;
}

QString BalanceCard::shownText() const {
    // The rolling number counts only while there is an amount to show; dots, dash and ellipsis
    // come from the settled text.
    if (m_earnings.value() && !isAmountHidden())
        return formatRWF(m_roll->shown());
    return m_text;
}

void BalanceCard::setEarnings(const BalanceLoadable& earnings) {
    m_earnings = earnings;
    sync();
}

void BalanceCard::toggleHidden() {
    if (m_preferences) {
        m_preferences->toggleHideBalance();
        // The card's handler for hideBalanceChanged does the sync and emits hiddenChanged; doing
        // it here as well would report one toggle twice.
        return;
    }
    m_ownHidden = !m_ownHidden;
    sync();
    emit hiddenChanged(m_ownHidden);
}

void BalanceCard::sync() {
    const QString text = amountText(m_earnings, isAmountHidden());
    // The amount rolls to each new balance; a hidden one is at its value when it shows again.
    if (const Earnings* e = m_earnings.value()) {
        if (isAmountHidden())
            m_roll->jumpTo(e->availableMinor);
        else
            m_roll->setValue(e->availableMinor);
    }
    syncEye();
    // While hidden, a balance going from 500 to 900 leaves the text at the dots, so neither the
    // accessible name nor the signal gives the change away.
    if (text != m_text) {
        m_text = text;
        setAccessibleName(QStringLiteral("Balance ") + text);
        emit amountTextChanged(text);
    }
    update();
}

void BalanceCard::syncEye() {
    // The cast holds because the constructor makes m_eye an EyeButton and nothing replaces it; the
    // header knows only the base class.
    auto* eye = static_cast<EyeButton*>(m_eye);
    const bool hidden = isAmountHidden();
    // The symbol shows the present state, while the label below names what a click will do.
    eye->symbol = hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    eye->ink = Theme::isDark(palette()) ? QColor(Qt::white) : Theme::primaryColor(palette());
    const QString label = hidden ? QStringLiteral("Show balance") : QStringLiteral("Hide balance");
    eye->setToolTip(label);
    eye->setAccessibleName(label);
    eye->update();
}

// Centres label, 4-pixel gap and amount as one block, raised a little on the full card. With a
// label 18 high and an amount 52 high the block is 74: at height 190 its top is (190 - 20 - 74) /
// 2 = 48 and the amount starts at 70; at 140 they are 33 and 55.
QRectF BalanceCard::amountRect() const {
    const QFontMetricsF label(Theme::font(TextStyle::subheadline, QFont::Medium));
    const QFontMetricsF amount(amountBaseFont());
    const qreal block = label.height() + 4 + amount.height();
    const qreal bottomSpace = m_compact ? 0 : 20;
    const qreal top = (height() - bottomSpace - block) / 2.0;
    return QRectF(26, top + label.height() + 4, width() - 52, amount.height());
}

QFont BalanceCard::fittedAmountFont() const {
    QFont font = amountBaseFont();
    const qreal available = amountRect().width();
    const qreal natural = TabularFigures::horizontalAdvance(font, shownText());
    // With 300 available, a text 400 wide gets scale 0.75 and 33 pixels; one 600 wide stops at 0.6
    // and 26 pixels, and paintEvent() elides what still does not fit. The zero test guards the
    // division when a very narrow card makes the available width negative.
    if (natural > available && natural > 0) {
        const qreal scale = std::max(0.6, available / natural);
        font.setPixelSize(std::max(1, int(44 * scale)));
    }
    return font;
}

QSize BalanceCard::sizeHint() const {
    return QSize(420, m_compact ? kCompactHeight : kFullHeight);
}

QSize BalanceCard::minimumSizeHint() const {
    return QSize(200, m_compact ? kCompactHeight : kFullHeight);
}

void BalanceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(palette());
    const QRectF card = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(card, 20, 20);

    if (dark) {
        QLinearGradient gradient(card.topLeft(), card.bottomRight());
        gradient.setColorAt(0, Theme::heroRed(palette()));
        gradient.setColorAt(1, Theme::heroRedDeep(palette()));
        p.fillPath(shape, gradient);
    } else {
        p.fillPath(shape, Qt::white);
    }

    // Rings round a dot near the trailing edge, cut to the card.
    p.save();
    // The radii run 34, 64, 94, 124 around a point 70 from the right edge, so the outer two would
    // spill past the card. The restore below lifts the clip before the border and texts.
    p.setClipPath(shape);
    const QColor decoration = dark ? QColor(Qt::white) : Theme::accentColor(palette());
    const QPointF centre(card.right() - 70, card.center().y());
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(Theme::withOpacity(decoration, 0.18 - 0.04 * i), 1.5));
        const qreal r = 34 + 30 * i;
        p.drawEllipse(centre, r, r);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::withOpacity(decoration, 0.18));
    p.drawEllipse(centre, 13, 13);
    p.restore();

    if (!dark) {
        p.setPen(QPen(Theme::accentColor(palette()), 1.5));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so an inset of half its 1.5 width keeps the stroke
        // inside the card; the radius shrinks by the same 0.75.
        p.drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), 19.25, 19.25);
    }

    const QFont labelFont = Theme::font(TextStyle::subheadline, QFont::Medium);
    const QRectF amount = amountRect();
    const qreal labelHeight = QFontMetricsF(labelFont).height();
    p.setFont(labelFont);
    p.setPen(dark ? Theme::withOpacity(Qt::white, 0.85) : Theme::secondaryColor(palette()));
    // Placed upwards from the amount with the font and gap that amountRect() assumes; change them
    // in both places.
    p.drawText(QRectF(26, amount.top() - 4 - labelHeight, amount.width(), labelHeight),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Balance"));

    const QFont font = fittedAmountFont();
    p.setFont(font);
    p.setPen(dark ? QColor(Qt::white) : Theme::primaryColor(palette()));
    // Digits of equal width: the amount keeps its width as it counts.
    TabularFigures::draw(p, amount, Qt::AlignLeft | Qt::AlignVCenter,
                         TabularFigures::elided(font, shownText(), amount.width()));
}

void BalanceCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout holds the eye, so each resize puts it back 6 pixels from the top and right edges:
    // x is 374 on a card 420 wide.
    m_eye->move(width() - 6 - m_eye->width(), 6);
}

void BalanceCard::changeEvent(QEvent* event) {
    // The eye stores its ink as a plain colour, which a new palette would leave stale.
    if (event->type() == QEvent::PaletteChange)
        syncEye();
    QWidget::changeEvent(event);
}

} // namespace vundel
