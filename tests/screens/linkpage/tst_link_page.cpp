// The "My Links" screen against the stand-in: rows, the eye, the menu, drag
// reorder, the 50-link limit, Pro rules, the editor sheet and the toolbar.

#include "Barriers.h"
#include "DamagedPictures.h"
#include "LinkPageFixtures.h"
#include "screens/linkpage/LinkEditor.h"
#include "screens/linkpage/LinkListModel.h"
#include "screens/linkpage/LinkPagePreview.h"
#include "screens/linkpage/LinkPageView.h"
#include "screens/linkpage/LinkRowDelegate.h"
#include "screens/linkpage/LookSection.h"
#include "screens/linkpage/SocialsSection.h"
#include "ui/FormSection.h"
#include "ui/ImageTools.h"
#include "ui/LoadView.h"
#include "ui/Menu.h"
#include "ui/StyledLabel.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

namespace {

/// As a user's double click arrives at a widget: press, release, press, double click, release.
void doubleClick(QWidget* widget, QPoint at) {
    // This first click is complete in itself, so whatever a single click sets off has already
    // begun when the double click arrives.
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// A view at a fixed size that is on screen and has its page loaded when the constructor returns. A
// test that expects the load to fail has to build its own view, because this one aborts the run
// after ten seconds.
struct Screen {
    explicit Screen(ScreenTestKit& kit)
        : view(kit.context, [this](const QUrl& url) { opened.append(url); }) {
        view.resize(1120, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("screen not shown");
        if (!QTest::qWaitFor([this] { return view.page().isLoaded(); }, 10000))
            qFatal("page did not load");
    }
    QStringList rowIds() const {
        QStringList ids;
        for (const PerformerLink& link : view.linkModel()->items())
            ids << link.id;
        return ids;
    }
    // Hands out a reference, so a test that needs the link as it was before a reload makes a copy
    // first.
    const PerformerLink& row(const QString& id) const {
        for (const PerformerLink& link : view.linkModel()->items()) {
            if (link.id == id)
                return link;
        }
        qFatal("no such row");
    }
    QStringList menuTexts(const PerformerLink& link) {
        // The caller owns the menu. It is deleted together with its actions at the end of this
        // function, so the texts are copied out before that.
        std::unique_ptr<QMenu> menu(view.contextMenuFor(link));
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QString("-") : a->text());
        return texts;
    }
    // Collects the addresses the view asks to open, so no browser starts. Declared before the
    // view, whose callback writes to it.
    QList<QUrl> opened;
    LinkPageView view;
};

} // namespace

// The tests reach the screen in two ways: by clicks and drops on its widgets, and by awaiting
// methods such as toggle() and move() where the end of the action has to be known.
class TestLinkPage : public QObject {
    Q_OBJECT

private slots:
    void rowsAndSections();
    void footerNeedsTwoLinks_data();
    void footerNeedsTwoLinks();
    void addLinkLimit_data();
    void addLinkLimit();
    void eyeSendsTheWholeLinkFlipped();
    void hiddenRow();
    void failedToggleShowsItsError();
    void deleteWithoutAsking();
    void dragKeepsTheOrderUntilTheAnswer();
    void dropOfTheList();
    void movedIds_data();
    void movedIds();
    void unknownKindIsOnlyDeleted();
    void freeForEveryoneWithoutActive();
    void editorSheetReloadsOnce();
    void viewPage_data();
    void viewPage();
    void failedLoad();
    void cachedPageFirst();
    void bioShownAsStored();
    void editBioPushesAccount();
    void modelDiffsById();
    void rowActionsOutliveTheScreen_data();
    void rowActionsOutliveTheScreen();
    void editorRequestsOutliveTheSheet_data();
    void editorRequestsOutliveTheSheet();
    void reloadCalledOffKeepsWhatIsShown();
    void doubleClickOnAControlIsThatControlOnly_data();
    void doubleClickOnAControlIsThatControlOnly();
    void aDragCarriesLinksNotRows();
    void choosingTheStoredThemeSendsNothing();
    void themeNamesShowWhole();
    void coverPickerOffersOnlyDecodedFormats();
    void chosenCoverThatDoesNotDecodeIsRefusedAtOnce();
};

void TestLinkPage::rowsAndSections() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    // The hidden link and the one of an unknown kind have rows as well; the list does not filter
    // them out.
    QCOMPARE(s.view.linkModel()->rowCount(), 10);
    QCOMPARE(s.rowIds().first(), QString(Fixture::spotlightLink));
    QVERIFY(!s.view.emptyHint()->isVisibleTo(&s.view));
    QVERIFY(!s.view.proNotice()->isVisibleTo(&s.view));
    QVERIFY(s.view.lookSection()->isVisibleTo(&s.view));
    QVERIFY(s.view.previewColumn()->isVisibleTo(&s.view));
    QCOMPARE(s.view.preview()->name(), kit.auth->performer()->stageName);
    // The card is 320 wide in its 360-wide column; the scroll bar stands beside the column.
    QTRY_COMPARE(s.view.preview()->width(), LinkPageView::kPreviewWidth - 2 * 20);
    // The theme picker is wide enough for each of its names.
    auto* themes = s.view.lookSection()->findChild<QComboBox*>();
    QVERIFY(themes && themes->count() > 0);
    // The closed box has to fit the longest name beside its icon, and not just the name that is
    // currently chosen.
    for (int i = 0; i < themes->count(); ++i)
        QVERIFY(themes->width() >= themes->fontMetrics().horizontalAdvance(themes->itemText(i)) +
                                       themes->iconSize().width());
    QVERIFY(s.view.addLinkButton()->isEnabled());
    QCOMPARE(s.view.addLinkButton()->toolTip(), QString("Add a link"));
}

