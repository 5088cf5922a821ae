// The preview's order, bio, avatar and icons; the row's status line and
// marks; and the Look section's requests and what its controls show.

#include "LinkPageFixtures.h"
#include "model/TextFormatting.h"
#include "screens/linkpage/LinkImages.h"
#include "screens/linkpage/LinkPagePreview.h"
#include "screens/linkpage/LinkRowView.h"
#include "screens/linkpage/LookSection.h"
#include "screens/linkpage/PictureCache.h"
#include "screens/linkpage/PictureFrame.h"
#include "ui/FormSection.h"
#include "ui/RemotePictures.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// The id doubles as the title, so a list of ids also says which titles stand where. visibleNow is
// set apart from enabled, which lets a test build a link that is switched on yet outside its time
// window.
PerformerLink link(const char* id, bool spotlight, bool visible = true,
                   LinkKind kind = LinkKind::link) {
    PerformerLink l;
    l.id = id;
    l.title = id;
    l.kind = kind;
    l.enabled = true;
    l.spotlight = spotlight;
    l.visibleNow = visible;
    return l;
}

// Reduces links to their ids, so one QCOMPARE checks which links are there, how many and in what
// order.
QStringList ids(const QList<PerformerLink>& links) {
    QStringList out;
    for (const PerformerLink& l : links)
        out << l.id;
    return out;
}

// Encodes a real picture, since uploadCover decodes what it is given and stops at bytes it cannot
// read. QBuffer writes through the pointer into bytes, so the PNG is complete there once save
// returns.
QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Plays the part of the screen that owns a LookSection: when the section asks for a reload,
// reload() fetches the page again and hands it back through setPage. The constructor already
// fetches the page, so a test that changes servedPage must do so before it builds a Look. pictures
// is declared before view because view is given its address; it is built first and destroyed last.
struct Look {
    Look(ScreenTestKit& kit)
        : pictures(&kit.h.network), view(kit.h.api.get(), &pictures, fetchedPage(kit),
                                         [this, &kit] { return reload(&kit); }) {
        view.resize(600, 400);
        view.show();
    }
    QCoro::Task<void> reload(ScreenTestKit* kit) {
        ++reloads;
        // Read before the first co_await, at the moment the section asks for the reload. It shows
        // that the section stays busy from the request through to the fresh page, not just until
        // the request is answered.
        busyDuringReload = view.isBusy();
        const auto page = co_await kit->h.api->fetchLinkPage();
        view.setPage(page);
    }
    PictureCache pictures;
    LookSection view;
    // Counts the section's requests for a reload. A change that was stored adds one, a failed one
    // adds none.
    int reloads = 0;
    bool busyDuringReload = false;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// it is named after. The tests of the preview and the row view work on links and pages built by
// hand; the tests of the Look section each start their own ScreenTestKit, so a delay or failure
// set up in one cannot reach another.
class TestLinkPreview : public QObject {
    Q_OBJECT

private slots:
    void framesDecodeAtTheirSize();
    void spotlightFirst();
    void hiddenLinksLeaveNoStack();
    void bio_data();
    void bio();
    void avatar_data();
    void avatar();
    void socialLabels();
    void heightFollowsContent();
    void status_data();
    void status();
    void marks();
    void lookShowsTheStoredPage();
    void themeChangeSendsOnlyTheTheme();
    void switchesSendOneMember_data();
    void switchesSendOneMember();
    void coverUploadAndRemove();
    void coverFailures();
    void unparsableCover();
};

void TestLinkPreview::spotlightFirst() {
    LinkPage page;
    page.links = {link("A", false), link("B", true), link("C", false), link("D", true)};
    // The spotlight links move ahead as a group, and both groups keep the order of the page: A, B,
    // C, D with B and D in the spotlight gives B, D, A, C.
    QCOMPARE(ids(LinkPagePreview::orderedLinks(page)), QStringList({"B", "D", "A", "C"}));
    // A spotlight player stands among the spotlight links.
    page.links = {link("A", false), link("P", true, true, LinkKind::embed), link("H", true, false)};
    // H is in the spotlight but not visible now, so it is left out altogether. P passes A although
    // it comes second in the page and is an embed.
    QCOMPARE(ids(LinkPagePreview::orderedLinks(page)), QStringList({"P", "A"}));
}

// Measures by height alone: a preview with no links gives the base, and the link stack may add to
// it only when a link is visible. The preview works here without a picture cache.
void TestLinkPreview::hiddenLinksLeaveNoStack() {
    LinkPagePreview preview(nullptr);
    LinkPage page;
    page.hideBranding = true;
    preview.setContent(page, "Keza", std::nullopt);
    const int bare = preview.heightForWidth(320);
    page.links = {link("A", false, false), link("B", true, false)};
    preview.setContent(page, "Keza", std::nullopt);
    // Two links that are both invisible must give the same height as no links, so the spacing
    // before the stack has to go as well.
    QCOMPARE(preview.heightForWidth(320), bare);
    page.links = {link("A", false, true)};
    preview.setContent(page, "Keza", std::nullopt);
    // One visible link adds 62: the same 14 that the social icons add in heightFollowsContent, and
    // 48 more.
    QCOMPARE(preview.heightForWidth(320), bare + 14 + 48);
}

void TestLinkPreview::bio_data() {
    QTest::addColumn<QString>("bio");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("spaces and breaks") << "  \n\t \n "
                                       << "";
    QTest::newRow("padded") << "\n  Afro-soul from Kigali \n"
                            << "Afro-soul from Kigali";
}

void TestLinkPreview::bio() {
    QFETCH(QString, bio);
    QFETCH(QString, shown);
    LinkPage page;
    page.bio = bio;
    // value_or turns a missing bio into an empty string, so this line alone cannot tell nullopt
    // from a bio that is present but empty. The next line does.
    QCOMPARE(LinkPagePreview::shownBio(page).value_or(QString()), shown);
    QCOMPARE(LinkPagePreview::shownBio(page).has_value(), !shown.isEmpty());
}

void TestLinkPreview::avatar_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("initial");
    using F = LinkPagePreview::AvatarFill;
    // A null QString stands for no avatar. avatar() tests isNull, not isEmpty, to turn it into
    // nullopt.
    QTest::newRow("none") << QString() << "keza" << int(F::initial) << "K";
    QTest::newRow("unparsable") << "not a url"
                                << "keza" << int(F::initial) << "K";
    // This address parses but is not expected to answer, so it gets the tint, while text that does
    // not parse is treated like no avatar and gets the initial.
    QTest::newRow("unreachable") << "http://127.0.0.1:1/a.png"
                                 << "keza" << int(F::tint) << "K";
    // An empty name has no first letter, so the initial is empty too.
    QTest::newRow("empty name") << QString() << "" << int(F::initial) << "";
}

