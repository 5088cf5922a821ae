// The terms document's blocks, the reader sheet and the terms gate against
// the stand-in: acceptance, a version that is no longer current, failures.

#include "AccountTestKit.h"
#include "screens/account/TermsDocument.h"
#include "screens/account/TermsReader.h"
#include "screens/account/TermsView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Kind = AuthModel::State::Kind;

class TestTerms : public QObject {
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void inlineMarkdown_data();
    void inlineMarkdown();
    void refusedMarkdownShowsPlainText();
    void pathologicalMarkdown_data();
    void pathologicalMarkdown();
    void largeDocumentIsParsedOffTheWindowThread();
    void documentRows();
    void longWordsWrap();
    void documentOpensOnlyWebAndMailLinks();
    void plainHttpLinksOnlyBesideAPlainHttpService_data();
    void plainHttpLinksOnlyBesideAPlainHttpService();
    void readerReportsAgreement();
    void readerCloseAgreesToNothing();
    void title_data();
    void title();
    void agreeMovesTheStateOn();
    void outdatedVersionReloadsTheDocument();
    void otherFailureKeepsTheDocument();
    void failedLoadDisablesAgreeButNotSignOut();
    void signOutWhileAcceptingWritesNothing();
    void signOutLeaves();
};

namespace {

const QString kOutdated =
    QStringLiteral("The business terms were updated. Read the new version and accept again.");

// Each block as "h:" or "p:" (heading or paragraph), then "!" when shown as
// plain text, then its text.
QStringList describe(const QList<TermsBlock>& blocks) {
    QStringList out;
    for (const TermsBlock& b : blocks)
        out << QString(b.heading ? "h" : "p") + (b.plain ? "!" : "") + ":" + b.text();
    return out;
}

// The runs written back in one canonical Markdown form.
struct Fragment {
    QString text;
    QTextCharFormat format;
};

// The runs of one shown block, as the text view holds them.
QList<Fragment> fragments(const TermsDocument& document, int block) {
    QList<Fragment> list;
    const QTextBlock b = document.textDocument()->findBlockByNumber(block);
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid())
            list.append({it.fragment().text(), it.fragment().charFormat()});
    return list;
}

QString describe(const QList<TextRun>& runs) {
    QString out;
    for (const TextRun& run : runs) {
        QString piece = run.text;
        if (run.code)
            piece = "`" + piece + "`";
        if (run.emphasis)
            piece = "_" + piece + "_";
        if (run.strong)
            piece = "**" + piece + "**";
        if (!run.link.isEmpty())
            piece = "[" + piece + "](" + run.link + ")";
        out += piece;
    }
    return out;
}

PerformerTerms terms(const QString& markdown) {
    return PerformerTerms{"2025.2", "2025-02-01", "abc", markdown};
}

// A profile that accepted an older version and must accept the current one.
void requireTerms(AccountKit& kit, std::optional<QString> accepted) {
    QJsonObject status{{"current_version", Fixture::termsVersion}, {"acceptance_required", true}};
    if (accepted)
        status.insert("accepted_version", *accepted);
    kit.reshapePerformer("terms", status);
}

void waitForLoad(TermsView& view) {
    QTRY_VERIFY(!view.terms().isLoading());
}

} // namespace

void TestTerms::blocks_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("heading, paragraph, heading block with further lines")
        << "# Title\n\nSome **bold** text\n\n\n\n## Part two\nline one\nline two"
        << QStringList{"h:Title", "p:Some bold text", "h:Part two\nline one\nline two"};
    QTest::newRow("a number sign alone") << "#" << QStringList{"h:"};
    QTest::newRow("single line breaks keep one block")
        << "one\ntwo\n- three" << QStringList{"p:one\ntwo\n- three"};
    QTest::newRow("white space around blocks") << "\n\n  first  \n\n \t \n\nsecond\n"
                                               << QStringList{"p:first", "p:second"};
    QTest::newRow("three line feeds") << "a\n\n\nb" << QStringList{"p:a", "p:b"};
    QTest::newRow("markers stay as typed")
        << "1. one\n> quoted" << QStringList{"p:1. one\n> quoted"};
    QTest::newRow("heading marks and spaces")
        << "###   \tSpaced title \t" << QStringList{"h:Spaced title"};
    QTest::newRow("empty document") << "" << QStringList{};
}

void TestTerms::blocks() {
    QFETCH(QString, markdown);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(TermsDocument::blocks(markdown)), expected);
}

