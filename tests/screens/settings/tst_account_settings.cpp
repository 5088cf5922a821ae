// The account details page (private rows, the e-mail mask, support), the
// profile editor (dirty and Save rules, the body sent, pictures, sign-out
// during a save) and account deletion against the stand-in.

#include "Barriers.h"
#include "DamagedPictures.h"
#include "ScreenTestKit.h"
#include "model/TextFormatting.h"
#include "screens/settings/AccountDetailsView.h"
#include "screens/settings/DeleteAccountView.h"
#include "screens/settings/PrivateDetailRow.h"
#include "screens/settings/ProfileEditor.h"
#include "screens/settings/SymbolLabel.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/StyledLabel.h"
#include "ui/WideLabel.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;
using SPage = Router::SettingsPage;
using Kind = AuthModel::State::Kind;

namespace {

// A masked address shows three bullets however many letters it hides: ten characters before the @
// and a single one give the same three, so the mask doesn't tell the length.
const QString kBullets3 = QString(3, QChar(0x2022));
// Six bullets replace the whole text when there is no usable @ with something before it, so
// nothing of the input shows.
const QString kBullets6 = QString(6, QChar(0x2022));
// The em dash stands for a value the profile lacks.
const QString kDash(QChar(0x2014));

// Parses the body of the latest matching request. No request, or a body that isn't a JSON object,
// gives an empty object, so a comparison with expected fields fails instead of crashing.
QJsonObject lastBody(ScreenTestKit& kit, const QByteArray& method, const QString& path) {
    const auto requests = kit.h.server.requestsTo(method, path);
    if (requests.isEmpty())
        return {};
    return QJsonDocument::fromJson(requests.last().body).object();
}

// Writes a one-colour picture and returns its path. The format is fixed to PNG whatever the name
// says. The file lives as long as the caller's QTemporaryDir, which deletes its folder when
// destroyed.
QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size = {640, 480}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 80));
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test runs the private slots in the order declared, and runs a slot once per row when a slot
// of the same name ending in _data fills a table. Slots that need the app build their own
// ScreenTestKit, so a profile changed or a server rule set in one doesn't reach the next.
class TestAccountSettings : public QObject {
    Q_OBJECT

private slots:
    void maskEmail_data();
    void maskEmail();
    void privateRows();
    void missingValuesShowADash();
    void eyeButtonRevealsAndHelps();
    void businessTypeAndCode_data();
    void businessTypeAndCode();
    void noTermsAccepted();
    void noProfileShowsAnEmptyForm();
    void supportOpensOncePerFetch();

    void dirtyRule_data();
    void dirtyRule();
    void saveSendsTrimmedValues();
    void saveLeavesAnEmptyBioOut();
    void saveUpdatesModelAndCache();
    void savedMarkFollowsTheFields();
    void saveFailureKeepsTheFields();
    void ctrlSSavesOnlyWhenEnabled();
    void signOutDuringSaveWritesNothing();
    void closeAfterSave_data();
    void closeAfterSave();

    void uploadPicture();
    void undecodablePictureSendsNothing();
    void dropWhileBusyStillUploads();
    void oneEndingLeavesTheOtherBusy_data();
    void oneEndingLeavesTheOtherBusy();
    void dropTakesTheFirstPictureOnly();
    void pictureThatDoesNotDecodeIsRefusedAtOnce_data();
    void pictureThatDoesNotDecodeIsRefusedAtOnce();
    void removePicture();
    void pictureChangesOutliveTheEditor_data();
    void pictureChangesOutliveTheEditor();

    void deleteRule_data();
    void deleteRule();
    void returnNeverDeletes();
    void deleteSendsTheBodyAndMovesToDeleted();
    void deleteFailureKeepsTheTypedText();
    void deleteLabels();
};

void TestAccountSettings::maskEmail_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("masked");
    QTest::newRow("no @") << "kezaexample.com" << kBullets6;
    // An @ with nothing before it leaves no first letter to show, so this counts as having no
    // local part.
    QTest::newRow("@ first") << "@example.com" << kBullets6;
    QTest::newRow("ordinary") << "keza.uwase@example.com"
                              << "k" + kBullets3 + "@example.com";
    // The three bullets appear though nothing is left to hide; without them the mask would give
    // away a one-letter name.
    QTest::newRow("one-letter local part") << "k@x.rw"
                                           << "k" + kBullets3 + "@x.rw";
    // The split is at the first @. Here "a" is the local part and "@b@c" is shown as it stands.
    QTest::newRow("second @ stays") << "a@b@c"
                                    << "a" + kBullets3 + "@b@c";
    QTest::newRow("empty") << "" << kBullets6;
    // The letter and its combining accent are two code units but one visible character. Taking a
    // single QChar would drop the accent.
    QTest::newRow("accented first letter") << QString::fromUtf8("e\u0301lise@x.rw")
                                           << QString::fromUtf8("e\u0301") + kBullets3 + "@x.rw";
    // An @ followed by a combining accent forms one visible character that is not a plain @, so
    // the text has no separator and is masked whole.
    QTest::newRow("accented @ is no @") << QString::fromUtf8("a@\u0301b") << kBullets6;
    // The emoji is a surrogate pair. Cutting after one QChar would leave half a character in front
    // of the bullets.
    QTest::newRow("emoji first") << QString::fromUtf8("😀x@y.rw")
                                 << QString::fromUtf8("😀") + kBullets3 + "@y.rw";
}

