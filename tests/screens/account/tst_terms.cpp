// The terms document's blocks, the reader sheet and the terms gate against
// the stand-in: acceptance, a version that is no longer current, failures.

#include "AccountTestContext.h"
#include "screens/account/TermsDocument.h"
#include "screens/account/TermsReader.h"
#include "screens/account/TermsView.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorText.h"
#include "ui/LoadView.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QClipboard>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using Kind = AuthModel::State::Kind;

// Tests of the terms from text to acceptance. The first group checks pure parsing: blocks(),
// inline runs and refused input. The second shows a TermsDocument, often inside Reading, and
// checks layout, selection, links, keys and the accessibility interface. The last group drives the
// TermsReader sheet and the TermsView gate, where requireTerms() sets up a profile that has to
// accept and the test server answers loads and acceptances.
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
    void refusedLinksAreText_data();
    void refusedLinksAreText();
    void tabReachesTheDocumentAndStepsThroughItsLinks();
    void shiftTabStepsBack();
    void returnOpensTheFocusedLink();
    void tabBringsALinkIntoSight();
    void tabStartsFromWhatIsInSight();
    void keysScroll_data();
    void keysScroll();
    void accessibleTextByLine();
    void accessibleTextByWordAndParagraph();
    void accessibleCaretAndSelection();
    void accessibleLinks();
    void readerReportsAgreement();
    void readerCloseAgreesToNothing();
    void readerDocumentTakesTheFocusByTab();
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

// The form's own wording for a refused old version; outdatedVersionReloadsTheDocument() compares
// it in full.
const QString kOutdated =
    QStringLiteral("The business terms were updated. Read the new version and accept again.");

// Each block as "h:" or "p:" (heading or paragraph), then "!" when shown as
// plain text, then its text.
QStringList describe(const QList<TermsBlock>& blocks) {
    QStringList out;
    // "# Title" gives "h:Title", and a paragraph whose inline Markdown was refused gives "p!:" and
    // its source text.
    for (const TermsBlock& b : blocks)
        out << QString(b.heading ? "h" : "p") + (b.plain ? "!" : "") + ":" + b.text();
    return out;
}

// The runs written back in one canonical Markdown form.
struct Fragment {
    QString text;
    // Left empty for text that no format range covers.
    QTextCharFormat format;
    // Complete font, with whatever the range leaves open filled in from the block's font.
    QFont font;
};

// The runs of one shown block with their formats, in order.
QList<Fragment> fragments(const TermsDocument& document, int block) {
    const TermsDocument::Shown& shown = document.shownBlock(block);
    QList<Fragment> list;
    // End of the text already turned into fragments, as an index into the shown text.
    int at = 0;
    // Adds the uncovered text from "at" up to "end". Two ranges that touch, or one that starts the
    // block, leave no gap and so no empty fragment.
    const auto plain = [&](int end) {
        if (end > at)
            list.append({shown.text.mid(at, end - at), {}, shown.font});
    };
    // Relies on ranges that are sorted and do not overlap. For "Some bold & <tags>" with one range
    // at 5 of length 4, the list becomes "Some ", "bold" and " & <tags>".
    for (const QTextLayout::FormatRange& range : shown.formats) {
        plain(range.start);
        list.append({shown.text.mid(range.start, range.length), range.format,
                     range.format.font().resolve(shown.font)});
        at = range.start + range.length;
    }
    // The text after the last range, or the whole block when there are no ranges.
    plain(int(shown.text.size()));
    return list;
}

// Marks are added from the inside out: code, emphasis, strong, link. "***both***" therefore reads
// "**_both_**". Runs are written one by one, so neighbours that share a style each carry its
// marks: "**all *of* it**" is three strong runs and reads "**all ****_of_**** it**".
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

// Only the Markdown matters to the document tests; version, date and the remaining field are fixed
// fillers.
PerformerTerms terms(const QString& markdown) {
    return PerformerTerms{"2025.2", "2025-02-01", "abc", markdown};
}

// A profile that accepted an older version and must accept the current one.
void requireTerms(ScreenTestKit& kit, std::optional<QString> accepted) {
    QJsonObject status{{"current_version", Fixture::termsVersion}, {"acceptance_required", true}};
    // Without this key the profile counts as one that has not accepted any version, which changes
    // the gate's title.
    if (accepted)
        status.insert("accepted_version", *accepted);
    kit.reshapePerformer("terms", status);
}

// A timeout fails the test but returns from this helper only, so the caller's next lines still
// run.
void waitForLoad(TermsView& view) {
    QTRY_VERIFY(!view.terms().isLoading());
}

// A field, the document in a scrolling view, a button: what Tab walks through.
struct Reading {
    // The window owns the widgets through its layout, and the scroll area owns the document. The
    // pointers kept here are borrowed and last as long as the window.
    explicit Reading(const QString& markdown, QSize size = {400, 300}) {
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit;
        scroll = new QScrollArea;
        // The document follows the width of the viewport, so its text wraps there and just its
        // height makes the view scroll.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // As in the sheet: the document scrolls its view, which is no stop of its own.
        scroll->setFocusPolicy(Qt::NoFocus);
        // Records the address instead of opening it. The callback holds this object's address, so
        // a Reading has to stay where it was created.
        document = new TermsDocument(terms(markdown), [this](const QUrl& url) { opened << url; });
        document->setTextSelectable(true);
        scroll->setWidget(document);
        after = new QPushButton("After");
        // The widgets join the window in this order, which is also the order Tab visits them:
        // field, document, button.
        layout->addWidget(before);
        layout->addWidget(scroll, 1);
        layout->addWidget(after);
        window.resize(size);
        window.show();
    }
    bool ready() {
        // Keyboard focus needs an active window, and without it the hasFocus() checks would fail
        // for reasons unrelated to the document.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        before->setFocus();
        // A positive width means the text has been laid out; link rectangles, line counts and the
        // scroll range depend on that.
        return QTest::qWaitFor([this] { return document->measuredWidth() > 0; });
    }
    void tab(bool back = false) {
        // The key goes to the widget that has the focus now, as a real key press would. The window
        // is the fallback when nothing has it.
        QWidget* focused = QApplication::focusWidget();
        // Qt reports Shift+Tab as Key_Backtab together with the Shift modifier, so both are sent.
        QTest::keyClick(focused ? focused : &window, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QScrollBar* bar() const { return scroll->verticalScrollBar(); }

    QWidget window;
    QLineEdit* before;
    QScrollArea* scroll;
    TermsDocument* document;
    QPushButton* after;
    QList<QUrl> opened;
};

// For counts up to nine each paragraph is 78 characters long, a number accessibleTextByLine()
// builds on. The blank line after each one makes it a block of its own.
QString paragraphs(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString("Paragraph %1 of the terms, long enough to wrap across lines of a narrow "
                        "window.\n\n")
                    .arg(i + 1);
    return text;
}

QAccessibleTextInterface* textOf(TermsDocument* document) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(document);
    // Null when the document has no accessible interface; callers that check it fail cleanly
    // instead of crashing.
    return iface ? iface->textInterface() : nullptr;
}

} // namespace