void TestTerms::inlineMarkdown_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("runs");
    QTest::newRow("plain") << "Just text."
                           << "Just text.";
    QTest::newRow("strong") << "a **fee** applies"
                            << "a **fee** applies";
    QTest::newRow("emphasis both ways") << "*one* and _two_"
                                        << "_one_ and _two_";
    QTest::newRow("strong with underscores") << "__two__"
                                             << "**two**";
    QTest::newRow("strong and emphasis") << "***both***"
                                         << "**_both_**";
    QTest::newRow("nested") << "**all *of* it**"
                            << "**all ****_of_**** it**";
    QTest::newRow("underscores inside words") << "snake_case_name"
                                              << "snake_case_name";
    QTest::newRow("unclosed") << "**unclosed and *half"
                              << "**unclosed and *half";
    QTest::newRow("spaced stars") << "2 * 3 * 4"
                                  << "2 * 3 * 4";
    QTest::newRow("code keeps its marks") << "run `a *b*` now"
                                          << "run `a *b*` now";
    QTest::newRow("unmatched backtick") << "a ` b"
                                        << "a ` b";
    QTest::newRow("link") << "Write to [support](https://vundel.rw/support)."
                          << "Write to [support](https://vundel.rw/support).";
    QTest::newRow("link with title") << "[a](https://x.rw \"Title\")"
                                     << "[a](https://x.rw)";
    QTest::newRow("strong link text") << "[**b**](https://x.rw)"
                                      << "[**b**](https://x.rw)";
    QTest::newRow("brackets without link") << "[not a link] (x)"
                                           << "[not a link] (x)";
    QTest::newRow("autolink") << "<https://vundel.rw>"
                              << "[https://vundel.rw](https://vundel.rw)";
    QTest::newRow("escapes") << "\\*not\\* \\[x\\]"
                             << "*not* [x]";
    QTest::newRow("line breaks") << "- a\n- **b**"
                                 << "- a\n- **b**";
    QTest::newRow("percent after strong") << "**10%** of every gift"
                                          << "**10%** of every gift";
    // An opener too long to pair at first pairs once an inner pair shortened it.
    QTest::newRow("opener shortened by an inner pair") << "**_*_* _*x"
                                                       << "*_*_ _*x";
    QTest::newRow("code span closed by the later equal run") << "``a`b``"
                                                             << "`a`b`";
    QTest::newRow("balanced parentheses in a destination") << "[a](x(1)y)"
                                                           << "[a](x(1)y)";
    QTest::newRow("angle destination") << "[a](<x y>)"
                                       << "[a](x y)";
    QTest::newRow("brackets before a link open none") << "[[a](x)](y)"
                                                      << "[[a](x)](y)";
}

// Many openers without closers and the like: every shape still parses, and the
// result keeps the text as written.
void TestTerms::pathologicalMarkdown_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("tail");
    QTest::newRow("stars") << "*a"
                           << "";
    QTest::newRow("backticks of growing length") << "`a``"
                                                 << "";
    QTest::newRow("unclosed destinations") << "[a]("
                                           << "";
    QTest::newRow("unclosed angle destinations") << "[a](<"
                                                 << "";
    QTest::newRow("unclosed titles") << "[a]( \""
                                     << "";
    QTest::newRow("open brackets then one link") << "["
                                                 << "[x](y)";
}

void TestTerms::pathologicalMarkdown() {
    QFETCH(QString, unit);
    QFETCH(QString, tail);
    QString text;
    while (text.size() < 20000)
        text += unit;
    text += tail;
    QList<TextRun> runs;
    try {
        runs = InlineMarkdown::parse(text);
    } catch (const InlineMarkdown::ParseError&) {
        return; // refused is fine: the document shows it plainly
    }
    QString all;
    for (const TextRun& run : runs)
        all += run.text;
    QVERIFY(!all.isEmpty());
    QVERIFY(all.size() <= text.size());
}

