/*
 * Shows the session's state as a tray icon with a tooltip and opens a panel beside it. Changes in
 * sign-in, sessions, console snapshot and unseen gifts all start one short timer, whose sync
 * derives a label and updates only what differs from what is shown. A click toggles the panel,
 * which is created on first use. Where no icon could be made, m_icon stays null and the other
 * steps still work.
 */
#include "app/Tray.h"

#include "api/AuthModel.h"
#include "app/TrayPanel.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "ui/BrandMark.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

#include <algorithm>

namespace vundel {

namespace {

constexpr int kSyncMs = 250;
constexpr int kGap = 4;

// A light glyph on a dark outline: it stands out on light and dark panels alike.
QPixmap outlined(const QPixmap& light, const QPixmap& dark, int size) {
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Both pixmaps share this origin, so they must be equal in size and at least 2 pixels smaller
    // than the canvas. A glyph of 20 on 22 starts at 1, and its shifted copies cover 0 to 21
    // without being cut off.
    const QPoint at((size - light.width()) / 2, (size - light.height()) / 2);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                p.drawPixmap(at + QPoint(dx, dy), dark);
    p.drawPixmap(at, light);
    return out;
}

} // namespace

QIcon Tray::iconFor(Label::Kind kind) {
    const QColor light(0xf5, 0xf5, 0xf5);
    const QColor dark(0, 0, 0, 170);
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48}) {
        // Leaves one pixel on each side for the outline. Symbols drawn without an outline use the
        // full size.
        const int glyph = size - 2;
        switch (kind) {
        case Label::Kind::record:
            // Red as the live mark is everywhere; red reads on light and dark panels.
            icon.addPixmap(Symbols::pixmap(QStringLiteral("record.circle.fill"), size,
                                           Theme::heroRed(QGuiApplication::palette())));
            break;
        case Label::Kind::pause:
            icon.addPixmap(
                outlined(Symbols::pixmap(QStringLiteral("pause.circle.fill"), glyph, light),
                         Symbols::pixmap(QStringLiteral("pause.circle.fill"), glyph, dark), size));
            break;
        case Label::Kind::brand: {
            const QPixmap mark = BrandMark::pixmap(glyph, light);
            // Without a brand image, a plain symbol stands in, so the icon is never empty.
            if (mark.isNull())
                icon.addPixmap(Symbols::pixmap(QStringLiteral("record.circle"), size, light));
            else
                icon.addPixmap(outlined(mark, BrandMark::pixmap(glyph, dark), size));
            break;
        }
        }
    }
    return icon;
}

Tray::Tray(const AppContext& context, Preferences* preferences, std::function<void()> openWindow,
           QObject* parent)
    : QObject(parent), m_context(context), m_preferences(preferences),
      m_openWindow(std::move(openWindow)) {
    // On X11 an icon made before any tray exists is docked by Qt once a tray appears.
    if (isAvailable() || QGuiApplication::platformName() == QLatin1String("xcb")) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) { activate(int(reason)); });
    }
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(kSyncMs);
    connect(&m_syncTimer, &QTimer::timeout, this, &Tray::sync);
    connect(context.auth, &AuthModel::stateChanged, this, &Tray::scheduleSync);
    connect(context.live, &LiveStore::sessionsChanged, this, &Tray::scheduleSync);
    connect(context.live->console(), &ConsoleSocket::snapshotChanged, this, &Tray::scheduleSync);
    connect(context.live, &LiveStore::unseenChanged, this, &Tray::scheduleSync);
    // Runs before show(), so the icon already has its picture when it first appears.
    sync();
    if (m_icon)
        m_icon->show();
}

Tray::~Tray() {
    // The panel is created without this object as its parent, so it is deleted here. If it was
    // never opened the pointer is null and nothing happens.
    delete m_panel.data();
}

bool Tray::isAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// Goes from the least known to the most: not signed in or no session gives the default label, a
// paused session carries no amount, and a running one has an amount only once the console has a
// snapshot.
Tray::Label Tray::label() const {
    if (m_context.auth->state().kind() != AuthModel::State::Kind::ready)
        return {};
    const std::optional<Session> session = m_context.live->liveSession();
    if (!session)
        return {};
    if (session->state == SessionState::paused)
        return {Label::Kind::pause, std::nullopt};
    const auto& snapshot = m_context.live->console()->snapshot();
    if (!snapshot)
        return {Label::Kind::record, std::nullopt};
    return {Label::Kind::record, formatRWF(snapshot->totals.netMinor)};
}

