// The social icons section: what it sends, when, and what it never shows.

#include "LinkPageFixtures.h"
#include "screens/linkpage/SocialsSection.h"
#include "ui/FormSection.h"

#include <QFormLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

namespace {

// Holds a shown SocialsSection and collects in saved each page that it reports as stored. saved is
// declared before view because the callback appends to it, so it must exist first and go last.
struct Section {
    Section(ScreenTestKit& kit, const LinkPage& page)
        : view(kit.h.api.get(), page, [this](const LinkPage& p) { saved.append(p); }) {
        view.resize(600, 800);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("section not shown");
    }
    /// Waits for the autosave to fire and for what it sent to be answered.
    bool autosaveRuns(ScreenTestKit& kit, int answered) {
        // The spy sees only what happens from here on, so the call has to follow the typing before
        // the timer fires.
        QSignalSpy fired(view.autosaveTimer(), &QTimer::timeout);
        if (!fired.wait(3000))
            return false;
        // Counts every page saved since the Section was built, not since this call, plus one while
        // an error shows. After one successful save, waiting for a second takes 2; 0 waits for the
        // timer alone.
        return QTest::qWaitFor([&] { return saved.size() + failures() >= answered; }, 5000);
        Q_UNUSED(kit);
    }
    // Tells whether an error shows now. Two failures in a row still count as one.
    int failures() const { return view.hasError() ? 1 : 0; }
    // The keys go in at the cursor, behind what the field already holds: typing 2 after x.com/keza
    // gives x.com/keza2.
    void type(const QString& network, const QString& text) {
        QTest::keyClicks(view.field(network), text);
    }
    void replace(const QString& network, const QString& text) {
        QLineEdit* field = view.field(network);
        field->selectAll();
        // Typing an empty text would send no key and leave the selected text in place, so clearing
        // needs Delete.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }
    QList<LinkPage> saved;
    SocialsSection view;
};

// index counts the PUT requests in the order they reached the server, from 0, and must be below
// their number. Wait for the save before asking.
QJsonArray sentSocials(ScreenTestKit& kit, int index) {
    return kit.requests("PUT", kPage).at(index).jsonBody().value("socials").toArray();
}

} // namespace

// The tests type into the fields and let the section's own timer start the save. What was sent is
// read from the requests at the server, what was stored from saved, and a waiting change from the
// autosave timer. Each test has its own kit, so the request counts start at zero.
class TestLinkSocials : public QObject {
    Q_OBJECT

private slots:
    void fields();
    void noNetworksNeverSends();
    void typingSendsTheWholeListOnce();
    void trailingSpaceSendsNothing();
    void clearedFieldDropsTheNetwork();
    void orderFollowsTheNetworks();
    void restoringAfterFailureSendsNothing();
    void cancellationIsNeverShown();
    void laterPagesDoNotRefill();
    void aNetworkThatLeavesIsSavedAway();
    void networkLabelsAreText_data();
    void networkLabelsAreText();
    void minimisingKeepsTheSaveGoing();
};

void TestLinkSocials::fields() {
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    // instagram is listed twice on purpose: it gets one field, at its first place. threads is not
    // in the network table, so its key serves as the name and the placeholder stays empty.
    page.networks = {"instagram", "threads", "instagram", "whatsapp"};
    Section s(kit, page);
    QCOMPARE(s.view.section()->header(), QString("Social icons"));
    QCOMPARE(s.view.section()->footer(),
             QString("A row of icons under your name. Leave a box empty to hide it."));
    QCOMPARE(s.view.fieldOrder(), QStringList({"instagram", "threads", "whatsapp"}));
    QCOMPARE(s.view.field("instagram")->text(), QString("instagram.com/keza.sings"));
    QCOMPARE(s.view.field("instagram")->placeholderText(), QString("instagram.com/yourname"));
    QCOMPARE(s.view.field("threads")->accessibleName(), QString("threads"));
    QCOMPARE(s.view.field("threads")->placeholderText(), QString());
    QCOMPARE(s.view.field("whatsapp")->placeholderText(), QString("+250 7XX XXX XXX"));
}

void TestLinkSocials::noNetworksNeverSends() {
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    page.networks.clear();
    Section s(kit, page);
    QVERIFY(s.view.fieldOrder().isEmpty());
    QSignalSpy fired(s.view.autosaveTimer(), &QTimer::timeout);
    // The timer fires even though nothing was typed. Waiting for it gives the count of 0 below its
    // meaning, because the section had its chance to send.
    QVERIFY(fired.wait(3000));
    QCOMPARE(kit.count("PUT", kPage), 0);
    // The stored socials that no field lists would go with the next save, but none comes.
    QCOMPARE(s.view.socials(), QList<Social>());
}

void TestLinkSocials::typingSendsTheWholeListOnce() {
    ScreenTestKit kit{showcaseStart()};
    Section s(kit, fetchedPage(kit));
    s.type("x", "  x.com/keza ");
    QVERIFY(s.autosaveRuns(kit, 1));
    QCOMPARE(kit.count("PUT", kPage), 1);
    const QJsonObject body = kit.requests("PUT", kPage).first().jsonBody();
    QCOMPARE(body.keys(), QStringList({"socials"}));
    const QJsonArray sent = body.value("socials").toArray();
    // Six entries are stored, as the five left in clearedFieldDropsTheNetwork also show, and x
    // makes seven. The save carries the whole list, not just the changed field.
    QCOMPARE(sent.size(), 7);
    // The new entry takes the place of its network, fourth in the list, instead of going to the
    // end.
    QCOMPARE(sent.at(3).toObject().value("network").toString(), QString("x"));
    // The spaces typed around the address are trimmed before it is sent.
    QCOMPARE(sent.at(3).toObject().value("url").toString(), QString("x.com/keza"));
    QCOMPARE(s.saved.size(), 1);
    QCOMPARE(s.saved.first().socials.size(), 7);
}

void TestLinkSocials::trailingSpaceSendsNothing() {
    ScreenTestKit kit{showcaseStart()};
    Section s(kit, fetchedPage(kit));
    s.type("x", "x.com/keza");
    QVERIFY(s.autosaveRuns(kit, 1));
    s.type("x", " ");
    // Trimmed, the field still equals what was sent, so the timer is not even started.
    QVERIFY(!s.view.autosaveTimer()->isActive());
    // A space typed into an empty field does not count either.
    s.type("boomplay", " ");
    QVERIFY(!s.view.autosaveTimer()->isActive());
    QCOMPARE(kit.count("PUT", kPage), 1);
}

void TestLinkSocials::clearedFieldDropsTheNetwork() {
    ScreenTestKit kit{showcaseStart()};
    Section s(kit, fetchedPage(kit));
    s.replace("tiktok", "");
    QVERIFY(s.autosaveRuns(kit, 1));
    const QJsonArray sent = sentSocials(kit, 0);
    // An emptied field leaves the list altogether, 6 - 1 = 5, rather than going out with an empty
    // address.
    QCOMPARE(sent.size(), 5);
    for (const QJsonValue& v : sent)
        QVERIFY(v.toObject().value("network").toString() != "tiktok");
}

void TestLinkSocials::orderFollowsTheNetworks() {
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    // Stored out of order, and one network twice: the first entry fills the field.
    page.socials = {Social{"youtube", "youtube.com/@keza"}, Social{"instagram", "ig/first"},
                    Social{"instagram", "ig/second"}};
    Section s(kit, page);
    QCOMPARE(s.view.field("instagram")->text(), QString("ig/first"));
    s.type("website", "keza.example");
    QVERIFY(s.autosaveRuns(kit, 1));
    const QJsonArray sent = sentSocials(kit, 0);
    QStringList networks;
    for (const QJsonValue& v : sent)
        networks << v.toObject().value("network").toString();
    // Stored as youtube, instagram, instagram; sent in the order of the page's networks. The
    // second instagram entry has no field of its own, so ig/second is gone from the next save.
    QCOMPARE(networks, QStringList({"instagram", "youtube", "website"}));
    QCOMPARE(sent.at(0).toObject().value("url").toString(), QString("ig/first"));
}

void TestLinkSocials::restoringAfterFailureSendsNothing() {
    ScreenTestKit kit{showcaseStart()};
    Section s(kit, fetchedPage(kit));
    // The refused list is still remembered as sent, which is what the rest of this test relies on.
    kit.h.server.failNextWithError("PUT", kPage, 1, 422, "invalid_request",
                                   "That address is too long.");
    s.type("x", "x.com/keza");
    QVERIFY(s.autosaveRuns(kit, 1));
    QCOMPARE(s.view.errorMessage(), QString("That address is too long."));
    // Away and back to the text that failed: equal to what was sent, so nothing goes.
    s.type("x", "z");
    QTest::keyClick(s.view.field("x"), Qt::Key_Backspace);
    QSignalSpy fired(s.view.autosaveTimer(), &QTimer::timeout);
    // The timer runs because the text did change for a moment. When it fires, the list equals the
    // one that failed, so no save starts and the error stays.
    QVERIFY(fired.wait(3000));
    QCOMPARE(kit.count("PUT", kPage), 1);
    QVERIFY(s.view.hasError());
    // A real change sends again and clears the error when it starts.
    s.type("x", "2");
    QVERIFY(s.autosaveRuns(kit, 1));
    QCOMPARE(kit.count("PUT", kPage), 2);
    QVERIFY(!s.view.hasError());
}

void TestLinkSocials::cancellationIsNeverShown() {
    ScreenTestKit kit{showcaseStart()};
    Section s(kit, fetchedPage(kit));
    // The list as first filled, kept before any typing, to compare with what the server holds at
    // the end.
    const auto filled = s.view.sent();
    // Keeps the first save unanswered while the field is emptied again.
    kit.h.server.delayNext("PUT", kPage, 1, 1500);
    s.type("x", "x.com/keza");
    QSignalSpy fired(s.view.autosaveTimer(), &QTimer::timeout);
    QVERIFY(fired.wait(3000));
    // The request must have reached the server before the field is cleared, or there would be no
    // save under way to call off.
    QTRY_COMPARE(kit.count("PUT", kPage), 1);
    // Back to the list as filled while that save is on its way: it is called off.
    s.replace("x", "");
    QVERIFY(!s.view.hasError());
    QVERIFY(fired.wait(3000));
    // The called-off list may have landed, so the filled list is sent again.
    QTRY_COMPARE(kit.count("PUT", kPage), 2);
    // Two requests but one saved page: the save that was called off reports neither a page nor an
    // error.
    QTRY_COMPARE(s.saved.size(), 1);
    QVERIFY(!s.view.hasError());
    QCOMPARE(sentSocials(kit, 1).size(), filled->size());
    // The server ends with the filled list, whether or not the first request was carried out.
    QCOMPARE(kit.h.server.state().linkPage.value("socials").toArray().size(), filled->size());
}

void TestLinkSocials::laterPagesDoNotRefill() {
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    Section s(kit, page);
    s.type("x", "x.com/ke");
    // This page has no socials, yet the fields must keep their text, typed or filled. A later page
    // changes which fields there are, not what they say.
    page.socials.clear();
    page.networks.append("threads");
    s.view.setPage(page);
    QCOMPARE(s.view.field("x")->text(), QString("x.com/ke"));
    QCOMPARE(s.view.field("instagram")->text(), QString("instagram.com/keza.sings"));
    QVERIFY(s.view.field("threads"));
    // A network that joins later gets a field, and an empty one, as the page holds no entry for
    // it.
    QCOMPARE(s.view.field("threads")->text(), QString());
}

void TestLinkSocials::aNetworkThatLeavesIsSavedAway() {
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    QVERIFY(page.networks.contains("instagram"));
    Section s(kit, page);
    QVERIFY(s.view.socials().contains(Social{"instagram", "instagram.com/keza.sings"}));
    // Without a change the first autosave sends nothing.
    QVERIFY(s.autosaveRuns(kit, 0));
    QCOMPARE(kit.count("PUT", kPage), 0);
    page.networks.removeAll("instagram");
    s.view.setPage(page);
    // Nothing was typed here: losing a field changes the list, and that alone is enough to start a
    // save.
    QVERIFY(s.autosaveRuns(kit, 1));
    QTRY_COMPARE(kit.count("PUT", kPage), 1);
    for (const auto& social : sentSocials(kit, 0))
        QVERIFY(social.toObject().value("network").toString() != "instagram");
}

void TestLinkSocials::networkLabelsAreText_data() {
    QTest::addColumn<QString>("network");
    QTest::newRow("bold") << "<b>bold</b>";
    // Read as rich text, this key would make the label look for a local file.
    QTest::newRow("picture") << "<img src=file:///etc/hostname>";
}

// A key the table lacks labels its field as the service sent it.
void TestLinkSocials::networkLabelsAreText() {
    QFETCH(QString, network);
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    page.networks = {"instagram", network};
    Section s(kit, page);
    QLineEdit* field = s.view.field(network);
    QVERIFY(field);
    // The label is reached through the form layout that holds the field, so the field's parent
    // must be laid out by a QFormLayout.
    auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
    QVERIFY(form);
    auto* label = qobject_cast<QLabel*>(form->labelForField(field));
    QVERIFY(label);
    QCOMPARE(label->text(), network);
    // By default a QLabel guesses whether its text is markup, and both keys here would pass for
    // it. Plain text has to be set explicitly.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->buddy(), field);
}

void TestLinkSocials::minimisingKeepsTheSaveGoing() {
    ScreenTestKit kit{showcaseStart()};
    Section s(kit, fetchedPage(kit));
    kit.h.server.delayNext("PUT", kPage, 1, 1000);
    s.type("x", "x.com/keza");
    // A minimised window hides its widgets without hiding them itself.
    QHideEvent minimised;
    // Sends just the event, without calling hide(), so the view is not itself marked as hidden.
    // That is how the section can tell minimising from leaving the page.
    QCoreApplication::sendEvent(&s.view, &minimised);
    QVERIFY(s.view.autosaveTimer()->isActive());
    QTRY_COMPARE(kit.count("PUT", kPage), 1);
    // Minimised again while that save is on its way: it is not called off.
    QCoreApplication::sendEvent(&s.view, &minimised);
    QTRY_COMPARE(s.saved.size(), 1);
    QVERIFY(!s.view.hasError());
    // Exactly one request: the save was neither called off nor sent again.
    QCOMPARE(kit.count("PUT", kPage), 1);
    // Leaving the page still drops a change younger than the delay.
    s.type("x", "/more");
    QVERIFY(s.view.autosaveTimer()->isActive());
    // hide() marks the view itself as hidden. The timer stops, and the change just typed is not
    // sent.
    s.view.hide();
    QVERIFY(!s.view.autosaveTimer()->isActive());
}

QTEST_MAIN(TestLinkSocials)
#include "tst_link_socials.moc"