void TestTerms::blocks_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("expected");
    // Lines that follow a heading without a blank line belong to it, so the last block is one
    // heading of three lines. Extra blank lines between blocks add nothing.
    QTest::newRow("heading, paragraph, heading block with further lines")
        << "# Title\n\nSome **bold** text\n\n\n\n## Part two\nline one\nline two"
        << QStringList{"h:Title", "p:Some bold text", "h:Part two\nline one\nline two"};
    // A heading mark with no text still makes a block, with an empty title.
    QTest::newRow("a number sign alone") << "#" << QStringList{"h:"};
    // "- three" stays text inside the paragraph: lists are not parsed.
    QTest::newRow("single line breaks keep one block")
        << "one\ntwo\n- three" << QStringList{"p:one\ntwo\n- three"};
    // A line of spaces and tabs separates blocks like an empty one, and white space at a block's
    // edges is trimmed.
    QTest::newRow("white space around blocks") << "\n\n  first  \n\n \t \n\nsecond\n"
                                               << QStringList{"p:first", "p:second"};
    // An odd number of line feeds must not leave an empty block or a stray line break.
    QTest::newRow("three line feeds") << "a\n\n\nb" << QStringList{"p:a", "p:b"};
    QTest::newRow("markers stay as typed")
        << "1. one\n> quoted" << QStringList{"p:1. one\n> quoted"};
    QTest::newRow("heading marks and spaces")
        << "###   \tSpaced title \t" << QStringList{"h:Spaced title"};
    // No text gives no blocks, rather than one empty paragraph.
    QTest::newRow("empty document") << "" << QStringList{};
}

void TestTerms::blocks() {
    QFETCH(QString, markdown);
    QFETCH(QStringList, expected);
    // describe() turns the blocks into strings, so one comparison covers kind, plainness, text and
    // order.
    QCOMPARE(describe(TermsDocument::blocks(markdown)), expected);
}

void TestTerms::inlineMarkdown_data() {
    QTest::addColumn<QString>("markdown");
    // Written in the canonical form of describe(), which can differ from the source: "*one*" is
    // expected back as "_one_".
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
    // An underscore between letters opens nothing; otherwise names like this one would lose their
    // underscores and turn partly italic.
    QTest::newRow("underscores inside words") << "snake_case_name"
                                              << "snake_case_name";
    // Marks without a partner stay in the text as typed.
    QTest::newRow("unclosed") << "**unclosed and *half"
                              << "**unclosed and *half";
    // A star with a space on both sides can neither open nor close.
    QTest::newRow("spaced stars") << "2 * 3 * 4"
                                  << "2 * 3 * 4";
    // Inside a code span the stars are content, so the run is code and has no emphasis.
    QTest::newRow("code keeps its marks") << "run `a *b*` now"
                                          << "run `a *b*` now";
    QTest::newRow("unmatched backtick") << "a ` b"
                                        << "a ` b";
    QTest::newRow("link") << "Write to [support](https://vundel.rw/support)."
                          << "Write to [support](https://vundel.rw/support).";
    // The title is accepted as syntax and then dropped; a run keeps the destination only.
    QTest::newRow("link with title") << "[a](https://x.rw \"Title\")"
                                     << "[a](https://x.rw)";
    QTest::newRow("strong link text") << "[**b**](https://x.rw)"
                                      << "[**b**](https://x.rw)";
    QTest::newRow("brackets without link") << "[not a link] (x)"
                                           << "[not a link] (x)";
    QTest::newRow("autolink") << "<https://vundel.rw>"
                              << "[https://vundel.rw](https://vundel.rw)";
    // The backslash goes and the mark it protects stays as ordinary text.
    QTest::newRow("escapes") << "\\*not\\* \\[x\\]"
                             << "*not* [x]";
    // The leading hyphens and the line break survive while the strong text on the second line is
    // still recognised.
    QTest::newRow("line breaks") << "- a\n- **b**"
                                 << "- a\n- **b**";
    QTest::newRow("percent after strong") << "**10%** of every gift"
                                          << "**10%** of every gift";
    // An opener too long to pair at first pairs once an inner pair shortened it.
    QTest::newRow("opener shortened by an inner pair") << "**_*_* _*x"
                                                       << "*_*_ _*x";
    // A span opened by two backticks ends at the next run of exactly two, so the single one inside
    // is content. describe() writes code with one backtick, hence the shorter marks in the
    // expected text.
    QTest::newRow("code span closed by the later equal run") << "``a`b``"
                                                             << "`a`b`";
    // The inner pair of parentheses belongs to the address "x(1)y"; the first closing one does not
    // end it.
    QTest::newRow("balanced parentheses in a destination") << "[a](x(1)y)"
                                                           << "[a](x(1)y)";
    // Angle brackets allow a space in the address and are not part of it.
    QTest::newRow("angle destination") << "[a](<x y>)"
                                       << "[a](x y)";
    // Links do not nest: "[a](x)" becomes the link, and the brackets around it with "(y)" stay
    // text.
    QTest::newRow("brackets before a link open none") << "[[a](x)](y)"
                                                      << "[[a](x)](y)";
}

