#include "screens/account/TermsDocument.h"

#include "api/APIClient.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>

namespace vundel {

namespace {

bool isOpenableLink(const QUrl& url) {
    return TermsDocument::opensLink(url, settings::apiBaseURL());
}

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

QString TermsBlock::html() const {
    QString out = QStringLiteral("<span style=\"white-space: pre-wrap;\">");
    for (const TextRun& run : runs) {
        QString piece = run.text.toHtmlEscaped();
        piece.replace(u'\n', QStringLiteral("<br/>"));
        if (run.code)
            piece = QStringLiteral("<code>%1</code>").arg(piece);
        if (run.emphasis)
            piece = QStringLiteral("<i>%1</i>").arg(piece);
        if (run.strong)
            piece = QStringLiteral("<b>%1</b>").arg(piece);
        const QUrl url(run.link);
        if (!run.link.isEmpty() && isOpenableLink(url))
            piece = QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(QString::fromUtf8(url.toEncoded()).toHtmlEscaped(), piece);
        else if (!run.link.isEmpty())
            piece = QStringLiteral("<u>%1</u>").arg(piece);
        out += piece;
    }
    out += QStringLiteral("</span>");
    return out;
}

bool TermsDocument::opensLink(const QUrl& url, const QUrl& apiBase) {
    if (url.isValid() && url.scheme().toLower() == u"mailto")
        return true;
    // Plain http only where the service itself is reached over plain http.
    return APIClient::isOpenableLink(url, apiBase);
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

TermsDocument::TermsDocument(const PerformerTerms& terms, UrlOpener openUrl, QWidget* parent)
    : QWidget(parent), m_terms(terms),
      m_openUrl(openUrl ? std::move(openUrl) : desktopUrlOpener()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch(1);
    if (terms.contentMarkdown.size() <= kLargeDocument) {
        addRows(blocks(terms.contentMarkdown));
        return;
    }
    // A long document is read on a worker thread so the window keeps answering;
    // its rows appear when the parse is done.
    auto* watcher = new QFutureWatcher<QList<TermsBlock>>(this);
    connect(watcher, &QFutureWatcher<QList<TermsBlock>>::finished, this, [this, watcher] {
        addRows(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&TermsDocument::blocks, terms.contentMarkdown));
}

void TermsDocument::addRows(const QList<TermsBlock>& list) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    for (const TermsBlock& b : list) {
        auto* row = new QLabel;
        row->setWordWrap(true);
        row->setFont(Theme::font(b.heading ? TextStyle::headline : TextStyle::body));
        row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (b.plain) {
            row->setTextFormat(Qt::PlainText);
            row->setText(b.text());
        } else {
            row->setTextFormat(Qt::RichText);
            row->setText(b.html());
        }
        row->setOpenExternalLinks(false);
        connect(row, &QLabel::linkActivated, this, [this](const QString& link) {
            const QUrl url(link);
            if (isOpenableLink(url))
                m_openUrl(url);
        });
        layout->insertWidget(layout->count() - 1, row);
        m_rows.append(row);
    }
    applySelectable();
    m_ready = true;
    emit ready();
}

void TermsDocument::setTextSelectable(bool selectable) {
    m_selectable = selectable;
    applySelectable();
}

void TermsDocument::applySelectable() {
    if (!m_selectable)
        return;
    for (QLabel* row : std::as_const(m_rows)) {
        row->setTextInteractionFlags(*m_selectable ? Qt::TextBrowserInteraction
                                                   : Qt::LinksAccessibleByMouse);
    }
}

} // namespace vundel