void TestLinkPage::footerNeedsTwoLinks_data() {
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("footer");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    // Two is the smallest number of links whose order can change, so the hint about dragging
    // starts there.
    QTest::newRow("two") << 2 << true;
}

void TestLinkPage::footerNeedsTwoLinks() {
    QFETCH(int, links);
    QFETCH(bool, footer);
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, links);
    Screen s(kit);
    // The hint and the list take turns: with no links the hint shows and the list does not, and
    // from one link on it is the other way round.
    QCOMPARE(s.view.emptyHint()->isVisibleTo(&s.view), links == 0);
    QCOMPARE(s.view.emptyHint()->text(),
             QString("Add your music, socials, bookings or anything fans should open."));
    QCOMPARE(s.view.linkList()->isVisibleTo(&s.view), links > 0);
    QCOMPARE(s.view.linksSection()->footer(),
             footer ? QString("Drag links to change their order. Right-click a link for more.")
                    : QString());
}

void TestLinkPage::addLinkLimit_data() {
    QTest::addColumn<int>("links");
    QTest::addColumn<bool>("enabled");
    // The two sides of the limit: with 49 links one more may be added, with 50 none.
    QTest::newRow("49") << 49 << true;
    QTest::newRow("50") << 50 << false;
}

void TestLinkPage::addLinkLimit() {
    QFETCH(int, links);
    QFETCH(bool, enabled);
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, links);
    Screen s(kit);
    QCOMPARE(s.view.linkModel()->rowCount(), links);
    QCOMPARE(s.view.addLinkButton()->isEnabled(), enabled);
    // The rows stay editable at the limit.
    const PerformerLink first = s.view.linkModel()->items().first();
    QCOMPARE(s.menuTexts(first), QStringList({QString::fromUtf8("Edit…"), "Hide", "-", "Delete"}));
}

void TestLinkPage::eyeSendsTheWholeLinkFlipped() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    const PerformerLink link = s.row(Fixture::windowedLink);
    QCOMPARE(LinkRowDelegate::eyeSymbol(link), QString("eye"));
    QCOMPARE(LinkRowDelegate::eyeHelp(link), QString("Hide from fans"));
    // A click on the row's eye.
    const int row = int(s.rowIds().indexOf(Fixture::windowedLink));
    // visualRect is in the viewport's coordinates, so the click below has to go to the viewport
    // and not to the list itself.
    const QRect rect = s.view.linkList()->visualRect(s.view.linkModel()->index(row));
    QSignalSpy changed(&s.view, &LinkPageView::pageChanged);
    QTest::mouseClick(s.view.linkList()->viewport(), Qt::LeftButton, {},
                      LinkRowDelegate::eyeRect(rect).center());
    QTRY_COMPARE(kit.count("PUT", kLinks + "/" + Fixture::windowedLink), 1);
    // The update carries the link's other fields next to the flipped flag, so they are compared
    // with the row as it was before the click.
    const QJsonObject body =
        kit.requests("PUT", kLinks + "/" + Fixture::windowedLink).first().jsonBody();
    QCOMPARE(body.value("enabled").toBool(), false);
    QCOMPARE(body.value("kind").toString(), QString("link"));
    QCOMPARE(body.value("title").toString(), link.title);
    QCOMPARE(body.value("url").toString(), link.url);
    QCOMPARE(body.value("spotlight").toBool(), false);
    // The time window is part of the update too. Hiding a link must not drop its dates.
    QVERIFY(body.contains("starts_at") && body.contains("ends_at"));
    // Then the page is reloaded and the row shows it hidden.
    QTRY_VERIFY(!s.row(Fixture::windowedLink).enabled);
    // At least one and not exactly one, because the screen's first load is in the same log.
    QVERIFY(kit.count("GET", kPage) >= 1);
}

void TestLinkPage::hiddenRow() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    const PerformerLink link = s.row(Fixture::hiddenLink);
    QCOMPARE(LinkRowDelegate::eyeSymbol(link), QString("eye.slash"));
    QCOMPARE(LinkRowDelegate::eyeHelp(link), QString("Show to fans"));
    QCOMPARE(s.menuTexts(link), QStringList({QString::fromUtf8("Edit…"), "Show", "-", "Delete"}));
    // Awaiting toggle() covers the reload that follows the update, which is why the row can be
    // checked below without retrying.
    QVERIFY(await(s.view.toggle(link)).ok());
    const QJsonObject body =
        kit.requests("PUT", kLinks + "/" + Fixture::hiddenLink).first().jsonBody();
    QCOMPARE(body.value("enabled").toBool(), true);
    QVERIFY(s.row(Fixture::hiddenLink).enabled);
}

void TestLinkPage::failedToggleShowsItsError() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    const QString path = kLinks + "/" + Fixture::plainLink;
    kit.h.server.failNextWithError("PUT", path, 1, 409, "conflict", "Try that again.");
    // The call ends with ok although the update was refused. The reason is found in
    // errorMessage(), and the row still shows the link as enabled.
    QVERIFY(await(s.view.toggle(s.row(Fixture::plainLink))).ok());
    QCOMPARE(s.view.errorMessage(), QString("Try that again."));
    QVERIFY(s.row(Fixture::plainLink).enabled);
    // A reload does not clear it; the next row action does.
    QVERIFY(await(s.view.load()).ok());
    // The error belongs to the row action, so a successful load is no reason to remove it.
    QVERIFY(s.view.hasError());
    QVERIFY(await(s.view.toggle(s.row(Fixture::plainLink))).ok());
    QVERIFY(!s.view.hasError());
}