// Many openers without closers and the like: every shape still parses, and the
// result keeps the text as written.
void TestTerms::pathologicalMarkdown_data() {
    // Repeated until the text has at least 20000 characters, after which the tail is added once.
    // "*a" alone gives 10000 openers.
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
    // Twenty thousand brackets that open nothing, followed by one real link.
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
    // The parser may give up by throwing ParseError, but it has to come back either way.
    try {
        runs = InlineMarkdown::parse(text);
    } catch (const InlineMarkdown::ParseError&) {
        return; // refused is fine: the document shows it plainly
    }
    QString all;
    for (const TextRun& run : runs)
        all += run.text;
    QVERIFY(!all.isEmpty());
    // Parsing can take marks away but must not add text, so the joined runs are at most as long as
    // the source.
    QVERIFY(all.size() <= text.size());
}

void TestTerms::largeDocumentIsParsedOffTheWindowThread() {
    QString markdown;
    // Ends one step above the limit, where the document switches to parsing in the background.
    while (markdown.size() <= TermsDocument::kLargeDocument)
        markdown += QStringLiteral("## Part\n\nSome **bold** text.\n\n");
    TermsDocument document(terms(markdown), [](const QUrl&) {});
    document.setTextSelectable(true);
    // Directly after construction the document exists but is empty, so callers must wait for
    // ready() before they ask for blocks.
    QVERIFY(!document.isReady());
    QCOMPARE(document.blockCount(), 0);
    // Connected before the event loop gets a turn. A spy created later could miss the signal, and
    // wait() would then run into its timeout.
    QSignalSpy ready(&document, &TermsDocument::ready);
    QVERIFY(ready.wait());
    QVERIFY(document.isReady());
    // The background result is held against a direct parse of the same text.
    QCOMPARE(document.blockCount(), TermsDocument::blocks(markdown).size());
    // Measured on workers as the window's thread lays it out: as tall as its lines.
    const int last = document.blockCount() - 1;
    const int lines =
        document.lineCount(last) * QFontMetrics(document.shownBlock(last).font).height();
    // The document should end where its last block ends: that block's top plus its lines at the
    // font's height. One pixel is left for rounding.
    QVERIFY(qAbs(document.minimumHeight() - (document.blockTops().last() + lines)) <= 1);
    // The setting made before the document was ready is still in force afterwards.
    QVERIFY(document.isTextSelectable());
}

void TestTerms::inlineMarkdown() {
    QFETCH(QString, markdown);
    QFETCH(QString, runs);
    // A ParseError is not expected for these rows, so one that is thrown makes the row fail.
    QCOMPARE(describe(InlineMarkdown::parse(markdown)), runs);
}

void TestTerms::refusedMarkdownShowsPlainText() {
    // Twenty openers, an "x" and twenty closers make emphasis nested twenty deep, which is more
    // than the parser accepts.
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
    // The refusal stays within its own block: the one before it keeps its bold text.
    QVERIFY(blocks[1].plain);
    QCOMPARE(blocks[1].runs.size(), 1);
    // A run built from text alone has no style and no link, so this also shows that the source,
    // stars included, was kept whole.
    QCOMPARE(blocks[1].runs[0], TextRun{deep});

    TermsDocument document(terms("Fine **text**\n\n" + deep));
    const QList<Fragment> fine = fragments(document, 0);
    // "Fine " and "text", the second of them bold.
    QCOMPARE(fine.size(), 2);
    QVERIFY(fine[1].font.bold());
    const QList<Fragment> refused = fragments(document, 1);
    QCOMPARE(refused.size(), 1);
    // The readers see the stars as typed, in the block's ordinary font.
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
    // "Some ", "bold", and the rest including the second line.
    QCOMPARE(body.size(), 3);
    QVERIFY(!body[0].font.bold());
    QCOMPARE(body[1].text, "bold");
    QVERIFY(body[1].font.bold());
    // A lower bound only, as the heading's own height depends on the font.
    QVERIFY(document.blockTops()[1] >= TermsDocument::kBlockSpacing);
}

void TestTerms::documentSelection() {
    TermsDocument document(terms("# Title\n\nSome **bold** & <tags>\nnext line"));
    document.resize(400, 200);
    document.show();
    QVERIFY(QTest::qWaitForWindowExposed(&document));
    // From the first line's left edge to just above the bottom at the right, so the drag passes
    // over all of the text.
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
    // Blocks are joined by one line feed, and the line separator used for display comes back as a
    // line feed too.
    QCOMPARE(document.selectedText(), "Title\nSome bold & <tags>\nnext line");
    // Emptied first, so text left from elsewhere cannot make the copy look successful.
    QApplication::clipboard()->clear();
    QTest::keySequence(&document, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), "Title\nSome bold & <tags>\nnext line");
    document.setTextSelectable(false);
    // Switching selection off also drops what was selected.
    QVERIFY(document.selectedText().isEmpty());
}

void TestTerms::longWordsWrap() {
    // Three thousand letters without a place to break: lines can fit the window only by breaking
    // inside the word.
    TermsDocument document(terms("Start " + QString(3000, u'w') + " end"));
    document.resize(300, 100);
    document.show();
    QVERIFY(QTest::qWaitForWindowExposed(&document));
    QCOMPARE(document.measuredWidth(), 300);
    const int lines = document.lineCount(0);
    // "Start", the word and "end" would need three lines if the word were left whole, so more than
    // three shows that it was broken.
    QVERIFY(lines > 3);
    // Every line is shown: the document is as tall as its lines.
    QVERIFY(document.minimumHeight() >= lines * QFontMetrics(document.shownBlock(0).font).height());
}

