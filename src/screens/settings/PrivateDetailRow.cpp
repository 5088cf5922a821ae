/*
 * Shows a label beside a value that stays masked until the eye button is pressed. setShown(),
 * setValue() and a palette change all end in sync(), which rewrites the text and the button from
 * the value, the mask and the shown flag. maskEmail() is a mask for mail addresses.
 */
#include "screens/settings/PrivateDetailRow.h"

#include "ui/StyledLabel.h"
#include "ui/Symbols.h"

#include <QBoxLayout>
#include <QEvent>
#include <QTextBoundaryFinder>
#include <QToolButton>

namespace vundel {

namespace {
const QString kDash(QChar(0x2014));
const QChar kBullet(0x2022);
} // namespace

QString maskEmail(const QString& text) {
    // Characters as the user sees them: an "@" carrying an accent is no "@".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // For "anna@host", firstEnd becomes 1 and the "@" is found at start = 4, which gives
    // "a•••@host". The number of bullets is fixed, so it doesn't tell the length of the name.
    // Empty text has no boundary, skips the loop and gives six bullets.
    qsizetype start = 0;
    qsizetype firstEnd = -1;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (firstEnd < 0)
            firstEnd = end;
        if (QStringView(text).mid(start, end - start) == u"@") {
            if (start == 0)
                break;
            return text.left(firstEnd) + QString(3, kBullet) + text.mid(start);
        }
        start = end;
    }
    return QString(6, kBullet);
}

PrivateDetailRow::PrivateDetailRow(const QString& label, std::optional<QString> value, Mask mask,
                                   QWidget* parent)
    : QWidget(parent), m_label(label), m_value(std::move(value)), m_mask(std::move(mask)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new StyledLabel(label, TextStyle::body, Theme::Ink::primary, this), 1);
    m_text = new StyledLabel(QString(), TextStyle::body, Theme::Ink::secondary, this);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_text);
    m_eye = new QToolButton(this);
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    connect(m_eye, &QToolButton::clicked, this, [this] { setShown(!m_shown); });
    layout->addWidget(m_eye);
    sync();
}

void PrivateDetailRow::setShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    sync();
}

void PrivateDetailRow::setValue(std::optional<QString> value) {
    if (m_value == value)
        return;
    m_value = std::move(value);
    sync();
}

QString PrivateDetailRow::valueText() const {
    return m_text->text();
}

void PrivateDetailRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icon is drawn in a colour taken from the palette, so it has to be made again when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange)
        sync();
}

void PrivateDetailRow::sync() {
    // Without a value there is nothing to reveal. An empty string still counts as a value and
    // keeps the button.
    m_eye->setVisible(m_value.has_value());
    if (!m_value) {
        m_text->setText(kDash);
        return;
    }
    // A row without a mask shows its value in both states; calling an empty std::function would
    // throw.
    m_text->setText(m_shown ? *m_value : (m_mask ? m_mask(*m_value) : *m_value));
    const QString symbol = m_shown ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    m_eye->setIcon(Symbols::icon(symbol, Theme::secondaryColor(palette())));
    // The label falls in mid-sentence, so it is lowercased: "Email" gives "Show your email".
    const QString help =
        (m_shown ? QStringLiteral("Hide your ") : QStringLiteral("Show your ")) + m_label.toLower();
    m_eye->setToolTip(help);
    m_eye->setAccessibleName(help);
}

} // namespace vundel
