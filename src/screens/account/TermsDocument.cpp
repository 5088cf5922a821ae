#include "screens/account/TermsDocument.h"

#include "api/APIClient.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "ui/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFutureWatcher>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace vundel {

namespace {

/// Work done on the window's thread between two turns of its event loop.
constexpr qint64 kSliceBudgetMs = 6;
constexpr int kBlockSpacing = 10;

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

TermsDocument::TermsDocument(const PerformerTerms& terms, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent), m_terms(terms), m_openUrl(openUrl ? std::move(openUrl) : desktopUrlOpener()),
      m_view(new QTextBrowser) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->addStretch(1);

    // A page of its own, not a scrolling box: the screen around it scrolls.
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setAutoFillBackground(false);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    m_view->setUndoRedoEnabled(false);
    m_view->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QTextDocument* document = m_view->document();
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(Theme::font(TextStyle::body));
    // A long unbroken word wraps where it must instead of running out of sight.
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TermsDocument::fitHeight);
    connect(m_view, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (const QUrl target = linkTarget(link); !target.isEmpty())
            m_openUrl(target);
    });
    m_view->setFixedHeight(0);

    m_slices.setInterval(0);
    m_slices.callOnTimeout(this, &TermsDocument::fillSlice);

    if (terms.contentMarkdown.size() <= kLargeDocument) {
        m_pending = blocks(terms.contentMarkdown);
        while (m_filled < m_pending.size()) {
            appendBlock(m_pending[m_filled], m_filled == 0);
            ++m_filled;
        }
        m_pending.clear();
        m_ready = true;
        fitHeight();
        return;
    }
    // A long document is read on a worker thread so the window keeps answering;
    // it is then filled in slices.
    auto* watcher = new QFutureWatcher<QList<TermsBlock>>(this);
    connect(watcher, &QFutureWatcher<QList<TermsBlock>>::finished, this, [this, watcher] {
        fill(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&TermsDocument::blocks, terms.contentMarkdown));
}

QTextDocument* TermsDocument::textDocument() const {
    return m_view->document();
}

void TermsDocument::fill(QList<TermsBlock> list) {
    m_pending = std::move(list);
    m_filled = 0;
    fillSlice();
}

void TermsDocument::fillSlice() {
    QElapsedTimer spent;
    spent.start();
    while (m_filled < m_pending.size() && spent.elapsed() < kSliceBudgetMs) {
        appendBlock(m_pending[m_filled], m_filled == 0);
        ++m_filled;
    }
    if (m_filled < m_pending.size()) {
        m_slices.start();
        return;
    }
    m_slices.stop();
    m_pending.clear();
    m_ready = true;
    fitHeight();
    emit ready();
}

void TermsDocument::appendBlock(const TermsBlock& b, bool first) {
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat blockFormat;
    blockFormat.setTopMargin(first ? 0 : kBlockSpacing);
    if (first)
        cursor.setBlockFormat(blockFormat);
    else
        cursor.insertBlock(blockFormat);

    const QFont base = Theme::font(b.heading ? TextStyle::headline : TextStyle::body);
    const QColor linkColor = Theme::accentColor(palette());
    for (const TextRun& run : b.runs) {
        QTextCharFormat format;
        QFont font = base;
        if (!b.plain) {
            if (run.strong)
                font.setWeight(QFont::Bold);
            if (run.emphasis)
                font.setItalic(true);
            if (run.code) {
                font.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
                font.setStyleHint(QFont::Monospace);
            }
        }
        format.setFont(font);
        if (!b.plain && !run.link.isEmpty()) {
            // Only what may be opened becomes a link; anything else stays text.
            const QUrl target(run.link);
            if (!linkTarget(target).isEmpty()) {
                format.setAnchor(true);
                format.setAnchorHref(QString::fromUtf8(target.toEncoded()));
                format.setForeground(linkColor);
            }
            format.setFontUnderline(true);
        }
        // A line break inside a block stays a line of the same paragraph.
        QString text = run.text;
        text.replace(u'\n', QChar::LineSeparator);
        cursor.insertText(text, format);
    }
}

void TermsDocument::fitHeight() {
    QTextDocument* document = m_view->document();
    if (document->textWidth() != m_view->viewport()->width())
        document->setTextWidth(m_view->viewport()->width());
    const int height = int(std::ceil(document->size().height()));
    if (m_view->height() != height)
        m_view->setFixedHeight(height);
}

void TermsDocument::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
}

void TermsDocument::setTextSelectable(bool selectable) {
    m_selectable = selectable;
    applySelectable();
}

void TermsDocument::applySelectable() {
    if (!m_selectable)
        return;
    m_view->setTextInteractionFlags(*m_selectable ? Qt::TextBrowserInteraction
                                                  : Qt::LinksAccessibleByMouse);
}

} // namespace vundel