void TestTerms::documentOpensOnlyWebAndMailLinks() {
    TermsDocument all(terms("[web](https://vundel.rw/a) [mail](mailto:help@vundel.rw) "
                            "[file](file:///etc/x) "
                            "[attach](mailto:help@vundel.rw?attach=/home/k/.ssh/id)"));
    // The targets of the parts shown as links, in reading order. The file link must be missing
    // from it.
    QStringList hrefs;
    for (const Fragment& f : fragments(all, 0))
        if (f.format.isAnchor())
            hrefs << f.format.anchorHref();
    // The attachment query is still in the shown format; it is taken off when the link is opened,
    // as the click cases below show.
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
        // A new list and a new document per case, so one click cannot be mistaken for another's.
        QList<QUrl> opened;
        TermsDocument document(terms(markdown), [&](const QUrl& url) { opened.append(url); });
        document.resize(400, 100);
        document.show();
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        // Every case starts with its link, so a point near the top left corner falls on it.
        QTest::mouseClick(&document, Qt::LeftButton, {}, QPoint(3, 5));
        // An empty URL in the table means that nothing may be opened, not that an empty address is
        // passed on.
        QCOMPARE(opened, expected.isEmpty() ? QList<QUrl>() : QList<QUrl>({expected}));
    }
    // The address must be in the path of a mail link. One given only as a "to" query is refused,
    // since the query is dropped.
    QVERIFY(TermsDocument::linkTarget(QUrl("mailto:?to=x@y.rw")).isEmpty());
    QVERIFY(TermsDocument::linkTarget(QUrl("javascript:alert(1)")).isEmpty());
}

void TestTerms::plainHttpLinksOnlyBesideAPlainHttpService_data() {
    QTest::addColumn<QString>("link");
    // The address the service is reached at; its scheme decides whether plain http links are let
    // through.
    QTest::addColumn<QString>("apiBase");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://vundel.rw/a"
                           << "https://api.vundel.rw" << true;
    // The same kind of link as in the next row but one service apart: https here refuses it, http
    // there accepts it.
    QTest::newRow("http beside https") << "http://vundel.rw/a"
                                       << "https://api.vundel.rw" << false;
    QTest::newRow("http beside http") << "http://127.0.0.1:8080/a"
                                      << "http://127.0.0.1:8080" << true;
    QTest::newRow("mail") << "mailto:help@vundel.rw"
                          << "https://api.vundel.rw" << true;
    // The scheme alone is not enough; an https address without a host is refused.
    QTest::newRow("no host") << "https:///a"
                             << "https://api.vundel.rw" << false;
    // A plain http service widens the rule to http links and to nothing else.
    QTest::newRow("file") << "file:///etc/x"
                          << "http://127.0.0.1:8080" << false;
}

void TestTerms::plainHttpLinksOnlyBesideAPlainHttpService() {
    QFETCH(QString, link);
    QFETCH(QString, apiBase);
    QFETCH(bool, opens);
    // linkTarget() answers with an empty URL when it refuses a link.
    QCOMPARE(!TermsDocument::linkTarget(QUrl(link), QUrl(apiBase)).isEmpty(), opens);
}

void TestTerms::refusedLinksAreText_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("isLink");
    QTest::newRow("web") << "https://vundel.rw/a" << true;
    QTest::newRow("mail") << "mailto:help@vundel.rw" << true;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("plain http beside https") << "http://vundel.rw/p" << false;
}

void TestTerms::refusedLinksAreText() {
    QFETCH(QString, link);
    QFETCH(bool, isLink);
    // The link stands between plain words, so the flags below have to come from its own fragment.
    TermsDocument document(terms("Read [the page](" + link + ") first"));
    const QList<Fragment> parts = fragments(document, 0);
    // Collected over all fragments: if a single one is underlined, anchored or coloured, the flag
    // is set.
    bool underlined = false;
    bool anchored = false;
    bool coloured = false;
    for (const Fragment& f : parts) {
        underlined |= f.font.underline();
        anchored |= f.format.isAnchor();
        coloured |= f.format.hasProperty(QTextFormat::ForegroundBrush);
    }
    QCOMPARE(underlined, isLink);
    QCOMPARE(anchored, isLink);
    QCOMPARE(coloured, isLink);
    // All four signs go together. A refused link is not underlined, coloured or anchored, and Tab
    // does not stop at it.
    QCOMPARE(document.linkCount(), isLink ? 1 : 0);
}

void TestTerms::tabReachesTheDocumentAndStepsThroughItsLinks() {
    Reading r("See [one](https://vundel.rw/1) and [two](mailto:help@vundel.rw).\n\n"
              "A [file](file:///etc/x) is text.\n\n[three](https://vundel.rw/3)");
    QVERIFY(r.ready());
    // The file link is not counted, and numbering runs on from the first block to the last, so
    // "three" has index 2.
    QCOMPARE(r.document->linkCount(), 3);
    QVERIFY(r.before->hasFocus());
    r.tab();
    QVERIFY(r.document->hasFocus());
    // -1 means that the document itself has the focus and none of its links. The first Tab stops
    // here before it goes to the links.
    QCOMPARE(r.document->focusedLink(), -1);
    QStringList reached;
    for (int i = 0; i < 3; ++i) {
        r.tab();
        QVERIFY(r.document->hasFocus());
        // Compared by text rather than index, so the order on screen is what is tested.
        reached << r.document->linkText(r.document->focusedLink());
    }
    QCOMPARE(reached, QStringList({"one", "two", "three"}));
    // After the last link the focus leaves the document.
    r.tab();
    QVERIFY(r.after->hasFocus());
    // Leaving resets the focused link, so no link remains marked in a document without focus.
    QCOMPARE(r.document->focusedLink(), -1);
}

