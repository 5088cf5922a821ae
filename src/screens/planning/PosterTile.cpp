/*
 * A tile that stacks a prompt and a poster preview, paints a plate behind them and lays a border
 * over them. A drag with a local file sets the drop mark that the border reads, and a drop passes
 * its files to the picture intake. The drop does not change the face by itself: that happens when
 * setShown() is called with a choice. Clicks and keys count only in the form look.
 */
#include "screens/planning/PosterTile.h"

#include "screens/planning/PosterPreview.h"
#include "ui/Card.h"
#include "ui/ImageTools.h"
#include "ui/PictureIntake.h"
#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>

namespace vundel {

namespace {
// Shared by the plate, the border and the preview's clip, so that their corners follow the same
// curve.
constexpr qreal kRadius = 20;

/// Lies over the face, so the border is drawn above the picture.
class TileBorder : public QWidget {
public:
    explicit TileBorder(PosterTile* tile, bool always)
        : QWidget(tile), m_tile(tile), m_always(always) {
        // The overlay covers the whole tile and would otherwise take the clicks meant for it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_tile->dropTargeted()) {
            QPen pen(Theme::accentColor(palette()), 2);
            // Dashes and gaps of 6 px: the pattern counts in pen widths.
            pen.setDashPattern({3, 3});
            // A pen straddles its path, so each rectangle is inset by half the pen: 1 for this 2
            // px pen, 0.5 for the 1 px one below. Without that the outer half would be cut off.
            painter.setPen(pen);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
        } else if (m_always) {
            painter.setPen(QPen(Theme::cardStrokeColor(palette()), 1));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius,
                                    kRadius);
        }
    }

private:
    PosterTile* m_tile;
    bool m_always;
};
} // namespace

PosterTile::PosterTile(QNetworkAccessManager* network, Look look, QWidget* prompt, bool fill,
                       QWidget* parent)
    : QWidget(parent), m_look(look), m_stack(new QStackedLayout(this)), m_prompt(prompt),
      m_preview(new PosterPreview(network, PosterChoice::existing({}), fill, this)),
      m_intake(new PictureIntake(this)) {
    setAcceptDrops(true);
    m_preview->setCornerRadius(kRadius);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The first widget added becomes the current one, so the tile opens on the prompt. Adding it
    // also makes the tile its parent and owner.
    m_stack->addWidget(m_prompt);
    m_stack->addWidget(m_preview);
    if (look == Look::form) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setAccessibleName(QStringLiteral("Add poster"));
    m_border = new TileBorder(this, look == Look::form);
    m_border->raise();
}

void PosterTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The border belongs to no layout, so its geometry has to follow the tile here.
    m_border->setGeometry(rect());
    m_border->raise();
}

// Going back to the prompt leaves the preview's choice in place. Showing an equal choice again
// therefore costs no new load, because PosterPreview::setChoice() ignores it.
void PosterTile::setShown(const std::optional<PosterChoice>& choice) {
    if (choice) {
        m_preview->setChoice(*choice);
        m_stack->setCurrentWidget(m_preview);
    } else {
        m_stack->setCurrentWidget(m_prompt);
    }
    if (m_look == Look::form)
        setAccessibleName(choice ? QStringLiteral("Change poster") : QStringLiteral("Add poster"));
}

bool PosterTile::showsPreview() const {
    return m_stack->currentWidget() == m_preview;
}

bool PosterTile::dropFiles(const QList<QUrl>& urls) {
    return m_intake->drop(urls);
}

// Repeated values stop here, so the signal marks real changes only.
void PosterTile::setDropTargeted(bool targeted) {
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    m_border->update();
    emit dropTargetedChanged(targeted);
}

void PosterTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(plate, kRadius, kRadius);
    if (m_look == Look::form)
        painter.fillPath(shape, Theme::cardColor(palette()));
    else
        painter.fillPath(shape, Theme::withOpacity(Theme::placeholderFill(palette()), 0.5));
}

void PosterTile::mouseReleaseEvent(QMouseEvent* event) {
    if (m_look == Look::form && event->button() == Qt::LeftButton &&
        rect().contains(event->pos())) {
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PosterTile::keyPressEvent(QKeyEvent* event) {
    if (m_look == Look::form && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                                 event->key() == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A drag left unaccepted here brings no later leave or drop event, so the mark is set only for
// drags that will also clear it.
void PosterTile::dragEnterEvent(QDragEnterEvent* event) {
    if (!ImageTools::hasLocalFile(event->mimeData()))
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void PosterTile::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    setDropTargeted(false);
}

void PosterTile::dropEvent(QDropEvent* event) {
    // A drop ends the drag without a leave event, so the mark has to be cleared here as well.
    setDropTargeted(false);
    if (dropFiles(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace vundel