void TestLinkPreview::avatar() {
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(int, fill);
    QFETCH(QString, initial);
    QNetworkAccessManager network;
    PictureCache pictures(&network);
    LinkPagePreview preview(&pictures);
    preview.setContent(LinkPage{}, name, url.isNull() ? std::nullopt : std::optional<QString>(url));
    preview.resize(320, preview.heightForWidth(320));
    // Paints the preview although it is never shown, so the fill and the initial are read after a
    // real paint.
    preview.grab();
    // Just the unreachable row waits. Without the wait the tint could be seen while the picture is
    // still loading; with it, the test shows that the tint stays after the load has failed.
    if (!url.isNull() && fill == int(LinkPagePreview::AvatarFill::tint))
        QTRY_COMPARE(pictures.status(url), PictureCache::Status::failed);
    QCOMPARE(int(preview.avatarFill()), fill);
    QCOMPARE(preview.avatarInitial(), initial);
}

void TestLinkPreview::socialLabels() {
    LinkPagePreview preview(nullptr);
    LinkPage page;
    page.socials = {Social{"spotify", "a"}, Social{"audiomack", "b"}, Social{"threads", "c"}};
    preview.setContent(page, "Keza", std::nullopt);
    // threads is not in the network table, so its key is shown as it stands, in lower case, while
    // the other two get their labels.
    QCOMPARE(preview.socialLabels(), QStringList({"Spotify", "Audiomack", "threads"}));
    QCOMPARE(preview.giftText(), QString("Gift Keza"));
}

void TestLinkPreview::heightFollowsContent() {
    LinkPagePreview preview(nullptr);
    LinkPage page;
    preview.setContent(page, "Keza", std::nullopt);
    const int plain = preview.heightForWidth(320);
    page.socials = {Social{"x", "a"}};
    preview.setContent(page, "Keza", std::nullopt);
    // A single social icon adds 14 + 36 = 50 to the height.
    QCOMPARE(preview.heightForWidth(320), plain + 14 + 36);
    // The icons go first, so the branding is the one difference from plain in the last comparison.
    page.socials.clear();
    page.hideBranding = true;
    preview.setContent(page, "Keza", std::nullopt);
    QVERIFY(preview.heightForWidth(320) < plain);
}