void TestAccountSettings::maskEmail() {
    QFETCH(QString, email);
    QFETCH(QString, masked);
    // The namespace is needed: inside the class, plain maskEmail would find this test slot and not
    // the function under test.
    QCOMPARE(vundel::maskEmail(email), masked);
}

void TestAccountSettings::privateRows() {
    ScreenTestKit kit;
    AccountDetailsView view(kit.context);
    QCOMPARE(view.windowTitle(), "Account details");
    QCOMPARE(view.detailRows().size(), 7);
    QCOMPARE(view.rowText("Full name"), maskName("Keza Uwase Mugeni"));
    QCOMPARE(view.rowText("Email"), "k" + kBullets3 + "@example.com");
    // The mask goes over the formatted number, with its spaces, and not over the raw digits.
    QCOMPARE(view.rowText("Mobile Money number"), maskPhone(formatPhone("+250788123456")));
    QCOMPARE(view.rowText("Business type"), "Solo performer or DJ");
    // A six-character code is split into two groups of three.
    QCOMPARE(view.rowText("Business code"), "K7Q 2ZD");
    const Performer& p = *kit.auth->performer();
    // The part after the first separator comes from termsAccepted itself, so the test depends on
    // no particular date format. The check that follows pins the version on its own.
    QCOMPARE(view.rowText("Terms accepted"),
             "Version 2025.2 · " + AccountDetailsView::termsAccepted(p.terms).section(" · ", 1));
    QVERIFY(view.rowText("Terms accepted").startsWith("Version 2025.2 · "));
    // The date itself is left open; the row just has to hold something other than the dash for a
    // missing value.
    QVERIFY(!view.rowText("Member since").isEmpty());
    QVERIFY(view.rowText("Member since") != kDash);
}

// The profile is emptied before the page is built, so this covers the first fill of the rows and
// not a later update.
void TestAccountSettings::missingValuesShowADash() {
    ScreenTestKit kit;
    Performer p = *kit.auth->performer();
    p.fullName.reset();
    p.email.reset();
    p.phone.reset();
    kit.auth->setPerformer(p);
    AccountDetailsView view(kit.context);
    for (const QString label : {"Full name", "Email", "Mobile Money number"}) {
        QCOMPARE(view.rowText(label), kDash);
        // A dash has nothing to reveal, so the row hides its eye button. isHidden() is the right
        // question here: the page is never shown, and isVisible() would be false for every child.
        QVERIFY(view.privateRow(label)->eyeButton()->isHidden());
    }
}

void TestAccountSettings::eyeButtonRevealsAndHelps() {
    ScreenTestKit kit;
    AccountDetailsView view(kit.context);
    // The pointer is used again after the profile changes, so the page has to refresh this row in
    // place. A rebuilt row would leave it dangling and forget what was revealed.
    PrivateDetailRow* row = view.privateRow("Mobile Money number");
    QCOMPARE(row->eyeButton()->toolTip(), "Show your mobile money number");
    row->eyeButton()->click();
    QCOMPARE(row->valueText(), "250 788 123 456");
    QCOMPARE(row->eyeButton()->toolTip(), "Hide your mobile money number");
    // A new profile keeps what was revealed; the other rows stay hidden.
    Performer p = *kit.auth->performer();
    // This number has no leading plus and is still grouped as 3-3-3-3 digits.
    p.phone = "250788000111";
    kit.auth->setPerformer(p);
    QCOMPARE(row->valueText(), "250 788 000 111");
    QCOMPARE(view.rowText("Email"), "k" + kBullets3 + "@example.com");
}

void TestAccountSettings::businessTypeAndCode_data() {
    QTest::addColumn<bool>("category");
    QTest::addColumn<QString>("performanceType");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("shownCode");
    // The stored profile already has a category, shown as "Solo performer or DJ". It hides the
    // performance type "Singer".
    QTest::newRow("category wins") << true << "Singer"
                                   << "ABC123"
                                   << "Solo performer or DJ"
                                   << "ABC 123";
    // Four characters are shown unsplit, as are the seven in the next row; the grouping is checked
    // for six.
    QTest::newRow("performance type") << false << "Singer"
                                      << "ABCD"
                                      << "Singer"
                                      << "ABCD";
    // An empty performance type in the table means none at all: the test turns it into nullopt
    // before setting the profile.
    QTest::newRow("neither") << false << ""
                             << "ABCDEFG" << kDash << "ABCDEFG";
}

void TestAccountSettings::businessTypeAndCode() {
    QFETCH(bool, category);
    QFETCH(QString, performanceType);
    QFETCH(QString, code);
    QFETCH(QString, type);
    QFETCH(QString, shownCode);
    ScreenTestKit kit;
    Performer p = *kit.auth->performer();
    // The table can just take the category away. Rows with true rely on the one the kit's profile
    // brings.
    if (!category)
        p.category.reset();
    p.performanceType =
        performanceType.isEmpty() ? std::nullopt : std::optional<QString>(performanceType);
    p.code = code;
    kit.auth->setPerformer(p);
    AccountDetailsView view(kit.context);
    QCOMPARE(view.rowText("Business type"), type);
    QCOMPARE(view.rowText("Business code"), shownCode);
}

