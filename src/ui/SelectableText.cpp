/*
 * Shows wrapped, read-only text at its full height. The height is measured on a cloned document
 * and reported through heightForWidth; a new text or font, or a resize that changes the height,
 * calls updateGeometry so the parent layout asks again. The ink is resolved from the parent's
 * palette and reapplied when the parent or the palette changes.
 */
#include "ui/SelectableText.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace vundel {

SelectableText::SelectableText(const QString& text, TextStyle style, Theme::Ink ink,
                               QWidget* parent)
    : QTextEdit(parent), m_ink(ink) {
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(kWrap);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    document()->setDocumentMargin(0);
    setFont(Theme::font(style));
    applyInk();
    setText(text);
}

void SelectableText::setText(const QString& text) {
    // Setting the same text again leaves the selection and cursor untouched.
    if (text == toPlainText())
        return;
    setPlainText(text);
    m_lastHeight = -1;
    updateGeometry();
}

void SelectableText::setInk(Theme::Ink ink) {
    m_ink = ink;
    applyInk();
}

QString SelectableText::selectedText() const {
    // The cursor writes paragraph breaks as U+2029.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

int SelectableText::heightForWidth(int width) const {
    // A copy of the layout at that width; the shown one keeps its own.
    QTextDocument* doc = document()->clone();
    // A negative text width means no wrapping to QTextDocument, so the width is held at 1 or more.
    doc->setTextWidth(std::max(1, width));
    const int height = int(std::ceil(doc->size().height()));
    delete doc;
    return height;
}

QSize SelectableText::sizeHint() const {
    const int width = std::max(this->width(), 1);
    return QSize(QFontMetrics(font()).averageCharWidth() * 20, heightForWidth(width));
}

QSize SelectableText::minimumSizeHint() const {
    return QSize(QFontMetrics(font()).averageCharWidth() * 4, QFontMetrics(font()).height());
}

void SelectableText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    const int height = heightForWidth(width());
    // updateGeometry can lead to another resize, so it runs just when the height differs; that
    // ends the cycle.
    if (height != m_lastHeight) {
        m_lastHeight = height;
        updateGeometry();
    }
    // Never scrolled: the whole text shows.
    verticalScrollBar()->setValue(0);
}

void SelectableText::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    // setPalette in applyInk sends a PaletteChange of its own; the property keeps that one from
    // calling applyInk again.
    if (event->type() == QEvent::ParentChange ||
        (event->type() == QEvent::PaletteChange && !property("applyingInk").toBool()))
        applyInk();
    if (event->type() == QEvent::FontChange) {
        m_lastHeight = -1;
        updateGeometry();
    }
}

void SelectableText::focusOutEvent(QFocusEvent* event) {
    // A selection left behind in one text while another is read would look like two.
    if (event->reason() != Qt::PopupFocusReason) {
        // Skipped when a popup such as the context menu takes the focus, since its Copy needs the
        // selection.
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QTextEdit::focusOutEvent(event);
}

void SelectableText::applyInk() {
    // Read from the parent, as this widget's own palette already carries the ink set last time.
    const QPalette inherited =
        parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    const QColor color = Theme::ink(m_ink, inherited);
    // Starts empty so that roles other than these two keep being inherited.
    QPalette p;
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::Base, Qt::transparent);
    setProperty("applyingInk", true);
    setPalette(p);
    setProperty("applyingInk", false);
}

} // namespace vundel
