#include "screens/session/FeedView.h"

#include "screens/session/FeedModel.h"
#include "ui/ActivityRow.h"
#include "ui/Theme.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QToolTip>

#include <numeric>

namespace vundel {

FeedView::FeedView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void FeedView::setModel(FeedModel* model) {
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { rowsInserted(first, last); });
        connect(m_model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { rowsRemoved(first, last); });
        connect(
            m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { rowsChanged(a.row(), b.row()); });
        connect(m_model, &QAbstractItemModel::modelReset, this, &FeedView::relayoutAll);
        connect(m_model, &QObject::destroyed, this, [this] {
            m_heights.clear();
            m_total = 0;
            updateScrollRange();
        });
    }
    relayoutAll();
}

int FeedView::rowContentWidth(int row) const {
    int width = viewport()->width() - 2 * kPadding;
    if (m_model && m_model->canFlag(m_model->item(row)))
        width -= FlagIcon::kSide + kFlagGap;
    return std::max(width, 1);
}

int FeedView::measure(int row) const {
    const int content = ActivityRow::heightFor(m_model->item(row).entry(), rowContentWidth(row));
    return std::max(content, m_model->canFlag(m_model->item(row)) ? FlagIcon::kSide : 0) +
           2 * kRowPadding;
}

int FeedView::rowHeight(int row) const {
    return m_heights.value(row, 0);
}

int FeedView::rowTop(int row) const {
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += m_heights[r];
    return y;
}

void FeedView::relayoutAll() {
    m_pictures.clear();
    m_layoutWidth = viewport()->width();
    m_heights.clear();
    const int rows = m_model ? m_model->rowCount() : 0;
    m_heights.reserve(rows);
    for (int r = 0; r < rows; ++r)
        m_heights.push_back(measure(r));
    m_total = std::accumulate(m_heights.begin(), m_heights.end(), 0);
    m_hoverFlag = m_pressedFlag = -1;
    updateScrollRange();
    viewport()->update();
}

void FeedView::setFitsContent(bool fits) {
    m_fits = fits;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, fits ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateScrollRange();
}

QSize FeedView::sizeHint() const {
    if (!m_fits)
        return QAbstractScrollArea::sizeHint();
    return QSize(QAbstractScrollArea::sizeHint().width(), m_total + 2 * kPadding);
}

void FeedView::updateScrollRange() {
    if (m_fits && height() != m_total + 2 * kPadding) {
        setFixedHeight(m_total + 2 * kPadding);
        updateGeometry();
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_total + 2 * kPadding - viewport()->height()));
}

void FeedView::rowsInserted(int first, int last) {
    const int scroll = verticalScrollBar()->value();
    const int above = first == 0 ? 0 : rowTop(first);
    int added = 0;
    for (int r = first; r <= last; ++r) {
        const int h = measure(r);
        m_heights.insert(r, h);
        added += h;
    }
    m_total += added;
    updateScrollRange();
    // Rows arriving above what the performer is reading push nothing out of view.
    if (scroll > 0 && above <= scroll)
        verticalScrollBar()->setValue(scroll + added);
    m_hoverFlag = m_pressedFlag = -1;
    viewport()->update();
}

void FeedView::rowsRemoved(int first, int last) {
    // The removed rows are gone from the model already: their pictures go at the next paint.
    for (int r = last; r >= first; --r) {
        m_total -= m_heights[r];
        m_heights.removeAt(r);
    }
    m_hoverFlag = m_pressedFlag = -1;
    updateScrollRange();
    viewport()->update();
}

void FeedView::rowsChanged(int first, int last) {
    if (!m_model || first < 0)
        return;
    if (first == 0 && last >= m_heights.size() - 1)
        m_pictures.clear();
    for (int r = first; r <= last && r < m_heights.size(); ++r) {
        if (!m_pictures.isEmpty())
            m_pictures.remove(m_model->item(r).id());
        const int h = measure(r);
        m_total += h - m_heights[r];
        m_heights[r] = h;
    }
    updateScrollRange();
    viewport()->update();
}

QRect FeedView::rowRect(int row) const {
    if (row < 0 || row >= m_heights.size())
        return {};
    const int y = kPadding + rowTop(row) - verticalScrollBar()->value();
    return QRect(kPadding, y, viewport()->width() - 2 * kPadding, m_heights[row]);
}

QRect FeedView::flagRect(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount() || !m_model->canFlag(m_model->item(row)))
        return {};
    const QRect r = rowRect(row);
    return QRect(r.right() - FlagIcon::kSide + 1, r.top() + kRowPadding, FlagIcon::kSide,
                 FlagIcon::kSide);
}