void TestAccountSettings::noTermsAccepted() {
    ScreenTestKit kit;
    Performer p = *kit.auth->performer();
    // Without an accepted version the whole row is a dash, even if the other terms fields still
    // hold values.
    p.terms.acceptedVersion.reset();
    kit.auth->setPerformer(p);
    AccountDetailsView view(kit.context);
    QCOMPARE(view.rowText("Terms accepted"), kDash);
    // The label shows the second value, 2025.1, and not the first, 2025.2. With the date missing,
    // the dash takes its place after the separator.
    TermsStatus noDate{"2025.2", "2025.1", std::nullopt, false};
    QCOMPARE(AccountDetailsView::termsAccepted(noDate), "Version 2025.1 · " + kDash);
}

void TestAccountSettings::noProfileShowsAnEmptyForm() {
    ScreenTestKit kit;
    // The account stays signed in but has no profile. The page then builds no rows, editor or
    // support button, and the accessors return null, so callers have to check them.
    kit.auth->setPerformer(std::nullopt);
    AccountDetailsView view(kit.context);
    QVERIFY(view.detailRows().isEmpty());
    QVERIFY(!view.editor());
    QVERIFY(!view.supportButton());
}

void TestAccountSettings::supportOpensOncePerFetch() {
    ScreenTestKit kit;
    QList<QUrl> opened;
    AccountDetailsView view(kit.context);
    // The opener records the link in place of launching a browser. The list is declared before the
    // page, so it outlives the lambda that refers to it.
    view.setUrlOpener([&opened](const QUrl& url) { opened.append(url); });
    // The 300 ms delay keeps the first request open while the checks below look at the busy state.
    kit.h.server.delayNext("POST", "/api/v1/support/link", 1, 300);
    view.supportButton()->click();
    QVERIFY(view.isOpeningSupport());
    QVERIFY(!view.supportButton()->isEnabled());
    // Called directly because a disabled button ignores clicks; openSupport() has to refuse by
    // itself.
    view.openSupport(); // a second press while the first runs
    QTRY_COMPARE(opened.size(), 1);
    QVERIFY(!view.isOpeningSupport());
    QVERIFY(view.supportButton()->isEnabled());
    // One request in total shows that the second call was dropped, not queued until the first
    // ended.
    QCOMPARE(kit.h.requestCount("POST", "/api/v1/support/link"), 1);
}

void TestAccountSettings::dirtyRule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bio");
    QTest::addColumn<bool>("storedBio"); // else the profile has none
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("canSave");
    // This has to equal the bio in the kit's profile character for character, or the "unchanged"
    // row would turn dirty.
    const QString stored = "Acoustic Afro-soul from Kigali. Requests welcome every weekend!";
    QTest::newRow("unchanged") << "Keza Uwase" << stored << true << false << false;
    // Blanks and tabs at the ends of the name don't count as a change.
    QTest::newRow("blanks around the name")
        << " \tKeza Uwase  " << stored << true << false << false;
    // The bio also loses line breaks at its ends, unlike the name, where a trailing one counts as
    // a change.
    QTest::newRow("white space around the bio")
        << "Keza Uwase"
        << "\n " + stored + " \n\t" << true << false << false;
    QTest::newRow("new name") << "Keza" << stored << true << true << true;
    // A name needs at least two characters to be saved, so the form can be dirty and still refuse
    // to save.
    QTest::newRow("one character") << "K" << stored << true << true << false;
    // Characters as the user sees them.
    QTest::newRow("one letter with its accent")
        << QString::fromUtf8("e\u0301") << stored << true << true << false;
    // The flag is two code points and four UTF-16 units but one visible character. The two emoji
    // in the next row are also four units yet count as two, so QString::length() can't tell a
    // valid name from a short one.
    QTest::newRow("one flag") << QString::fromUtf8("🇷🇼") << stored << true << true << false;
    QTest::newRow("two emoji") << QString::fromUtf8("🎉🎉") << stored << true << true << true;
    QTest::newRow("blanks only") << "   " << stored << true << true << false;
    // Trimming the name with QString::trimmed() would also strip the line break and make this row
    // clean, so the name needs a narrower rule.
    QTest::newRow("line break kept in the name") << "Keza Uwase\n"
                                                 << stored << true << true << true;
    // A bio of white space counts as empty. Clearing a stored bio is a real change and can be
    // saved.
    QTest::newRow("bio emptied") << "Keza Uwase"
                                 << " \n " << true << true << true;
    // An empty field and a missing bio are the same thing, otherwise a profile without a bio would
    // open dirty.
    QTest::newRow("no bio stays none") << "Keza Uwase"
                                       << "" << false << false << false;
    QTest::newRow("bio added") << "Keza Uwase"
                               << "Hello" << false << true << true;
}