void TestLinkPage::deleteWithoutAsking() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    const PerformerLink link = s.row(Fixture::plainLink);
    std::unique_ptr<QMenu> menu(s.view.contextMenuFor(link));
    // Delete is the last entry, set apart by the separator that the menu texts show as "-".
    QAction* remove = menu->actions().last();
    QCOMPARE(remove->text(), QString("Delete"));
    // Drawn as destructive; the other items are not.
    QVERIFY(Menu::isDestructive(remove));
    QVERIFY(qobject_cast<Menu*>(menu.get()));
    for (QAction* other : menu->actions())
        QCOMPARE(Menu::isDestructive(other), other == remove);
    // Holding the reload for 400 ms opens a gap in which the delete has arrived and the old page
    // is still on screen.
    kit.h.server.delayNext("GET", kPage, 1, 400);
    remove->trigger();
    QTRY_COMPARE(kit.count("DELETE", kLinks + "/" + Fixture::plainLink), 1);
    // The row goes only with the reloaded page.
    QVERIFY(s.rowIds().contains(Fixture::plainLink));
    // No confirmation stands between the menu entry and the request: triggering it is enough for
    // the row to go.
    QTRY_VERIFY(!s.rowIds().contains(Fixture::plainLink));
}

void TestLinkPage::dragKeepsTheOrderUntilTheAnswer() {
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, 3);
    Screen s(kit);
    QCOMPARE(s.rowIds(), QStringList({"lnk_1", "lnk_2", "lnk_3"}));
    // The answer is held for 500 ms, so the old order can still be seen after the request has
    // arrived.
    kit.h.server.delayNext("PUT", kLinks + "/order", 1, 500);
    LinkListModel* model = s.view.linkModel();
    // mimeData() creates an object that the caller owns; in a real drag the drag would take it
    // over.
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(0)}));
    // Dropped below the last row.
    QVERIFY(!model->dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {}));
    QTRY_COMPARE(kit.count("PUT", kLinks + "/order"), 1);
    const QJsonArray sent =
        kit.requests("PUT", kLinks + "/order").first().jsonBody().value("ids").toArray();
    // Row 0 dropped at position 3 goes behind the other two: 1, 2, 3 becomes 2, 3, 1.
    QCOMPARE(sent, QJsonArray({"lnk_2", "lnk_3", "lnk_1"}));
    QCOMPARE(s.rowIds(), QStringList({"lnk_1", "lnk_2", "lnk_3"}));
    QTRY_COMPARE(s.rowIds(), QStringList({"lnk_2", "lnk_3", "lnk_1"}));
    QCOMPARE(s.view.preview()->page().links.first().id, QString("lnk_2"));
    // A failed move leaves the rows as they were and says why.
    kit.h.server.failNextWithError("PUT", kLinks + "/order", 1, 422, "invalid_order", "No.");
    // From the order 2, 3, 1 this would bring lnk_1 back to the top. The refusal has to leave that
    // order standing.
    QVERIFY(await(s.view.move({2}, 0)).ok());
    QCOMPARE(s.view.errorMessage(), QString("No."));
    QCOMPARE(s.rowIds(), QStringList({"lnk_2", "lnk_3", "lnk_1"}));
}

void TestLinkPage::dropOfTheList() {
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, 3);
    Screen s(kit);
    QListView* list = s.view.linkList();
    QCOMPARE(list->dragDropMode(), QAbstractItemView::DragDrop);
    QCOMPARE(list->defaultDropAction(), Qt::MoveAction);
    LinkListModel* model = s.view.linkModel();
    QVERIFY(model->flags(model->index(0)) & Qt::ItemIsDragEnabled);
    // Rows take no drops while the root does, so a drop lands between rows and not on one.
    QVERIFY(!(model->flags(model->index(0)) & Qt::ItemIsDropEnabled));
    QVERIFY(model->flags({}) & Qt::ItemIsDropEnabled);
    QSignalSpy requested(model, &LinkListModel::moveRequested);
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(2)}));
    // Onto the top of the list: before the first row.
    model->dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {});
    QCOMPARE(requested.size(), 1);
    // The signal names links by id: those that move, and the one they are to stand before. The
    // target row 0 has become lnk_1.
    QCOMPARE(requested[0][0].toStringList(), QStringList{"lnk_3"});
    QCOMPARE(requested[0][1].toString(), QString("lnk_1"));
    // The model only asks for the move. The screen answers the signal, sends the order and then
    // shows the result.
    QTRY_COMPARE(s.rowIds(), QStringList({"lnk_3", "lnk_1", "lnk_2"}));
}