void TestTerms::shiftTabStepsBack() {
    Reading r("[one](https://vundel.rw/1) and [two](https://vundel.rw/2)");
    QVERIFY(r.ready());
    // Starts behind the document, so that Shift+Tab enters it from the end. Four steps lead back
    // to the field: link 1, link 0, the text, the field.
    r.after->setFocus();
    // Back into the document: its last link first, then the one before, then the text itself.
    r.tab(true);
    QVERIFY(r.document->hasFocus());
    QCOMPARE(r.document->focusedLink(), 1);
    r.tab(true);
    QCOMPARE(r.document->focusedLink(), 0);
    r.tab(true);
    QVERIFY(r.document->hasFocus());
    // The stop on the text itself exists in both directions.
    QCOMPARE(r.document->focusedLink(), -1);
    r.tab(true);
    QVERIFY(r.before->hasFocus());
}

void TestTerms::returnOpensTheFocusedLink() {
    Reading r("Write to [support](mailto:help@vundel.rw?attach=/home/k/.ssh/id) or read "
              "[the help](https://vundel.rw/help).");
    QVERIFY(r.ready());
    r.tab();
    // No link has the focus yet: Return opens nothing.
    QTest::keyClick(r.document, Qt::Key_Return);
    QVERIFY(r.opened.isEmpty());
    r.tab();
    QTest::keyClick(r.document, Qt::Key_Return);
    // Through the safe-address rule: the mail address alone.
    QCOMPARE(r.opened, QList<QUrl>({QUrl("mailto:help@vundel.rw")}));
    r.tab();
    // The keypad's Enter is a key of its own in Qt and has to open a link just as Return does.
    QTest::keyClick(r.document, Qt::Key_Enter);
    // The list keeps growing over the test, so it also shows that the first link was not opened
    // twice.
    QCOMPARE(r.opened,
             QList<QUrl>({QUrl("mailto:help@vundel.rw"), QUrl("https://vundel.rw/help")}));
}

void TestTerms::tabBringsALinkIntoSight() {
    Reading r(paragraphs(40) + "The [last link](https://vundel.rw/last).");
    QVERIFY(r.ready());
    // Makes sure there is something to scroll; in a text that fits, the checks below would hold by
    // themselves.
    QVERIFY(r.bar()->maximum() > 0);
    r.tab();
    // Reaching the document does not scroll it. The jump comes with the Tab that focuses the link
    // at the end.
    QCOMPARE(r.bar()->value(), 0);
    r.tab();
    QCOMPARE(r.document->focusedLink(), 0);
    const QRect link = r.document->linkRect(0);
    // The visible part in the document's own coordinates: the viewport's top left corner is mapped
    // into the document and its size added, so it can be compared with linkRect().
    const QRect seen(r.document->mapFrom(r.scroll->viewport(), QPoint(0, 0)),
                     r.scroll->viewport()->size());
    // The link must be visible as a whole. On failure the message gives both positions.
    QVERIFY2(seen.contains(link), qPrintable(QString("link at %1, view from %2 to %3")
                                                 .arg(link.top())
                                                 .arg(seen.top())
                                                 .arg(seen.bottom())));
}

void TestTerms::tabStartsFromWhatIsInSight() {
    QString markdown;
    for (int i = 1; i <= 60; ++i)
        markdown += QString("Paragraph %1 with [link %1](https://vundel.rw/%1).\n\n").arg(i);
    Reading r(markdown);
    QVERIFY(r.ready());
    // A reader halfway down: Tab goes to the first link in sight, not back to the top.
    r.bar()->setValue(r.bar()->maximum() / 2);
    const int at = r.bar()->value();
    r.tab();
    // Entering the document leaves the reading position alone.
    QCOMPARE(r.bar()->value(), at);
    r.tab();
    const int link = r.document->focusedLink();
    // Index 0 would mean that Tab had gone back to the first link of the text.
    QVERIFY(link > 0);
    const QRect seen(r.document->mapFrom(r.scroll->viewport(), QPoint(0, 0)),
                     r.scroll->viewport()->size());
    QVERIFY(seen.contains(r.document->linkRect(link)));
    // The link before it starts above the visible part, so the focused one is the first link fully
    // in sight.
    QVERIFY(r.document->linkRect(link - 1).top() < seen.top());
    // No scrolling was needed, since the link was visible already.
    QCOMPARE(r.bar()->value(), at);
}

void TestTerms::keysScroll_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    // A name instead of a number: step, page and maximum are known only after the layout, and
    // keysScroll() looks them up then.
    QTest::addColumn<QString>("expected");
    using K = QList<QKeyCombination>;
    QTest::newRow("down") << K{Qt::Key_Down} << "single";
    // Two steps down and one up leave one step, which shows that up undoes exactly one down.
    QTest::newRow("down, up") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "single";
    QTest::newRow("page down") << K{Qt::Key_PageDown} << "page";
    QTest::newRow("space") << K{Qt::Key_Space} << "page";
    QTest::newRow("page down twice, page up")
        << K{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << "page";
    QTest::newRow("end") << K{Qt::Key_End} << "max";
    QTest::newRow("end, home") << K{Qt::Key_End, Qt::Key_Home} << "zero";
    // Shift+Space goes one page up, the opposite of Space.
    QTest::newRow("end, shift space")
        << K{Qt::Key_End, Qt::ShiftModifier | Qt::Key_Space} << "max - page";
}