void TestAccountSettings::dirtyRule() {
    QFETCH(QString, name);
    QFETCH(QString, bio);
    QFETCH(bool, storedBio);
    QFETCH(bool, dirty);
    QFETCH(bool, canSave);
    ScreenTestKit kit;
    Performer p = *kit.auth->performer();
    if (!storedBio)
        p.bio.reset();
    // The editor gets the altered copy, not the model's profile, so it compares the fields with p.
    // The callback is left empty, and the editor has to work without one.
    ProfileEditor editor(kit.context, p, {});
    editor.stageNameField()->setText(name);
    editor.bioField()->setPlainText(bio);
    QCOMPARE(editor.isDirty(), dirty);
    QCOMPARE(editor.canSave(), canSave);
    // The button is checked apart from canSave() because it has to be refreshed on each edit,
    // while canSave() can be worked out when asked.
    QCOMPARE(editor.saveButton()->isEnabled(), canSave);
}

void TestAccountSettings::saveSendsTrimmedValues() {
    ScreenTestKit kit;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    editor.stageNameField()->setText("  Keza U. ");
    editor.bioField()->setPlainText("\n New bio \n");
    editor.saveButton()->click();
    // Checked before the event loop runs again: the editor turns busy inside the click itself, so
    // a second click can't start another save.
    QVERIFY(editor.isBusy());
    QVERIFY(!editor.saveButton()->isEnabled());
    QTRY_VERIFY(!editor.isBusy());
    const QJsonObject body = lastBody(kit, "PUT", "/api/v1/performers/me");
    // The whole object is compared, so an extra key fails the test as surely as a wrong value.
    QCOMPARE(body, QJsonObject({{"stage_name", "Keza U."}, {"bio", "New bio"}}));
}

void TestAccountSettings::saveLeavesAnEmptyBioOut() {
    ScreenTestKit kit;
    // The full page is used, not a bare editor, because the last check needs the page to pass the
    // saved profile back.
    AccountDetailsView view(kit.context);
    ProfileEditor& editor = *view.editor();
    editor.bioField()->setPlainText("   ");
    QVERIFY(editor.canSave());
    editor.save();
    QTRY_VERIFY(!editor.isBusy());
    const QJsonObject body = lastBody(kit, "PUT", "/api/v1/performers/me");
    // An emptied bio is left out of the body, not sent as an empty string. The model then has no
    // bio, so a PUT without the key clears it.
    QCOMPARE(body, QJsonObject({{"stage_name", "Keza Uwase"}}));
    QVERIFY(!kit.auth->performer()->bio);
    // The page hands the saved profile back: the fields match it again.
    QVERIFY(!editor.isDirty());
}

void TestAccountSettings::saveUpdatesModelAndCache() {
    ScreenTestKit kit;
    AccountDetailsView view(kit.context);
    ProfileEditor* editor = view.editor();
    int saves = 0;
    // Counts change signals. The check at the end asks for at least one, since how many signals a
    // save causes is not part of the rule.
    QObject::connect(kit.auth.get(), &AuthModel::performerChanged, [&] { ++saves; });
    editor->stageNameField()->setText("Keza Live");
    editor->save();
    QTRY_VERIFY(editor->isSaved());
    QCOMPARE(kit.auth->performer()->stageName, "Keza Live");
    // Read straight from the cache, because a right value in the model doesn't prove that the new
    // profile was stored.
    QCOMPARE(kit.h.cache.read<Performer>("performer")->stageName, "Keza Live");
    QCOMPARE(kit.auth->state().kind(), Kind::ready);
    // The editor's own reference profile moves too. Later edits are then compared with the saved
    // name, not with the one it opened with.
    QCOMPARE(editor->performer().stageName, "Keza Live");
    QVERIFY(saves >= 1);
}

void TestAccountSettings::savedMarkFollowsTheFields() {
    ScreenTestKit kit;
    // The page has to be on screen: isVisible() is false for a child of a window that isn't shown.
    auto* view = kit.show(new AccountDetailsView(kit.context));
    ProfileEditor* editor = view->editor();
    QVERIFY(!editor->savedMark()->isVisible());
    editor->stageNameField()->setText("Keza Live");
    editor->save();
    QTRY_VERIFY(editor->savedMark()->isVisible());
    editor->stageNameField()->setText("Keza Live!");
    QVERIFY(!editor->savedMark()->isVisible());
    // Typing the saved name again brings the mark back without another request. It depends on the
    // fields matching what was saved, not on a timer or on the last click.
    editor->stageNameField()->setText("Keza Live");
    QVERIFY(editor->savedMark()->isVisible());
}

void TestAccountSettings::saveFailureKeepsTheFields() {
    ScreenTestKit kit;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    // One request is set to fail, so the second save in this test gets through.
    kit.h.server.failNextWithError("PUT", "/api/v1/performers/me", 1, 422, "invalid_request",
                                   "Nope.");
    editor.stageNameField()->setText("Keza Live");
    editor.save();
    QTRY_VERIFY(!editor.isBusy());
    QVERIFY(editor.errorText()->hasError());
    QCOMPARE(editor.stageName(), "Keza Live");
    QVERIFY(!editor.isSaved());
    QCOMPARE(kit.auth->performer()->stageName, "Keza Uwase");
    // The next action clears the line first.
    editor.save();
    // Checked before the event loop can deliver an answer, so the old message goes when the save
    // starts and not when it succeeds.
    QVERIFY(!editor.errorText()->hasError());
    QTRY_VERIFY(editor.isSaved());
}