void TestLinkPreview::status_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("startsInHours"); // 0: no start
    QTest::addColumn<QString>("status");
    // Everything else speaks for showing this link, so the row proves that a disabled link reads
    // Hidden before visibility or dates are looked at.
    QTest::newRow("hidden") << false << true << 24 << "Hidden";
    QTest::newRow("visible") << true << true << 0 << "";
    // The window began 48 hours ago and ended an hour ago, yet the link has no status: visibleNow
    // outweighs the dates.
    QTest::newRow("visible despite past window") << true << true << -48 << "";
    // This text is a beginning. status() recognises it and adds the formatted start date before
    // comparing.
    QTest::newRow("starts tomorrow") << true << false << 24 << "Shows from ";
    QTest::newRow("started") << true << false << -24 << "Ended";
    // With no start and not visible, the link counts as ended, just as it does with a start in the
    // past.
    QTest::newRow("no start") << true << false << 0 << "Ended";
}

void TestLinkPreview::status() {
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(int, startsInHours);
    QFETCH(QString, status);
    // The link's dates and statusText use this same moment, so time that passes during the test
    // cannot change the outcome.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    PerformerLink l = link("a", false, visible);
    l.enabled = enabled;
    if (startsInHours != 0)
        l.startsAt = now.addSecs(startsInHours * 3600);
    // The end lies an hour back in every row, even when the start is 24 * 3600 = 86400 seconds
    // ahead. A start still to come must therefore be noticed before the end is.
    l.endsAt = now.addSecs(-3600);
    const std::optional<QString> shown = LinkRowView::statusText(l, now);
    // Guards the lines below: QCOMPARE leaves the function on a mismatch, so shown is dereferenced
    // only when it holds a value.
    QCOMPARE(shown.has_value(), !status.isEmpty());
    if (status == "Shows from ") {
        QVERIFY(shown->startsWith(status));
        // The shared abbreviated date and shortened time, never with seconds.
        QCOMPARE(*shown, status + abbreviatedDateTimeText(*l.startsAt));
        // Two digits between colons mean that seconds follow: 20:15:30 matches, 20:15 does not.
        QVERIFY(!shown->contains(QRegularExpression(":\\d\\d:")));
    } else if (!status.isEmpty()) {
        QCOMPARE(*shown, status);
    }
}

