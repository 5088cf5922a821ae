/*
 * Shows the earlier posters as a grid in a window-modal dialog and reports the one clicked.
 * `PastPosterModel` supplies picture, title and chosen state, which `PosterCellDelegate` paints.
 * `layoutGrid` ties them together: from the viewport's width it derives one cell width and gives
 * it to the delegate, the model's picture size and the view's grid. It has to run again whenever
 * that width may have changed, so both the resize and the show event call it.
 */
#include "screens/planning/PosterGallery.h"

#include "screens/planning/PastPosterModel.h"
#include "ui/RowDelegate.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

namespace vundel {

namespace {
constexpr int kCaptionGap = 4;
// Shared by painting, size hint and grid layout, so the three agree on the height of a cell
// whatever the caption font measures.
int captionHeight() {
    return QFontMetrics(Theme::font(TextStyle::caption)).height();
}
} // namespace

void PosterCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect cell = option.rect;
    const QRectF pictureRect(cell.left(), cell.top(), cell.width(), kPictureHeight);
    QPainterPath clip;
    clip.addRoundedRect(pictureRect, 8, 8);
    const QImage picture = index.data(PastPosterModel::pictureRole).value<QImage>();
    if (picture.isNull()) {
        painter->fillPath(clip, Theme::withOpacity(Theme::secondaryColor(option.palette), 0.15));
    } else {
        painter->setClipPath(clip);
        // Scales the picture to cover the cell and centres it, leaving the overhang to the clip. A
        // 400 x 300 picture in a 158 x 160 cell is drawn about 213 x 160, so some 28 pixels are
        // cut off at each side.
        const QSizeF drawn =
            QSizeF(picture.size()).scaled(pictureRect.size(), Qt::KeepAspectRatioByExpanding);
        painter->drawImage(QRectF(pictureRect.center().x() - drawn.width() / 2,
                                  pictureRect.center().y() - drawn.height() / 2, drawn.width(),
                                  drawn.height()),
                           picture);
        painter->setClipping(false);
    }
    // Painted after the picture, so that it tints it. The clip is off by now, but filling the same
    // rounded path keeps the corners.
    if (const QColor wash = RowDelegate::washColor(option, 0.06, 0); wash.isValid())
        painter->fillPath(clip, wash);
    if (index.data(PastPosterModel::selectedRole).toBool()) {
        const int side = Theme::symbolSize(TextStyle::title2) + 4;
        // Sits 6 pixels in from the top right corner. The white ellipse, inset by 3 pixels, gives
        // the check a plain ground on a picture of any colour.
        const QRectF disc(pictureRect.right() - 6 - side, pictureRect.top() + 6, side, side);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawEllipse(disc.adjusted(3, 3, -3, -3));
        Symbols::icon(QStringLiteral("checkmark.circle.fill"), Theme::accentColor(option.palette))
            .paint(painter, disc.toRect());
    }
    painter->setFont(Theme::font(TextStyle::caption));
    painter->setPen(Theme::secondaryColor(option.palette));
    // `QRectF::bottom()` is top plus height, without the one pixel that `QRect` takes off. For a
    // cell at y 0 the picture ends at 160 and the caption starts at 164, matching `sizeHint`.
    const QRect caption(cell.left(), int(pictureRect.bottom()) + kCaptionGap, cell.width(),
                        captionHeight());
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font())
                          .elidedText(index.data(PastPosterModel::titleRole).toString(),
                                      Qt::ElideRight, caption.width()));
    painter->restore();
}

// The same for every index, as `setUniformItemSizes(true)` on the grid requires.
QSize PosterCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(m_cellWidth, kPictureHeight + kCaptionGap + captionHeight());
}

PosterGallery::PosterGallery(QNetworkAccessManager* network, const QList<PastPoster>& posters,
                             const std::optional<QString>& selected, QWidget* parent)
    : QDialog(parent), m_model(new PastPosterModel(network, this)), m_grid(new QListView(this)),
      m_delegate(new PosterCellDelegate(m_grid)) {
    setWindowTitle(QStringLiteral("Your posters"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(560, 480);
    m_model->setPosters(posters);
    m_model->setSelected(selected);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 12, 10);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* title = new QLabel(QStringLiteral("Your posters"), this);
    title->setFont(Theme::font(TextStyle::headline));
    title->setAlignment(Qt::AlignCenter);
    bar->addWidget(close);
    bar->addWidget(title, 1);
    // Balances the button on the left with an equal gap on the right, which keeps the title in the
    // middle of the bar.
    bar->addSpacing(close->sizeHint().width());
    column->addLayout(bar);

    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setUniformItemSizes(true);
    // The chosen poster is marked through the model's `selectedRole`, so the view's own selection
    // is not used.
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Hover changes are only reported to the view without a pressed button when tracking is on;
    // the delegate's wash depends on them.
    m_grid->setMouseTracking(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    // A bar that came and went with the number of rows would change the viewport's width, and with
    // it the columns.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setAutoFillBackground(false);
    m_grid->viewport()->setAutoFillBackground(false);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setStyleSheet(QStringLiteral("QListView { padding: 16px; background: transparent; }"));
    connect(m_grid, &QListView::clicked, this,
            [this](const QModelIndex& index) { pickRow(index.row()); });
    column->addWidget(m_grid, 1);
    layoutGrid();
}

// Public, so the row may come from elsewhere than a click; one outside the model is ignored
// instead of reaching `at()`.
void PosterGallery::pickRow(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    emit picked(m_model->posters().at(row).posterUrl);
}

void PosterGallery::layoutGrid() {
    // One spacing is set aside because each grid step, the last in a row included, carries a gap
    // behind its cell. A viewport of 512 gives a width of 500, (500 + 12) / 152 = 3 columns and
    // cells of (500 - 24) / 3 = 158; three steps of 170 take 510 and fit. The lower bound of 140
    // keeps at least one column of positive width in a very narrow viewport.
    const int width = std::max(PosterCellDelegate::kMinimumWidth,
                               m_grid->viewport()->width() - PosterCellDelegate::kSpacing);
    const int step = PosterCellDelegate::kMinimumWidth + PosterCellDelegate::kSpacing;
    const int columns = std::max(1, (width + PosterCellDelegate::kSpacing) / step);
    const int cellWidth = (width - PosterCellDelegate::kSpacing * (columns - 1)) / columns;
    const int cellHeight = PosterCellDelegate::kPictureHeight + kCaptionGap + captionHeight();
    // The gaps are part of the grid size below; spacing here as well would count them twice.
    m_grid->setSpacing(0);
    m_delegate->setCellWidth(cellWidth);
    // In device pixels, so pictures stay sharp on dense screens: a 158 x 160 cell at ratio 2 asks
    // for 316 x 320.
    m_model->setPictureSize(QSize(cellWidth, PosterCellDelegate::kPictureHeight) *
                            devicePixelRatioF());
    m_grid->setGridSize(
        QSize(cellWidth + PosterCellDelegate::kSpacing, cellHeight + PosterCellDelegate::kSpacing));
}

void PosterGallery::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutGrid();
}

void PosterGallery::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    layoutGrid();
}

} // namespace vundel