void TestTerms::largeDocumentIsParsedOffTheWindowThread() {
    QString markdown;
    while (markdown.size() <= TermsDocument::kLargeDocument)
        markdown += QStringLiteral("## Part\n\nSome **bold** text.\n\n");
    TermsDocument document(terms(markdown), [](const QUrl&) {});
    document.setTextSelectable(true);
    QVERIFY(!document.isReady());
    QVERIFY(document.textDocument()->isEmpty());
    QSignalSpy ready(&document, &TermsDocument::ready);
    QVERIFY(ready.wait());
    QVERIFY(document.isReady());
    QCOMPARE(document.textDocument()->blockCount(), TermsDocument::blocks(markdown).size());
    QVERIFY(document.textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestTerms::inlineMarkdown() {
    QFETCH(QString, markdown);
    QFETCH(QString, runs);
    QCOMPARE(describe(InlineMarkdown::parse(markdown)), runs);
}

void TestTerms::refusedMarkdownShowsPlainText() {
    QString deep;
    for (int i = 0; i < 20; ++i)
        deep += "*a ";
    deep += "x";
    for (int i = 0; i < 20; ++i)
        deep += " a*";
    QVERIFY_THROWS_EXCEPTION(InlineMarkdown::ParseError, InlineMarkdown::parse(deep));

    const QList<TermsBlock> blocks = TermsDocument::blocks("Fine **text**\n\n" + deep);
    QCOMPARE(blocks.size(), 2);
    QVERIFY(!blocks[0].plain);
    QVERIFY(blocks[1].plain);
    QCOMPARE(blocks[1].runs.size(), 1);
    QCOMPARE(blocks[1].runs[0], TextRun{deep});

    TermsDocument document(terms("Fine **text**\n\n" + deep));
    const QList<Fragment> fine = fragments(document, 0);
    QCOMPARE(fine.size(), 2);
    QVERIFY(fine[1].format.font().bold());
    const QList<Fragment> refused = fragments(document, 1);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].text, deep);
    QVERIFY(!refused[0].format.font().bold() && !refused[0].format.font().italic());
}

void TestTerms::documentRows() {
    TermsDocument document(terms("# Title\n\nSome **bold** & <tags>\nnext line"));
    QTextDocument* text = document.textDocument();
    QCOMPARE(text->blockCount(), 2);
    const QList<Fragment> heading = fragments(document, 0);
    QCOMPARE(heading.size(), 1);
    QCOMPARE(heading[0].text, "Title");
    QVERIFY(heading[0].format.font().bold());
    // Markup-like text is shown as written; the line break stays inside the paragraph.
    QCOMPARE(text->findBlockByNumber(1).text(),
             QString("Some bold & <tags>") + QChar::LineSeparator + "next line");
    const QList<Fragment> body = fragments(document, 1);
    QCOMPARE(body.size(), 3);
    QVERIFY(!body[0].format.font().bold());
    QCOMPARE(body[1].text, "bold");
    QVERIFY(body[1].format.font().bold());
    QVERIFY(!(document.textView()->textInteractionFlags() & Qt::TextSelectableByMouse));
    document.setTextSelectable(true);
    QVERIFY(document.textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(document.textView()->isReadOnly());
}

void TestTerms::longWordsWrap() {
    TermsDocument document(terms("Start " + QString(3000, u'w') + " end"));
    document.resize(300, 100);
    document.show();
    QVERIFY(QTest::qWaitForWindowExposed(&document));
    const QTextBlock block = document.textDocument()->firstBlock();
    QVERIFY(block.layout()->lineCount() > 3);
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        QVERIFY(block.layout()->lineAt(i).naturalTextWidth() <= 300);
    // The view grows to show every line.
    QVERIFY(document.textView()->height() >= int(block.layout()->boundingRect().height()));
}

void TestTerms::documentOpensOnlyWebAndMailLinks() {
    QList<QUrl> opened;
    TermsDocument document(terms("[web](https://vundel.rw/a) [mail](mailto:help@vundel.rw) "
                                 "[file](file:///etc/x) "
                                 "[attach](mailto:help@vundel.rw?attach=/home/k/.ssh/id) "
                                 "[plain](http://vundel.rw/p)"),
                           [&](const QUrl& url) { opened.append(url); });
    QStringList hrefs;
    for (const Fragment& f : fragments(document, 0))
        if (f.format.isAnchor())
            hrefs << f.format.anchorHref();
    QCOMPARE(hrefs, QStringList({"https://vundel.rw/a", "mailto:help@vundel.rw",
                                 "mailto:help@vundel.rw?attach=/home/k/.ssh/id"}));
    QTextBrowser* view = document.textView();
    emit view->anchorClicked(QUrl("https://vundel.rw/a"));
    emit view->anchorClicked(QUrl("file:///etc/x"));
    // The build's service is reached over https: a plain http link stays text.
    emit view->anchorClicked(QUrl("http://vundel.rw/p"));
    // A mail link opens the address alone.
    emit view->anchorClicked(QUrl("mailto:help@vundel.rw?attach=/home/k/.ssh/id"));
    QCOMPARE(opened, QList<QUrl>({QUrl("https://vundel.rw/a"), QUrl("mailto:help@vundel.rw")}));
    QVERIFY(TermsDocument::linkTarget(QUrl("mailto:?to=x@y.rw")).isEmpty());
    QVERIFY(TermsDocument::linkTarget(QUrl("javascript:alert(1)")).isEmpty());
}

void TestTerms::plainHttpLinksOnlyBesideAPlainHttpService_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("apiBase");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://vundel.rw/a"
                           << "https://api.vundel.rw" << true;
    QTest::newRow("http beside https") << "http://vundel.rw/a"
                                       << "https://api.vundel.rw" << false;
    QTest::newRow("http beside http") << "http://127.0.0.1:8080/a"
                                      << "http://127.0.0.1:8080" << true;
    QTest::newRow("mail") << "mailto:help@vundel.rw"
                          << "https://api.vundel.rw" << true;
    QTest::newRow("no host") << "https:///a"
                             << "https://api.vundel.rw" << false;
    QTest::newRow("file") << "file:///etc/x"
                          << "http://127.0.0.1:8080" << false;
}

