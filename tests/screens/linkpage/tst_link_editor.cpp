// The link editor against the stand-in: autosave, serialised saves, "Done",
// the time window, Pro rules, delete and thumbnails.

#include "Barriers.h"
#include "DamagedPictures.h"
#include "LinkPageFixtures.h"
#include "screens/linkpage/LinkEditor.h"
#include "screens/linkpage/LinkImages.h"
#include "ui/FormSection.h"
#include "ui/ImageTools.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QHideEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

namespace {

// Goes through fetchedPage(), which empties the request log. A test that opens its sheet on a
// linkOf() result therefore counts from zero. An unknown id aborts the run.
PerformerLink linkOf(ScreenTestKit& kit, const QString& id) {
    // The loop binds to a member of the temporary page, which keeps the whole page alive until the
    // loop ends; the match is returned as a copy.
    for (const PerformerLink& link : fetchedPage(kit).links) {
        if (link.id == id)
            return link;
    }
    qFatal("no such link");
}

QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device open for writing; the encoded PNG lands in the array that the
    // buffer wraps.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Shows an editor as a window of its own. The editor's close callback just counts here, so the
// editor object is still there to be asked about its state after it has closed.
struct Sheet {
    Sheet(ScreenTestKit& kit, std::optional<PerformerLink> link, bool pro)
        : editor(kit.h.api.get(), &kit.h.network, std::move(link), pro, [this] { ++closed; }) {
        editor.resize(LinkEditor::kWidth, LinkEditor::kHeight);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("editor not shown");
    }
    /// Waits until the autosave has fired once more and its save has ended.
    bool autosaveRuns() {
        // The spy hears only what fires after this line, so a change must still be waiting for its
        // autosave when this is called. Otherwise the wait runs out after three seconds and the
        // result is false.
        QSignalSpy fired(editor.autosaveTimer(), &QTimer::timeout);
        if (!fired.wait(3000))
            return false;
        // Also true at once when the timer fired and nothing was worth sending, so callers check
        // the request count themselves.
        return QTest::qWaitFor([this] { return !editor.isSaving(); }, 5000);
    }
    // Declared before the editor, whose callback writes to it: it is initialised first and
    // destroyed last.
    int closed = 0;
    LinkEditor editor;
};

} // namespace

// Qt Test runs the private slots one by one. A slot ending in _data fills the table for its
// namesake, which then runs once per row. The test functions build their own kit, so no server
// state passes from one to the next.
class TestLinkEditor : public QObject {
    Q_OBJECT

private slots:
    void titleAloneSendsNothing();
    void keystrokesGiveOneCreate();
    void changeUndoneSendsNothing();
    void blankTitleIsInvalid_data();
    void blankTitleIsInvalid();
    void doneDuringRunningSaveCreatesOnce();
    void doneWithPendingChangeSendsAtOnce();
    void doneWithEmptyTitleClosesWithoutSending();
    void doneAfterFailedSaveStaysOpen();
    void windowDatesComeBack();
    void switchingWindowOnSetsFrom();
    void withoutProStoresAButton();
    void proControls();
    void playerHidesThumbnailRow();
    void deleteLink();
    void returnOnDeleteLinkDeletesNothing();
    void thumbnails();
    void unreadableThumbnail();
    void autosaveOutlivesAMinimise();
    void thumbnailPickerOffersOnlyDecodedFormats();
    void chosenThumbnailThatDoesNotDecodeIsRefusedAtOnce();
};

void TestLinkEditor::titleAloneSendsNothing() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, std::nullopt, true);
    QCOMPARE(sheet.editor.navigationTitle(), QString("Add link"));
    QTest::keyClicks(sheet.editor.titleField(), "Bookings");
    // The timer fires even though the link has no address yet. Waiting for it gives the zero below
    // its meaning, since before that no autosave could have been sent.
    QVERIFY(sheet.autosaveRuns());
    QCOMPARE(kit.count("POST", kLinks), 0);
    QVERIFY(!sheet.editor.linkId());
    // isVisibleTo ignores whether the window is on screen and asks whether something below the
    // editor is hidden. A link without an id has nothing to delete.
    QVERIFY(!sheet.editor.deleteSection()->isVisibleTo(&sheet.editor));
}

