// The QR code card: cache first, offline, undecodable pictures, copying,
// saving, sharing and replacing, against the stand-in.

#include "PlanningFakes.h"
#include "SteppedClock.h"
#include "api/APIClient.h"
#include "api/AuthClient.h"
#include "api/DataCache.h"
#include "screens/common/ReloadingTask.h"
#include "screens/planning/QRCodeCard.h"
#include "ui/ImageTools.h"
#include "ui/RemotePictures.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace vundel;
using namespace vundel::testing;

namespace {

const QString kPNG = QStringLiteral("/api/v1/performers/me/qr.png");

/// Counts the answers the app's network has finished reading, by path.
struct Answers {
    // Counting starts here: answers that finished earlier are not in the list, so a test makes
    // this just before the requests it wants to count.
    explicit Answers(QNetworkAccessManager& network) {
        // Failed answers count as well, since finished is emitted for every reply that ends, with
        // or without an error.
        QObject::connect(&network, &QNetworkAccessManager::finished, &network,
                         [this](QNetworkReply* reply) { paths << reply->url().path(); });
    }
    int to(const QString& path) const { return int(paths.count(path)); }
    QStringList paths;
};

/// Until every picture decode under way has delivered what it made.
void finishDecodes() {
    // The order matters. Once the pool is idle, each result has been posted, and only then can
    // sending the posted events deliver it. A decode started by one of those events is not waited
    // for.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

/// Runs what a click or an answer posted: anything it started shows after this.
void flushPosted() {
    // Workers are not waited for here, unlike in finishDecodes, so this suits checks that a dialog
    // or a request did not follow.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Data that can only have come from the cache: a card showing this url has not taken the service's
// answer. createdAt is worked out anew at each call, so compare the url and not two whole values.
PerformerQr cachedQR() {
    PerformerQr qr;
    qr.url = "https://vundel.rw/q/OLDCODE";
    qr.createdAt = QDateTime::currentDateTimeUtc().addDays(-3);
    return qr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot it is named after. The kit is declared before the cards, so the cards are destroyed first,
// while what their context points to still exists.
class TestPlanningQR : public QObject {
    Q_OBJECT

private slots:
    // Six characters are split in the middle, "AB12CD" giving "AB1 2CD". The lengths on either
    // side, five and seven, come back unchanged.
    void formattedCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("six") << "AB12CD"
                             << "AB1 2CD";
        QTest::newRow("five") << "AB12C"
                              << "AB12C";
        QTest::newRow("seven") << "AB12CDE"
                               << "AB12CDE";
    }
    void formattedCode() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(QRCodeCard::formattedCode(code), shown);
    }

    void firstStartShowsTheSkeletonUntilThePictureArrives_data() {
        QTest::addColumn<bool>("row");
        QTest::newRow("card") << false;
        QTest::newRow("row") << true;
    }
    void firstStartShowsTheSkeletonUntilThePictureArrives() {
        QFETCH(bool, row);
        ScreenTestKit kit;
        // The picture is held back for 300 ms, so the checks for the loading state below run
        // before it can arrive.
        kit.h.server.delayNext("GET", kPNG, 1, 300);
        QRCodeCard card(kit.context, true, row);
        QVERIFY(card.qr().isLoading());
        QVERIFY(!card.png());
        QVERIFY(card.showsSkeleton());
        // The card has not been shown yet, so isVisible would be false for any button. isVisibleTo
        // asks whether the button would be seen if the card were.
        QVERIFY(card.saveButton()->isHidden() || !card.saveButton()->isVisibleTo(&card));
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        QVERIFY(card.qr().isLoaded());
        QVERIFY(!card.showsSkeleton());
        QVERIFY(card.saveButton()->isVisibleTo(&card));
        QVERIFY(card.replaceButton()->isVisibleTo(&card));
        QCOMPARE(card.shownCode(), QRCodeCard::formattedCode(kit.auth->performer()->code));
        // The picture and the data were kept for the next start.
        QVERIFY(kit.h.cache.readData("qr-png"));
        QVERIFY(kit.h.cache.read<PerformerQr>("qr"));
        // Reads the file itself, which proves that the bytes reached the disk unchanged and not
        // only that readData can give them back.
        QFile file(kit.h.cache.filePath("qr-png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), *card.png());
    }

    void withoutManageThereAreNoButtons() {
        ScreenTestKit kit;
        // The second argument is left to its default. The tests that need the buttons pass true
        // for it.
        QRCodeCard card(kit.context);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        QVERIFY(!card.saveButton()->isVisibleTo(&card));
        QVERIFY(!card.replaceButton()->isVisibleTo(&card));
    }

    void offlineWithACacheShowsEverything() {
        ScreenTestKit kit;
        const QByteArray png = *await(kit.h.api->fetchQRImage()).value;
        kit.h.cache.write("qr", cachedQR());
        kit.h.cache.writeData("qr-png", png);
        // A client whose service does not answer.
        QUrl dead = kit.h.server.baseUrl();
        // A refused connection fails quickly and still ends in finished, which the counter below
        // relies on.
        dead.setPort(closedPort());
        // This client shares the kit's network, store, cache and tokens. Only the address differs,
        // so what was cached above is there for the card.
        APIClient offline(dead, AuthClient(dead, "vundel-app", &kit.h.network), &kit.h.network,
                          &kit.h.store, &kit.h.cache, kit.h.api->tokens());
        AuthModel auth(&offline, &kit.h.cache);
        AppContext context = kit.context;
        context.auth = &auth;
        int refused = 0;
        // Connected before the card is built, so that no refused answer can be missed. Answers
        // from other ports add nothing, because the comparison gives 0 for them.
        connect(&kit.h.network, &QNetworkAccessManager::finished, this,
                [&](QNetworkReply* reply) { refused += reply->url().port() == dead.port(); });
        QRCodeCard card(context, true, false);
        // At once, before any answer; the picture follows from a worker.
        QVERIFY(card.qr().isLoaded());
        QVERIFY(card.saveButton()->isVisibleTo(&card));
        // The decode is waited for before show(), so it does not depend on the card being on the
        // screen.
        QTRY_VERIFY(card.pictureDecodes());
        card.show();
        // The load's answer (none) has come and gone.
        QTRY_VERIFY_WITH_TIMEOUT(refused >= 1, 10000);
        // Lets the card deal with the refusal first. The checks after this then prove that a
        // failed load keeps the cached code and picture and shows no error.
        flushPosted();
        QVERIFY(card.qr().isLoaded());
        QCOMPARE(card.qr().value()->url, cachedQR().url);
        QCOMPARE(*card.png(), png);
        QVERIFY(card.errorMessage().isEmpty());
    }

    // The window never decodes: the card shows its skeleton until a worker has
    // decoded the picture at the size the card shows it, never larger.
    void pictureIsDecodedOffTheWindowsThreadAtTheSizeShown_data() {
        QTest::addColumn<bool>("row");
        QTest::addColumn<int>("side");
        QTest::newRow("card") << false << 200;
        QTest::newRow("row") << true << 96;
    }
    void pictureIsDecodedOffTheWindowsThreadAtTheSizeShown() {
        QFETCH(bool, row);
        QFETCH(int, side);
        ScreenTestKit kit;
        // Larger on each side than every size asked for below (96, 200 and 420), so each of them
        // has to be scaled down.
        QImage big(1200, 1200, QImage::Format_RGB32);
        big.fill(Qt::white);
        // Draws a checkerboard of 40 pixel squares. For y = 0 the black squares start at x = 0,
        // 80, 160; for y = 40, (40 / 40) % 2 * 40 gives 40, so they start at x = 40, 120, 200. The
        // last square ends at 1199, inside the picture.
        for (int y = 0; y < big.height(); y += 40)
            for (int x = (y / 40) % 2 * 40; x < big.width(); x += 80)
                for (int dy = 0; dy < 40; ++dy)
                    for (int dx = 0; dx < 40 && x + dx < big.width(); ++dx)
                        big.setPixel(x + dx, y + dy, qRgb(0, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(big.save(&buffer, "PNG"));
        kit.h.cache.write("qr", cachedQR());
        kit.h.cache.writeData("qr-png", png);
        // The cached picture stays: the service's does not come.
        kit.h.server.failNextWithError("GET", kPNG, 5, 503, "down", "Down.");
        QRCodeCard card(kit.context, true, row);
        QCOMPARE(*card.png(), png);
        // No events have been processed since the card was built, so a worker's result cannot have
        // been delivered yet, however quick it was. The bytes are there already.
        QVERIFY(!card.pictureDecodes());
        QVERIFY(card.showsSkeleton());
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        QVERIFY(!card.showsSkeleton());
        const qreal ratio = card.devicePixelRatioF();
        // Sizes are in device pixels. At a ratio of 2 the card's picture is 400 by 400 and the
        // row's 192 by 192; at a ratio of 1 they are 200 and 96.
        QCOMPARE(card.picture()->picture().size(), QSize(side, side) * ratio);
        // Save writes the bytes as they came, not the smaller picture.
        QTemporaryDir dir;
        QFileDialog* dialog = card.saveImage();
        dialog->selectFile(dir.filePath("VUNDEL QR code.png"));
        // QFileDialog declares accept() protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own accept still runs.
        static_cast<QDialog*>(dialog)->accept();
        QFile saved(dir.filePath("VUNDEL QR code.png"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), png);
        if (row) {
            // The full-size view gets a picture of its own size.
            card.thumbnailButton()->click();
            QDialog* sheet = shownWindow<QDialog>();
            QVERIFY(sheet);
            auto* picture = sheet->findChild<QRPicture*>("fullSize");
            QVERIFY(picture);
            // The sheet must show something at once, whatever its size. The picture decoded for
            // 420 by 420 may follow later, so only its size is waited for.
            QVERIFY(!picture->picture().isNull());
            QTRY_COMPARE(picture->picture().size(), QSize(420, 420) * ratio);
            sheet->close();
        }
    }

    // After a replacement the cards show the new picture, decoded from its own bytes.
    void aReplacedPictureIsDecodedAfresh() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        const QImage old = card.picture()->picture();
        // Made before replace(), so the signal cannot be missed. Its first argument says whether
        // the replacement worked.
        QSignalSpy done(&card, &QRCodeCard::replaceFinished);
        card.replace();
        QVERIFY(done.wait());
        QVERIFY(done.first().first().toBool());
        const qreal ratio = card.devicePixelRatioF();
        // Decoded here with the same function from the card's new bytes, at the size the card
        // shows, so the two images can be compared pixel by pixel.
        const QImage expected = ImageTools::decodedToShow(*card.png(), QSize(200, 200) * ratio,
                                                          RemotePictures::kMaxPixelSize);
        QVERIFY(!expected.isNull());
        // Without this difference the comparison below would also pass for a card that still shows
        // the old picture.
        QVERIFY(expected != old);
        QTRY_COMPARE(card.picture()->picture(), expected);
        // A decode of the old bytes that ends late could overwrite the new picture. Once all
        // decodes are delivered, the picture must still be the new one.
        finishDecodes();
        QCOMPARE(card.picture()->picture(), expected);
    }

    void undecodablePicture_data() {
        QTest::addColumn<bool>("row");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray text = "this is not a picture";
        // Drawn by a reader that follows it, it would read a terminal device for ever.
        const QByteArray svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" height=\"64\">"
            "<image xlink:href=\"/dev/ptmx\" width=\"64\" height=\"64\"/></svg>";
        QTest::newRow("card") << false << text;
        QTest::newRow("row") << true << text;
        QTest::newRow("svg, card") << false << svg;
        QTest::newRow("svg, row") << true << svg;
    }
    void undecodablePicture() {
        QFETCH(bool, row);
        QFETCH(QByteArray, bytes);
        ScreenTestKit kit;
        kit.h.cache.writeData("qr-png", bytes);
        kit.h.server.failNextWithError("GET", kPNG, 5, 503, "down", "Down.");
        QRCodeCard card(kit.context, true, row);
        card.show();
        QTRY_VERIFY(card.qr().isLoaded());
        QVERIFY(!card.pictureDecodes());
        QVERIFY(card.showsSkeleton());
        // Saving and copying need only the bytes, so their buttons stay although no picture could
        // be made of them.
        QVERIFY(card.saveButton()->isVisibleTo(&card));
        QVERIFY(card.copyImageButton()->isVisibleTo(&card));
        QVERIFY(card.replaceButton()->isVisibleTo(&card));
        QVERIFY(!card.shareButton()->isVisibleTo(&card));
        // Sharing is refused in the method too, not just by hiding its button.
        QVERIFY(!card.shareByEmail());
        if (row) {
            card.thumbnailButton()->click();
            // A sheet opened by the click would be on the screen after this, so finding none means
            // that the click did nothing.
            flushPosted();
            QVERIFY(!shownWindow<QDialog>());
        }
    }

    void copiedMarkLastsTwoSeconds() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true, true);
        card.show();
        // Made before the click, so that the mark's time is measured on this clock from its start.
        SteppedClock clock;
        card.copyCodeButton()->click();
        QVERIFY(card.copied());
        // The clipboard gets the plain code, without the space that shownCode() puts into it.
        QCOMPARE(QApplication::clipboard()->text(), kit.auth->performer()->code);
        clock.advance(1000);
        card.copyCode(); // does not extend the mark
        // With kCopiedMs at 2000 this step is 999, which makes 1999 in all: the mark is still
        // there. One more makes 2000 and it goes. Had the second copy at 1000 extended it, it
        // would have lasted until 3000.
        clock.advance(QRCodeCard::kCopiedMs - 1000 - 1);
        QVERIFY(card.copied());
        clock.advance(1);
        QVERIFY(!card.copied());
    }

    void copiedPicture() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        card.copyImageButton()->click();
        // The clipboard carries the bytes as they came from the service, not a new encoding of the
        // smaller picture on the card.
        QCOMPARE(QApplication::clipboard()->mimeData()->data("image/png"), *card.png());
        // The picture drags out as PNG data and as an image.
        std::unique_ptr<QMimeData> drag(card.picture()->dragData());
        QCOMPARE(drag->data("image/png"), *card.png());
        QVERIFY(drag->hasImage());
    }

    void savedPicture() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        QTemporaryDir dir;
        QFileDialog* dialog = card.saveImage();
        // value(0) gives an empty string when nothing is selected, so the check fails instead of
        // reading past the list.
        QVERIFY(dialog->selectedFiles().value(0).endsWith("VUNDEL QR code.png"));
        dialog->selectFile(dir.filePath("VUNDEL QR code.png"));
        static_cast<QDialog*>(dialog)->accept();
        QFile saved(dir.filePath("VUNDEL QR code.png"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), *card.png());
        // A failed write is shown.
        dialog = card.saveImage();
        // Neither of these folders exists in the temporary one, so the file cannot be opened for
        // writing.
        dialog->selectFile(dir.filePath("missing/folder/x.png"));
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY(!card.errorMessage().isEmpty());
    }

    void saveWritesTheCodeCurrentWhenConfirmed() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        const QByteArray old = *card.png();
        QTemporaryDir dir;
        // The code is replaced while the save dialog is open.
        QFileDialog* dialog = card.saveImage();
        QSignalSpy done(&card, &QRCodeCard::replaceFinished);
        card.replace();
        QVERIFY(done.wait());
        QVERIFY(done.first().first().toBool());
        QVERIFY(*card.png() != old);
        // The dialog was opened for the old picture. The bytes must be read when it is accepted,
        // or a code that no longer works would be saved.
        dialog->selectFile(dir.filePath("VUNDEL QR code.png"));
        static_cast<QDialog*>(dialog)->accept();
        QFile saved(dir.filePath("VUNDEL QR code.png"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), *card.png());
        QVERIFY(card.errorMessage().isEmpty());

        // Replaced again, and the new picture does not come: there is nothing to save.
        dialog = card.saveImage();
        // Fails one request only, the one for the new picture. The code itself is still replaced,
        // so the old picture may not be kept either.
        kit.h.server.failNextWithError("GET", kPNG, 1, 503, "down", "Down.");
        // Empties the spy, which still holds the signal of the first replacement.
        done.clear();
        card.replace();
        QVERIFY(done.wait());
        QVERIFY(!card.png());
        // A second folder is needed because the first already holds a saved file. Here an empty
        // folder proves that nothing was written.
        QTemporaryDir other;
        dialog->setDirectory(other.path());
        dialog->selectFile(other.filePath("VUNDEL QR code.png"));
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY(QDir(other.path()).isEmpty());
        QCOMPARE(card.errorMessage(), "That image can’t be opened. Try a JPEG or PNG.");
    }