void TestAccountSettings::ctrlSSavesOnlyWhenEnabled() {
    ScreenTestKit kit;
    auto* view = kit.show(new AccountDetailsView(kit.context));
    // Shortcuts work in the active window, so the page has to be exposed and activated before keys
    // are sent.
    QVERIFY(QTest::qWaitForWindowExposed(view));
    view->activateWindow();
    ProfileEditor* editor = view->editor();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    // Requests leave asynchronously, so a count of zero taken right after the key press would
    // prove nothing. The barrier comes first.
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me"), 0);
    editor->stageNameField()->setText("Keza Live");
    // The key goes to the focused text field this time: the shortcut has to work while the user is
    // typing.
    QTest::keyClick(editor->stageNameField(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me"), 1);
}

void TestAccountSettings::signOutDuringSaveWritesNothing() {
    ScreenTestKit kit;
    const Performer before = *kit.h.cache.read<Performer>("performer");
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    // The save's answer is held for 400 ms so that it is still open when sign-out begins. Its late
    // profile must not be written back.
    kit.h.server.delayNext("PUT", "/api/v1/performers/me", 1, 400);
    editor.stageNameField()->setText("Keza Live");
    editor.save();
    QVERIFY(await(kit.auth->signOut()).ok());
    QTRY_VERIFY(!editor.isBusy());
    // Waits for open requests to end before looking at the model and cache, or an answer could
    // still arrive after the checks.
    QTRY_VERIFY(kit.requestsEnded());
    QVERIFY(!kit.auth->performer());
    QCOMPARE(kit.auth->state().kind(), Kind::signedOut);
    // The cache may be empty or hold the old profile. What it may not hold is the new name from
    // the save that sign-out overtook.
    QVERIFY(!kit.h.cache.read<Performer>("performer") ||
            kit.h.cache.read<Performer>("performer")->stageName == before.stageName);
    QVERIFY(!editor.isSaved());
}

void TestAccountSettings::closeAfterSave_data() {
    // Pushed means the account page lies on the router's path above the link page; otherwise it is
    // the section itself and the path starts empty.
    QTest::addColumn<bool>("pushed");
    QTest::newRow("pushed from the link page") << true;
    QTest::newRow("the sidebar's page") << false;
}

void TestAccountSettings::closeAfterSave() {
    QFETCH(bool, pushed);
    ScreenTestKit kit;
    kit.router->setSection(Router::Section::settings(pushed ? SPage::linkPage : SPage::account));
    if (pushed)
        kit.router->push(Router::Destination::settings(SPage::account));
    AccountDetailsView view(kit.context);
    view.editor()->stageNameField()->setText("Keza Live");
    view.editor()->save();
    QTRY_VERIFY(view.editor()->isSaved());
    // A pushed page is popped by the save. For the sidebar's page there is nothing to pop, and the
    // path has to stay empty.
    QVERIFY(kit.router->path().isEmpty());
}

void TestAccountSettings::uploadPicture() {
    ScreenTestKit kit;
    QTemporaryDir dir;
    Performer p = *kit.auth->performer();
    // The copy loses its picture while the model keeps the old one. The last check can therefore
    // pass only after both hold the same new address.
    p.avatarUrl.reset();
    ProfileEditor editor(kit.context, p, {});
    QCOMPARE(editor.pictureButton()->text(), QString::fromUtf8("Upload picture…"));
    QVERIFY(editor.removeButton()->isHidden());
    editor.uploadPicture(*ImageTools::readImageFile(writePicture(dir, "me.png")));
    QVERIFY(editor.isBusy());
    QTRY_VERIFY(!editor.isBusy());
    const auto uploads = kit.h.server.requestsTo("PUT", "/api/v1/performers/me/avatar");
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.front().header("Content-Type"), "image/jpeg");
    QImage sent;
    QVERIFY(sent.loadFromData(uploads.front().body, "JPEG"));
    // The 640 by 480 PNG leaves as a square 512 by 512 JPEG, so the editor converts and resizes
    // before sending.
    QCOMPARE(sent.size(), QSize(512, 512));
    QVERIFY(editor.avatarURL());
    QCOMPARE(editor.pictureButton()->text(), QString::fromUtf8("Change picture…"));
    QVERIFY(!editor.removeButton()->isHidden());
    QVERIFY(!editor.isSaved()); // picture changes are not saves
    // Waited for rather than compared at once, as the model may take the new address a moment
    // after the editor stops being busy.
    QTRY_COMPARE(kit.auth->performer()->avatarUrl, editor.avatarURL());
}

void TestAccountSettings::undecodablePictureSendsNothing() {
    ScreenTestKit kit;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    // The raw bytes go in directly, past the checks made when a file is picked or dropped, so the
    // upload path has to catch bad data itself.
    editor.uploadPicture("not a picture at all");
    QTRY_VERIFY(!editor.isBusy());
    QCOMPARE(editor.errorText()->message(),
             QString::fromUtf8("That image can’t be opened. Try a JPEG or PNG."));
    QCOMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me/avatar"), 0);
}

void TestAccountSettings::dropWhileBusyStillUploads() {
    ScreenTestKit kit;
    QTemporaryDir dir;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    kit.h.server.delayNext("PUT", "/api/v1/performers/me", 1, 300);
    editor.stageNameField()->setText("Keza Live");
    editor.save();
    QVERIFY(editor.isBusy());
    QVERIFY(!editor.pictureButton()->isEnabled());
    // The picture button is disabled during the save, but a drop doesn't go through the button and
    // is still accepted. Both requests then run side by side.
    QVERIFY(editor.dropFiles({QUrl::fromLocalFile(writePicture(dir, "drop.png"))}));
    QTRY_COMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me/avatar"), 1);
    QTRY_VERIFY(!editor.isBusy());
}

void TestAccountSettings::oneEndingLeavesTheOtherBusy_data() {
    QTest::addColumn<bool>("saveIsSlow");
    QTest::newRow("an upload ends during a save") << true;
    QTest::newRow("a save ends during an upload") << false;
}

// Saving and changing a picture are tracked apart, and the editor is busy while either runs. With
// one shared flag, the first to end would unlock the controls too early.
void TestAccountSettings::oneEndingLeavesTheOtherBusy() {
    QFETCH(bool, saveIsSlow);
    ScreenTestKit kit;
    QTemporaryDir dir;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    QVERIFY(editor.avatarURL());
    // The slow request is held for 4000 ms so the other has time to finish first. The waits below
    // allow 10000 ms, because Qt's usual 5000 would leave just one second after that delay.
    if (saveIsSlow)
        kit.h.server.delayNext("PUT", "/api/v1/performers/me", 1, 4000);
    else
        kit.h.server.delayNext("PUT", "/api/v1/performers/me/avatar", 1, 4000);
    editor.stageNameField()->setText("Keza Live");
    editor.save();
    editor.uploadPicture(*ImageTools::readImageFile(writePicture(dir, "me.png")));
    QVERIFY(editor.isSaving() && editor.isChangingPicture());
    // The quick one ends; the slow one still holds every control.
    if (saveIsSlow)
        QTRY_VERIFY_WITH_TIMEOUT(!editor.isChangingPicture(), 10000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!editor.isSaving(), 10000);
    QVERIFY(editor.isBusy());
    QVERIFY(!editor.saveButton()->isEnabled());
    QVERIFY(!editor.pictureButton()->isEnabled());
    QVERIFY(!editor.removeButton()->isEnabled());
    // Confirms that the request still running is the slow one, not just that something is.
    QVERIFY(saveIsSlow ? editor.isSaving() : editor.isChangingPicture());
    QTRY_VERIFY_WITH_TIMEOUT(!editor.isBusy(), 10000);
    QVERIFY(editor.pictureButton()->isEnabled());
    QVERIFY(editor.removeButton()->isEnabled());
}

void TestAccountSettings::dropTakesTheFirstPictureOnly() {
    ScreenTestKit kit;
    QTemporaryDir dir;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    const QString text = dir.filePath("notes.txt");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    // The first file decides. A text file in front refuses the whole drop, even though a good
    // picture follows it.
    QVERIFY(!editor.dropFiles(
        {QUrl::fromLocalFile(text), QUrl::fromLocalFile(writePicture(dir, "second.png"))}));
    // The order matters: decoding runs on a worker pool, and a request could start only after it.
    // The pool is drained first, then the barrier passed, and only then is zero counted.
    QVERIFY(Workers::pictures()->waitForDone(15000));
    QVERIFY(serviceBarrier(kit));
    QCOMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me/avatar"), 0);
    // Two good pictures in one drop are accepted but cause a single upload.
    QVERIFY(editor.dropFiles({QUrl::fromLocalFile(writePicture(dir, "first.png", {300, 900})),
                              QUrl::fromLocalFile(writePicture(dir, "other.png"))}));
    QTRY_COMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me/avatar"), 1);
    QTRY_VERIFY(!editor.isBusy());
}

void TestAccountSettings::pictureThatDoesNotDecodeIsRefusedAtOnce_data() {
    QTest::addColumn<bool>("picked");
    QTest::newRow("dropped") << false;
    QTest::newRow("picked") << true;
}

// Refused before the upload starts: the editor never turns busy.
void TestAccountSettings::pictureThatDoesNotDecodeIsRefusedAtOnce() {
    QFETCH(bool, picked);
    ScreenTestKit kit;
    QTemporaryDir dir;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    editor.show();
    // The spy catches a busy phase that begins and ends between two checks, which asking isBusy()
    // afterwards would miss.
    QSignalSpy busy(&editor, &ProfileEditor::busyChanged);
    // Brings the file in by drop or by dialog. The dialog gives no verdict of its own, so that
    // branch returns true to let both share the same checks.
    const auto offer = [&](const QString& path) {
        if (!picked)
            return editor.dropFiles({QUrl::fromLocalFile(path)});
        QFileDialog* dialog = editor.choosePicture();
        dialog->selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and as the function is virtual, the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    };
    const QString damaged = dir.filePath("damaged.jpg");
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpegWithoutTables());
    file.close();
    // A true result means the drop was taken, not that the picture is good. The refusal follows
    // later as an error text.
    QVERIFY(offer(damaged));
    QTRY_COMPARE(editor.errorText()->message(),
                 QString::fromUtf8("That image can’t be opened. Try a JPEG or PNG."));
    QCOMPARE(busy.count(), 0);
    QCOMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me/avatar"), 0);

    QVERIFY(offer(writePicture(dir, "good.png")));
    QTRY_COMPARE(kit.h.requestCount("PUT", "/api/v1/performers/me/avatar"), 1);
    // The message from the damaged file has to be gone once a good one is accepted.
    QVERIFY(!editor.errorText()->hasError());
    QTRY_VERIFY(!editor.isBusy());
}