void TestLinkEditor::keystrokesGiveOneCreate() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, std::nullopt, true);
    QTest::keyClicks(sheet.editor.titleField(), "Bookings");
    QTest::keyClicks(sheet.editor.urlField(), "https://forms.example.rw/book");
    // 8 characters of title and 29 of address, 37 keystrokes in two fields, end in a single
    // request once the typing stops.
    QVERIFY(sheet.autosaveRuns());
    QCOMPARE(kit.count("POST", kLinks), 1);
    const QJsonObject body = kit.requests("POST", kLinks).first().jsonBody();
    QCOMPARE(body.value("title").toString(), QString("Bookings"));
    QCOMPARE(body.value("kind").toString(), QString("link"));
    // With the time window off, its keys are left out of the body.
    QVERIFY(!body.contains("starts_at"));
    QVERIFY(sheet.editor.linkId());
    // From now on the same sheet edits the created link.
    QCOMPARE(sheet.editor.navigationTitle(), QString("Add link"));
    QVERIFY(sheet.editor.deleteSection()->isVisibleTo(&sheet.editor));
    QVERIFY(sheet.editor.thumbnailSection()->isVisibleTo(&sheet.editor));
    QTest::keyClicks(sheet.editor.titleField(), "!");
    QVERIFY(sheet.autosaveRuns());
    // The log was not cleared, so this is still the first create. The second save knows the id and
    // goes out as an update.
    QCOMPARE(kit.count("POST", kLinks), 1);
    QCOMPARE(kit.count("PUT", kLinks + "/" + *sheet.editor.linkId()), 1);
}

void TestLinkEditor::changeUndoneSendsNothing() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    QCOMPARE(sheet.editor.navigationTitle(), QString("Edit link"));
    QTest::keyClicks(sheet.editor.titleField(), "x");
    QTest::keyClick(sheet.editor.titleField(), Qt::Key_Backspace);
    // The typing started the timer and it still fires, but with the old title back there is no
    // difference left to save.
    QVERIFY(sheet.autosaveRuns());
    // Counts requests of any kind, which works because linkOf() emptied the log after its own
    // fetch.
    QCOMPARE(kit.h.server.requests().size(), 0);
}

void TestLinkEditor::blankTitleIsInvalid_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("valid");
    QTest::newRow("spaces only") << "   " << false;
    // A no-break space counts as blank too, so the check covers more than the ASCII space.
    QTest::newRow("tab and no-break space") << QString("\t\u00A0") << false;
    // Blanks around a word do not make the title invalid, and they are not trimmed before sending.
    QTest::newRow("spaces around") << "  Shows  " << true;
}

void TestLinkEditor::blankTitleIsInvalid() {
    QFETCH(QString, title);
    QFETCH(bool, valid);
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, std::nullopt, true);
    sheet.editor.titleField()->setText(title);
    // QLineEdit::setText does not emit textEdited, the signal that stands for a user's typing, so
    // the test emits it by hand.
    emit sheet.editor.titleField()->textEdited(title);
    QTest::keyClicks(sheet.editor.urlField(), "https://example.rw");
    QCOMPARE(sheet.editor.isValid(), valid);
    QVERIFY(sheet.autosaveRuns());
    QCOMPARE(kit.count("POST", kLinks), valid ? 1 : 0);
    if (valid) // sent exactly as typed
        QCOMPARE(kit.requests("POST", kLinks).first().jsonBody().value("title").toString(), title);
}

// Three overlapping calls have to end in one create and one update. A save that did not wait for
// the running create would still have no id and would create the link a second time.
void TestLinkEditor::doneDuringRunningSaveCreatesOnce() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, std::nullopt, true);
    QTest::keyClicks(sheet.editor.titleField(), "Bookings");
    QTest::keyClicks(sheet.editor.urlField(), "https://forms.example.rw/book");
    // The answer is held for 800 ms, long enough for the typing and the two further calls below to
    // fall into the running create.
    kit.h.server.delayNext("POST", kLinks, 1, 800);
    auto first = start(sheet.editor.save());
    QTRY_VERIFY(sheet.editor.isSaving());
    // The button is disabled during a save, which is why the test calls finish() directly further
    // down.
    QVERIFY(!sheet.editor.doneButton()->isEnabled());
    // A change and "Done" while the create is still on its way.
    QTest::keyClicks(sheet.editor.titleField(), " now");
    auto done = start(sheet.editor.finish());
    // By the time these two get their turn the link has an id. One of them sends the added " now"
    // as an update and the other finds nothing left to send.
    auto third = start(sheet.editor.save());
    QVERIFY(waitFor(first));
    QVERIFY(waitFor(done));
    QVERIFY(waitFor(third));
    QCOMPARE(kit.count("POST", kLinks), 1);
    QVERIFY(sheet.editor.linkId());
    const auto updates = kit.requests("PUT", kLinks + "/" + *sheet.editor.linkId());
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.first().jsonBody().value("title").toString(), QString("Bookings now"));
    QCOMPARE(sheet.closed, 1);
    // The showcase has 10 links, so 11 means exactly one was added.
    QCOMPARE(servedLinks(kit).size(), 11);
}