void TestLinkPage::movedIds_data() {
    QTest::addColumn<QStringList>("moving");
    // Empty: to the end.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first to end") << QStringList{"a"} << "" << QStringList{"b", "c", "a"};
    QTest::newRow("last to top") << QStringList{"c"} << "a" << QStringList{"c", "a", "b"};
    // The target is among the moving links themselves, so it cannot serve as the place to insert
    // before. The order must come out unchanged.
    QTest::newRow("onto itself") << QStringList{"b"} << "b" << QStringList{"a", "b", "c"};
    // Dropping b in front of c, where it already stands, gives the same order again.
    QTest::newRow("just below itself") << QStringList{"b"} << "c" << QStringList{"a", "b", "c"};
    QTest::newRow("first before last") << QStringList{"a"} << "c" << QStringList{"b", "a", "c"};
    // Links that move together keep their order among themselves: a and b go behind c, still as a,
    // b.
    QTest::newRow("two to end") << QStringList{"a", "b"} << "" << QStringList{"c", "a", "b"};
    // The target went away during the drag. An id that is not in the list counts as the end, so b
    // goes behind c.
    QTest::newRow("before one that went") << QStringList{"b"} << "x" << QStringList{"a", "c", "b"};
}

void TestLinkPage::movedIds() {
    QFETCH(QStringList, moving);
    QFETCH(QString, before);
    QFETCH(QStringList, expected);
    // The table column holds plain strings, so an empty cell stands for no target and becomes
    // nullopt here.
    const std::optional<QString> target = before.isEmpty() ? std::nullopt : std::optional(before);
    QCOMPARE(LinkPageView::movedIds({"a", "b", "c"}, moving, target), expected);
}

void TestLinkPage::unknownKindIsOnlyDeleted() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    const PerformerLink poll = s.row(standin::LinkPageShowcase::futureKindLink);
    // Updates carry the link's kind, and this is one the client has no name for. The row therefore
    // offers nothing that would send an update.
    QCOMPARE(poll.kind, LinkKind::unknown);
    QVERIFY(!LinkRowDelegate::offersEditing(poll));
    QCOMPARE(s.menuTexts(poll), QStringList({"Delete"}));
    const int row = int(s.rowIds().indexOf(poll.id));
    const QRect rect = s.view.linkList()->visualRect(s.view.linkModel()->index(row));
    // The places where the eye and the edit button would be are clicked as well, as hiding the
    // controls would not be enough if the row still reacted there.
    QTest::mouseClick(s.view.linkList()->viewport(), Qt::LeftButton, {},
                      LinkRowDelegate::eyeRect(rect).center());
    QTest::mouseClick(s.view.linkList()->viewport(), Qt::LeftButton, {},
                      LinkRowDelegate::editRect(rect).center());
    doubleClick(s.view.linkList()->viewport(), rect.center());
    QVERIFY(!s.view.editing());
    QVERIFY(!s.view.sheet());
    QCOMPARE(kit.count("PUT", kLinks + "/" + poll.id), 0);
    // Delete still works.
    QVERIFY(await(s.view.deleteLink(poll)).ok());
    QVERIFY(!s.rowIds().contains(poll.id));
}

void TestLinkPage::freeForEveryoneWithoutActive() {
    // The page is served without Pro. The notice shows because the features are free for everyone,
    // yet the Pro parts of the screen and the editor stay hidden.
    ScreenTestKit kit{showcaseStart(false)};
    Screen s(kit);
    QVERIFY(s.view.proNotice()->isVisibleTo(&s.view));
    QCOMPARE(s.view.proNotice()->text(), QString("Pro features are free for now."));
    QVERIFY(!s.view.lookSection()->isVisibleTo(&s.view));
    s.view.addLinkButton()->click();
    QTRY_VERIFY(s.view.editor());
    QVERIFY(!s.view.editor()->kindPicker()->isVisibleTo(s.view.editor()));
    QVERIFY(!s.view.editor()->spotlightSwitch()->isVisibleTo(s.view.editor()));
    s.view.sheet()->reject();
}

void TestLinkPage::editorSheetReloadsOnce() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    // Double click on a row opens its editor.
    const int row = int(s.rowIds().indexOf(Fixture::plainLink));
    // The rectangle is taken before the double click, whose target is the middle of the row, away
    // from the controls.
    const QRect rect = s.view.linkList()->visualRect(s.view.linkModel()->index(row));
    doubleClick(s.view.linkList()->viewport(), rect.center());
    QTRY_VERIFY(s.view.sheet());
    // What is being edited is known by the link's id, or by "new" for a link that does not exist
    // yet.
    QCOMPARE(s.view.editing()->identity(), QString(Fixture::plainLink));
    QCOMPARE(s.view.sheet()->size(), QSize(520, 560));
    QCOMPARE(s.view.sheet()->windowTitle(), QString("Edit link"));
    // Drops the screen's first load from the log, so the counts below are those of the reloads
    // after closing.
    kit.h.server.clearRequests();
    // Nothing was changed in the sheet, and the page is still loaded again once it has closed.
    s.view.editor()->doneButton()->click();
    QTRY_VERIFY(!s.view.sheet());
    QVERIFY(!s.view.editing());
    QTRY_COMPARE(kit.count("GET", kPage), 1);
    // Closed another way: also one reload.
    s.view.addLink();
    QTRY_VERIFY(s.view.sheet());
    QCOMPARE(s.view.editing()->identity(), QString("new"));
    QCOMPARE(s.view.sheet()->windowTitle(), QString("Add link"));
    QVERIFY(s.view.editor()->kindPicker()->isVisibleTo(s.view.editor()));
    s.view.sheet()->reject();
    // The count runs on from the first closing: one reload for "Done" and one for this rejection.
    QTRY_COMPARE(kit.count("GET", kPage), 2);
    // Leaves time for a surplus reload to show up before the count is taken again.
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(kit.count("GET", kPage), 2);
}