void TestAccountSettings::removePicture() {
    ScreenTestKit kit;
    ProfileEditor editor(kit.context, *kit.auth->performer(), {});
    QVERIFY(editor.avatarURL());
    QVERIFY(!editor.removeButton()->isHidden());
    editor.removeButton()->click();
    QTRY_VERIFY(!editor.isBusy());
    QCOMPARE(kit.h.requestCount("DELETE", "/api/v1/performers/me/avatar"), 1);
    QVERIFY(!editor.avatarURL());
    QCOMPARE(editor.pictureButton()->text(), QString::fromUtf8("Upload picture…"));
    // With no picture left there is nothing to remove, so the button hides rather than being
    // greyed out.
    QVERIFY(editor.removeButton()->isHidden());
    QTRY_VERIFY(!kit.auth->performer()->avatarUrl);
}

void TestAccountSettings::pictureChangesOutliveTheEditor_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("whileSending");
    QTest::newRow("upload, left while the picture is prepared") << "upload" << false;
    QTest::newRow("upload, left while it is sent") << "upload" << true;
    QTest::newRow("removal, left while it is sent") << "remove" << true;
}

// An upload or removal has to finish after its editor is destroyed. The work therefore can't rely
// on the editor's members, and the result has to reach the model by another way.
void TestAccountSettings::pictureChangesOutliveTheEditor() {
    QFETCH(QString, change);
    QFETCH(bool, whileSending);
    ScreenTestKit kit;
    QTemporaryDir dir;
    // Kept so that an upload can be told from no change: the model has an address before and
    // after, and only a different one proves success.
    const std::optional<QString> before = kit.auth->performer()->avatarUrl;
    QVERIFY(before);
    const QString path = "/api/v1/performers/me/avatar";
    const QByteArray method = change == "upload" ? "PUT" : "DELETE";
    // Holds the answer for 400 ms, so the editor can be destroyed after the request arrives but
    // before it is answered.
    if (whileSending)
        kit.h.server.delayNext(method, path, 1, 400);
    // Held by pointer so the test can pick the moment of destruction.
    auto editor = std::make_unique<ProfileEditor>(kit.context, *kit.auth->performer(),
                                                  std::function<void()>());
    if (change == "upload")
        editor->uploadPicture(*ImageTools::readImageFile(writePicture(dir, "me.png")));
    else
        editor->removePicture();
    if (whileSending)
        QTRY_COMPARE(kit.h.requestCount(method, path), 1);
    // The page is left.
    editor.reset();
    // In the "prepared" row nothing was waited for earlier, so the request may leave only after
    // the editor is gone. In the other rows it confirms that leaving sent no second one.
    QTRY_COMPARE(kit.h.requestCount(method, path), 1);
    // The model, and so the sidebar, take the new picture.
    if (change == "upload")
        QTRY_VERIFY(kit.auth->performer()->avatarUrl && kit.auth->performer()->avatarUrl != before);
    else
        QTRY_VERIFY(!kit.auth->performer()->avatarUrl);
}

