#include "screens/account/TermsDocument.h"

#include "api/APIClient.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "ui/Theme.h"
#include "ui/Workers.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLine>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace vundel {

namespace {

/// Blocks measured together on one worker.
constexpr int kMeasureChunk = 64;
/// Laid-out blocks kept for painting: a few screens' worth.
constexpr int kKeptLayouts = 256;

TermsBlock block(const QString& text, bool heading) {
    TermsBlock b;
    b.heading = heading;
    try {
        b.runs = InlineMarkdown::parse(text);
    } catch (const InlineMarkdown::ParseError&) {
        b.plain = true;
        if (!text.isEmpty())
            b.runs = {TextRun{text}};
    }
    return b;
}

QTextOption wrapping() {
    QTextOption option;
    // A long unbroken word wraps where it must instead of running out of sight.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

/// Lays the text out at `width`; returns its height. The same steps on every
/// thread give the same lines.
qreal layOut(QTextLayout& layout, int width) {
    layout.setTextOption(wrapping());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

int heightOf(const TermsDocument::Shown& shown, int width) {
    QTextLayout layout(shown.text, shown.font);
    layout.setFormats(shown.formats);
    return int(std::ceil(layOut(layout, width)));
}

struct MeasureJob {
    std::shared_ptr<const QList<TermsDocument::Shown>> shown;
    int begin = 0;
    int end = 0;
    int width = 0;
};

QList<int> measureJob(const MeasureJob& job) {
    QList<int> heights;
    heights.reserve(job.end - job.begin);
    for (int i = job.begin; i < job.end && !Workers::stopping(); ++i)
        heights.append(heightOf(job.shown->at(i), job.width));
    return heights;
}

} // namespace

namespace {

std::shared_ptr<const QList<TermsDocument::Shown>> shownBlocks(const QList<TermsBlock>& list,
                                                               const TermsDocument::Fonts& fonts);

} // namespace

QString TermsBlock::text() const {
    QString all;
    for (const TextRun& run : runs)
        all += run.text;
    return all;
}

QList<TermsBlock> TermsDocument::blocks(const QString& markdown) {
    QList<TermsBlock> list;
    for (const QString& piece : markdown.split(QStringLiteral("\n\n"))) {
        const QString trimmed = piece.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(u'#')) {
            qsizetype marks = 0;
            while (marks < trimmed.size() && trimmed[marks] == u'#')
                ++marks;
            list.append(block(trimmedSpacesAndTabs(trimmed.mid(marks)), true));
        } else {
            list.append(block(trimmed, false));
        }
    }
    return list;
}

QUrl TermsDocument::linkTarget(const QUrl& link) {
    return linkTarget(link, settings::apiBaseURL());
}

QUrl TermsDocument::linkTarget(const QUrl& link, const QUrl& apiBase) {
    if (!link.isValid())
        return {};
    const QString scheme = link.scheme().toLower();
    if (scheme == u"https" || scheme == u"http")
        return APIClient::isOpenableLink(link, apiBase) ? link : QUrl();
    if (scheme == u"mailto" && !link.path().isEmpty()) {
        QUrl address;
        address.setScheme(QStringLiteral("mailto"));
        address.setPath(link.path());
        return address;
    }
    return {};
}

namespace {

std::shared_ptr<const QList<TermsDocument::Shown>> shownBlocks(const QList<TermsBlock>& list,
                                                               const TermsDocument::Fonts& fonts) {
    auto shown = std::make_shared<QList<TermsDocument::Shown>>();
    shown->reserve(list.size());
    for (const TermsBlock& b : list) {
        TermsDocument::Shown s;
        s.font = b.heading ? fonts.heading : fonts.body;
        for (const TextRun& run : b.runs) {
            QString text = run.text;
            // A line break inside a block stays a line of the same paragraph.
            text.replace(u'\n', QChar::LineSeparator);
            const int start = int(s.text.size());
            s.text += text;
            if (b.plain || text.isEmpty())
                continue;
            QTextCharFormat format;
            if (run.strong)
                format.setFontWeight(QFont::Bold);
            if (run.emphasis)
                format.setFontItalic(true);
            if (run.code)
                format.setFontFamilies({fonts.monospace});
            if (!run.link.isEmpty()) {
                // Only what may be opened becomes a link; anything else stays text.
                const QUrl target(run.link);
                if (!TermsDocument::linkTarget(target).isEmpty()) {
                    format.setAnchor(true);
                    format.setAnchorHref(QString::fromUtf8(target.toEncoded()));
                    format.setForeground(fonts.link);
                }
                format.setFontUnderline(true);
            }
            if (format.properties().isEmpty())
                continue;
            s.formats.append({start, int(text.size()), format});
        }
        shown->append(std::move(s));
    }
    return shown;
}

std::shared_ptr<const QList<TermsDocument::Shown>> parsedAndShown(QString markdown,
                                                                  TermsDocument::Fonts fonts) {
    return shownBlocks(TermsDocument::blocks(markdown), fonts);
}

} // namespace

TermsDocument::TermsDocument(const PerformerTerms& terms, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent), m_terms(terms),
      m_openUrl(openUrl ? std::move(openUrl) : desktopUrlOpener()) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    Fonts fonts{Theme::font(TextStyle::body), Theme::font(TextStyle::headline),
                QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                Theme::accentColor(palette())};
    if (terms.contentMarkdown.size() <= kLargeDocument) {
        prepared(parsedAndShown(terms.contentMarkdown, fonts));
        return;
    }
    // A long document is read on a worker thread so the window keeps answering;
    // it shows when it has been measured.
    using Prepared = std::shared_ptr<const QList<Shown>>;
    auto* watcher = new QFutureWatcher<Prepared>(this);
    connect(watcher, &QFutureWatcher<Prepared>::finished, this, [this, watcher] {
        prepared(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run(Workers::text(), &parsedAndShown, terms.contentMarkdown, fonts));
}

TermsDocument::~TermsDocument() = default;

void TermsDocument::prepared(std::shared_ptr<const QList<Shown>> shown) {
    m_shown = std::move(shown);
    measure();
}

void TermsDocument::measure() {
    if (!m_shown)
        return;
    const int width = std::max(1, this->width());
    if (width == m_width || width == m_measuring)
        return;
    m_measuring = width;
    if (m_terms.contentMarkdown.size() <= kLargeDocument) {
        measured(width, measureJob({m_shown, 0, int(m_shown->size()), width}));
        return;
    }
    // Measured on several workers at once; a later width wins over this one.
    QList<MeasureJob> jobs;
    for (int begin = 0; begin < m_shown->size(); begin += kMeasureChunk)
        jobs.append({m_shown, begin, std::min<int>(begin + kMeasureChunk, m_shown->size()), width});
    auto* watcher = new QFutureWatcher<QList<int>>(this);
    connect(watcher, &QFutureWatcher<QList<int>>::finished, this, [this, watcher, width] {
        watcher->deleteLater();
        QList<int> heights;
        heights.reserve(m_shown->size());
        for (int i = 0; i < watcher->future().resultCount(); ++i)
            heights.append(watcher->future().resultAt(i));
        if (width == m_measuring)
            measured(width, heights);
    });
    watcher->setFuture(QtConcurrent::mapped(Workers::text(), jobs, &measureJob));
}

void TermsDocument::measured(int width, const QList<int>& heights) {
    m_measuring = -1;
    m_width = width;
    m_layouts.clear();
    m_tops.resize(heights.size());
    int y = 0;
    for (int i = 0; i < heights.size(); ++i) {
        if (i > 0)
            y += kBlockSpacing;
        m_tops[i] = y;
        y += heights[i];
    }
    m_height = y;
    setMinimumHeight(m_height);
    updateGeometry();
    update();
    if (!m_ready) {
        m_ready = true;
        emit ready();
    }
    // The widget may have changed width while this was measured.
    measure();
}

QSize TermsDocument::sizeHint() const {
    return QSize(480, m_height);
}

QTextLayout* TermsDocument::layoutOf(int index) const {
    if (const auto it = m_layouts.constFind(index); it != m_layouts.constEnd())
        return it->get();
    if (m_layouts.size() >= kKeptLayouts)
        m_layouts.clear();
    const Shown& shown = m_shown->at(index);
    auto layout = std::make_shared<QTextLayout>(shown.text, shown.font);
    layout->setFormats(shown.formats);
    layOut(*layout, m_width);
    m_layouts.insert(index, layout);
    return layout.get();
}

int TermsDocument::lineCount(int index) const {
    if (!m_shown || m_width < 0 || index < 0 || index >= m_shown->size())
        return 0;
    return layoutOf(index)->lineCount();
}

int TermsDocument::blockAt(int y) const {
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return std::max(0, int(it - m_tops.cbegin()) - 1);
}

TermsDocument::Position TermsDocument::positionAt(QPoint point) const {
    if (m_tops.isEmpty())
        return {};
    const int index = blockAt(point.y());
    const QTextLayout* layout = layoutOf(index);
    const qreal y = point.y() - m_tops[index];
    if (layout->lineCount() == 0)
        return {index, 0};
    if (y < 0)
        return {index, 0};
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (y < line.y() + line.height())
            return {index, line.xToCursor(point.x())};
    }
    return {index, int(m_shown->at(index).text.size())};
}

QString TermsDocument::linkAt(QPoint point) const {
    if (m_tops.isEmpty() || point.y() < 0 || point.y() > m_height)
        return {};
    const Position at = positionAt(point);
    const QTextLayout* layout = layoutOf(at.block);
    // Only a point on the text itself, not the space beside a line.
    const QTextLine line = layout->lineForTextPosition(at.offset);
    if (!line.isValid() || point.x() > line.naturalTextWidth())
        return {};
    const int offset = line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    for (const QTextLayout::FormatRange& range : m_shown->at(at.block).formats)
        if (range.format.isAnchor() && offset >= range.start && offset < range.start + range.length)
            return range.format.anchorHref();
    return {};
}

QString TermsDocument::selectedText() const {
    if (!m_anchor || !m_cursor || *m_anchor == *m_cursor)
        return {};
    const Position from = std::min(*m_anchor, *m_cursor);
    const Position to = std::max(*m_anchor, *m_cursor);
    QStringList parts;
    for (int i = from.block; i <= to.block; ++i) {
        const QString& text = m_shown->at(i).text;
        const int begin = i == from.block ? from.offset : 0;
        const int end = i == to.block ? to.offset : int(text.size());
        parts << text.mid(begin, end - begin);
    }
    QString all = parts.join(QLatin1Char('\n'));
    all.replace(QChar::LineSeparator, u'\n');
    return all;
}

void TermsDocument::selectAll() {
    if (blockCount() == 0)
        return;
    m_anchor = Position{0, 0};
    m_cursor = Position{blockCount() - 1, int(m_shown->last().text.size())};
    update();
}

void TermsDocument::paintEvent(QPaintEvent* event) {
    if (!m_shown || m_tops.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = event->rect();
    std::optional<Position> from;
    std::optional<Position> to;
    if (m_anchor && m_cursor && *m_anchor != *m_cursor) {
        from = std::min(*m_anchor, *m_cursor);
        to = std::max(*m_anchor, *m_cursor);
    }
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    for (int i = blockAt(area.top()); i < m_tops.size() && m_tops[i] <= area.bottom(); ++i) {
        QList<QTextLayout::FormatRange> selections;
        if (from && i >= from->block && i <= to->block) {
            const int begin = i == from->block ? from->offset : 0;
            const int end = i == to->block ? to->offset : int(m_shown->at(i).text.size());
            if (end > begin)
                selections.append({begin, end - begin, selected});
        }
        layoutOf(i)->draw(&painter, QPointF(0, m_tops[i]), selections, QRectF(area));
    }
}

void TermsDocument::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    measure();
}

void TermsDocument::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedLink = linkAt(event->position().toPoint());
    if (isTextSelectable() && !m_tops.isEmpty()) {
        m_anchor = m_cursor = positionAt(event->position().toPoint());
        m_selecting = true;
        update();
    }
    event->accept();
}

