/*
 * Keeps a widget placed beneath its owner. follow() does the whole placement: it picks the host,
 * moves the underlay there, sets geometry and stacking, and copies the owner's visibility. watch()
 * puts event filters on the owner and the widgets up to the host, and eventFilter() runs follow()
 * again when one of them changes.
 */
#include "ui/Underlay.h"

#include "ui/Card.h"

#include <QEvent>

namespace vundel {

Underlay::Underlay(QWidget* owner, const QMargins& reach) : m_owner(owner), m_reach(reach) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The underlay is not the owner's child, so its end is tied to the owner's by hand.
    // deleteLater() waits for the event loop instead of deleting in the middle of the owner's
    // destruction.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            hide();
            deleteLater();
        });
    follow();
}

QRect Underlay::ownerRect() const {
    if (!m_owner)
        return {};
    return QRect(QPoint(m_reach.left(), m_reach.top()), m_owner->size());
}

bool Underlay::paintsSurface(const QWidget* widget) {
    return widget->autoFillBackground() || widget->testAttribute(Qt::WA_OpaquePaintEvent) ||
           qobject_cast<const Card*>(widget);
}

void Underlay::follow() {
    if (!m_owner)
        return;
    QWidget* parent = m_owner->parentWidget();
    if (!parent) {
        // Waits for the owner's parent.
        hide();
        // With no parent above it, the owner alone is watched, and its ParentChange event starts
        // the placement.
        watch();
        return;
    }
    // A 100x20 owner with a reach of 8 on each side gives a 116x36 rectangle at (-8, -8).
    const QRect reach = m_owner->rect() + m_reach;
    auto placed = [&](QWidget* in) {
        return QRect(m_owner->mapTo(in, reach.topLeft()), reach.size());
    };
    QWidget* host = parent;
    QWidget* branch = m_owner;
    // branch trails one step behind host, so it ends as the host's direct child; stackUnder()
    // works between siblings only.
    while (!host->isWindow() && !paintsSurface(host) && host->parentWidget() &&
           !host->rect().contains(placed(host))) {
        branch = host;
        host = host->parentWidget();
    }
    if (parentWidget() != host)
        setParent(host);
    // Must come after setParent(), because watch() walks up to the current parent.
    watch();
    setGeometry(placed(host));
    stackUnder(branch);
    // setParent() hides a widget, so visibility is set last. isVisibleTo() also holds while the
    // host itself is not shown yet.
    setVisible(m_owner->isVisibleTo(host));
}

void Underlay::watch() {
    // The owner and every widget between it and the host: when one of those moves, the owner
    // moves in the host without a move of its own.
    QList<QPointer<QWidget>> chain;
    for (QWidget* w = m_owner; w && w != parentWidget(); w = w->parentWidget())
        chain.push_back(w);
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w && !chain.contains(w))
            w->removeEventFilter(this);
    for (const QPointer<QWidget>& w : std::as_const(chain))
        if (!m_watched.contains(w))
            w->installEventFilter(this);
    m_watched = chain;
}

bool Underlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
        follow();
        break;
    default:
        break;
    }
    // The event is observed and not consumed, so the watched widget still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace vundel