void TestLinkPreview::marks() {
    PerformerLink player = link("p", true, true, LinkKind::embed);
    QVERIFY(LinkRowView::showsSpotlightMark(player));
    QVERIFY(LinkRowView::showsPlayerMark(player));
    PerformerLink unknown = link("u", false, true, LinkKind::unknown);
    QVERIFY(!LinkRowView::showsPlayerMark(unknown));
    unknown.thumbnailUrl = "not a url";
    QVERIFY(!LinkRowView::hasThumbnail(unknown));
    unknown.thumbnailUrl = "http://127.0.0.1:1/t.png";
    // Whether a row has a thumbnail is settled by the address alone. One that parses counts even
    // though its picture has not been loaded.
    QVERIFY(LinkRowView::hasThumbnail(unknown));
    // A long title is drawn on one line, elided, without failing.
    unknown.title = QString(400, u'x');
    QImage canvas(400, 60, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    // The null image stands for a thumbnail that has not arrived, which paint has to cope with.
    LinkRowView::paint(painter, QRect(0, 0, 400, 60), unknown, QPalette(), QImage());
    QCOMPARE(LinkRowView::contentHeight(unknown), LinkRowView::kThumbnail);
}

void TestLinkPreview::lookShowsTheStoredPage() {
    ScreenTestKit kit{showcaseStart()};
    // Must come before Look, whose constructor fetches the page. sunset is a theme the service
    // offers but the table lacks, so it is listed under its raw key, while neon gets its label.
    servedPage(kit).insert("themes", QJsonArray{"classic", "neon", "sunset"});
    Look look(kit);
    QCOMPARE(look.view.section()->header(), QString("Look"));
    QCOMPARE(look.view.section()->footer(),
             QString("The cover sits behind your page and sets its colour, like an event poster."));
    QComboBox* theme = look.view.themePicker();
    QCOMPARE(theme->count(), 3);
    QCOMPARE(theme->itemText(2), QString("sunset"));
    QCOMPARE(theme->currentText(), QString("Neon"));
    QCOMPARE(look.view.coverButton()->text(), QString::fromUtf8("Change…"));
    // isVisibleTo asks whether the button would show if the view did, so the answer does not
    // depend on the window being on screen.
    QVERIFY(look.view.removeButton()->isVisibleTo(&look.view));
    QCOMPARE(look.view.brandingSwitch()->text(), QString::fromUtf8("Hide “Made with VUNDEL”"));
    QVERIFY(look.view.upcomingSwitch()->isChecked());
    // A theme the list lacks matches no choice.
    LinkPage page = look.view.page();
    page.theme = "midnight";
    look.view.setPage(page);
    QCOMPARE(theme->currentIndex(), -1);
}

void TestLinkPreview::themeChangeSendsOnlyTheTheme() {
    ScreenTestKit kit{showcaseStart()};
    Look look(kit);
    // Holds the answer back long enough to look at the section while it is still waiting.
    kit.h.server.delayNext("PUT", kPage, 1, 300);
    QComboBox* theme = look.view.themePicker();
    const int ocean = theme->findData("ocean");
    theme->setCurrentIndex(ocean);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it by hand.
    emit theme->activated(ocean);
    QVERIFY(look.view.isBusy());
    QVERIFY(!look.view.section()->isEnabled());
    // Still the stored theme until the reload.
    QCOMPARE(theme->currentData().toString(), QString("neon"));
    QTRY_VERIFY(!look.view.isBusy());
    QCOMPARE(look.reloads, 1);
    QVERIFY(look.busyDuringReload);
    QCOMPARE(theme->currentData().toString(), QString("ocean"));
    const QJsonObject body = kit.requests("PUT", kPage).first().jsonBody();
    // Compares the whole body, so any further member sent along with the theme fails the test.
    QCOMPARE(body, QJsonObject({{"theme", "ocean"}}));
}

void TestLinkPreview::switchesSendOneMember_data() {
    QTest::addColumn<bool>("branding");
    QTest::newRow("upcoming shows") << false;
    QTest::newRow("branding") << true;
}

void TestLinkPreview::switchesSendOneMember() {
    QFETCH(bool, branding);
    ScreenTestKit kit{showcaseStart()};
    Look look(kit);
    QCheckBox* box = branding ? look.view.brandingSwitch() : look.view.upcomingSwitch();
    const bool before = box->isChecked();
    kit.h.server.delayNext("PUT", kPage, 1, 300);
    box->click();
    // The click flips the box at once, so the section has to set it back until the reload confirms
    // the change. If it was on, it reads on here, off after the reload, and false was sent.
    QCOMPARE(box->isChecked(), before);
    QTRY_VERIFY(!look.view.isBusy());
    QCOMPARE(box->isChecked(), !before);
    const QJsonObject body = kit.requests("PUT", kPage).first().jsonBody();
    QCOMPARE(body, QJsonObject({{branding ? "hide_branding" : "show_upcoming", !before}}));
    // A failure shows its message and leaves the switch as stored.
    kit.h.server.failNextWithError("PUT", kPage, 1, 403, "premium_required",
                                   "This is a Pro feature of the link page.");
    box->click();
    QTRY_VERIFY(look.view.hasError());
    QTRY_VERIFY(!look.view.isBusy());
    QCOMPARE(look.view.errorMessage(), QString("This is a Pro feature of the link page."));
    QCOMPARE(box->isChecked(), !before);
    // Still the one reload of the first click: a refused change does not fetch the page again.
    QCOMPARE(look.reloads, 1);
}

void TestLinkPreview::coverUploadAndRemove() {
    ScreenTestKit kit{showcaseStart()};
    Look look(kit);
    // The showcase page starts with a cover, so removing it comes first and the uploads then start
    // from none.
    QVERIFY(await(look.view.removeCover()).ok());
    QCOMPARE(kit.count("DELETE", kPage + "/cover"), 1);
    QCOMPARE(look.view.coverButton()->text(), QString::fromUtf8("Upload…"));
    QVERIFY(!look.view.removeButton()->isVisibleTo(&look.view));
    QVERIFY(!look.view.coverPicture()->isVisibleTo(&look.view));
    // A large picture is reduced to 1600 on its longer side; a small one keeps its size.
    QVERIFY(await(look.view.uploadCover(pngBytes(QSize(3200, 1000)))).ok());
    QVERIFY(await(look.view.uploadCover(pngBytes(QSize(640, 480)))).ok());
    const auto uploads = kit.requests("PUT", kPage + "/cover");
    QCOMPARE(uploads.size(), 2);
    QImage big;
    QImage small;
    // Naming the format makes Qt read the body as JPEG, which shows that the PNG handed in was
    // encoded anew.
    QVERIFY(big.loadFromData(uploads[0].body, "JPEG"));
    QVERIFY(small.loadFromData(uploads[1].body, "JPEG"));
    // 3200 by 1000 is halved so that the longer side is 1600, which leaves 500 for the other.
    QCOMPARE(big.size(), QSize(1600, 500));
    QCOMPARE(small.size(), QSize(640, 480));
    QCOMPARE(uploads[0].header("Content-Type"), QByteArray("image/jpeg"));
    QCOMPARE(look.view.coverButton()->text(), QString::fromUtf8("Change…"));
    QVERIFY(look.view.removeButton()->isVisibleTo(&look.view));
    // One reload for the removal and one for each of the two uploads.
    QCOMPARE(look.reloads, 3);
}

void TestLinkPreview::coverFailures() {
    ScreenTestKit kit{showcaseStart()};
    Look look(kit);
    // ok() holds even though the picture cannot be read, so it does not speak for the upload. The
    // failure is found in errorMessage.
    QVERIFY(await(look.view.uploadCover("garbage")).ok());
    QCOMPARE(look.view.errorMessage(), LinkImages::unreadableMessage());
    // Bytes that cannot be decoded are stopped before any request is made.
    QCOMPARE(kit.count("PUT", kPage + "/cover"), 0);
    QVERIFY(!look.view.isBusy());
    kit.h.server.state().mediaAvailable = false;
    QVERIFY(await(look.view.uploadCover(pngBytes(QSize(100, 100)))).ok());
    QCOMPARE(look.view.errorMessage().isEmpty(), false);
    QCOMPARE(look.reloads, 0);
}

// The page still has a cover address, so the buttons read as they do for a stored cover and it can
// be removed. Only the picture is hidden, since there is nothing to load.
void TestLinkPreview::unparsableCover() {
    ScreenTestKit kit{showcaseStart()};
    servedPage(kit).insert("cover_url", "not a url");
    Look look(kit);
    QVERIFY(!look.view.coverPicture()->isVisibleTo(&look.view));
    QCOMPARE(look.view.coverButton()->text(), QString::fromUtf8("Change…"));
    QVERIFY(look.view.removeButton()->isVisibleTo(&look.view));
}

// A picture decodes at the size its frame shows it, not at the loader's cap.
void TestLinkPreview::framesDecodeAtTheirSize() {
    ClientHarness h;
    QImage big(2000, 1500, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(big.save(&buffer, "PNG"));
    const QString path = QStringLiteral("/media/wide.png");
    // Although it is named for failures, the call here supplies a good answer: status 200 with the
    // PNG as its body, for one request.
    h.server.failNext("GET", path, 1, 200, png, "image/png");
    const QString url = h.server.baseUrl().toString() + path;
    PictureCache pictures(&h.network);
    PictureFrame frame(&pictures, QSize(80, 80), 8);
    frame.setUrl(url);
    frame.resize(80, 80);
    frame.show();
    frame.grab();
    QTRY_VERIFY(frame.hasPicture());
    // The frame measures 80 by 80 in logical pixels; on a screen with a ratio of 2 the picture has
    // to be decoded for 160 by 160.
    const QSize shown = QSize(80, 80) * frame.devicePixelRatioF();
    const QImage decoded = RemotePictures::shared(&h.network)->cached(url, shown);
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.height(), shown.height());
    // The picture is 4:3 and fills the frame's height, so it is wider than the frame. At a ratio
    // of 1 that is 80 * 2000 / 1500 = 106 in whole numbers, and the 1 allows for rounding up to
    // 107.
    QVERIFY(decoded.width() <= shown.width() * 2000 / 1500 + 1);
}

// The class with Q_OBJECT stands in this .cpp file, so its moc output has to be included here too.
QTEST_MAIN(TestLinkPreview)
#include "tst_link_preview.moc"