void TestLinkPage::viewPage_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("address");
    QTest::newRow("code") << "K7Q2ZD"
                          << "https://vundel.rw/K7Q2ZD";
    QTest::newRow("space") << "K7 Q2"
                           << "";
    // Put into the address as it stands, this code would lead to another path on the site.
    QTest::newRow("path") << "../admin"
                          << "";
    // The question mark would end the path and turn the rest of the code into a query.
    QTest::newRow("query") << "K7?x=1"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLinkPage::viewPage() {
    QFETCH(QString, code);
    QFETCH(QString, address);
    ScreenTestKit kit{showcaseStart()};
    // The code is set on the server, and the account is then loaded again so that the screen finds
    // it in the client's performer.
    kit.h.server.state().performer->insert("code", code);
    QVERIFY(await(kit.auth->reload()).ok());
    Screen s(kit);
    QCOMPARE(s.view.viewPageButton()->isVisibleTo(&s.view), !address.isEmpty());
    if (address.isEmpty()) {
        // A code that does not fit gives no address at all, and the button is hidden with it.
        QVERIFY(!s.view.publicPageURL());
        return;
    }
    QCOMPARE(s.view.publicPageURL()->toString(), address);
    QCOMPARE(s.view.viewPageButton()->toolTip(), QString("Open your page on vundel.rw"));
    s.view.viewPageButton()->click();
    // Exactly one address goes to the callback the view was built with.
    QCOMPARE(s.opened, QList<QUrl>{QUrl(address)});
}

void TestLinkPage::failedLoad() {
    ScreenTestKit kit{showcaseStart()};
    kit.h.server.failNextWithError("GET", kPage, 1, 409, "conflict", "The page is busy.");
    // Built directly, as Screen aborts the run when the page does not load.
    LinkPageView view(kit.context, [](const QUrl&) {});
    view.resize(1120, 760);
    view.show();
    QTRY_VERIFY(view.page().isFailed());
    QCOMPARE(view.loadView()->state(), LoadView::State::failed);
    QVERIFY(!view.previewColumn()->isVisibleTo(&view));
    // Adding a link does not depend on the page having arrived, so the button stays usable beside
    // the failure.
    QVERIFY(view.addLinkButton()->isEnabled());
    // "Try again" loads it.
    emit view.loadView()->retryRequested();
    QTRY_VERIFY(view.page().isLoaded());
    QVERIFY(view.previewColumn()->isVisibleTo(&view));
}

void TestLinkPage::cachedPageFirst() {
    ScreenTestKit kit{showcaseStart()};
    LinkPage cached = fetchedPage(kit);
    // Differs from the served bio, so the test can tell which of the two pages is on screen.
    cached.bio = "From the cache";
    // The view looks under this same key, so the entry acts as the page left by an earlier run.
    kit.h.cache.write(QStringLiteral("link-page"), cached);
    kit.h.server.delayNext("GET", kPage, 1, 500);
    LinkPageView view(kit.context, [](const QUrl&) {});
    // Loaded as soon as the constructor returns, before the view is shown and before the event
    // loop runs, so this can only be the cached page.
    QVERIFY(view.page().isLoaded());
    QCOMPARE(view.bioText()->text(), QString("From the cache"));
    view.show();
    // The served page, held back for 500 ms, replaces the cached one when it arrives.
    QTRY_VERIFY(view.bioText()->text() != "From the cache");
}

void TestLinkPage::bioShownAsStored() {
    ScreenTestKit kit{showcaseStart()};
    servedPage(kit).insert("bio", "");
    {
        // This screen is gone before the second one is built, and the page it loaded stays in the
        // cache.
        Screen s(kit);
        QCOMPARE(s.view.bioText()->text(), QString("No bio yet."));
        // The hint for an empty bio is set in the secondary ink, to tell it from words the
        // performer wrote.
        QCOMPARE(s.view.bioText()->ink(), Theme::Ink::secondary);
    }
    servedPage(kit).insert("bio", "   ");
    Screen s(kit);
    // The cached page shows first; the reload brings the stored bio.
    QTRY_COMPARE(s.view.bioText()->text(), QString("   "));
    // Three spaces are not empty. They show as stored, in the ink of a real bio, and the hint does
    // not take their place.
    QCOMPARE(s.view.bioText()->ink(), Theme::Ink::primary);
    // A bio changed on the account page reloads this one.
    servedPage(kit).insert("bio", "New words");
    Performer performer = *kit.auth->performer();
    performer.bio = "New words";
    kit.h.server.clearRequests();
    // Setting the performer is the only signal the screen gets here; nobody calls load(). The bio
    // is changed on the server as well, because the screen fetches its page anew.
    kit.auth->setPerformer(performer);
    QTRY_COMPARE(s.view.bioText()->text(), QString("New words"));
    QCOMPARE(kit.count("GET", kPage), 1);
}

void TestLinkPage::editBioPushesAccount() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    QPushButton* editBio = nullptr;
    // The button is looked up by its label, so renaming it makes this test fail at the check
    // below.
    for (QPushButton* b : s.view.findChildren<QPushButton*>()) {
        if (b->text() == "Edit bio")
            editBio = b;
    }
    QVERIFY(editBio);
    editBio->click();
    // The path holds this one destination, so the account page was pushed exactly once.
    QCOMPARE(kit.router->path(), QList<Router::Destination>{
                                     Router::Destination::settings(Router::SettingsPage::account)});
}