void TestTerms::plainHttpLinksOnlyBesideAPlainHttpService() {
    QFETCH(QString, link);
    QFETCH(QString, apiBase);
    QFETCH(bool, opens);
    QCOMPARE(TermsDocument::opensLink(QUrl(link), QUrl(apiBase)), opens);
}

void TestTerms::readerReportsAgreement() {
    QWidget window;
    window.resize(800, 700);
    window.show();
    auto* reader = new TermsReader(terms("# Title\n\nBody"), {}, &window);
    QPointer<TermsReader> alive(reader);
    QSignalSpy agreed(reader, &TermsReader::agreed);
    reader->open();
    QCOMPARE(reader->windowModality(), Qt::WindowModal);
    QCOMPARE(reader->size(), QSize(620, 640));
    QCOMPARE(reader->document()->textDocument()->blockCount(), 2);
    QTest::mouseClick(reader->agreeButton(), Qt::LeftButton);
    QCOMPARE(agreed.size(), 1);
    QTRY_VERIFY(!alive);
}

void TestTerms::readerCloseAgreesToNothing() {
    QWidget window;
    window.show();
    auto* reader = new TermsReader(terms("Body"), {}, &window);
    QPointer<TermsReader> alive(reader);
    QSignalSpy agreed(reader, &TermsReader::agreed);
    reader->open();
    QTest::mouseClick(reader->closeButton(), Qt::LeftButton);
    QCOMPARE(agreed.size(), 0);
    QTRY_VERIFY(!alive);

    // Escape closes it too.
    reader = new TermsReader(terms("Body"), {}, &window);
    alive = reader;
    QSignalSpy agreedAgain(reader, &TermsReader::agreed);
    reader->open();
    QTest::keyClick(reader, Qt::Key_Escape);
    QTRY_VERIFY(!alive);
    QCOMPARE(agreedAgain.size(), 0);
}

void TestTerms::title_data() {
    QTest::addColumn<bool>("acceptedBefore");
    QTest::addColumn<QString>("title");
    QTest::newRow("never accepted") << false << "Business terms";
    QTest::newRow("accepted an older version") << true << "The terms changed";
}

void TestTerms::title() {
    QFETCH(bool, acceptedBefore);
    QFETCH(QString, title);
    AccountKit kit;
    requireTerms(kit, acceptedBefore ? std::optional<QString>(Fixture::outdatedTermsVersion)
                                     : std::nullopt);
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);
    TermsView view(kit.context());
    QCOMPARE(view.title(), title);
}

void TestTerms::agreeMovesTheStateOn() {
    AccountKit kit;
    requireTerms(kit, QString(Fixture::outdatedTermsVersion));
    TermsView view(kit.context());
    QVERIFY(view.terms().isLoading());
    QVERIFY(!view.agreeButton()->isEnabled());
    view.show();
    waitForLoad(view);
    QVERIFY(view.terms().isLoaded());
    QCOMPARE(view.terms().value()->version, Fixture::termsVersion);
    QCOMPARE(view.loadView()->state(), LoadView::State::loaded);
    QVERIFY(view.agreeButton()->isEnabled());
    // The document is never kept in the cache by this screen.
    QVERIFY(!kit.h.cache.read<PerformerTerms>("performer-terms"));

    // Return is "I agree".
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    QVERIFY(view.isBusy());
    QVERIFY(!view.agreeButton()->isEnabled());
    QTRY_COMPARE(kit.auth->state().kind(), Kind::ready);
    QTRY_VERIFY(!view.isBusy());

    const auto sent = kit.h.server.requestsTo("POST", "/api/v1/performers/me/terms");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].jsonBody(), QJsonObject({{"terms_version", Fixture::termsVersion}}));
    QCOMPARE(kit.auth->performer()->terms.acceptedVersion, QString(Fixture::termsVersion));
    QCOMPARE(kit.h.cache.read<Performer>("performer")->terms.acceptedVersion,
             QString(Fixture::termsVersion));
    QVERIFY(view.errorMessage().isEmpty());
}