void TestLinkEditor::doneWithPendingChangeSendsAtOnce() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    QTest::keyClicks(sheet.editor.titleField(), " (new)");
    // The change is still waiting for its autosave here, so the request below comes from finish()
    // and not from the timer.
    QVERIFY(sheet.editor.autosaveTimer()->isActive());
    QVERIFY(await(sheet.editor.finish()).ok());
    QCOMPARE(kit.count("PUT", kLinks + "/" + Fixture::plainLink), 1);
    QCOMPARE(sheet.closed, 1);
}

void TestLinkEditor::doneWithEmptyTitleClosesWithoutSending() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, std::nullopt, true);
    QTest::keyClicks(sheet.editor.urlField(), "https://example.rw");
    QTest::mouseClick(sheet.editor.doneButton(), Qt::LeftButton);
    QTRY_COMPARE(sheet.closed, 1);
    // An address alone is not a valid link. "Done" drops the input and closes, and nothing at all
    // reaches the server.
    QCOMPARE(kit.h.server.requests().size(), 0);
}

void TestLinkEditor::doneAfterFailedSaveStaysOpen() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    const QString path = kLinks + "/" + Fixture::plainLink;
    // One failure is queued, so the second attempt on the same path gets a normal answer.
    kit.h.server.failNextWithError("PUT", path, 1, 409, "conflict", "Back in a minute.");
    QTest::keyClicks(sheet.editor.titleField(), " 2");
    // The result is ok although the server refused the request: it says that finish() ran to its
    // end. The refusal shows in errorMessage() and in the sheet staying open.
    QVERIFY(await(sheet.editor.finish()).ok());
    QCOMPARE(sheet.closed, 0);
    QCOMPARE(sheet.editor.errorMessage(), QString("Back in a minute."));
    // "Done" again sends the whole input again and closes on success.
    QVERIFY(await(sheet.editor.finish()).ok());
    // The refused request is counted as well. The second one goes out although nothing was typed
    // in between, so a failed save does not mark the input as saved.
    QCOMPARE(kit.count("PUT", path), 2);
    QCOMPARE(sheet.closed, 1);
    QVERIFY(!sheet.editor.hasError());
}

void TestLinkEditor::windowDatesComeBack() {
    ScreenTestKit kit{showcaseStart()};
    const PerformerLink link = linkOf(kit, Fixture::windowedLink);
    // The rest of the test rests on the link having both dates, so that is checked first.
    QVERIFY(link.startsAt && link.endsAt);
    Sheet sheet(kit, link, true);
    QVERIFY(sheet.editor.schedule());
    QVERIFY(sheet.editor.fromPicker()->isVisibleTo(&sheet.editor));
    sheet.editor.scheduleSwitch()->click();
    QVERIFY(!sheet.editor.schedule());
    // effectiveInput() is what would be sent. Switching the window off removes the dates there,
    // while the editor still remembers them for the switch further down.
    QVERIFY(!sheet.editor.effectiveInput().startsAt);
    QVERIFY(sheet.autosaveRuns());
    const QString path = kLinks + "/" + Fixture::windowedLink;
    QCOMPARE(kit.count("PUT", path), 1);
    const QJsonObject body = kit.requests("PUT", path).first().jsonBody();
    QVERIFY(!body.contains("starts_at") && !body.contains("ends_at"));
    sheet.editor.scheduleSwitch()->click();
    // Switching on again brings back the link's own dates and not a new start of "now".
    QCOMPARE(sheet.editor.effectiveInput().startsAt, link.startsAt);
    QCOMPARE(sheet.editor.effectiveInput().endsAt, link.endsAt);
    // Compared as seconds since the epoch, so neither the picker's time zone nor fractions of a
    // second matter.
    QCOMPARE(sheet.editor.fromPicker()->dateTime().toSecsSinceEpoch(),
             link.startsAt->toSecsSinceEpoch());
}