void TestLinkPage::modelDiffsById() {
    LinkListModel model;
    // Watches the model's signals for the rest of the test and fails it when they do not match the
    // rows, for example when a move is announced with wrong positions.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto link = [](const char* id, const char* title) {
        PerformerLink l;
        l.id = id;
        l.title = title;
        l.kind = LinkKind::link;
        return l;
    };
    model.setItems({link("a", "A"), link("b", "B"), link("c", "C")});
    QCOMPARE(model.rowCount(), 3);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // From a, b, c to c, a, d with a new title for a: b is removed, d is inserted, c moves in
    // front of a, and a has its data changed. That gives one signal of each kind.
    model.setItems({link("c", "C"), link("a", "A2"), link("d", "D")});
    QCOMPARE(removed.size(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(changed.size(), 1);
    // A reset would give the right rows too, but a view loses its selection and current item on
    // one.
    QCOMPARE(reset.size(), 0);
    QStringList ids;
    for (const PerformerLink& l : model.items())
        ids << l.id;
    QCOMPARE(ids, QStringList({"c", "a", "d"}));
    QCOMPARE(model.data(model.index(1)).toString(), QString("A2"));
    // Emptying the list runs under the model tester as well.
    model.setItems({});
    QCOMPARE(model.rowCount(), 0);
}

namespace {

/// A page built for the test, shown until its page has loaded.
std::unique_ptr<LinkPageView> shownPage(ScreenTestKit& kit) {
    // On the heap, so that a test can destroy the view while a request is running and carry on.
    auto view = std::make_unique<LinkPageView>(kit.context, [](const QUrl&) {});
    view->resize(1120, 760);
    view->show();
    if (!QTest::qWaitFor([&] { return view->page().isLoaded(); }, 10000))
        qFatal("page did not load");
    return view;
}

// Empty both when no page is cached and when the cached page lacks the link, so a caller has to
// know which of the two it is waiting for.
std::optional<PerformerLink> cachedLink(ScreenTestKit& kit, const QString& id) {
    if (const auto page = kit.h.cache.read<LinkPage>(QStringLiteral("link-page"))) {
        for (const PerformerLink& link : page->links) {
            if (link.id == id)
                return link;
        }
    }
    return std::nullopt;
}

// An empty list can mean no cached page or a page without links.
QStringList cachedIds(ScreenTestKit& kit) {
    QStringList ids;
    if (const auto page = kit.h.cache.read<LinkPage>(QStringLiteral("link-page")))
        for (const PerformerLink& link : page->links)
            ids << link.id;
    return ids;
}

QByteArray picture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void TestLinkPage::rowActionsOutliveTheScreen_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("hide") << "hide";
    QTest::newRow("delete") << "delete";
    QTest::newRow("move") << "move";
    QTest::newRow("look") << "look";
}

// The view is destroyed while its request runs, and the change must still reach the cache. The
// next view is built from that cache, and a stale page there would show the old state at the next
// start.
void TestLinkPage::rowActionsOutliveTheScreen() {
    QFETCH(QString, action);
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, 3);
    auto view = shownPage(kit);
    // A copy, as the list it comes from goes away with the view.
    const PerformerLink first = view->linkModel()->items().first();
    if (action == "hide") {
        kit.h.server.delayNext("PUT", kLinks + "/lnk_1", 1, 400);
        // The result is not awaited: the call has to finish its work without the test or the view
        // holding on to it.
        view->toggle(first);
    } else if (action == "delete") {
        kit.h.server.delayNext("DELETE", kLinks + "/lnk_1", 1, 400);
        view->deleteLink(first);
    } else if (action == "move") {
        kit.h.server.delayNext("PUT", kLinks + "/order", 1, 400);
        // Row 0 goes to position 3, behind the last of three links, which gives the order 2, 3, 1
        // looked for in the cache below.
        view->move({0}, 3);
    } else {
        kit.h.server.delayNext("PUT", kPage, 1, 400);
        LinkPageUpdate change;
        // The opposite of the stored value, so the change can be recognised whatever the showcase
        // contains.
        change.showUpcoming = !view->page().value()->showUpcoming;
        view->lookSection()->update(change);
    }
    // The screen goes while the request runs.
    const bool upcoming = view->page().value()->showUpcoming;
    view.reset();
    // The page of the next start has the change.
    if (action == "hide")
        QTRY_VERIFY(cachedLink(kit, "lnk_1") && !cachedLink(kit, "lnk_1")->enabled);
    else if (action == "delete")
        QTRY_VERIFY(!cachedIds(kit).isEmpty() && !cachedIds(kit).contains("lnk_1"));
    else if (action == "move")
        QTRY_COMPARE(cachedIds(kit), QStringList({"lnk_2", "lnk_3", "lnk_1"}));
    else
        QTRY_COMPARE(kit.h.cache.read<LinkPage>(QStringLiteral("link-page"))->showUpcoming,
                     !upcoming);
    // Not shown, so no reload is needed for the page to be there: it comes from the cache.
    auto next = std::make_unique<LinkPageView>(kit.context, [](const QUrl&) {});
    QVERIFY(next->page().isLoaded());
    if (action == "hide")
        QVERIFY(!next->linkModel()->items().first().enabled);
}

void TestLinkPage::editorRequestsOutliveTheSheet_data() {
    QTest::addColumn<QString>("request");
    QTest::newRow("create") << "create";
    QTest::newRow("delete") << "delete";
    QTest::newRow("thumbnail") << "thumbnail";
}