void TestTerms::keysScroll() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, expected);
    Reading r(paragraphs(40));
    QVERIFY(r.ready());
    r.tab();
    QVERIFY(r.document->hasFocus());
    QScrollBar* bar = r.bar();
    // More than two pages are needed, or the end would cut the second Page Down short. With 1.5
    // pages, two down and one up would end at 0.5 instead of 1.
    QVERIFY(bar->maximum() > 2 * bar->pageStep());
    for (const QKeyCombination key : keys)
        QTest::keyClick(r.document, key.key(), key.keyboardModifiers());
    // Translates the row's word with the bar's own values; the last branch stands for "max -
    // page".
    const int want = expected == "single" ? bar->singleStep()
                     : expected == "page" ? bar->pageStep()
                     : expected == "max"  ? bar->maximum()
                     : expected == "zero" ? 0
                                          : bar->maximum() - bar->pageStep();
    QCOMPARE(bar->value(), want);
    // Scrolling by key must not move the focus out of the document.
    QVERIFY(r.document->hasFocus());
}

void TestTerms::accessibleTextByLine() {
    Reading r(paragraphs(3) + "Last **words**.");
    QVERIFY(r.ready());
    QAccessibleTextInterface* text = textOf(r.document);
    QVERIFY(text);
    // Three paragraphs of 78 characters, one line feed after each, and the 11 characters of "Last
    // words." make 248. The stars are not counted because the interface sees the shown text.
    QCOMPARE(text->characterCount(), 3 * 78 + 3 + 11);
    QCOMPARE(text->text(0, text->characterCount()).count(u'\n'), 3);
    QCOMPARE(text->text(0, 9), "Paragraph");
    // The second block's lines as painted at the window's width.
    const int block = 1;
    // The text below is about separate lines, so the paragraph must really wrap at this width.
    QVERIFY(r.document->lineCount(block) > 1);
    const QString shown = r.document->shownBlock(block).text;
    // Offset of the second block in the whole text: the 78 characters of the first plus the line
    // feed between them, so 79.
    const int base = int(r.document->shownBlock(0).text.size()) + 1;
    QStringList lines;
    {
        // The document's own lines, read back from what it paints.
        int start = 0;
        int end = 0;
        int offset = base;
        // Goes from line to line by using each line's end as the next offset.
        while (offset < base + shown.size()) {
            lines << text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, offset);
            // An empty line would leave the offset where it is and the loop would not end; this
            // check leaves the test instead.
            QVERIFY(end > start);
            offset = end;
        }
    }
    QCOMPARE(lines.size(), r.document->lineCount(block));
    // Joined without a separator the lines give the block again, so the space at a wrap belongs to
    // one of them and nothing is lost or doubled.
    QCOMPARE(lines.join(QString()), shown);
    QVERIFY(lines.first().startsWith("Paragraph 2 of the terms"));
    // A line from anywhere inside it, and its neighbours.
    int start = 0;
    int end = 0;
    // Three characters into the second line, so that the answers cannot depend on standing at its
    // start.
    const int middle = base + int(lines[0].size()) + 3;
    QCOMPARE(text->textAtOffset(middle, QAccessible::LineBoundary, &start, &end), lines[1]);
    QCOMPARE(text->textBeforeOffset(middle, QAccessible::LineBoundary, &start, &end), lines[0]);
    // The offsets reported belong to the line returned, not to the one asked from.
    QCOMPARE(start, base);
    // After the block's last line comes the next block's first, past the line feed.
    text->textAtOffset(base + int(shown.size()) - 1, QAccessible::LineBoundary, &start, &end);
    QVERIFY(text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end)
                .startsWith("Paragraph 3"));
    // 79 + 78 + 1 = 158: the line feed between the blocks is part of neither line.
    QCOMPARE(start, base + int(shown.size()) + 1);
    // The last line of the document, formatting left out.
    QCOMPARE(text->textAtOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end),
             "Last words.");
    // The offset just past the last character is valid too and gives the last line.
    QCOMPARE(end, text->characterCount());
}

void TestTerms::accessibleTextByWordAndParagraph() {
    Reading r("# Title\n\nOne two, three.\nSecond sentence here.");
    QVERIFY(r.ready());
    QAccessibleTextInterface* text = textOf(r.document);
    int start = 0;
    int end = 0;
    QCOMPARE(text->text(0, text->characterCount()),
             "Title\nOne two, three.\nSecond sentence here.");
    // "Title" and its line feed fill offsets 0 to 5, "One" starts at 6 and "two" at 10. Offset 11
    // is the "w", and the end of 13 is one past the word.
    QCOMPARE(text->textAtOffset(11, QAccessible::WordBoundary, &start, &end), "two");
    QCOMPARE(start, 10);
    QCOMPARE(end, 13);
    // The comma counts as a unit of its own, and it follows "two" directly.
    QCOMPARE(text->textAfterOffset(11, QAccessible::WordBoundary, &start, &end), ",");
    QCOMPARE(text->textAtOffset(7, QAccessible::WordBoundary, &start, &end), "One");
    QCOMPARE(start, 6);
    // A paragraph is a whole block, so the line break inside it does not split it.
    QCOMPARE(text->textAtOffset(8, QAccessible::ParagraphBoundary, &start, &end),
             "One two, three.\nSecond sentence here.");
    QCOMPARE(start, 6);
    QCOMPARE(text->textAtOffset(2, QAccessible::ParagraphBoundary, &start, &end), "Title");
    QCOMPARE(text->textAfterOffset(2, QAccessible::ParagraphBoundary, &start, &end),
             "One two, three.\nSecond sentence here.");
    QCOMPARE(text->textAtOffset(6, QAccessible::CharBoundary, &start, &end), "O");
    // The line feed between two blocks is a character with its own offset, although no block
    // contains it.
    QCOMPARE(text->textAtOffset(5, QAccessible::CharBoundary, &start, &end), "\n");
    // Without a boundary the answer is the entire text, whatever the offset.
    QCOMPARE(text->textAtOffset(3, QAccessible::NoBoundary, &start, &end),
             text->text(0, text->characterCount()));
}