void TermsDocument::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_selecting) {
        m_cursor = positionAt(point);
        update();
    }
    setCursor(!linkAt(point).isEmpty()                  ? Qt::PointingHandCursor
              : isTextSelectable() && !m_tops.isEmpty() ? Qt::IBeamCursor
                                                        : Qt::ArrowCursor);
}

void TermsDocument::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    const QString link = std::exchange(m_pressedLink, {});
    // A click on a link opens it; a drag that started there selects.
    if (!link.isEmpty() && selectedText().isEmpty() &&
        linkAt(event->position().toPoint()) == link) {
        if (const QUrl target = linkTarget(QUrl(link)); !target.isEmpty())
            m_openUrl(target);
    }
    event->accept();
}

void TermsDocument::keyPressEvent(QKeyEvent* event) {
    if (isTextSelectable() && event->matches(QKeySequence::Copy)) {
        if (const QString text = selectedText(); !text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    if (isTextSelectable() && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TermsDocument::setTextSelectable(bool selectable) {
    m_selectable = selectable;
    applySelectable();
}

void TermsDocument::applySelectable() {
    setFocusPolicy(isTextSelectable() ? Qt::ClickFocus : Qt::NoFocus);
    if (!isTextSelectable()) {
        m_anchor.reset();
        m_cursor.reset();
        update();
    }
}

} // namespace vundel