void TestLinkPage::editorRequestsOutliveTheSheet() {
    QFETCH(QString, request);
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, 2);
    auto view = shownPage(kit);
    if (request == "create") {
        view->addLink();
        QTRY_VERIFY(view->editor());
        QTest::keyClicks(view->editor()->titleField(), "Tickets");
        QTest::keyClicks(view->editor()->urlField(), "https://tickets.rw");
        // Set before save(), so the create is the request that is held back for 500 ms.
        kit.h.server.delayNext("POST", kLinks, 1, 500);
        // Called directly instead of waiting for the autosave, so the moment of the request is
        // known.
        view->editor()->save();
        // The sheet may only be closed once the request has reached the server. Closing it earlier
        // would test a save that had not begun.
        QTRY_COMPARE(kit.count("POST", kLinks), 1);
    } else if (request == "delete") {
        view->edit(view->linkModel()->items().first());
        QTRY_VERIFY(view->editor());
        kit.h.server.delayNext("DELETE", kLinks + "/lnk_1", 1, 500);
        view->editor()->deleteLink();
        QTRY_COMPARE(kit.count("DELETE", kLinks + "/lnk_1"), 1);
    } else {
        view->edit(view->linkModel()->items().first());
        QTRY_VERIFY(view->editor());
        kit.h.server.delayNext("PUT", kLinks + "/lnk_1/thumbnail", 1, 500);
        view->editor()->uploadThumbnail(picture(QSize(300, 300)));
        QTRY_COMPARE(kit.count("PUT", kLinks + "/lnk_1/thumbnail"), 1);
    }
    // From here on the log holds just what closing the sheet and the late answer set off.
    kit.h.server.clearRequests();
    // Closed from outside while the request runs: its reload goes out before the answer.
    view->sheet()->reject();
    QTRY_COMPARE(kit.count("GET", kPage), 1);
    // Once the answer is in, the page is loaded again and shows the change.
    QTRY_COMPARE(kit.count("GET", kPage), 2);
    // Starting from two links, a create gives 3 and a delete leaves 1. A thumbnail does not change
    // the count, so the first link is asked for its address.
    const auto shows = [&] {
        const QList<PerformerLink>& links = view->linkModel()->items();
        if (request == "create")
            return links.size() == 3;
        if (request == "delete")
            return links.size() == 1;
        return links.first().thumbnailUrl.has_value();
    };
    QTRY_VERIFY(shows());
    // The change is on screen by now. What remains to be shown is that the answer led to one more
    // load and not to several.
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(kit.count("GET", kPage), 2);
}

void TestLinkPage::reloadCalledOffKeepsWhatIsShown() {
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, 3);
    auto view = shownPage(kit);
    // Hidden so that showing it again starts a reload at a moment the test chooses.
    view->hide();
    // A reload that will never bring a page, started by showing the screen again.
    kit.h.server.delayNext("GET", kPage, 1, 1500);
    // The first load leaves the log, so the request counted below is the one being held back.
    kit.h.server.clearRequests();
    view->show();
    QTRY_COMPARE(kit.count("GET", kPage), 1);
    // Meanwhile a move lands.
    QVERIFY(await(view->move({0}, 3)).ok());
    const QStringList moved{"lnk_2", "lnk_3", "lnk_1"};
    const auto shown = [&] {
        QStringList ids;
        for (const PerformerLink& link : view->linkModel()->items())
            ids << link.id;
        return ids;
    };
    QCOMPARE(shown(), moved);
    // Leaving the screen calls the reload off: the moved order stays.
    view->hide();
    // Leaves time for what the called-off reload might still set off, so that a late failure or an
    // old page would be seen.
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(shown(), moved);
    // The page value is checked besides the rows, since the two could drift apart if just one of
    // them were kept.
    QCOMPARE(view->page().value()->links.first().id, QString("lnk_2"));
}

void TestLinkPage::doubleClickOnAControlIsThatControlOnly_data() {
    QTest::addColumn<bool>("eye");
    QTest::newRow("eye") << true;
    QTest::newRow("edit") << false;
}

void TestLinkPage::doubleClickOnAControlIsThatControlOnly() {
    QFETCH(bool, eye);
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    const int row = int(s.rowIds().indexOf(Fixture::plainLink));
    const QRect rect = s.view.linkList()->visualRect(s.view.linkModel()->index(row));
    const QString path = kLinks + "/" + Fixture::plainLink;
    // Both presses of the double click land on the same control, so the row must not take the
    // second for a request to open its editor.
    doubleClick(s.view.linkList()->viewport(),
                (eye ? LinkRowDelegate::eyeRect(rect) : LinkRowDelegate::editRect(rect)).center());
    if (eye) {
        // One update or more: the double click may count as one press of the eye or as several.
        QTRY_VERIFY(kit.count("PUT", path) >= 1);
        QVERIFY(serviceBarrier(kit));
        // No editor holding the state from before the toggle.
        QVERIFY(!s.view.sheet());
        // The link starts out enabled, so hiding it is the one right wish. A second press that
        // worked from a flipped state would send true here.
        for (const auto& sent : kit.requests("PUT", path))
            QCOMPARE(sent.jsonBody().value("enabled").toBool(), false);
    } else {
        QTRY_VERIFY(s.view.sheet());
        QCOMPARE(s.view.editing()->identity(), QString(Fixture::plainLink));
        QVERIFY(serviceBarrier(kit));
        // The edit control opens the sheet and must not touch the eye's flag.
        QCOMPARE(kit.count("PUT", path), 0);
        s.view.sheet()->reject();
    }
}