void TestLinkEditor::switchingWindowOnSetsFrom() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    sheet.editor.scheduleSwitch()->click();
    QVERIFY(sheet.editor.form().startsAt);
    // One second of slack lets a start cut down to whole seconds still pass.
    QVERIFY(*sheet.editor.form().startsAt >= before.addSecs(-1));
    QVERIFY(!sheet.editor.form().endsAt);
    const qint64 shownUntil = sheet.editor.untilPicker()->dateTime().toSecsSinceEpoch();
    // The picker already proposes an end one day ahead, 86400 seconds, with two minutes of
    // tolerance for a slow run. The form holds no end yet, so the proposal is not sent.
    QVERIFY(qAbs(shownUntil - before.addSecs(86400).toSecsSinceEpoch()) < 120);
    QVERIFY(sheet.autosaveRuns());
    const QJsonObject body =
        kit.requests("PUT", kLinks + "/" + Fixture::plainLink).first().jsonBody();
    QVERIFY(body.contains("starts_at"));
    QVERIFY(!body.contains("ends_at"));
}

void TestLinkEditor::withoutProStoresAButton() {
    ScreenTestKit kit{showcaseStart()};
    // A spotlight player opened without Pro.
    QJsonObject* stored = kit.h.server.state().findLink(Fixture::embedLink);
    // Changed on the server before linkOf() runs, so the decoded link is already in the spotlight.
    stored->insert("spotlight", true);
    const PerformerLink link = linkOf(kit, Fixture::embedLink);
    servedPage(kit).insert("premium", QJsonObject{{"active", false}, {"free_for_everyone", true}});
    Sheet sheet(kit, link, false);
    QVERIFY(!sheet.editor.kindPicker()->isVisibleTo(&sheet.editor));
    QVERIFY(!sheet.editor.spotlightSwitch()->isVisibleTo(&sheet.editor));
    QVERIFY(!sheet.editor.scheduleSwitch()->isVisibleTo(&sheet.editor));
    QVERIFY(!sheet.editor.thumbnailSection()->isVisibleTo(&sheet.editor));
    // The player's footer and prompt still show.
    QVERIFY(sheet.editor.mainSection()->footer().startsWith("Plays right on your page."));
    QVERIFY(sheet.editor.urlField()->placeholderText().endsWith(QChar(0x2026)));
    // The sheet was opened on a spotlight player, yet without Pro the input to be sent is reduced
    // to a plain button outside the spotlight.
    QCOMPARE(sheet.editor.effectiveInput().kind, LinkKind::link);
    QCOMPARE(sheet.editor.effectiveInput().spotlight, false);
    // Editing just the title is enough: the save carries the reduced kind and spotlight along with
    // it.
    QTest::keyClicks(sheet.editor.titleField(), "!");
    QVERIFY(sheet.autosaveRuns());
    const QJsonObject body =
        kit.requests("PUT", kLinks + "/" + Fixture::embedLink).first().jsonBody();
    QCOMPARE(body.value("kind").toString(), QString("link"));
    QCOMPARE(body.value("spotlight").toBool(), false);
    QVERIFY(!body.contains("starts_at"));
}

void TestLinkEditor::proControls() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, std::nullopt, true);
    QVERIFY(sheet.editor.kindPicker()->isVisibleTo(&sheet.editor));
    QCOMPARE(sheet.editor.buttonKind()->text(), QString("Button"));
    QCOMPARE(sheet.editor.playerKind()->text(), QString("Player"));
    // A new link starts as a button until the user picks otherwise.
    QVERIFY(sheet.editor.buttonKind()->isChecked());
    QCOMPARE(sheet.editor.urlField()->placeholderText(), QString::fromUtf8("https://…"));
    QCOMPARE(sheet.editor.mainSection()->footer(), QString());
    QVERIFY(sheet.editor.spotlightSwitch()->isVisibleTo(&sheet.editor));
    QVERIFY(!sheet.editor.fromPicker()->isVisibleTo(&sheet.editor));
    // The thumbnail waits for the link to exist.
    QVERIFY(!sheet.editor.thumbnailSection()->isVisibleTo(&sheet.editor));
}

