#pragma once

// The business terms as a column of headings and paragraphs.

#include "model/Records.h"
#include "screens/account/AccountContext.h"
#include "screens/account/InlineMarkdown.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace vundel {

/// One paragraph or heading of the document.
struct TermsBlock {
    bool heading = false;
    QList<TextRun> runs;
    /// The inline syntax was refused: `runs` holds the block's text as written.
    bool plain = false;

    QString text() const;
    /// The runs as rich text for a label: emphasis, code, links and line breaks.
    QString html() const;
};

/// Shared by the terms gate, the terms sheet and the settings page. Links
/// open in the browser when they are web or mail addresses.
class TermsDocument : public QWidget {
    Q_OBJECT

public:
    /// Larger documents are parsed off the GUI thread.
    static constexpr qsizetype kLargeDocument = 32 * 1024;

    explicit TermsDocument(const PerformerTerms& terms, UrlOpener openUrl = {},
                           QWidget* parent = nullptr);

    /// Blocks are separated by blank lines; one that starts with "#" is a
    /// heading as a whole, its further lines included.
    static QList<TermsBlock> blocks(const QString& markdown);
    /// Whether a link of the terms opens: mail, and web addresses as the
    /// service client allows them for that API base.
    static bool opensLink(const QUrl& url, const QUrl& apiBase);

    const PerformerTerms& terms() const { return m_terms; }
    void setTextSelectable(bool selectable);
    const QList<QLabel*>& rows() const { return m_rows; }
    /// False while a large document is still being parsed.
    bool isReady() const { return m_ready; }

signals:
    void ready();

private:
    void addRows(const QList<TermsBlock>& list);
    void applySelectable();

    PerformerTerms m_terms;
    UrlOpener m_openUrl;
    QList<QLabel*> m_rows;
    std::optional<bool> m_selectable;
    bool m_ready = false;
};

} // namespace vundel
