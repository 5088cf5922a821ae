/*
 * Turns the markdown of the terms into blocks, lays them out and paints them as one tall widget
 * with text selection, links reached by keyboard and a screen-reader tree. Parsing yields m_shown,
 * prepared() derives m_starts and m_links from it, and measured() fills m_tops once the heights
 * for a width are known; a long text is parsed and measured on worker threads. Until then m_tops
 * is empty, so geometry must not be asked for. A place in the text is either a block with an
 * offset or one running offset, and positionOf() and offsetOf() convert between them.
 */
#include "screens/account/TermsDocument.h"

#include "api/APIClient.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "ui/Theme.h"
#include "ui/Workers.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QTextBoundaryFinder>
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

// Parses the inline markup of one block. Text that fails to parse is kept as a single plain run,
// so the reader still sees the wording, and shownBlocks() then puts no formats on it.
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
    // Each line needs its width before its height is known, and without a position the lines would
    // be drawn on top of each other. Two lines of height 20 sit at 0 and 20, and 40 is returned.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Rounds up to whole pixels, so a block of 39.2 takes 40 and the next one cannot overlap it. Font
// and formats must match those in layoutOf(), or the painted lines would not fit the measured
// height.
int heightOf(const TermsDocument::Shown& shown, int width) {
    QTextLayout layout(shown.text, shown.font);
    layout.setFormats(shown.formats);
    return int(std::ceil(layOut(layout, width)));
}

// One range of blocks, begin included and end excluded. The shared pointer keeps the list alive on
// the worker even if the document is destroyed meanwhile.
struct MeasureJob {
    std::shared_ptr<const QList<TermsDocument::Shown>> shown;
    int begin = 0;
    int end = 0;
    int width = 0;
};

// Returns one height per block in order. When the workers are stopping it ends between two blocks,
// and the list is then shorter than the range.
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

// Splits at blank lines. A run of # marks of any length makes the piece a heading of the same
// kind, so "## Fees" counts two marks and yields the heading "Fees"; the level is not kept. Pieces
// of white space alone are dropped, but a piece of marks alone still gives a heading block.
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

// Decides what a link may open; an empty URL means nothing. Web links must pass
// APIClient::isOpenableLink, and schemes other than http, https and mailto are refused.
QUrl TermsDocument::linkTarget(const QUrl& link, const QUrl& apiBase) {
    if (!link.isValid())
        return {};
    const QString scheme = link.scheme().toLower();
    if (scheme == u"https" || scheme == u"http")
        return APIClient::isOpenableLink(link, apiBase) ? link : QUrl();
    // The address is rebuilt from its path alone, which drops the query: mailto:a?subject=b
    // becomes mailto:a.
    if (scheme == u"mailto" && !link.path().isEmpty()) {
        QUrl address;
        address.setScheme(QStringLiteral("mailto"));
        address.setPath(link.path());
        return address;
    }
    return {};
}

namespace {

// Builds the text and formats of each block in the order of the list, so one index works for
// m_shown, m_starts and m_tops. It touches no widget, as it may run on a worker thread.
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
            // The replacement is one character for one, so offsets and lengths stay valid and
            // linkText() can turn the separators back into line feeds.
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
                    format.setFontUnderline(true);
                }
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