void TestAccountSettings::deleteRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("exact") << "DELETE" << true;
    // Blanks and tabs at the ends are forgiven, but the word itself has to match in case and
    // spelling.
    QTest::newRow("blanks around") << " \tDELETE  " << true;
    QTest::newRow("lower case") << "delete" << false;
    QTest::newRow("mixed case") << "Delete" << false;
    QTest::newRow("extra character") << "DELETE!" << false;
    // A no-break space is not forgiven. QString::trimmed() would remove it, so this row fails if
    // the rule is ever simplified to that call.
    QTest::newRow("no-break space") << QString("DELETE") + QChar(0x00A0) << false;
    QTest::newRow("inner blank") << "DEL ETE" << false;
}

void TestAccountSettings::deleteRule() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    ScreenTestKit kit;
    DeleteAccountView view(kit.context);
    QCOMPARE(view.windowTitle(), "Delete my account");
    QVERIFY(!view.deleteButton()->isEnabled());
    view.field()->setText(typed);
    QCOMPARE(view.deleteButton()->isEnabled(), enabled);
    // The static rule and the button have to agree, so the button can't follow a looser test than
    // confirms().
    QCOMPARE(DeleteAccountView::confirms(typed), enabled);
}

// With the word typed, Return in the field or on the focused button deletes nothing: the
// account goes only by a click, or Space on the button.
void TestAccountSettings::returnNeverDeletes() {
    ScreenTestKit kit;
    DeleteAccountView view(kit.context);
    view.show();
    view.activateWindow();
    // Keyboard focus takes effect in an active window; without the wait, setFocus() might not move
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.field()->setText("DELETE");
    QVERIFY(view.deleteButton()->isEnabled());
    // Tries both keys on both widgets, four presses in all. The casts give the list one element
    // type.
    for (QWidget* w :
         {static_cast<QWidget*>(view.field()), static_cast<QWidget*>(view.deleteButton())}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        // The keypad's Enter has a key code of its own, so handling Return alone would miss it.
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    }
    QVERIFY(serviceBarrier(kit));
    QVERIFY(!view.isBusy());
    QVERIFY(kit.h.server.requestsTo("DELETE", "/api/v1/account/me").isEmpty());
}