void TestTerms::accessibleCaretAndSelection() {
    Reading r("# Title\n\nSome text to select.");
    QVERIFY(r.ready());
    QAccessibleTextInterface* text = textOf(r.document);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 0);
    // From the "t" at 2 up to, but not including, offset 10. That is "tle", the line feed at 5 and
    // "Some", so the selection crosses a block border.
    text->setSelection(0, 2, 10);
    QCOMPARE(r.document->selectedText(), "tle\nSome");
    QCOMPARE(text->selectionCount(), 1);
    // Start values that are no offsets, so a call that leaves them untouched fails the comparison.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 2);
    QCOMPARE(end, 10);
    // The caret stands at the end of the selection just made.
    QCOMPARE(text->cursorPosition(), 10);
    text->setCursorPosition(8);
    // Moving the caret removes the selection.
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 8);
    // A drag by mouse is seen as the same selection.
    r.document->selectAll();
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, text->characterCount());
    // Where a character is and which character is at a point agree.
    const QRect rect = text->characterRect(6);
    QVERIFY(rect.isValid());
    // The point lies a quarter of the width left of the middle, in the character's left half.
    // Taking the nearest gap between characters would therefore also give 6 and not 7.
    QCOMPARE(text->offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), 6);
}

void TestTerms::accessibleLinks() {
    Reading r("Read [the help](https://vundel.rw/help) and [write](mailto:help@vundel.rw?x=1); "
              "[a file](file:///etc/x) is text.");
    QVERIFY(r.ready());
    QAccessibleInterface* doc = QAccessible::queryAccessibleInterface(r.document);
    // One child for each link that can be opened; the refused file link has none.
    QCOMPARE(doc->childCount(), 2);
    QAccessibleInterface* help = doc->child(0);
    QCOMPARE(help->role(), QAccessible::Link);
    QCOMPARE(help->text(QAccessible::Name), "the help");
    QCOMPARE(help->parent(), doc);
    // Parent, child and index have to agree, since assistive tools walk the tree in both
    // directions.
    QCOMPARE(doc->indexOfChild(help), 0);
    QCOMPARE(doc->child(1)->text(QAccessible::Name), "write");
    // The value is the address that would be opened, with the query already gone.
    QCOMPARE(doc->child(1)->text(QAccessible::Value), "mailto:help@vundel.rw");
    QVERIFY(help->rect().isValid());
    // rect() and childAt() both use screen coordinates, so the link's centre must lead back to the
    // link.
    QCOMPARE(doc->childAt(help->rect().center().x(), help->rect().center().y()), help);
    QAccessibleHyperlinkInterface* hyper = help->hyperlinkInterface();
    QVERIFY(hyper);
    // The link's indexes count in the document's whole text, the same offsets the text interface
    // uses.
    QCOMPARE(doc->textInterface()->text(hyper->startIndex(), hyper->endIndex()), "the help");
    // Its action opens it.
    help->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(r.opened, QList<QUrl>({QUrl("https://vundel.rw/help")}));
    // The link Tab reached is the document's focused child.
    r.tab();
    // The first Tab reaches the document and the second its first link.
    r.tab();
    QCOMPARE(doc->focusChild(), help);
    QVERIFY(help->state().focused);
    QVERIFY(!doc->child(1)->state().focused);
}

void TestTerms::readerReportsAgreement() {
    QWidget window;
    window.resize(800, 700);
    window.show();
    auto* reader = new TermsReader(terms("# Title\n\nBody"), {}, &window);
    // Becomes null when the reader is deleted. The test does not delete it, so this shows that the
    // sheet removes itself after closing.
    QPointer<TermsReader> alive(reader);
    QSignalSpy agreed(reader, &TermsReader::agreed);
    reader->open();
    QCOMPARE(reader->windowModality(), Qt::WindowModal);
    // The sheet has its own size, smaller than the 800 by 700 window it belongs to.
    QCOMPARE(reader->size(), QSize(620, 640));
    QCOMPARE(reader->document()->blockCount(), 2);
    QTest::mouseClick(reader->agreeButton(), Qt::LeftButton);
    // One click reports the agreement once, and the sheet goes away without a further step.
    QCOMPARE(agreed.size(), 1);
    QTRY_VERIFY(!alive);
}

void TestTerms::readerDocumentTakesTheFocusByTab() {
    QWidget window;
    window.show();
    auto* reader = new TermsReader(terms("Read [the help](https://vundel.rw/help)."), {}, &window);
    reader->open();
    // The sheet is a window of its own and must be active before its widgets can hold the focus.
    QVERIFY(QTest::qWaitForWindowActive(reader));
    // A known starting point, so the test does not depend on which widget has the focus when the
    // sheet opens.
    reader->agreeButton()->setFocus();
    QTest::keyClick(reader->agreeButton(), Qt::Key_Tab);
    QVERIFY(reader->document()->hasFocus());
    QTest::keyClick(reader->document(), Qt::Key_Tab);
    QCOMPARE(reader->document()->focusedLink(), 0);
    QTest::keyClick(reader->document(), Qt::Key_Tab);
    // From the sheet's one link Tab goes on to the close button, so the document does not trap the
    // keyboard.
    QVERIFY(reader->closeButton()->hasFocus());
    reader->close();
}

void TestTerms::readerCloseAgreesToNothing() {
    QWidget window;
    window.show();
    auto* reader = new TermsReader(terms("Body"), {}, &window);
    QPointer<TermsReader> alive(reader);
    QSignalSpy agreed(reader, &TermsReader::agreed);
    reader->open();
    QTest::mouseClick(reader->closeButton(), Qt::LeftButton);
    // The signal would have been sent during the click, so no wait is needed to see that it was
    // not.
    QCOMPARE(agreed.size(), 0);
    QTRY_VERIFY(!alive);

    // Escape closes it too.
    reader = new TermsReader(terms("Body"), {}, &window);
    // Pointed at the second reader; the first one is gone and had set this to null.
    alive = reader;
    // The first spy was connected to the deleted reader and would not hear this one.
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
    // An older accepted version and none at all both lead to the gate; the title is what tells
    // them apart.
    requireTerms(kit, acceptedBefore ? std::optional<QString>(Fixture::outdatedTermsVersion)
                                     : std::nullopt);
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);
    TermsView view(accountContext(kit));
    // Read without waiting for the load, so the title comes from the profile and not from the
    // document.
    QCOMPARE(view.title(), title);
}

