#include "app/OfflineBanner.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace vundel {

namespace {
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

OfflineBanner::OfflineBanner(QWidget* parent) : QWidget(parent), m_plate(new Plate(this)) {
    setAccessibleName(text());
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 6, 16, 6);
    outer->addWidget(m_plate);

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
}

void OfflineBanner::paintEvent(QPaintEvent*) {}

void OfflineBanner::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        m_plate->update();
    QWidget::changeEvent(event);
}

} // namespace vundel