void TestLinkEditor::playerHidesThumbnailRow() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    QVERIFY(sheet.editor.thumbnailSection()->isVisibleTo(&sheet.editor));
    sheet.editor.playerKind()->click();
    QCOMPARE(sheet.editor.form().kind, LinkKind::embed);
    // The link exists, so the section is hidden by the chosen kind alone, before anything has been
    // saved.
    QVERIFY(!sheet.editor.thumbnailSection()->isVisibleTo(&sheet.editor));
    QVERIFY(sheet.editor.mainSection()->footer().contains("YouTube, Spotify, Audiomack"));
    QCOMPARE(sheet.editor.urlField()->placeholderText(),
             QString::fromUtf8("youtube.com/watch?v=…"));
}

void TestLinkEditor::deleteLink() {
    ScreenTestKit kit{showcaseStart()};
    {
        Sheet sheet(kit, linkOf(kit, Fixture::hiddenLink), true);
        const QString path = kLinks + "/" + Fixture::hiddenLink;
        kit.h.server.failNextWithError("DELETE", path, 1, 409, "conflict", "Back soon.");
        // As with finish(), ok says that the call ended. The refused delete leaves the sheet open,
        // shows the server's message and is no longer busy, so it can be tried again.
        QVERIFY(await(sheet.editor.deleteLink()).ok());
        QCOMPARE(sheet.closed, 0);
        QCOMPARE(sheet.editor.errorMessage(), QString("Back soon."));
        QVERIFY(!sheet.editor.isBusy());
        // A pending change is not sent for a deleted link.
        QTest::keyClicks(sheet.editor.titleField(), "!");
        QVERIFY(await(sheet.editor.deleteLink()).ok());
        QCOMPARE(sheet.closed, 1);
        QVERIFY(!kit.h.server.state().findLink(Fixture::hiddenLink));
        // An autosave left running would send an update for a link that no longer exists.
        QVERIFY(!sheet.editor.autosaveTimer()->isActive());
        QCOMPARE(kit.count("PUT", path), 0);
    }
}

// In its sheet, "Delete link" takes a click or Space: Return with the focus on it answers with
// the sheet's main button instead.
void TestLinkEditor::returnOnDeleteLinkDeletesNothing() {
    ScreenTestKit kit{showcaseStart()};
    // A real dialog is needed here, since it is QDialog that turns Return into a press of its
    // default button.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    int closed = 0;
    auto* editor = new LinkEditor(
        kit.h.api.get(), &kit.h.network, linkOf(kit, Fixture::hiddenLink), true, [&] { ++closed; },
        &dialog);
    layout->addWidget(editor);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(editor->deleteButton()->isVisible());
    editor->deleteButton()->setFocus();
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then become the default button and take Return.
    QVERIFY(!editor->deleteButton()->isDefault());
    QTest::keyClick(editor->deleteButton(), Qt::Key_Return);
    // The checks below prove something only once a delete set off by the key would have had time
    // to arrive.
    QVERIFY(serviceBarrier(kit));
    QVERIFY(kit.h.server.state().findLink(Fixture::hiddenLink));
    QCOMPARE(kit.count("DELETE", kLinks + "/" + Fixture::hiddenLink), 0);
}

void TestLinkEditor::thumbnails() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    QCOMPARE(sheet.editor.thumbnailButton()->text(), QString::fromUtf8("Upload…"));
    QVERIFY(!sheet.editor.removeThumbnailButton()->isVisibleTo(&sheet.editor));
    // A 900 by 600 PNG goes in and a 512 by 512 JPEG goes out: the editor makes the picture square
    // and re-encodes it before sending.
    QVERIFY(await(sheet.editor.uploadThumbnail(pngBytes(QSize(900, 600)))).ok());
    QVERIFY(sheet.editor.thumb());
    QCOMPARE(sheet.editor.thumbnailButton()->text(), QString::fromUtf8("Change…"));
    QVERIFY(sheet.editor.removeThumbnailButton()->isVisibleTo(&sheet.editor));
    const auto uploads = kit.requests("PUT", kLinks + "/" + Fixture::plainLink + "/thumbnail");
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().header("Content-Type"), QByteArray("image/jpeg"));
    QImage sent;
    // Decodes the body itself, so the format does not rest on the header alone.
    QVERIFY(sent.loadFromData(uploads.first().body, "JPEG"));
    QCOMPARE(sent.size(), QSize(512, 512));
    QVERIFY(await(sheet.editor.removeThumbnail()).ok());
    QVERIFY(!sheet.editor.thumb());
    QCOMPARE(sheet.editor.thumbnailButton()->text(), QString::fromUtf8("Upload…"));
}