int FeedView::rowAt(const QPoint& pos) const {
    int y = kPadding - verticalScrollBar()->value();
    if (pos.y() < y || pos.x() < kPadding || pos.x() >= viewport()->width() - kPadding)
        return -1;
    for (int r = 0; r < m_heights.size(); ++r) {
        if (pos.y() < y + m_heights[r])
            return r;
        y += m_heights[r];
    }
    return -1;
}

QString FeedView::flagToolTip(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return {};
    const FeedItem& it = m_model->item(row);
    if (!it.reportTarget())
        return QStringLiteral("Block ") + it.author();
    return QStringLiteral("Report this message");
}

void FeedView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!m_model)
        return;
    const QPalette pal = palette();
    const QRect exposed = event->rect();
    const int height = std::min(viewport()->height(), exposed.bottom() + 1);
    int y = kPadding - verticalScrollBar()->value();
    const int rows = int(m_heights.size());
    int r = 0;
    // Skip what is above the view without touching the rows themselves.
    while (r < rows && y + m_heights[r] <= std::max(0, exposed.top()))
        y += m_heights[r++];
    QSet<QString> painted;
    for (; r < rows && y < height; ++r) {
        const FeedItem& it = m_model->item(r);
        painted.insert(it.id());
        const bool flag = m_model->canFlag(it);
        const QRect row(kPadding, y, viewport()->width() - 2 * kPadding, m_heights[r]);
        QRect content = row.adjusted(0, kRowPadding, 0, -kRowPadding);
        if (flag)
            content.setRight(content.right() - FlagIcon::kSide - kFlagGap);
        painter.drawPixmap(content.topLeft(), rowPicture(r, content.size()));
        if (flag) {
            const bool on =
                (m_model->reporting() && *m_model->reporting() == it.id()) || m_pressedFlag == r;
            FlagIcon::paint(painter,
                            QRect(row.right() - FlagIcon::kSide + 1, row.top() + kRowPadding,
                                  FlagIcon::kSide, FlagIcon::kSide),
                            on, m_hoverFlag == r, pal);
        }
        y += m_heights[r];
    }
    // Only what is near the view stays drawn ahead.
    if (m_pictures.size() > 4 * std::max(1, int(painted.size())) + 64) {
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            if (painted.contains(it.key()))
                ++it;
            else
                it = m_pictures.erase(it);
        }
    }
}

QPixmap FeedView::rowPicture(int row, const QSize& size) {
    const FeedItem& it = m_model->item(row);
    const QString id = it.id();
    const qreal ratio = viewport()->devicePixelRatioF();
    QPixmap picture = m_pictures.value(id);
    if (!picture.isNull() && picture.size() == size * ratio)
        return picture;
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        ActivityRow::paint(painter, QRect(QPoint(0, 0), size), it.entry(), m_model->isBlocked(it),
                           palette());
    }
    m_pictures.insert(id, picture);
    return picture;
}

void FeedView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (viewport()->width() != m_layoutWidth)
        relayoutAll();
    else
        updateScrollRange();
}

void FeedView::setHoverFlag(int row) {
    if (m_hoverFlag == row)
        return;
    m_hoverFlag = row;
    viewport()->update();
}

void FeedView::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    setHoverFlag(flagRect(row).contains(event->position().toPoint()) ? row : -1);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void FeedView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos);
    if (event->button() == Qt::LeftButton && flagRect(row).contains(pos)) {
        m_pressedFlag = row;
        viewport()->update();
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void FeedView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressedFlag >= 0) {
        const int row = std::exchange(m_pressedFlag, -1);
        viewport()->update();
        if (flagRect(row).contains(event->position().toPoint()))
            emit flagClicked(row);
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void FeedView::leaveEvent(QEvent* event) {
    setHoverFlag(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void FeedView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(viewport()->mapFrom(this, event->pos()));
    if (row >= 0)
        emit contextMenuRequestedFor(row, event->globalPos());
}

bool FeedView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (flagRect(row).contains(help->pos()))
            QToolTip::showText(help->globalPos(), flagToolTip(row), viewport(), flagRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::Leave)
        setHoverFlag(-1);
    return QAbstractScrollArea::viewportEvent(event);
}

void FeedView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayoutAll();
    if (event->type() == QEvent::PaletteChange) {
        m_pictures.clear();
        viewport()->update();
    }
}

} // namespace vundel
