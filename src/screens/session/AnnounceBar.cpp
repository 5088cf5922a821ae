/*
 * Lets the performer type an announcement and asks the owner to send it through sendRequested.
 * Each text change runs one chain: cut to the limit, fit the height, refresh the button, then tell
 * listeners. Return and the button both end in submit(), which leaves the text and the busy state
 * alone, so the owner has to call setBusy() and setText() around the command.
 */
#include "screens/session/AnnounceBar.h"

#include "ui/Card.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <algorithm>

namespace vundel {

namespace {

constexpr int kButtonSide = 40;
constexpr int kMaxLines = 4;

class SendButton : public QAbstractButton {
public:
    explicit SendButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(kButtonSide, kButtonSide);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Announce"));
        setAccessibleName(QStringLiteral("Announce"));
    }
    // Set from AnnounceBar::sync(), which also calls update(); a new value alone does not repaint.
    qreal opacity = 0.4;

protected:
    void paintEvent(QPaintEvent*) override {
        // The opacity alone dims the button: a disabled button's own colours are dimmed
        // already, so it paints in the enabled ones.
        QPalette colours = palette();
        colours.setCurrentColorGroup(QPalette::Active);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::primaryColor(colours));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        const int side = Theme::symbolSize(TextStyle::body);
        Symbols::paint(p, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side),
                       QStringLiteral("megaphone.fill"), colours.color(QPalette::Window));
    }
};

/// The field's plate: the card colour in a rounded rectangle with a faint outline.
class FieldPlate : public QWidget {
public:
    explicit FieldPlate(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(Theme::cardColor(palette()));
        p.setPen(QPen(Theme::withOpacity(Theme::primaryColor(palette()), 0.1), 1));
        p.drawRoundedRect(r, 20, 20);
    }
};

} // namespace

AnnounceBar::AnnounceBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // While the field grows to several lines, the button stays level with its foot.
    row->setAlignment(Qt::AlignBottom);
    auto* plate = new FieldPlate(this);
    auto* plateLayout = new QHBoxLayout(plate);
    plateLayout->setContentsMargins(16, 11, 16, 11);
    m_field = new QPlainTextEdit(plate);
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setPlaceholderText(QStringLiteral("Announce to everyone…"));
    m_field->setTabChangesFocus(true);
    m_field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the style sheet both leave the background unpainted, so the rounded plate
    // behind shows through.
    m_field->viewport()->setAutoFillBackground(false);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_field->document()->setDocumentMargin(0);
    m_field->setFont(Theme::font(TextStyle::body));
    m_field->installEventFilter(this);
    plateLayout->addWidget(m_field);
    row->addWidget(plate, 1, Qt::AlignBottom);
    m_send = new SendButton(this);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    connect(m_send, &QAbstractButton::clicked, this, &AnnounceBar::submit);
    // The order matters: height, button and listeners must see the text after the cut, not before
    // it.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        limitLength();
        fitHeight();
        sync();
        emit textChanged(text());
    });
    fitHeight();
    sync();
}

QString AnnounceBar::text() const {
    return m_field->toPlainText();
}

// The early return keeps the cursor and sends no signal for an equal text. Any other text passes
// through the textChanged chain, so it is limited like typed text.
void AnnounceBar::setText(const QString& text) {
    if (text == this->text())
        return;
    m_field->setPlainText(text);
    m_field->moveCursor(QTextCursor::End);
}

// Only sending is held back; the field stays editable while a command runs.
void AnnounceBar::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    sync();
}

bool AnnounceBar::canSend() const {
    return !m_busy && !trimmed().isEmpty();
}

qreal AnnounceBar::buttonOpacity() const {
    return canSend() ? 1.0 : 0.4;
}

void AnnounceBar::submit() {
    const QString t = trimmed();
    if (t.isEmpty() || m_busy)
        return;
    emit sendRequested(t);
}

QString AnnounceBar::limited(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        // The boundary reached at the 500th step is the end of the 500th character, however many
        // UTF-16 units it took. With 501 plain letters the cut is at 500; with exactly 500 the
        // text comes back whole.
        if (++count == kMaxCharacters) {
            const qsizetype end = finder.position();
            return end < text.size() ? text.left(end) : text;
        }
    }
    return text;
}

// Characters go from the end of the text, not from the cursor: typing in the middle of a full
// field drops the last one.
void AnnounceBar::limitLength() {
    if (m_limiting)
        return;
    const QString current = text();
    const QString cut = limited(current);
    // The cut text is a prefix of the current one, so equal sizes mean equal texts.
    if (cut.size() == current.size())
        return;
    // setPlainText emits textChanged again while this runs. The flag makes the nested call return
    // at once, so the cursor is restored only by the outer one.
    m_limiting = true;
    // setPlainText sends the cursor to the start. It goes back to its old place, or to the new end
    // if that place was cut off: 503 becomes 500.
    const int position = std::min<int>(m_field->textCursor().position(), int(cut.size()));
    m_field->setPlainText(cut);
    QTextCursor cursor = m_field->textCursor();
    cursor.setPosition(position);
    m_field->setTextCursor(cursor);
    m_limiting = false;
}

// A paragraph that has no layout yet counts as one line. At a line spacing of 17, three lines give
// 55 px, and six are held at four, which gives 72.
void AnnounceBar::fitHeight() {
    // One to four lines; longer text scrolls inside the field.
    const QFontMetrics fm(m_field->font());
    int lines = 0;
    for (QTextBlock b = m_field->document()->begin(); b.isValid(); b = b.next())
        lines += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    lines = std::clamp(lines, 1, kMaxLines);
    m_field->setFixedHeight(lines * fm.lineSpacing() + 4);
}

void AnnounceBar::sync() {
    // m_send is declared as a plain QAbstractButton, and the cast holds because the constructor
    // always stores a SendButton in it.
    auto* button = static_cast<SendButton*>(m_send);
    button->opacity = buttonOpacity();
    m_send->setEnabled(canSend());
    m_send->update();
}

bool AnnounceBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            // Return sends; a busy bar or a blank text sends nothing.
            submit();
            // Consumed even when nothing was sent, so Return never adds a line break. With Shift
            // held, the key goes on to the field and does.
            return true;
        }
    }
    if (watched == m_field && event->type() == QEvent::Resize)
        fitHeight();
    return QWidget::eventFilter(watched, event);
}

} // namespace vundel
