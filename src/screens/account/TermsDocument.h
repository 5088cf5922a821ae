#pragma once

// The business terms as a column of headings and paragraphs.

#include "model/Records.h"
#include "screens/account/AccountContext.h"
#include "screens/account/InlineMarkdown.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace vundel {

/// One paragraph or heading of the document.
struct TermsBlock {
    bool heading = false;
    QList<TextRun> runs;
    /// The inline syntax was refused: `runs` holds the block's text as written.
    bool plain = false;

    QString text() const;
};

/// Shared by the terms gate, the terms sheet and the settings page. Links
/// open in the browser when they are web or mail addresses.
///
/// Read by keyboard: Tab gives it the focus, the arrows, Page Up/Down, Home,
/// End and Space scroll the view it sits in, Tab and Shift+Tab step through
/// its links (and on out of it) and Return opens the one with the focus.
/// Screen readers get its text, lines, caret and selection, and each link.
///
/// The document paints itself: every block keeps its text and formats, its
/// height at the current width is measured on worker threads, and only the
/// blocks in sight are laid out on the window's thread, so a very long
/// document neither holds up the window nor costs more than its length.
/// Text can be selected across blocks and copied.
class TermsDocument : public QWidget {
    Q_OBJECT

public:
    /// Larger documents are parsed and measured off the GUI thread.
    static constexpr qsizetype kLargeDocument = 32 * 1024;
    static constexpr int kBlockSpacing = 10;

    /// A block as shown: its text (line breaks as line separators), its font
    /// and the formats of its runs.
    struct Shown {
        QString text;
        QFont font;
        QList<QTextLayout::FormatRange> formats;
    };

    /// What blocks are drawn with, taken on the GUI thread.
    struct Fonts {
        QFont body;
        QFont heading;
        QString monospace;
        QColor link;
    };

    explicit TermsDocument(const PerformerTerms& terms, UrlOpener openUrl = {},
                           QWidget* parent = nullptr);
    ~TermsDocument() override;

    /// Blocks are separated by blank lines; one that starts with "#" is a
    /// heading as a whole, its further lines included.
    static QList<TermsBlock> blocks(const QString& markdown);
    /// The address a link of the terms opens, or an empty URL for one that
    /// is shown as text only: web addresses as they are, mail addresses
    /// without their query (a mail program may honour "?attach=").
    static QUrl linkTarget(const QUrl& link);
    /// The same against an API base: plain http opens only beside a plain http service.
    static QUrl linkTarget(const QUrl& link, const QUrl& apiBase);

    const PerformerTerms& terms() const { return m_terms; }
    void setTextSelectable(bool selectable);
    bool isTextSelectable() const { return m_selectable.value_or(false); }
    /// False while a large document is still being parsed or measured.
    bool isReady() const { return m_ready; }

    int blockCount() const { return m_shown ? int(m_shown->size()) : 0; }
    const Shown& shownBlock(int index) const { return m_shown->at(index); }
    /// The link's address under a point, or empty.
    QString linkAt(QPoint point) const;
    /// The top of each block at the width measured last.
    const QList<int>& blockTops() const { return m_tops; }
    int measuredWidth() const { return m_width; }
    /// The lines of a block as painted at the measured width.
    int lineCount(int block) const;

    QString selectedText() const;
    void selectAll();

    /// The links that open, in reading order.
    int linkCount() const { return int(m_links.size()); }
    QString linkText(int link) const;
    QString linkHref(int link) const;
    /// Where the link starts in the text screen readers get.
    int linkOffset(int link) const;
    /// The link's area on the document, its lines' parts united.
    QRect linkRect(int link) const;
    /// The link Tab reached, or -1.
    int focusedLink() const { return m_focusedLink; }
    /// Opens a link through the safe-address rule.
    void openLink(int link);

    /// The text as screen readers get it: blocks separated by line feeds.
    int characterCount() const;
    QString text(int start, int end) const;
    /// Where a screen reader's caret stands.
    int caretOffset() const;

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void ready();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TermsDocumentAccessible;
    struct Position {
        int block = 0;
        int offset = 0;
        auto operator<=>(const Position&) const = default;
    };
    struct Link {
        int block = 0;
        int start = 0;
        int length = 0;
        QString href;
    };
    void prepared(std::shared_ptr<const QList<Shown>> shown);
    void measure();
    void measured(int width, const QList<int>& heights);
    QTextLayout* layoutOf(int block) const;
    int blockAt(int y) const;
    Position positionAt(QPoint point) const;
    void applySelectable();
    Position positionOf(int offset) const;
    int offsetOf(Position position) const;
    /// Each line's part of a block's range, on the document.
    QList<QRect> rangeRects(int block, int start, int length) const;
    /// The part of the document its scroll area shows (all of it without one).
    QRect shownRect() const;
    QAbstractScrollArea* scrollArea() const;
    void scrollView(QAbstractSlider::SliderAction action);
    void scrollToShow(const QRect& rect);
    void setFocusedLink(int link);
    /// The first link wholly below the top of what shows, or the last one wholly above its
    /// bottom.
    int linkInSight(bool first) const;
    void selectionChanged();
    QAccessibleInterface* accessibleLink(int link);

    PerformerTerms m_terms;
    UrlOpener m_openUrl;
    std::shared_ptr<const QList<Shown>> m_shown;
    QList<int> m_tops;
    int m_height = 0;
    int m_width = -1;
    int m_measuring = -1;
    mutable QHash<int, std::shared_ptr<QTextLayout>> m_layouts;
    std::optional<bool> m_selectable;
    std::optional<Position> m_anchor;
    std::optional<Position> m_cursor;
    QString m_pressedLink;
    QList<Link> m_links;
    /// Where each block starts in the text screen readers get.
    QList<int> m_starts;
    int m_focusedLink = -1;
    QHash<int, QAccessible::Id> m_accessibleLinks;
    bool m_selecting = false;
    bool m_ready = false;
};

} // namespace vundel
