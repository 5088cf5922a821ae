// The terms document's blocks, the reader sheet and the terms gate against
// the stand-in: acceptance, a version that is no longer current, failures.

#include "AccountTestContext.h"
#include "screens/account/TermsDocument.h"
#include "screens/account/TermsReader.h"
#include "screens/account/TermsView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"

#include <QClipboard>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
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
    void documentSelection();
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
    QFont font;
};

// The runs of one shown block with their formats, in order.
QList<Fragment> fragments(const TermsDocument& document, int block) {
    const TermsDocument::Shown& shown = document.shownBlock(block);
    QList<Fragment> list;
    int at = 0;
    const auto plain = [&](int end) {
        if (end > at)
            list.append({shown.text.mid(at, end - at), {}, shown.font});
    };
    for (const QTextLayout::FormatRange& range : shown.formats) {
        plain(range.start);
        list.append({shown.text.mid(range.start, range.length), range.format,
                     range.format.font().resolve(shown.font)});
        at = range.start + range.length;
    }
    plain(int(shown.text.size()));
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
void requireTerms(ScreenTestKit& kit, std::optional<QString> accepted) {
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
    QCOMPARE(document.blockCount(), 0);
    QSignalSpy ready(&document, &TermsDocument::ready);
    QVERIFY(ready.wait());
    QVERIFY(document.isReady());
    QCOMPARE(document.blockCount(), TermsDocument::blocks(markdown).size());
    // Measured on workers as the window's thread lays it out: as tall as its lines.
    const int last = document.blockCount() - 1;
    const int lines =
        document.lineCount(last) * QFontMetrics(document.shownBlock(last).font).height();
    QVERIFY(qAbs(document.minimumHeight() - (document.blockTops().last() + lines)) <= 1);
    QVERIFY(document.isTextSelectable());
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
    QVERIFY(fine[1].font.bold());
    const QList<Fragment> refused = fragments(document, 1);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].text, deep);
    QVERIFY(!refused[0].font.bold() && !refused[0].font.italic());
}

void TestTerms::documentRows() {
    TermsDocument document(terms("# Title\n\nSome **bold** & <tags>\nnext line"));
    QCOMPARE(document.blockCount(), 2);
    const QList<Fragment> heading = fragments(document, 0);
    QCOMPARE(heading.size(), 1);
    QCOMPARE(heading[0].text, "Title");
    QVERIFY(heading[0].font.bold());
    // Markup-like text is shown as written; the line break stays inside the paragraph.
    QCOMPARE(document.shownBlock(1).text,
             QString("Some bold & <tags>") + QChar::LineSeparator + "next line");
    const QList<Fragment> body = fragments(document, 1);
    QCOMPARE(body.size(), 3);
    QVERIFY(!body[0].font.bold());
    QCOMPARE(body[1].text, "bold");
    QVERIFY(body[1].font.bold());
    QVERIFY(document.blockTops()[1] >= TermsDocument::kBlockSpacing);
}

void TestTerms::documentSelection() {
    TermsDocument document(terms("# Title\n\nSome **bold** & <tags>\nnext line"));
    document.resize(400, 200);
    document.show();
    QVERIFY(QTest::qWaitForWindowExposed(&document));
    const QPoint start(1, 3);
    const QPoint end(399, document.minimumHeight() - 2);
    // Not selectable: a drag selects nothing.
    QTest::mousePress(&document, Qt::LeftButton, {}, start);
    QTest::mouseMove(&document, end);
    QTest::mouseRelease(&document, Qt::LeftButton, {}, end);
    QVERIFY(document.selectedText().isEmpty());

    document.setTextSelectable(true);
    QTest::mousePress(&document, Qt::LeftButton, {}, start);
    QTest::mouseMove(&document, end);
    QTest::mouseRelease(&document, Qt::LeftButton, {}, end);
    QCOMPARE(document.selectedText(), "Title\nSome bold & <tags>\nnext line");
    QApplication::clipboard()->clear();
    QTest::keySequence(&document, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "Title\nSome bold & <tags>\nnext line");
    document.setTextSelectable(false);
    QVERIFY(document.selectedText().isEmpty());
}

