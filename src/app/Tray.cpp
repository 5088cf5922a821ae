#include "app/Tray.h"

#include "api/AuthModel.h"
#include "app/TrayPanel.h"
#include "live/LiveStore.h"
#include "model/TextFormatting.h"
#include "ui/BrandMark.h"
#include "ui/Symbols.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSystemTrayIcon>

namespace vundel {

namespace {

QIcon iconFor(Tray::Label::Kind kind) {
    switch (kind) {
    case Tray::Label::Kind::record:
        return Symbols::icon(QStringLiteral("record.circle.fill"));
    case Tray::Label::Kind::pause:
        return Symbols::icon(QStringLiteral("pause.circle.fill"));
    case Tray::Label::Kind::brand:
        break;
    }
    QIcon brand;
    for (int size : {16, 22, 24, 32, 48})
        brand.addPixmap(BrandMark::pixmap(size, QColor(0x2b, 0x2b, 0x2b)));
    return brand.isNull() ? Symbols::icon(QStringLiteral("record.circle")) : brand;
}

} // namespace

Tray::Tray(const AppContext& context, Preferences* preferences, std::function<void()> openWindow,
           QObject* parent)
    : QObject(parent), m_context(context), m_preferences(preferences),
      m_openWindow(std::move(openWindow)) {
    if (isAvailable()) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger ||
                        reason == QSystemTrayIcon::DoubleClick)
                        togglePanel();
                });
    }
    connect(context.auth, &AuthModel::stateChanged, this, &Tray::sync);
    connect(context.live, &LiveStore::sessionsChanged, this, &Tray::sync);
    connect(context.live->console(), &ConsoleSocket::snapshotChanged, this, &Tray::sync);
    connect(context.live, &LiveStore::unseenChanged, this, &Tray::sync);
    sync();
    if (m_icon)
        m_icon->show();
}

Tray::~Tray() {
    delete m_panel.data();
}

bool Tray::isAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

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
    if (const qint64 unseen = m_context.live->unseen(); unseen > 0)
        lines << (unseen == 1 ? QStringLiteral("1 new gift")
                              : QStringLiteral("%1 new gifts").arg(unseen));
    return lines.join(u'\n');
}

void Tray::sync() {
    const Label now = label();
    if (m_icon) {
        if (m_shown != now)
            m_icon->setIcon(iconFor(now.kind));
        // With the launcher badge, which the live store sets in the same turn.
        m_icon->setToolTip(toolTip());
    }
    m_shown = now;
}

TrayPanel* Tray::panel() {
    if (!m_panel)
        m_panel = new TrayPanel(m_context, m_preferences, m_openWindow);
    return m_panel;
}

void Tray::togglePanel() {
    if (m_panel && m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    showPanel();
}

void Tray::showPanel() {
    TrayPanel* p = panel();
    p->refresh();
    p->adjustSize();
    // Under the icon where the tray says where it is, else at the pointer; kept on screen.
    QPoint anchor = QCursor::pos();
    if (m_icon && m_icon->geometry().isValid())
        anchor = m_icon->geometry().bottomLeft();
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)
                                    ? QGuiApplication::screenAt(anchor)
                                    : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QPoint at(anchor.x() - p->width() / 2, anchor.y() + 4);
        at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - p->width()));
        at.setY(std::clamp(at.y(), area.top(), area.bottom() + 1 - p->height()));
        p->move(at);
    }
    p->show();
    p->raise();
    p->activateWindow();
}

} // namespace vundel