void TestLinkPage::aDragCarriesLinksNotRows() {
    ScreenTestKit kit{showcaseStart()};
    giveLinks(kit, 3);
    Screen s(kit);
    LinkListModel* model = s.view.linkModel();
    // The drag takes hold of lnk_1 while that is still row 0.
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(0)}));
    // During the drag a new link arrives at the top.
    servedLinks(kit).prepend(QJsonObject{{"id", "lnk_new"},
                                         {"kind", "link"},
                                         {"title", "New"},
                                         {"url", "https://example.rw/new"},
                                         {"position", -1},
                                         {"enabled", true},
                                         {"spotlight", false}});
    // The reload puts lnk_new into row 0 and moves lnk_1 to row 1 while the drag is under way.
    QVERIFY(await(s.view.load()).ok());
    QCOMPARE(s.rowIds(), QStringList({"lnk_new", "lnk_1", "lnk_2", "lnk_3"}));
    // Dropped below the last row.
    model->dropMimeData(dragged.get(), Qt::MoveAction, 4, 0, {});
    QTRY_COMPARE(kit.count("PUT", kLinks + "/order"), 1);
    const QJsonArray sent =
        kit.requests("PUT", kLinks + "/order").first().jsonBody().value("ids").toArray();
    // Had the drag carried row numbers, row 0 would now be lnk_new and the sent order would be 1,
    // 2, 3, new. With ids it is still lnk_1 that goes to the end.
    QCOMPARE(sent, QJsonArray({"lnk_new", "lnk_2", "lnk_3", "lnk_1"}));
}

void TestLinkPage::choosingTheStoredThemeSendsNothing() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    QComboBox* picker = s.view.lookSection()->themePicker();
    const QString stored = s.view.page().value()->theme;
    const int current = picker->currentIndex();
    QVERIFY(current >= 0);
    // Makes sure that the picker shows the stored theme, as the step below would otherwise choose
    // a different one.
    QCOMPARE(picker->itemData(current).toString(), stored);
    // QComboBox emits activated for a choice by the user even when the index stays the same, so
    // the section itself has to notice that nothing changed.
    emit picker->activated(current);
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(kit.count("PUT", kPage), 0);
    // Another theme is sent.
    const int other = current == 0 ? 1 : 0;
    emit picker->activated(other);
    QTRY_COMPARE(kit.count("PUT", kPage), 1);
    QCOMPARE(kit.requests("PUT", kPage).first().jsonBody().value("theme").toString(),
             picker->itemData(other).toString());
}

void TestLinkPage::themeNamesShowWhole() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    QComboBox* picker = s.view.lookSection()->themePicker();
    QVERIFY(picker->count() > 1);
    picker->showPopup();
    // The open list has a width of its own, so a closed box that is wide enough says nothing about
    // it.
    QAbstractItemView* list = picker->view();
    QTRY_VERIFY(list->isVisible());
    // Every row shows the width it asks for: no name is cut to "Cl…ic".
    QVERIFY2(
        list->viewport()->width() >= list->sizeHintForColumn(0),
        qPrintable(
            QString("%1 of %2 px").arg(list->viewport()->width()).arg(list->sizeHintForColumn(0))));
    picker->hidePopup();
}

// Only JPEG and PNG bytes are ever decoded: the picker offers no other kind.
void TestLinkPage::coverPickerOffersOnlyDecodedFormats() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    s.view.lookSection()->openImporter();
    QFileDialog* importer = s.view.lookSection()->importer();
    QVERIFY(importer);
    QCOMPARE(importer->nameFilters(), QStringList{ImageTools::imageNameFilter()});
    // Searches the shared filter's text too, since the comparison above would follow it if it came
    // to list another format.
    for (const char* other : {"webp", "heic", "gif", "bmp"})
        QVERIFY(!importer->nameFilters().join(' ').contains(QLatin1String(other)));
    importer->reject();
}

// Refused before the upload starts: the section never turns busy.
void TestLinkPage::chosenCoverThatDoesNotDecodeIsRefusedAtOnce() {
    ScreenTestKit kit{showcaseStart()};
    Screen s(kit);
    LookSection* look = s.view.lookSection();
    QTemporaryDir dir;
    const auto choose = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        // The dialog is kept: a file is selected while it is hidden, as
        // an open one leaves its name field to the user.
        if (look->importer())
            look->importer()->selectFile(file.fileName());
        look->openImporter();
        look->importer()->selectFile(file.fileName());
        // QFileDialog makes accept() protected, and the public one of QDialog leads to the same
        // override.
        static_cast<QDialog*>(look->importer())->accept();
    };
    const QString coverPath = kPage + "/cover";
    choose("cut.png", cutPNG());
    // Checked straight after accepting and again once the message is there, so a busy state at
    // either point would fail the test.
    QVERIFY(!look->isBusy());
    QTRY_COMPARE(look->errorMessage(), ImageTools::ImageError::text());
    QVERIFY(!look->isBusy());
    // The picture is refused on the client's side, so the server sees no upload at all.
    QCOMPARE(kit.count("PUT", coverPath), 0);

    choose("good.png", picture(QSize(800, 400)));
    QTRY_COMPARE(kit.count("PUT", coverPath), 1);
    // By the time the good picture is on its way, the message about the damaged one has to be
    // gone.
    QVERIFY(!look->hasError());
    // The section may be busy during the upload, but has to come out of it again.
    QTRY_VERIFY(!look->isBusy());
}

QTEST_MAIN(TestLinkPage)
#include "tst_link_page.moc"
