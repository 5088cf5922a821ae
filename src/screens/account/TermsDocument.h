#pragma once

// The business terms as a column of headings and paragraphs.

#include "model/Records.h"
#include "screens/account/AccountContext.h"
#include "screens/account/InlineMarkdown.h"

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

class QTextBrowser;
class QTextDocument;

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
/// The whole document is one read-only text view that grows to its content's
/// height. Its blocks go in a slice at a time, each slice a few milliseconds
/// of work, so even a very long document never holds up the window, and its
/// cost grows with its length only.
class TermsDocument : public QWidget {
    Q_OBJECT

public:
    /// Larger documents are parsed off the GUI thread and filled in slices.
    static constexpr qsizetype kLargeDocument = 32 * 1024;

    explicit TermsDocument(const PerformerTerms& terms, UrlOpener openUrl = {},
                           QWidget* parent = nullptr);

    /// Blocks are separated by blank lines; one that starts with "#" is a
    /// heading as a whole, its further lines included.
    static QList<TermsBlock> blocks(const QString& markdown);
    /// The address a link of the terms opens, or an empty URL for one that
    /// is shown as text only: web addresses as they are, mail addresses
    /// without their query (a mail program may honour "?attach=").
    static QUrl linkTarget(const QUrl& link);
    /// The same against an API base: plain http opens only beside a plain http service.
    static QUrl linkTarget(const QUrl& link, const QUrl& apiBase);
    /// Whether a link of the terms opens at all.
    static bool opensLink(const QUrl& url, const QUrl& apiBase) {
        return !linkTarget(url, apiBase).isEmpty();
    }

    const PerformerTerms& terms() const { return m_terms; }
    void setTextSelectable(bool selectable);
    /// The text as shown: one text block per terms block, in order.
    QTextDocument* textDocument() const;
    QTextBrowser* textView() const { return m_view; }
    /// False while a large document is still being parsed or filled in.
    bool isReady() const { return m_ready; }

signals:
    void ready();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill(QList<TermsBlock> list);
    void fillSlice();
    void appendBlock(const TermsBlock& block, bool first);
    void fitHeight();
    void applySelectable();

    PerformerTerms m_terms;
    UrlOpener m_openUrl;
    QTextBrowser* m_view;
    QList<TermsBlock> m_pending;
    qsizetype m_filled = 0;
    QTimer m_slices;
    std::optional<bool> m_selectable;
    bool m_ready = false;
};

} // namespace vundel