void TestAccountSettings::deleteSendsTheBodyAndMovesToDeleted() {
    ScreenTestKit kit;
    // Makes sure the cache is filled at the start, or finding it empty at the end would prove
    // nothing.
    QVERIFY(kit.h.cache.read<Performer>("performer"));
    QVERIFY(kit.h.cache.read<Account>("account"));
    DeleteAccountView view(kit.context);
    view.field()->setText("DELETE");
    kit.h.server.delayNext("DELETE", "/api/v1/account/me", 1, 200);
    view.deleteButton()->click();
    QVERIFY(view.isBusy());
    QVERIFY(!view.deleteButton()->isEnabled());
    QVERIFY(view.deleteButton()->text().isEmpty()); // the progress indicator stands in
    QTRY_COMPARE(kit.auth->state().kind(), Kind::deleted);
    // The state carries the e-mail address itself, because the account it came from is already
    // gone from the model.
    QCOMPARE(kit.auth->state().exportEmail().value_or(QString()), "keza.uwase@example.com");
    QVERIFY(!kit.auth->account());
    QVERIFY(!kit.auth->performer());
    const auto requests = kit.h.server.requestsTo("DELETE", "/api/v1/account/me");
    QCOMPARE(requests.size(), 1);
    // Compared byte for byte: the body has this one field and no spaces.
    QCOMPARE(requests.front().body, R"({"confirm":"DELETE"})");
    // F8: the deleted account's profile is gone from the cache too.
    QVERIFY(!kit.h.cache.read<Performer>("performer"));
    QVERIFY(!kit.h.cache.read<Account>("account"));
    QVERIFY(kit.h.api->isSignedIn()); // the page neither signs out nor clears the tokens
}

void TestAccountSettings::deleteFailureKeepsTheTypedText() {
    ScreenTestKit kit;
    DeleteAccountView view(kit.context);
    // The leading blank is deliberate. The rule ignores it, yet typed() has to return it unchanged
    // after the failure.
    view.field()->setText(" DELETE");
    kit.h.server.failNextWithError("DELETE", "/api/v1/account/me", 1, 409, "balance_remaining",
                                   "Withdraw first.");
    view.deleteAccount();
    QTRY_VERIFY(!view.isBusy());
    QVERIFY(view.errorText()->hasError());
    QCOMPARE(view.typed(), " DELETE");
    QVERIFY(view.deleteButton()->isEnabled());
    // The label was blank while the request ran, so it has to be put back when the attempt fails.
    QCOMPARE(view.deleteButton()->text(), "Delete my account");
    // A refused deletion clears nothing: state, profile and cache stay as they were, and the user
    // can try again.
    QCOMPARE(kit.auth->state().kind(), Kind::ready);
    QVERIFY(kit.auth->performer());
    QVERIFY(kit.h.cache.read<Performer>("performer"));
}

void TestAccountSettings::deleteLabels() {
    ScreenTestKit kit;
    DeleteAccountView view(kit.context);
    // Texts and symbols are gathered in page order and compared as whole lists, so a moved,
    // missing or extra line fails.
    QStringList texts, symbols;
    for (SymbolLabel* label : view.labels()) {
        texts << label->text();
        symbols << label->symbol();
    }
    QCOMPARE(texts,
             QStringList({QString::fromUtf8("You can’t sign in again, in the app or on the web."),
                          QString::fromUtf8("Your profile, business code and QR code stop "
                                            "working, so fans can’t send you gifts."),
                          "We email you a copy of your data as CSV files."}));
    QCOMPARE(symbols, QStringList({"person.crop.circle.badge.xmark", "qrcode", "envelope"}));
    // The field's title stands beside it, still in sight while the word is typed.
    QCOMPARE(view.fieldTitle()->text(), "Type DELETE to confirm");
    // The same words name the field for screen readers, which can't tell that the label beside it
    // belongs to it.
    QCOMPARE(view.field()->accessibleName(), "Type DELETE to confirm");
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Part of the word is typed first, since a placeholder would vanish at this point while a
    // separate title stays.
    QTest::keyClicks(view.field(), "DEL");
    QVERIFY(view.fieldTitle()->isVisible());
    // geometry() is relative to the parent, so comparing the two edges makes sense only while
    // title and field share one. The page is shown first so that the layout has placed them.
    QVERIFY(view.fieldTitle()->geometry().right() < view.field()->geometry().left());
}

// Supplies main() with an application object for widgets. The moc file included after it is needed
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TestAccountSettings)
#include "tst_account_settings.moc"