void TestTerms::outdatedVersionReloadsTheDocument() {
    AccountKit kit;
    requireTerms(kit, QString(Fixture::outdatedTermsVersion));
    TermsView view(kit.context());
    view.show();
    waitForLoad(view);
    // The service moves on while the user reads.
    kit.h.server.state().terms.insert("version", "2025.3");
    kit.h.server.state().terms.insert("content_markdown", "# Newer terms\n\nRead again.");

    QVERIFY(await(view.accept()).ok());
    QCOMPARE(view.errorMessage(), kOutdated);
    QVERIFY(view.errorText()->isVisible());
    QCOMPARE(view.terms().value()->version, "2025.3");
    auto* document = qobject_cast<TermsDocument*>(view.loadView()->content());
    QVERIFY(document);
    QCOMPARE(document->textDocument()->toPlainText().contains("Newer terms"), true);
    QVERIFY(!view.isBusy());
    QVERIFY(view.agreeButton()->isEnabled());
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);

    // Accepting the new version goes through and clears the message.
    QVERIFY(await(view.accept()).ok());
    QCOMPARE(kit.auth->state().kind(), Kind::ready);
    QVERIFY(view.errorMessage().isEmpty());
}

void TestTerms::otherFailureKeepsTheDocument() {
    AccountKit kit;
    requireTerms(kit, std::nullopt);
    TermsView view(kit.context());
    view.show();
    waitForLoad(view);
    kit.h.server.failNextWithError("POST", "/api/v1/performers/me/terms", 1, 503, "down", "x");
    QVERIFY(await(view.accept()).ok());
    QCOMPARE(view.errorMessage(), messages::kTrouble);
    QCOMPARE(kit.h.server.requestsTo("GET", "/api/v1/legal/performer-terms").size(), 1);
    QVERIFY(view.terms().isLoaded());
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);
    QVERIFY(view.agreeButton()->isEnabled());
}

void TestTerms::failedLoadDisablesAgreeButNotSignOut() {
    AccountKit kit;
    requireTerms(kit, std::nullopt);
    kit.h.server.failNextWithError("GET", "/api/v1/legal/performer-terms", 1, 500, "boom", "x");
    TermsView view(kit.context());
    view.show();
    waitForLoad(view);
    QVERIFY(view.terms().isFailed());
    QCOMPARE(view.loadView()->state(), LoadView::State::failed);
    QCOMPARE(view.loadView()->failureMessage(), messages::kSomethingWrong);
    QVERIFY(!view.agreeButton()->isEnabled());
    QVERIFY(view.signOutButton()->isEnabled());
    QVERIFY(await(view.accept()).ok());
    QCOMPARE(kit.h.server.requestsTo("POST", "/api/v1/performers/me/terms").size(), 0);

    QTest::mouseClick(view.loadView()->retryButton(), Qt::LeftButton);
    QTRY_VERIFY(view.terms().isLoaded());
    QVERIFY(view.agreeButton()->isEnabled());
}

void TestTerms::signOutWhileAcceptingWritesNothing() {
    AccountKit kit;
    requireTerms(kit, std::nullopt);
    TermsView view(kit.context());
    view.show();
    waitForLoad(view);
    kit.h.server.delayNext("POST", "/api/v1/performers/me/terms", 1, 300);
    auto accepting = start(view.accept());
    QVERIFY(await(kit.auth->signOut()).ok());
    QVERIFY(waitFor(accepting));
    QCOMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.auth->performer());
    QVERIFY(!kit.h.cache.read<Performer>("performer"));
    QVERIFY(!view.isBusy());
}

void TestTerms::signOutLeaves() {
    AccountKit kit;
    requireTerms(kit, std::nullopt);
    kit.h.server.delayNext("GET", "/api/v1/legal/performer-terms", 1, 300);
    auto* view = new TermsView(kit.context());
    view->show();
    QVERIFY(view->terms().isLoading());
    QTest::mouseClick(view->signOutButton(), Qt::LeftButton);
    QTRY_COMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.h.api->isSignedIn());
    // Replaced while its load still waits: the load stops with it.
    delete view;
    QTest::qWait(400);
}

QTEST_MAIN(TestTerms)
#include "tst_terms.moc"