void TestLinkEditor::unreadableThumbnail() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::spotlightLink), true);
    const auto before = sheet.editor.thumb();
    QVERIFY(await(sheet.editor.uploadThumbnail("not a picture")).ok());
    QCOMPARE(sheet.editor.errorMessage(), LinkImages::unreadableMessage());
    // The comparison above ties the editor to the shared message; this one pins its wording.
    QCOMPARE(sheet.editor.errorMessage(),
             QString::fromUtf8("That image can’t be opened. Try a JPEG or PNG."));
    // A refused picture leaves the existing thumbnail as it was.
    QCOMPARE(sheet.editor.thumb(), before);
    QCOMPARE(kit.count("PUT", kLinks + "/" + Fixture::spotlightLink + "/thumbnail"), 0);
}

void TestLinkEditor::autosaveOutlivesAMinimise() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    QTest::keyClicks(sheet.editor.titleField(), " (new)");
    QVERIFY(sheet.editor.autosaveTimer()->isActive());
    // A minimised window hides its widgets without hiding them itself.
    QHideEvent minimised;
    // The event reaches the editor without hide() being called, so the editor does not count as
    // hidden by the program. The autosave has to survive this and still send its update.
    QCoreApplication::sendEvent(&sheet.editor, &minimised);
    QVERIFY(sheet.editor.autosaveTimer()->isActive());
    QTRY_COMPARE(kit.count("PUT", kLinks + "/" + Fixture::plainLink), 1);
    // Closing the sheet still drops a change younger than the delay.
    QTest::keyClicks(sheet.editor.titleField(), "!");
    // An explicit hide() is how the sheet goes away, and it stops the timer that the event above
    // left running.
    sheet.editor.hide();
    QVERIFY(!sheet.editor.autosaveTimer()->isActive());
}

// Only JPEG and PNG bytes are ever decoded: the picker offers no other kind.
void TestLinkEditor::thumbnailPickerOffersOnlyDecodedFormats() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    sheet.editor.openImporter();
    QFileDialog* importer = sheet.editor.importer();
    QVERIFY(importer);
    QCOMPARE(importer->nameFilters(), QStringList{ImageTools::imageNameFilter()});
    // The comparison above would still pass if the shared filter itself grew, so its text is
    // searched for other formats as well.
    for (const char* other : {"webp", "heic", "gif", "bmp"})
        QVERIFY(!importer->nameFilters().join(' ').contains(QLatin1String(other)));
    importer->reject();
}

// Refused before the upload starts: the sheet never turns busy.
void TestLinkEditor::chosenThumbnailThatDoesNotDecodeIsRefusedAtOnce() {
    ScreenTestKit kit{showcaseStart()};
    Sheet sheet(kit, linkOf(kit, Fixture::plainLink), true);
    QTemporaryDir dir;
    const auto choose = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        // The dialog is kept: a file is selected while it is hidden, as
        // an open one leaves its name field to the user.
        if (sheet.editor.importer())
            sheet.editor.importer()->selectFile(file.fileName());
        sheet.editor.openImporter();
        sheet.editor.importer()->selectFile(file.fileName());
        // Called through the base class because QFileDialog makes accept() protected while QDialog
        // has it public.
        static_cast<QDialog*>(sheet.editor.importer())->accept();
    };
    const QString thumbPath = kLinks + "/" + Fixture::plainLink + "/thumbnail";
    choose("damaged.jpg", jpegWithDamagedScan());
    // Checked right after accepting, before the event loop runs again, and once more after the
    // message has appeared.
    QVERIFY(!sheet.editor.isBusy());
    QTRY_COMPARE(sheet.editor.errorMessage(), LinkImages::unreadableMessage());
    QVERIFY(!sheet.editor.isBusy());
    QVERIFY(!sheet.editor.thumb());
    QCOMPARE(kit.count("PUT", thumbPath), 0);

    // The same sheet and dialog then take a good picture, which also has to clear the earlier
    // error.
    choose("good.png", pngBytes(QSize(300, 300)));
    QTRY_COMPARE(kit.count("PUT", thumbPath), 1);
    QTRY_VERIFY(sheet.editor.thumb());
    QVERIFY(!sheet.editor.hasError());
}

// Generates main() with the application object that widgets need. The moc file is included below
// because the test class is declared in this source file.
QTEST_MAIN(TestLinkEditor)
#include "tst_link_editor.moc"