    void shareByEmailWhereXdgEmailExists() {
        ScreenTestKit kit;
        QTemporaryDir bin;
        const QString log = bin.filePath("args");
        QFile script(bin.filePath("xdg-email"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes each argument it is given on a line of its own, so the test can read
        // back how it was called.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(log).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray oldPath = qgetenv("PATH");
        // With this folder as the whole PATH, an xdg-email installed on the machine is not found.
        // The script still runs, as it names /bin/sh in full and printf is built into the usual
        // shells.
        qputenv("PATH", bin.path().toUtf8());
        QVERIFY(QRCodeCard::canShare());
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        QVERIFY(card.shareButton()->isVisibleTo(&card));
        QVERIFY(card.shareByEmail());
        QTRY_VERIFY(QFile::exists(log));
        // The shell creates the file before printf writes to it, so its existence alone does not
        // mean that the arguments are there.
        QTRY_VERIFY(QFileInfo(log).size() > 0);
        QFile args(log);
        args.open(QIODevice::ReadOnly);
        const QStringList lines = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("--subject"));
        QCOMPARE(lines.value(1), QStringLiteral("VUNDEL QR code"));
        QCOMPARE(lines.value(2), QStringLiteral("--attach"));
        // The fourth line is the path of the attachment, which must hold the card's bytes
        // unchanged.
        QFile attached(lines.value(3));
        QVERIFY(attached.open(QIODevice::ReadOnly));
        QCOMPARE(attached.readAll(), *card.png());
        qputenv("PATH", QByteArray());
        QVERIFY(!QRCodeCard::canShare());
        // The environment belongs to the whole process, so the tests that run after this one need
        // the old PATH back.
        qputenv("PATH", oldPath);
    }

    void keepItChangesNothing() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        kit.h.server.clearRequests();
        // askReplace() returns while the question is still open, so the test can read it and press
        // its buttons.
        QMessageBox* box = card.askReplace();
        QCOMPARE(box->text(), QStringLiteral("Replace your QR code?"));
        QCOMPARE(box->informativeText(),
                 QStringLiteral("Only do this if your code was misused. Every "
                                "printed or shared copy of the current code stops working."));
        box->findChild<QPushButton*>("keep")->click();
        flushPosted();
        // A replacement is busy from its start, before its request goes out.
        QVERIFY(!card.isBusy());
        QVERIFY(kit.h.server.requestsTo("POST", "/api/v1/performers/me/qr/rotate").isEmpty());
    }