void TestTerms::longWordsWrap() {
    TermsDocument document(terms("Start " + QString(3000, u'w') + " end"));
    document.resize(300, 100);
    document.show();
    QVERIFY(QTest::qWaitForWindowExposed(&document));
    QCOMPARE(document.measuredWidth(), 300);
    const int lines = document.lineCount(0);
    QVERIFY(lines > 3);
    // Every line is shown: the document is as tall as its lines.
    QVERIFY(document.minimumHeight() >= lines * QFontMetrics(document.shownBlock(0).font).height());
}

void TestTerms::documentOpensOnlyWebAndMailLinks() {
    TermsDocument all(terms("[web](https://vundel.rw/a) [mail](mailto:help@vundel.rw) "
                            "[file](file:///etc/x) "
                            "[attach](mailto:help@vundel.rw?attach=/home/k/.ssh/id)"));
    QStringList hrefs;
    for (const Fragment& f : fragments(all, 0))
        if (f.format.isAnchor())
            hrefs << f.format.anchorHref();
    QCOMPARE(hrefs, QStringList({"https://vundel.rw/a", "mailto:help@vundel.rw",
                                 "mailto:help@vundel.rw?attach=/home/k/.ssh/id"}));

    // A click on each link: a mail link opens the address alone, a file link nothing.
    const QList<std::pair<QString, QUrl>> cases = {
        {"[web](https://vundel.rw/a) after", QUrl("https://vundel.rw/a")},
        {"[attach](mailto:help@vundel.rw?attach=/home/k/.ssh/id) after",
         QUrl("mailto:help@vundel.rw")},
        {"[file](file:///etc/x) after", QUrl()},
        // The build's service is reached over https: a plain http link stays text.
        {"[plain](http://vundel.rw/p) after", QUrl()},
    };
    for (const auto& [markdown, expected] : cases) {
        QList<QUrl> opened;
        TermsDocument document(terms(markdown), [&](const QUrl& url) { opened.append(url); });
        document.resize(400, 100);
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(3, 5));
        QCOMPARE(opened, expected.isEmpty() ? QList<QUrl>() : QList<QUrl>({expected}));
    }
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
    QCOMPARE(reader->document()->blockCount(), 2);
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
    ScreenTestKit kit;
    requireTerms(kit, acceptedBefore ? std::optional<QString>(Fixture::outdatedTermsVersion)
                                     : std::nullopt);
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);
    TermsView view(accountContext(kit));
    QCOMPARE(view.title(), title);
}

void TestTerms::agreeMovesTheStateOn() {
    ScreenTestKit kit;
    requireTerms(kit, QString(Fixture::outdatedTermsVersion));
    TermsView view(accountContext(kit));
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
    ScreenTestKit kit;
    requireTerms(kit, QString(Fixture::outdatedTermsVersion));
    TermsView view(accountContext(kit));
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
    QCOMPARE(document->shownBlock(0).text, "Newer terms");
    QVERIFY(!view.isBusy());
    QVERIFY(view.agreeButton()->isEnabled());
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);

    // Accepting the new version goes through and clears the message.
    QVERIFY(await(view.accept()).ok());
    QCOMPARE(kit.auth->state().kind(), Kind::ready);
    QVERIFY(view.errorMessage().isEmpty());
}

void TestTerms::otherFailureKeepsTheDocument() {
    ScreenTestKit kit;
    requireTerms(kit, std::nullopt);
    TermsView view(accountContext(kit));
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
    ScreenTestKit kit;
    requireTerms(kit, std::nullopt);
    kit.h.server.failNextWithError("GET", "/api/v1/legal/performer-terms", 1, 500, "boom", "x");
    TermsView view(accountContext(kit));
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
    ScreenTestKit kit;
    requireTerms(kit, std::nullopt);
    TermsView view(accountContext(kit));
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
    ScreenTestKit kit;
    requireTerms(kit, std::nullopt);
    kit.h.server.delayNext("GET", "/api/v1/legal/performer-terms", 1, 300);
    auto* view = new TermsView(accountContext(kit));
    view->show();
    QVERIFY(view->terms().isLoading());
    QTest::mouseClick(view->signOutButton(), Qt::LeftButton);
    QTRY_COMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.h.api->isSignedIn());
    // Replaced while its load still waits: the load stops with it.
    delete view;
    QTRY_VERIFY(kit.requestsEnded());
}

QTEST_MAIN(TestTerms)
#include "tst_terms.moc"
