/*
 * Lets QIcon draw a named symbol at whatever size it asks for. Painting and both pixmap calls pick
 * the tint through colorFor() and leave the drawing to Symbols. The engine holds just the name and
 * colour, so a copy is cheap.
 */
#include "ui/SymbolIconEngine.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace vundel {

SymbolIconEngine::SymbolIconEngine(QString name, QColor color)
    : m_name(std::move(name)), m_color(color) {}

QColor SymbolIconEngine::colorFor(QIcon::Mode mode) const {
    // Read on each call, so a new application palette shows the next time the icon is drawn.
    const QPalette palette = QGuiApplication::palette();
    // A fixed colour ignores selection and is only dimmed when disabled; the palette's highlighted
    // text colour is used for engines without one.
    if (m_color.isValid())
        return mode == QIcon::Disabled ? Theme::withOpacity(m_color, 0.45) : m_color;
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    Symbols::paint(*painter, rect, m_name, colorFor(mode));
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    // Here the size is in device pixels; the symbol is square.
    return Symbols::pixmap(m_name, qMin(size.width(), size.height()), colorFor(mode), 1.0);
}

QPixmap SymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                                       qreal scale) {
    // Here the size is device-independent.
    return Symbols::pixmap(m_name, qMin(size.width(), size.height()), colorFor(mode), scale);
}

// Reports the square that will really be filled: a request for 32 by 20 gives 20 by 20.
QSize SymbolIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
}

// The caller owns the new engine, as QIconEngine requires.
QIconEngine* SymbolIconEngine::clone() const {
    return new SymbolIconEngine(m_name, m_color);
}

QString SymbolIconEngine::key() const {
    return QStringLiteral("vundel-symbol");
}

QString SymbolIconEngine::iconName() {
    return m_name;
}

// Found by asking for a small pixmap of the name: the icon is null when none comes back. The size
// and black are arbitrary here, as the result is thrown away.
bool SymbolIconEngine::isNull() {
    return Symbols::pixmap(m_name, 16, Qt::black).isNull();
}

} // namespace vundel