    // Return never replaces the code, even with the focus on "Replace code".
    void returnKeepsTheCode() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        kit.h.server.clearRequests();
        // The first round sends Return to the box itself, the second to its "replace" button while
        // that has the focus.
        for (const bool focusOnReplace : {false, true}) {
            // The box is deleted after it closes, and the QPointer turns null then. A plain
            // pointer could not show that.
            QPointer<QMessageBox> box = card.askReplace();
            QVERIFY(QTest::qWaitForWindowExposed(box));
            QWidget* target = box;
            if (focusOnReplace) {
                target = box->findChild<QPushButton*>("replace");
                target->setFocus();
            }
            QTest::keyClick(target, Qt::Key_Return);
            QTRY_VERIFY(!box);
            flushPosted();
            QVERIFY(!card.isBusy());
        }
        QVERIFY(kit.h.server.requestsTo("POST", "/api/v1/performers/me/qr/rotate").isEmpty());
        QVERIFY(!card.isBusy());
    }

    void replaceGivesTheNextCardTheNewCode() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        const QByteArray old = *card.png();
        const QString oldURL = card.qr().value()->url;
        QSignalSpy done(&card, &QRCodeCard::replaceFinished);
        card.askReplace()->findChild<QPushButton*>("replace")->click();
        // Busy at once, without any events processed. The disabled button keeps a second
        // replacement from being started while the first is under way.
        QVERIFY(card.isBusy());
        QVERIFY(!card.replaceButton()->isEnabled());
        QVERIFY(done.wait());
        QCOMPARE(done.first().first().toBool(), true);
        QVERIFY(*card.png() != old);
        QVERIFY(card.qr().value()->url != oldURL);
        // No events run between building this card and reading it, so its code and picture come
        // from what the replacement kept, not from a new request.
        QRCodeCard next(kit.context, true);
        QCOMPARE(next.qr().value()->url, card.qr().value()->url);
        QCOMPARE(*next.png(), *card.png());
    }

    void replacedCodeWhosePictureFailsIsNeverShown() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        kit.h.server.failNextWithError("GET", kPNG, 1, 503, "down", "Pictures are resting.");
        QSignalSpy done(&card, &QRCodeCard::replaceFinished);
        card.replace();
        QVERIFY(done.wait());
        // The flag is false although the code was replaced: it also covers fetching the picture.
        QCOMPARE(done.first().first().toBool(), false);
        QVERIFY(!card.errorMessage().isEmpty());
        // The dead picture is gone from the card, the memory and the disk.
        QVERIFY(!card.png());
        QVERIFY(!card.pictureDecodes());
        // Both are checked, as an entry missing from memory could still be read from its file at
        // the next start.
        QVERIFY(!kit.h.cache.readData("qr-png"));
        QVERIFY(!QFile::exists(kit.h.cache.filePath("qr-png")));
        QVERIFY(!card.saveButton()->isVisibleTo(&card));
        QCOMPARE(kit.h.cache.read<PerformerQr>("qr")->url, card.qr().value()->url);
    }

    void aLoadFromBeforeTheReplacementIsDropped() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        // The card's own load waits on its picture while the code is replaced.
        kit.h.server.delayNext("GET", kPNG, 1, 800);
        Answers answers(kit.h.network);
        card.show();
        // Waits until the card's own load has reached the server and used up the delay. Otherwise
        // the replacement's request might be the one held back.
        QTRY_COMPARE(kit.h.requestCount("GET", kPNG), 1);
        QSignalSpy done(&card, &QRCodeCard::replaceFinished);
        card.replace();
        QVERIFY(done.wait());
        const QByteArray fresh = *card.png();
        // The replacement's picture and the late one of the first load.
        QTRY_COMPARE_WITH_TIMEOUT(answers.to(kPNG), 2, 10000);
        // The late picture may have gone to a worker as well. The card and the cache are compared
        // only when nothing more can be delivered.
        finishDecodes();
        QCOMPARE(*card.png(), fresh);
        QCOMPARE(*kit.h.cache.readData("qr-png"), fresh);
    }

    void everyCardShowsTheReplacedCode() {
        ScreenTestKit kit;
        QRCodeCard first(kit.context, true);
        QRCodeCard second(kit.context, true, true);
        first.show();
        second.show();
        QTRY_VERIFY(first.pictureDecodes() && second.pictureDecodes());
        const QByteArray old = *second.png();
        // The second card's picture is still on its way when the first replaces the code.
        kit.h.server.delayNext("GET", kPNG, 1, 800);
        Answers answers(kit.h.network);
        second.reloading()->restart();
        // The third request is the restarted load, after one from the first load of each card. It
        // has to arrive before the replacement so that the delay falls on it.
        QTRY_COMPARE(kit.h.requestCount("GET", kPNG), 3);
        QSignalSpy done(&first, &QRCodeCard::replaceFinished);
        first.replace();
        // The second card is busy too, although replace() was called on the first.
        QVERIFY(second.isBusy());
        QVERIFY(done.wait());
        QVERIFY(done.first().first().toBool());
        const QByteArray fresh = *first.png();
        QVERIFY(fresh != old);
        // No wait here: when the first card reports the end, the second already has the new bytes
        // and the new url.
        QCOMPARE(*second.png(), fresh);
        QCOMPARE(second.qr().value()->url, first.qr().value()->url);
        // The old picture, answered late, is written nowhere.
        QTRY_COMPARE_WITH_TIMEOUT(answers.to(kPNG), 2, 10000);
        finishDecodes();
        QCOMPARE(*second.png(), fresh);
        QCOMPARE(*kit.h.cache.readData("qr-png"), fresh);
    }

    void aReplacementAnsweredAfterSignOutWritesNothing() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        kit.h.server.delayNext("POST", "/api/v1/performers/me/qr/rotate", 1, 500);
        Answers answers(kit.h.network);
        card.replace();
        // The request has reached the server and its answer is held back, so the sign-out below
        // falls between the two.
        QTRY_COMPARE(kit.h.requestCount("POST", "/api/v1/performers/me/qr/rotate"), 1);
        kit.h.api->clearSession();
        QTRY_COMPARE_WITH_TIMEOUT(answers.to("/api/v1/performers/me/qr/rotate"), 1, 10000);
        flushPosted();
        QVERIFY(!card.isBusy());
        // The first load had filled both entries. They must be gone after the sign-out, and the
        // late answer may not bring them back.
        QVERIFY(!kit.h.cache.read<PerformerQr>("qr"));
        QVERIFY(!kit.h.cache.readData("qr-png"));
    }

    void fullSize() {
        ScreenTestKit kit;
        QRCodeCard card(kit.context, true, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        card.thumbnailButton()->click();
        QDialog* sheet = shownWindow<QDialog>();
        QVERIFY(sheet);
        auto* picture = sheet->findChild<QRPicture*>("fullSize");
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(420, 420));
        // A click on the picture itself closes the sheet.
        QTest::mouseClick(picture, Qt::LeftButton);
        QTRY_VERIFY(!sheet->isVisible());
    }

    void withoutPerformerNoCode() {
        // The session is made on the harness after the kit has started signed out, so requests are
        // answered while no performer is known to the card. The picture comes from the service and
        // needs none; only the line with the code stays empty.
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        kit.h.signIn();
        QRCodeCard card(kit.context, true);
        card.show();
        QTRY_VERIFY(card.pictureDecodes());
        QCOMPARE(card.shownCode(), QString());
        QVERIFY(card.saveButton()->isVisibleTo(&card));
    }
};

// Makes a main function with the QApplication that widgets and the clipboard need. The include
// after it has to stay, because the class with Q_OBJECT is declared in a .cpp file and its
// meta-object code is compiled from there.
QTEST_MAIN(TestPlanningQR)
#include "tst_planning_qr.moc"