/// The document for screen readers: its whole text with lines, caret and
/// selection, and one child per link.
class TermsDocumentAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TermsDocumentAccessible(TermsDocument* document)
        : QAccessibleWidget(document, QAccessible::Document, QStringLiteral("Business terms")) {}
    TermsDocument* document() const { return static_cast<TermsDocument*>(widget()); }

    // Each base has its own address inside the object, so the cast must happen before the pointer
    // becomes void*; returning this directly would give the caller the wrong interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = document()->isTextSelectable();
        return s;
    }

    int childCount() const override { return document()->linkCount(); }
    QAccessibleInterface* child(int index) const override {
        return document()->accessibleLink(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        TermsDocument* d = document();
        const QPoint point = d->mapFromGlobal(QPoint(x, y));
        if (d->m_tops.isEmpty() || !d->rect().contains(point))
            return nullptr;
        // Only the links of the block under the point are laid out.
        const int block = d->blockAt(point.y());
        for (int i = 0; i < d->linkCount(); ++i)
            if (d->m_links[i].block == block && d->linkRect(i).contains(point))
                return d->accessibleLink(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const TermsDocument* d = document();
        return d->hasFocus() && d->focusedLink() >= 0 ? document()->accessibleLink(d->focusedLink())
                                                      : nullptr;
    }

    // There is at most one selection. The anchor can lie after the cursor when the user drags
    // backwards, so the ends are sorted. A non-empty selectedText() also proves that both ends are
    // set.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const TermsDocument* d = document();
        if (index != 0 || d->selectedText().isEmpty())
            return;
        const int a = d->offsetOf(*d->m_anchor);
        const int b = d->offsetOf(*d->m_cursor);
        *start = std::min(a, b);
        *end = std::max(a, b);
    }
    int selectionCount() const override { return document()->selectedText().isEmpty() ? 0 : 1; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Moves the anchor to the cursor, which empties the selection and leaves the caret in place.
    void removeSelection(int index) override {
        TermsDocument* d = document();
        if (index != 0 || !d->m_cursor)
            return;
        d->m_anchor = d->m_cursor;
        d->selectionChanged();
    }
    // The offsets may be out of range or in reverse order: positionOf() clamps them, and readers
    // of the selection sort the ends.
    void setSelection(int index, int start, int end) override {
        TermsDocument* d = document();
        if (index != 0 || !d->isTextSelectable() || d->blockCount() == 0)
            return;
        d->m_anchor = d->positionOf(start);
        d->m_cursor = d->positionOf(end);
        d->selectionChanged();
    }
    int cursorPosition() const override { return document()->caretOffset(); }
    void setCursorPosition(int position) override {
        TermsDocument* d = document();
        if (d->blockCount() == 0)
            return;
        d->m_anchor = d->m_cursor = d->positionOf(position);
        d->selectionChanged();
    }

    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    QString text(int start, int end) const override { return document()->text(start, end); }
    int characterCount() const override { return document()->characterCount(); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        const std::pair<int, int> at = segment(offset, boundary);
        *start = at.first;
        *end = at.second;
        return text(at.first, at.second);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        *start = *end = 0;
        // Takes the piece that ends before the one around offset. With blocks "Hello" and "abc" on
        // one line each, the line at offset 6 starts at 6, so 5 is the line feed and is skipped,
        // and 4 finds "Hello".
        const std::pair<int, int> at = segment(offset, boundary);
        int before = at.first - 1;
        // The line feed between blocks belongs to no line, word or sentence.
        if (boundary != QAccessible::CharBoundary && isBreak(before))
            --before;
        if (before < 0 || boundary == QAccessible::NoBoundary)
            return {};
        return textAtOffset(before, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        const int count = characterCount();
        *start = *end = count;
        const std::pair<int, int> at = segment(offset, boundary);
        int after = at.second;
        if (boundary != QAccessible::CharBoundary && isBreak(after))
            ++after;
        if (after >= count || boundary == QAccessible::NoBoundary)
            return {};
        return textAtOffset(after, boundary, start, end);
    }

    QRect characterRect(int offset) const override {
        const TermsDocument* d = document();
        if (d->m_tops.isEmpty())
            return {};
        const TermsDocument::Position at = d->positionOf(offset);
        const QList<QRect> rects = d->rangeRects(at.block, at.offset, 1);
        if (rects.isEmpty())
            return {};
        return QRect(d->mapToGlobal(rects.first().topLeft()), rects.first().size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const TermsDocument* d = document();
        const QPoint local = d->mapFromGlobal(point);
        if (d->m_tops.isEmpty() || !d->rect().contains(local))
            return -1;
        return d->offsetOf(d->positionAt(local));
    }
    void scrollToSubstring(int start, int end) override {
        TermsDocument* d = document();
        if (d->m_tops.isEmpty())
            return;
        // A range that runs into later blocks is clipped to the block it starts in, and an empty
        // range counts as one character.
        const TermsDocument::Position from = d->positionOf(start);
        QRect area;
        for (const QRect& r : d->rangeRects(from.block, from.offset, std::max(1, end - start)))
            area |= r;
        d->scrollToShow(area);
    }
    QString attributes(int offset, int* start, int* end) const override {
        Q_UNUSED(offset);
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // A block's end and its line feed share one position, so an offset equal to the text length
    // marks the break. The last block has no line feed, and the range test has already excluded
    // its end.
    bool isBreak(int offset) const {
        const TermsDocument* d = document();
        if (offset < 0 || offset >= characterCount())
            return false;
        const TermsDocument::Position at = d->positionOf(offset);
        return at.offset == d->shownBlock(at.block).text.size();
    }

    /// The piece of text around `offset` that `boundary` makes.
    std::pair<int, int> segment(int offset, QAccessible::TextBoundaryType boundary) const {
        const TermsDocument* d = document();
        const int count = characterCount();
        if (count == 0)
            return {0, 0};
        if (boundary == QAccessible::NoBoundary)
            return {0, count};
        // An offset at the very end counts as the last character, so a caret after the text still
        // finds a piece.
        offset = std::clamp(offset, 0, count - 1);
        const TermsDocument::Position at = d->positionOf(offset);
        const QString& text = d->shownBlock(at.block).text;
        const int base = d->m_starts[at.block];
        const int length = int(text.size());
        if (at.offset >= length) {
            // The line feed after a block: a character of its own, else the block's end.
            if (boundary == QAccessible::CharBoundary || length == 0)
                return {offset, offset + 1};
            // Steps back onto the last character of the block, so this goes one level deep at
            // most.
            return segment(offset - 1, boundary);
        }
        switch (boundary) {
        case QAccessible::LineBoundary: {
            // No lines exist before the first measurement, so the whole block stands for the line.
            if (d->m_width < 0)
                return {base, base + length};
            const QTextLine line = d->layoutOf(at.block)->lineForTextPosition(at.offset);
            if (!line.isValid())
                return {base, base + length};
            return {base + line.textStart(), base + line.textStart() + line.textLength()};
        }
        case QAccessible::ParagraphBoundary:
            return {base, base + length};
        case QAccessible::CharBoundary:
        case QAccessible::WordBoundary:
        case QAccessible::SentenceBoundary: {
            const QTextBoundaryFinder::BoundaryType type =
                boundary == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                : boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                        : QTextBoundaryFinder::Sentence;
            QTextBoundaryFinder finder(type, text);
            // Starting one past the character makes a boundary right at it count as the beginning.
            // In "ab cd", offset 3 searches back from 4 and finds 3, then forward from 3 to 5,
            // which gives "cd".
            finder.setPosition(at.offset + 1);
            qsizetype begin = finder.toPreviousBoundary();
            finder.setPosition(at.offset);
            qsizetype end = finder.toNextBoundary();
            if (begin < 0)
                begin = 0;
            if (end < 0)
                end = length;
            return {base + int(begin), base + int(end)};
        }
        case QAccessible::NoBoundary:
            break;
        }
        return {0, count};
    }
};

namespace {

/// One link of the document: its text, where it is, and opening it.
class TermsLinkAccessible : public QAccessibleInterface,
                            public QAccessibleActionInterface,
                            public QAccessibleHyperlinkInterface {
public:
    TermsLinkAccessible(TermsDocument* document, int link) : m_document(document), m_link(link) {}
    int link() const { return m_link; }

    bool isValid() const override { return m_document && m_link < m_document->linkCount(); }
    // A link is no QObject, so Qt cannot look its interface up by object; accessibleLink()
    // registers it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_document ? m_document->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_document ? QAccessible::queryAccessibleInterface(m_document.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_document->linkText(m_link);
        if (t == QAccessible::Value)
            return m_document->linkHref(m_link);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = m_document->linkRect(m_link);
        return QRect(m_document->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.linked = true;
        s.focused = m_document->hasFocus() && m_document->focusedLink() == m_link;
        s.invisible = !m_document->isVisible();
        s.offscreen = !m_document->visibleRegion().intersects(m_document->linkRect(m_link));
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::HyperlinkInterface)
            return static_cast<QAccessibleHyperlinkInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid())
            m_document->openLink(m_link);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction())
            return {QStringLiteral("Return")};
        return {};
    }

    QString anchor() const override { return text(QAccessible::Name); }
    QString anchorTarget() const override { return text(QAccessible::Value); }
    int startIndex() const override { return isValid() ? m_document->linkOffset(m_link) : -1; }
    int endIndex() const override {
        return isValid() ? m_document->linkOffset(m_link) + int(anchor().size()) : -1;
    }

private:
    // Becomes null with the document; isValid() then fails and the methods that depend on it
    // answer with empty values.
    QPointer<TermsDocument> m_document;
    int m_link;
};

// Qt calls this with class names. The key must match the full name from the meta-object, so
// renaming the class or its namespace means changing it here. Null lets Qt go on to other
// factories.
QAccessibleInterface* termsAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("vundel::TermsDocument")) {
        if (auto* document = qobject_cast<TermsDocument*>(object))
            return new TermsDocumentAccessible(document);
    }
    return nullptr;
}

} // namespace

int TermsDocumentAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (const auto* link = dynamic_cast<const TermsLinkAccessible*>(child))
        return link->link();
    return -1;
}

// A missing opener is replaced by the desktop one, so later code calls m_openUrl without testing
// it.
TermsDocument::TermsDocument(const PerformerTerms& terms, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent), m_terms(terms),
      m_openUrl(openUrl ? std::move(openUrl) : desktopUrlOpener()) {
    static const bool installed = [] {
        QAccessible::installFactory(termsAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Read by keyboard too: Tab reaches the text and its links.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(true);
    // Fonts and colours are read here on the GUI thread and passed by value, so the worker does
    // not touch the widget or its palette.
    Fonts fonts{Theme::font(TextStyle::body), Theme::font(TextStyle::headline),
                QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                Theme::accentColor(palette())};
    // A short text is parsed and measured before the constructor returns, so ready() is emitted
    // before a caller can connect to it.
    if (terms.contentMarkdown.size() <= kLargeDocument) {
        prepared(parsedAndShown(terms.contentMarkdown, fonts));
        return;
    }
    // A long document is read on a worker thread so the window keeps answering;
    // it shows when it has been measured.
    using Prepared = std::shared_ptr<const QList<Shown>>;
    // The watcher is a child of the document, so destroying the document also drops the pending
    // result. The connection is made before setFuture() so that the finished signal cannot be
    // missed.
    auto* watcher = new QFutureWatcher<Prepared>(this);
    connect(watcher, &QFutureWatcher<Prepared>::finished, this, [this, watcher] {
        prepared(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(
        QtConcurrent::run(Workers::text(), &parsedAndShown, terms.contentMarkdown, fonts));
}

// The link interfaces were registered by id and would outlive the document without this.
TermsDocument::~TermsDocument() {
    for (const QAccessible::Id id : std::as_const(m_accessibleLinks))
        QAccessible::deleteAccessibleInterface(id);
}

void TermsDocument::prepared(std::shared_ptr<const QList<Shown>> shown) {
    m_shown = std::move(shown);
    m_starts.reserve(m_shown->size());
    // Each start leaves room for one line feed after the block before it: blocks of 5 and 3
    // characters start at 0 and 6, and characterCount() is 9.
    int start = 0;
    for (int i = 0; i < m_shown->size(); ++i) {
        m_starts.append(start);
        const Shown& block = m_shown->at(i);
        start += int(block.text.size()) + 1;
        // Links are collected in reading order, which Tab follows and linkInSight() relies on.
        for (const QTextLayout::FormatRange& range : block.formats)
            if (range.format.isAnchor())
                m_links.append({i, range.start, range.length, range.format.anchorHref()});
    }
    if (QAccessible::isActive() && characterCount() > 0) {
        // A long document's text arrives after its node: screen readers hear of it.
        QAccessibleTextInsertEvent inserted(this, 0, text(0, characterCount()));
        QAccessible::updateAccessibility(&inserted);
    }
    measure();
}

// Starts a measurement for the current width unless one is done or under way for it. A change of
// height alone starts nothing, so calling this on each resize is cheap.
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
    // With 150 blocks the ranges are 0 to 64, 64 to 128 and 128 to 150.
    for (int begin = 0; begin < m_shown->size(); begin += kMeasureChunk)
        jobs.append({m_shown, begin, std::min<int>(begin + kMeasureChunk, m_shown->size()), width});
    auto* watcher = new QFutureWatcher<QList<int>>(this);
    connect(watcher, &QFutureWatcher<QList<int>>::finished, this, [this, watcher, width] {
        watcher->deleteLater();
        // QtConcurrent::mapped keeps results in the order of the jobs, whichever worker ends
        // first, so joining them keeps the heights in block order.
        QList<int> heights;
        heights.reserve(m_shown->size());
        for (int i = 0; i < watcher->future().resultCount(); ++i)
            heights.append(watcher->future().resultAt(i));
        // m_measuring holds the width asked for last. If the width went from 400 to 500 to 600,
        // the heights for 500 arrive with m_measuring at 600 and are dropped.
        if (width == m_measuring)
            measured(width, heights);
    });
    watcher->setFuture(QtConcurrent::mapped(Workers::text(), jobs, &measureJob));
}

// Suppose 400 is done, 500 is being measured and the widget returns to 400: measure() does nothing
// at that moment, the result for 500 is taken over here, and the closing measure() starts again
// for 400.
void TermsDocument::measured(int width, const QList<int>& heights) {
    m_measuring = -1;
    // The new width counts as done before setMinimumHeight() and measure() run, so a resize that
    // follows does not start the same measurement again.
    m_width = width;
    // Kept layouts have the line breaks of the former width, so they must go together with it.
    m_layouts.clear();
    m_tops.resize(heights.size());
    // Spacing lies between blocks, not around them: heights of 30 and 50 give tops of 0 and 30
    // plus the spacing, and a total of 80 plus the spacing.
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

// The cache owns the layout and drops its whole content when full, so use the returned pointer
// only until layoutOf() is asked for another block. Needs a measured document, since it lays out
// at m_width.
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

// Finds the last block whose top is at or above y, so the gap below a block belongs to that block.
// With tops 0 and 100, y 50 gives 0 and y 100 gives 1; a negative y gives 0. Callers test for an
// empty m_tops first.
int TermsDocument::blockAt(int y) const {
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return std::max(0, int(it - m_tops.cbegin()) - 1);
}

// Points above the first block give its start. Points below the last line of a block, such as in
// the gap after it, give the end of its text, so a drag there still has an end.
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
    // The position from positionAt() rounds to the nearest gap between characters. On the right
    // half of the last letter of a link over offsets 4 to 8 it gives 9, outside the link;
    // CursorOnCharacter gives 8.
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
    selectionChanged();
}

QString TermsDocument::linkText(int link) const {
    const Link& l = m_links.at(link);
    QString text = m_shown->at(l.block).text.mid(l.start, l.length);
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString TermsDocument::linkHref(int link) const {
    return linkTarget(QUrl(m_links.at(link).href)).toString();
}

int TermsDocument::linkOffset(int link) const {
    const Link& l = m_links.at(link);
    return m_starts[l.block] + l.start;
}

QRect TermsDocument::linkRect(int link) const {
    const Link& l = m_links.at(link);
    QRect area;
    for (const QRect& r : rangeRects(l.block, l.start, l.length))
        area |= r;
    return area;
}

void TermsDocument::openLink(int link) {
    if (link < 0 || link >= m_links.size())
        return;
    if (const QUrl target = linkTarget(QUrl(m_links[link].href)); !target.isEmpty())
        m_openUrl(target);
}

int TermsDocument::characterCount() const {
    if (!m_shown || m_shown->isEmpty())
        return 0;
    return m_starts.last() + int(m_shown->last().text.size());
}

// Clamps the range, then adds one line feed for each step into a next block, as m_starts counts
// it. With "Hello" and "abc", 3 to 8 gives "lo", a line feed and "ab".
QString TermsDocument::text(int start, int end) const {
    start = std::max(0, start);
    end = std::min(end, characterCount());
    if (end <= start)
        return {};
    const Position from = positionOf(start);
    const Position to = positionOf(end);
    QString all;
    all.reserve(end - start);
    for (int i = from.block; i <= to.block; ++i) {
        const QString& text = m_shown->at(i).text;
        const int begin = i == from.block ? from.offset : 0;
        const int stop = i == to.block ? to.offset : int(text.size());
        if (i > from.block)
            all += u'\n';
        all += QStringView(text).mid(begin, stop - begin);
    }
    all.replace(QChar::LineSeparator, u'\n');
    return all;
}

// The caret is the moving end of the selection, else the start of the focused link, else the start
// of the text.
int TermsDocument::caretOffset() const {
    if (m_cursor)
        return offsetOf(*m_cursor);
    if (m_focusedLink >= 0)
        return linkOffset(m_focusedLink);
    return 0;
}

// Reverse of offsetOf(). With starts 0 and 6, offset 7 is character 1 of block 1, and offset 5,
// the line feed after a block of 5, is the end of block 0. Offsets out of range are clamped.
TermsDocument::Position TermsDocument::positionOf(int offset) const {
    if (m_starts.isEmpty())
        return {};
    offset = std::clamp(offset, 0, characterCount());
    const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), offset);
    const int block = std::max(0, int(it - m_starts.cbegin()) - 1);
    return {block, std::min(offset - m_starts[block], int(m_shown->at(block).text.size()))};
}

int TermsDocument::offsetOf(Position position) const {
    if (m_starts.isEmpty())
        return 0;
    return m_starts[position.block] + position.offset;
}

QList<QRect> TermsDocument::rangeRects(int block, int start, int length) const {
    QList<QRect> rects;
    if (m_width < 0 || block < 0 || block >= m_tops.size())
        return rects;
    const QTextLayout* layout = layoutOf(block);
    const int end = start + length;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const int from = std::max(start, line.textStart());
        const int to = std::min(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        // In right-to-left text the later position lies further left, hence the minimum and the
        // absolute width.
        const qreal left = line.cursorToX(from);
        const qreal right = line.cursorToX(to);
        rects.append(QRectF(std::min(left, right), m_tops[block] + line.y(), std::abs(right - left),
                            line.height())
                         .toAlignedRect());
    }
    return rects;
}

QAbstractScrollArea* TermsDocument::scrollArea() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // A widget can sit inside a scroll area without being scrolled by it, so the viewport must
        // be an ancestor; mapTo() in scrollToShow() depends on that.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
            if (area->viewport()->isAncestorOf(this))
                return area;
    }
    return nullptr;
}

// Falls back to the whole widget when nothing of it is visible, so callers still get an area to
// work with.
QRect TermsDocument::shownRect() const {
    const QRect shown = visibleRegion().boundingRect();
    return shown.isEmpty() ? rect() : shown;
}

void TermsDocument::scrollView(QAbstractSlider::SliderAction action) {
    if (QAbstractScrollArea* area = scrollArea())
        area->verticalScrollBar()->triggerAction(action);
}

void TermsDocument::scrollToShow(const QRect& rect) {
    QAbstractScrollArea* area = scrollArea();
    if (!area || rect.isEmpty())
        return;
    constexpr int kMargin = 24;
    QScrollBar* bar = area->verticalScrollBar();
    const QWidget* viewport = area->viewport();
    const int top = mapTo(viewport, rect.topLeft()).y();
    const int bottom = top + rect.height();
    // With a viewport of 400, an area from 390 to 410 moves the bar by min(390, 34) = 34, which
    // leaves the margin below it. An area from 50 to 900 moves it by min(50, 524) = 50, so its top
    // stays in sight. The bar clamps the value to its own range.
    if (top < 0)
        bar->setValue(bar->value() + top - kMargin);
    else if (bottom > viewport->height())
        bar->setValue(bar->value() + std::min(top, bottom - viewport->height() + kMargin));
}

// Finds where Tab or Shift+Tab enters the links: the first one starting at or below the top of the
// visible part, or the last one ending at or above its bottom. -1 means there is none.
int TermsDocument::linkInSight(bool first) const {
    if (m_links.isEmpty() || m_width < 0)
        return -1;
    const QRect shown = shownRect();
    // Blocks wholly out of sight are passed by their tops alone: a long document is
    // not laid out up to the part in sight.
    const auto bottomOf = [this](int block) {
        return block + 1 < m_tops.size() ? m_tops[block + 1] - kBlockSpacing : m_height;
    };
    if (first) {
        for (int i = 0; i < m_links.size(); ++i) {
            const int block = m_links[i].block;
            if (bottomOf(block) < shown.top())
                continue;
            // A block that starts in sight settles the matter without a layout; linkRect() is
            // needed just for a block cut by the edge.
            if (m_tops[block] >= shown.top() || linkRect(i).top() >= shown.top())
                return i;
        }
        return -1;
    }
    for (int i = int(m_links.size()) - 1; i >= 0; --i) {
        const int block = m_links[i].block;
        if (m_tops[block] > shown.bottom())
            continue;
        if (bottomOf(block) <= shown.bottom() || linkRect(i).bottom() <= shown.bottom())
            return i;
    }
    return -1;
}

// m_focusedLink changes before the events go out, because caretOffset() and the link's own state
// read it.
void TermsDocument::setFocusedLink(int link) {
    if (link == m_focusedLink)
        return;
    m_focusedLink = link;
    update();
    if (!QAccessible::isActive())
        return;
    if (link >= 0 && hasFocus()) {
        QAccessibleEvent focus(accessibleLink(link), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleTextCursorEvent caret(this, caretOffset());
    QAccessible::updateAccessibility(&caret);
}

// Call this after changing m_anchor or m_cursor: it repaints and tells screen readers of the new
// caret and range. An empty selection is reported as 0 to 0.
void TermsDocument::selectionChanged() {
    update();
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent caret(this, caretOffset());
    QAccessible::updateAccessibility(&caret);
    int start = 0;
    int end = 0;
    if (!selectedText().isEmpty()) {
        start = std::min(offsetOf(*m_anchor), offsetOf(*m_cursor));
        end = std::max(offsetOf(*m_anchor), offsetOf(*m_cursor));
    }
    QAccessibleTextSelectionEvent selection(this, start, end);
    QAccessible::updateAccessibility(&selection);
}

// Creates the interface of a link on first use and keeps its id, so a screen reader meets the same
// object for the same link. Qt's registry holds it until the destructor removes it.
QAccessibleInterface* TermsDocument::accessibleLink(int link) {
    if (link < 0 || link >= m_links.size())
        return nullptr;
    if (const auto found = m_accessibleLinks.constFind(link); found != m_accessibleLinks.cend())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface* part = new TermsLinkAccessible(this, link);
    m_accessibleLinks.insert(link, QAccessible::registerAccessibleInterface(part));
    return part;
}

QVariant TermsDocument::inputMethodQuery(Qt::InputMethodQuery query) const {
    // What a scroll area brings into sight when the document takes the focus:
    // the focused link, else the part already in sight, so the reader stays put.
    if (query == Qt::ImCursorRectangle) {
        if (m_focusedLink >= 0)
            return linkRect(m_focusedLink);
        const QRect shown = shownRect();
        return QRect(shown.topLeft(), QSize(std::max(1, shown.width()), 1));
    }
    return QWidget::inputMethodQuery(query);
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
    // Lays out and draws just the blocks near the area to repaint, from the one at its top until a
    // block starts below it.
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
    if (hasFocus() && m_focusedLink >= 0) {
        const Link& link = m_links[m_focusedLink];
        // Inside the document: a link at the start of a line keeps its left edge.
        const QRectF inside = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath ring;
        for (const QRect& r : rangeRects(link.block, link.start, link.length))
            ring.addRoundedRect(QRectF(r).adjusted(-2, -1, 2, 1).intersected(inside), 3, 3);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accentColor(palette()), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring.simplified());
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
    // Remembered even when text cannot be selected, so links still open then. The release handler
    // compares against it.
    m_pressedLink = linkAt(event->position().toPoint());
    if (isTextSelectable() && !m_tops.isEmpty()) {
        m_anchor = m_cursor = positionAt(event->position().toPoint());
        m_selecting = true;
        selectionChanged();
    }
    event->accept();
}

void TermsDocument::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_selecting) {
        m_cursor = positionAt(point);
        selectionChanged();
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
    // Taken and cleared in one step, so a later release cannot reuse it.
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
    // The key is consumed even when nothing is selected, and the clipboard then keeps its content.
    if (isTextSelectable() && event->matches(QKeySequence::Copy)) {
        if (const QString text = selectedText(); !text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    if (isTextSelectable() && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    std::optional<QAbstractSlider::SliderAction> action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = QAbstractSlider::SliderSingleStepSub;
        break;
    case Qt::Key_Down:
        action = QAbstractSlider::SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = QAbstractSlider::SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_Space:
        action = shift ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = QAbstractSlider::SliderToMinimum;
        break;
    case Qt::Key_End:
        action = QAbstractSlider::SliderToMaximum;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a focused link, Return is left to the parent widgets.
        if (m_focusedLink >= 0) {
            openLink(m_focusedLink);
            return;
        }
        break;
    default:
        break;
    }
    // Outside a scroll area the keys have nothing to move, so they go on to the base class, which
    // passes them to the parent.
    if (action && scrollArea()) {
        scrollView(*action);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Other reasons, such as a click or a window becoming active, keep the focused link as it was.
void TermsDocument::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Coming back by Shift+Tab lands on the last link in sight, as Tab onwards would leave it.
    if (event->reason() == Qt::BacktabFocusReason)
        setFocusedLink(linkInSight(false));
    else if (event->reason() == Qt::TabFocusReason)
        setFocusedLink(-1);
    update();
}

void TermsDocument::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Just Tab and Shift+Tab give the link up; switching windows keeps it for the return.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        setFocusedLink(-1);
    update();
}

// Lets Tab walk the links before the focus leaves the widget. With three links, Tab goes from the
// text to the first one in sight and on to index 2; the next step, 3, is out of range and the base
// class moves the focus on. Shift+Tab from the text itself leaves at once.
bool TermsDocument::focusNextPrevChild(bool next) {
    if (hasFocus() && !m_links.isEmpty()) {
        int link = -1;
        if (m_focusedLink < 0)
            link = next ? linkInSight(true) : -1;
        else
            link = next ? m_focusedLink + 1 : m_focusedLink - 1;
        // Back from the first link is the document itself, still with the focus.
        if (!next && m_focusedLink == 0) {
            setFocusedLink(-1);
            return true;
        }
        if (link >= 0 && link < m_links.size()) {
            setFocusedLink(link);
            scrollToShow(linkRect(link));
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void TermsDocument::setTextSelectable(bool selectable) {
    m_selectable = selectable;
    applySelectable();
}

void TermsDocument::applySelectable() {
    if (!isTextSelectable()) {
        // Dropping both ends keeps a selection from staying painted that can no longer be copied
        // or changed.
        m_anchor.reset();
        m_cursor.reset();
        update();
    }
}

} // namespace vundel
