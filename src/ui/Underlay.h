#pragma once

// What a widget draws under itself beyond its own edges: a shadow, a highlight that
// overhangs a row.

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace vundel {

/// A widget cannot draw outside its parent, and a parent is often no larger than what it
/// holds, which would cut such a drawing to a box. An underlay stands in the nearest ancestor
/// of its owner that holds the owner's rectangle grown by `reach`, stacked just under the
/// branch that holds the owner, and follows the owner's moves, size and visibility. It never
/// climbs past a surface that paints itself (a card, a filled background): above one it would
/// hide under it, so there it is cut at the surface's edge instead. It takes no clicks.
class Underlay : public QWidget {
    Q_OBJECT

public:
    Underlay(QWidget* owner, const QMargins& reach);

    QWidget* owner() const { return m_owner; }
    /// The ancestor it stands in, or null while the owner has no parent.
    QWidget* host() const { return parentWidget(); }
    /// The owner's rectangle in the underlay's own coordinates.
    QRect ownerRect() const;
    /// Takes the owner's place again; runs by itself on every move that matters.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool paintsSurface(const QWidget* widget);
    void watch();

    QPointer<QWidget> m_owner;
    QMargins m_reach;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace vundel