QString Tray::toolTip() const {
    QStringList lines{QStringLiteral("VUNDEL Business")};
    const Label now = label();
    if (now.kind == Label::Kind::pause)
        lines << QStringLiteral("Paused");
    else if (now.text)
        lines << QStringLiteral("Live: ") + *now.text;
    // Zero adds no line. A paused session with 3 unseen gifts gives the app name, "Paused" and "3
    // new gifts" on three lines.
    if (const qint64 unseen = m_context.live->unseen(); unseen > 0)
        lines << (unseen == 1 ? QStringLiteral("1 new gift")
                              : QStringLiteral("%1 new gifts").arg(unseen));
    return lines.join(u'\n');
}

void Tray::scheduleSync() {
    // A running timer is not restarted. Changes at 0, 100 and 200 ms share one sync at 250 ms,
    // whereas restarting could postpone it for as long as changes kept coming.
    if (!m_syncTimer.isActive())
        m_syncTimer.start();
}

void Tray::sync() {
    const Label now = label();
    if (m_icon) {
        // Only the kind is compared, since the amount appears in the tooltip alone. This avoids
        // redrawing five pixmaps whenever the total changes.
        if (!m_shown || m_shown->kind != now.kind)
            m_icon->setIcon(iconFor(now.kind));
        // With the launcher badge, which the live store sets in the same turn.
        const QString tip = toolTip();
        if (tip != m_shownToolTip)
            m_icon->setToolTip(tip);
        m_shownToolTip = tip;
    }
    m_shown = now;
}

TrayPanel* Tray::panel() {
    if (!m_panel) {
        m_panel = new TrayPanel(m_context, m_preferences, m_openWindow);
        // Actions may have been set before the panel existed; setPanelActions covers the opposite
        // order.
        m_panel->addActions(m_panelActions);
    }
    return m_panel;
}

void Tray::setPanelActions(QList<QAction*> actions) {
    m_panelActions = std::move(actions);
    if (m_panel)
        m_panel->addActions(m_panelActions);
}

void Tray::activate(int reason) {
    if (reason == QSystemTrayIcon::Trigger)
        togglePanel();
}

void Tray::togglePanel() {
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    // Pressing the icon while the panel is open takes its focus first, which hides it.
    if (m_panel && m_panel->hidByFocusLoss(std::max(QApplication::doubleClickInterval(), 300)))
        return;
    showPanel();
}

QPoint Tray::panelPosition(const QRect& icon, const QSize& panel, const QRect& area) {
    // QRect's bottom() is the last pixel inside, hence the + 1. For an icon of 24 at y 1050, a
    // panel of 400 and an area ending at 1040, this gives 1078, which does not fit. Opening above
    // gives 646, and the clamp below moves it to 640.
    QPoint at(icon.center().x() + 1 - panel.width() / 2, icon.bottom() + 1 + kGap);
    // A tray at the bottom of the screen: the panel opens above the icon.
    if (at.y() + panel.height() > area.bottom() + 1 &&
        icon.top() - kGap - panel.height() >= area.top())
        at.setY(icon.top() - kGap - panel.height());
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A panel wider than the area is aligned to its left edge.
    at.setX(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - panel.width())));
    at.setY(
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - panel.height())));
    return at;
}

void Tray::showPanel() {
    TrayPanel* p = panel();
    p->prepareToShow();
    // Under the icon where the tray says where it is, else under the pointer; kept on screen.
    QRect icon(QCursor::pos(), QSize(1, 1));
    if (m_icon && m_icon->geometry().isValid())
        icon = m_icon->geometry();
    // No screen contains a point that lies in a gap between monitors, so the primary screen is
    // used then.
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        p->move(panelPosition(icon, p->size(), screen->availableGeometry()));
    p->show();
    p->raise();
    // Gives the panel the focus, whose later loss is what hides it.
    p->activateWindow();
}

} // namespace vundel
