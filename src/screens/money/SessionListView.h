#pragma once

#include "screens/money/SessionListModel.h"
#include "ui/FullHeightListView.h"

#include <QMessageBox>
#include <QPointer>

class QMenu;
class QNetworkAccessManager;

namespace vundel {

class SessionRowHighlight;
class ThumbnailCache;

/// Session rows (and venue headings) as painted lines. A click opens a session; where going
/// live again is offered, the round button or the context menu asks to confirm it first.
class SessionListView : public FullHeightListView {
    Q_OBJECT
public:
    SessionListView(QNetworkAccessManager* network, QWidget* parent = nullptr);
    ~SessionListView() override;

    SessionListModel* sessions() const { return m_model; }
    /// Whether the rows carry the go-live-again action at all (the home screen's do).
    void setReuseGiven(bool given);
    bool reuseGiven() const { return m_reuseGiven; }
    /// Whether going live again is possible now; the button fades and the menu item greys out.
    void setCanReuse(bool can);
    bool canReuse() const { return m_canReuse; }
    ThumbnailCache* thumbnails() const { return m_thumbnails; }

    /// Acts as a click on that part of the row would.
    void clickRow(int row);
    void clickReuse(int row);
    /// The row's context menu as it would show (empty for a heading).
    QMenu* menuFor(int row);
    /// Adds the actions of row `row` to `menu`.
    void fillMenu(QMenu* menu, int row);
    QMessageBox* confirmation() const { return m_confirm; }
    QRect rowRect(int row) const;
    /// The row under the pointer, -1 for none; its highlight overhangs the list.
    int hoveredRow() const { return m_hovered; }
    void setHoveredRow(int row);
    /// That row's rectangle in the list's coordinates; null when no session row is hovered.
    QRect highlightedRowRect() const;
    /// What draws the highlight, under the list.
    QWidget* highlightLayer() const;

signals:
    void openRequested(const vundel::Session& session);
    void reuseConfirmed(const vundel::Session& session);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    const SessionListEntry* entryAt(int row) const;
    void askReuse(const SessionListEntry& entry);

    SessionListModel* m_model;
    ThumbnailCache* m_thumbnails;
    bool m_reuseGiven = false;
    bool m_canReuse = false;
    QPersistentModelIndex m_pressed;
    QPointer<QMessageBox> m_confirm;
    QPointer<SessionRowHighlight> m_highlight;
    int m_hovered = -1;
};

} // namespace vundel