void TestTerms::agreeMovesTheStateOn() {
    ScreenTestKit kit;
    requireTerms(kit, QString(Fixture::outdatedTermsVersion));
    TermsView view(accountContext(kit));
    // The constructor starts the load, before the view is shown.
    QVERIFY(view.terms().isLoading());
    // Nothing can be agreed to while there is no document to read.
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
    // The key press below needs an active window to act as the shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Return);
    // Set as soon as the key is handled, and it disables the button against a second acceptance.
    QVERIFY(view.isBusy());
    QVERIFY(!view.agreeButton()->isEnabled());
    QTRY_COMPARE(kit.auth->state().kind(), Kind::ready);
    QTRY_VERIFY(!view.isBusy());

    const auto sent = kit.h.server.requestsTo("POST", "/api/v1/performers/me/terms");
    QCOMPARE(sent.size(), 1);
    // Compares the whole body, so the request carries the version that was shown and nothing else.
    QCOMPARE(sent[0].jsonBody(), QJsonObject({{"terms_version", Fixture::termsVersion}}));
    QCOMPARE(kit.auth->performer()->terms.acceptedVersion, QString(Fixture::termsVersion));
    // The acceptance is written to the cached profile as well as to the one in memory checked
    // above.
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

    // The task ends normally although the service turned the version down; the refusal appears as
    // the view's message.
    QVERIFY(await(view.accept()).ok());
    QCOMPARE(view.errorMessage(), kOutdated);
    QVERIFY(view.errorText()->isVisible());
    // The view has loaded the document again by itself, within the same accept() call.
    QCOMPARE(view.terms().value()->version, "2025.3");
    // Fetched after the reload, because the view's content may be a new widget by then.
    auto* document = qobject_cast<TermsDocument*>(view.loadView()->content());
    QVERIFY(document);
    QCOMPARE(document->shownBlock(0).text, "Newer terms");
    QVERIFY(!view.isBusy());
    QVERIFY(view.agreeButton()->isEnabled());
    // Reading the new version is not accepting it: the gate stays until the user agrees again.
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);

    // Accepting the new version goes through and clears the message.
    QVERIFY(await(view.accept()).ok());
    // The second call sends the version now loaded, which the service accepts.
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
    // Just the first load. A failure that says nothing about the version leaves the document as it
    // is, unlike the outdated case.
    QCOMPARE(kit.h.server.requestsTo("GET", "/api/v1/legal/performer-terms").size(), 1);
    QVERIFY(view.terms().isLoaded());
    QCOMPARE(kit.auth->state().kind(), Kind::needsTerms);
    // The user can try again at once without loading anything.
    QVERIFY(view.agreeButton()->isEnabled());
}

void TestTerms::failedLoadDisablesAgreeButNotSignOut() {
    ScreenTestKit kit;
    requireTerms(kit, std::nullopt);
    // Scripted before the view is built, since the constructor already sends this request.
    kit.h.server.failNextWithError("GET", "/api/v1/legal/performer-terms", 1, 500, "boom", "x");
    TermsView view(accountContext(kit));
    view.show();
    waitForLoad(view);
    QVERIFY(view.terms().isFailed());
    QCOMPARE(view.loadView()->state(), LoadView::State::failed);
    QCOMPARE(view.loadView()->failureMessage(), messages::kSomethingWrong);
    QVERIFY(!view.agreeButton()->isEnabled());
    // Signing out needs no document and must remain possible when the terms cannot be loaded.
    QVERIFY(view.signOutButton()->isEnabled());
    // Called past the disabled button: without a loaded document accept() finishes and sends
    // nothing.
    QVERIFY(await(view.accept()).ok());
    QCOMPARE(kit.h.server.requestsTo("POST", "/api/v1/performers/me/terms").size(), 0);

    // One failure was scripted, so the retry gets the real document and enables the button again.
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
    // Keeps the acceptance open while the sign-out runs to its end.
    kit.h.server.delayNext("POST", "/api/v1/performers/me/terms", 1, 300);
    // Started without waiting for it, so that both tasks overlap; the handle is waited for further
    // down.
    auto accepting = start(view.accept());
    QVERIFY(await(kit.auth->signOut()).ok());
    // The acceptance has to be over before the checks, or they would pass merely because its
    // answer had not come yet.
    QVERIFY(waitFor(accepting));
    QCOMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.auth->performer());
    // The late answer must not bring the signed-out profile back, neither in memory nor in the
    // cache.
    QVERIFY(!kit.h.cache.read<Performer>("performer"));
    QVERIFY(!view.isBusy());
}

void TestTerms::signOutLeaves() {
    ScreenTestKit kit;
    requireTerms(kit, std::nullopt);
    // The document is still on its way when the user signs out, so the button must work during the
    // load.
    kit.h.server.delayNext("GET", "/api/v1/legal/performer-terms", 1, 300);
    // On the heap, so that the test can delete it while the request is open.
    auto* view = new TermsView(accountContext(kit));
    view->show();
    QVERIFY(view->terms().isLoading());
    QTest::mouseClick(view->signOutButton(), Qt::LeftButton);
    QTRY_COMPARE(kit.auth->state().kind(), Kind::signedOut);
    QVERIFY(!kit.h.api->isSignedIn());
    // Replaced while its load still waits: the load stops with it.
    delete view;
    // Gives the stopped request time to end before the kit is destroyed.
    QTRY_VERIFY(kit.requestsEnded());
}

// The window, focus and clipboard tests above need the QApplication that this macro sets up.
QTEST_MAIN(TestTerms)
#include "tst_terms.moc"
