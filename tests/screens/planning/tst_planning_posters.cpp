// Poster choice, preview, tile, picker, gallery and editor against the stand-in.

#include "Barriers.h"
#include "DamagedPictures.h"
#include "PlanningFakes.h"
#include "api/APIClient.h"
#include "screens/planning/PastPosterModel.h"
#include "screens/planning/PosterEditor.h"
#include "screens/planning/PosterGallery.h"
#include "screens/planning/PosterPicker.h"
#include "screens/planning/PosterPreview.h"
#include "screens/planning/PosterTile.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/RemotePictures.h"
#include "ui/WideLabel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace vundel;
using namespace vundel::testing;

namespace {

PastPoster poster(const QString& url, const QString& title) {
    PastPoster p;
    p.posterUrl = url;
    p.sessionTitle = title;
    // A fixed time, so two posters built with the same address and title differ in nothing and the
    // model has no change to report between them.
    p.usedAt = QDateTime(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
    return p;
}

// Reads the addresses through the model's role, as a view would, so it sees row order as it is
// published.
QStringList urls(const PastPosterModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row).data(PastPosterModel::urlRole).toString();
    return out;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    // The file is closed and its data flushed when the local object goes away, so the caller can
    // open the returned path at once.
    return file.fileName();
}

// Finds a draft that has no poster, the state from which the editor tests begin. The lookup itself
// goes to the server, so callers clear the request record afterwards, before they count anything.
Session draftSession(ScreenTestKit& kit) {
    const auto outcome = await(kit.h.api->fetchSessions());
    for (const Session& s : *outcome.value)
        if (s.state == SessionState::draft && !s.posterUrl)
            return s;
    qFatal("no draft without a poster");
}

// Neither pattern is anchored at its end, so this one also matches the front part of a reuse
// address. count() makes up for that.
const QRegularExpression kPosterPath(QStringLiteral("/api/v1/sessions/[^/]+/poster"));
const QRegularExpression kReusePath(QStringLiteral("/api/v1/sessions/[^/]+/poster/reuse"));

// A request counts when the pattern covers the whole path. For "/api/v1/sessions/7/poster/reuse"
// the poster pattern captures 25 of 31 characters, so a reuse is not taken for an upload.
int count(const ScreenTestKit& kit, const QByteArray& method, const QRegularExpression& path) {
    int n = 0;
    for (const auto& r : kit.h.server.requests())
        if (r.method == method && path.match(r.path).hasMatch() &&
            path.match(r.path).capturedLength() == r.path.size())
            ++n;
    return n;
}

} // namespace

class TestPlanningPosters : public QObject {
    Q_OBJECT

private slots:
    void choiceEquality() {
        QVERIFY(PosterChoice::photo("abc") == PosterChoice::photo("abc"));
        QVERIFY(!(PosterChoice::photo("abc") == PosterChoice::photo("abd")));
        QVERIFY(PosterChoice::existing("u") == PosterChoice::existing("u"));
        QVERIFY(!(PosterChoice::existing("u") == PosterChoice::existing("v")));
        // The content is the same "u" on both sides, so the kind of choice has to take part in the
        // comparison.
        QVERIFY(!(PosterChoice::photo("u") == PosterChoice::existing("u")));
    }

    void modelDiffsByAddress() {
        ScreenTestKit kit(ScreenTestKit::Start::signedOut);
        PastPosterModel model(&kit.h.network);
        // The tester watches the model's signals during the changes below and reports a test
        // failure when they do not fit its rows.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPosters(
            {poster("https://x/a", "A"), poster("https://x/b", "B"), poster("https://x/c", "C")});
        QCOMPARE(urls(model), (QStringList{"https://x/a", "https://x/b", "https://x/c"}));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Going from a, b, c to d, a, c takes one insertion (d) and one removal (b). The address c
        // stays while its title changes from "C" to "C2", which gives the single dataChanged. A
        // reset would make a view lose its scroll position and selection, so none may happen.
        model.setPosters(
            {poster("https://x/d", "D"), poster("https://x/a", "A"), poster("https://x/c", "C2")});
        QCOMPARE(urls(model), (QStringList{"https://x/d", "https://x/a", "https://x/c"}));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        // Here d goes and the two remaining rows change places, so the model has to handle a new
        // order as well as additions and removals.
        model.setPosters({poster("https://x/c", "C2"), poster("https://x/a", "A")});
        QCOMPARE(urls(model), (QStringList{"https://x/c", "https://x/a"}));
        // The selection is given by address, not by row, and a now stands in row 1.
        model.setSelected(QString("https://x/a"));
        QVERIFY(model.index(1).data(PastPosterModel::selectedRole).toBool());
        QVERIFY(!model.index(0).data(PastPosterModel::selectedRole).toBool());
        model.setPosters({});
        QCOMPARE(model.rowCount(), 0);
    }

    void modelLoadsPictures() {
        ScreenTestKit kit;
        PastPosterModel model(&kit.h.network);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString url = kit.h.server.state().posters.first().value("poster_url").toString();
        // The second address cannot be loaded. Its row must stay in the model without a picture
        // and without disturbing the first.
        model.setPosters({poster(url, "Brunch"), poster("not an address", "Bad")});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Pictures arrive later through the event loop, so both rows are still empty directly
        // after setPosters().
        QVERIFY(model.index(0).data(PastPosterModel::pictureRole).value<QImage>().isNull());
        QVERIFY(model.index(1).data(PastPosterModel::pictureRole).value<QImage>().isNull());
        // One change is announced, for the row whose picture arrived. The row with the bad address
        // stays quiet.
        QTRY_COMPARE(changed.count(), 1);
        QVERIFY(!model.index(0).data(PastPosterModel::pictureRole).value<QImage>().isNull());
        QVERIFY(model.index(1).data(PastPosterModel::pictureRole).value<QImage>().isNull());
    }

    // Remote posters decode at the size they are shown (a step larger at
    // most), not at the loader's cap, in the preview and in the gallery.
    void remotePostersDecodeAtTheSizeShown() {
        ScreenTestKit kit;
        const QString path = QStringLiteral("/media/tall-poster.png");
        // Despite its name, the call serves a good answer here: status 200 with a picture of 2000
        // by 3000. The count of 10 leaves room for the repeated loads by preview and gallery.
        kit.h.server.failNext("GET", path, 10, 200, encodedPicture({2000, 3000}), "image/png");
        const QString url = kit.h.server.baseUrl().toString() + path;

        PosterPreview preview(&kit.h.network, PosterChoice::existing(url), true);
        preview.resize(300, 200);
        preview.show();
        QTRY_VERIFY(!preview.picture().isNull());
        const qreal ratio = preview.devicePixelRatioF();
        // Sizes are compared in device pixels. At a ratio of 2, a view of 300 by 200 needs 600 by
        // 400.
        const QSize view = QSize(300, 200) * ratio;
        const QSize step = RemotePictures::steppedSize(view);
        QImage shown = preview.picture();
        QVERIFY(shown.width() >= view.width() && shown.height() >= view.height());
        // One side within the step is enough. The picture is 2:3, so covering a view of 300 by 200
        // takes 300 by 450, and its height may well pass the step's height.
        QVERIFY(shown.width() <= step.width() || shown.height() <= step.height());
        // Grown, it decodes again for its new size.
        preview.resize(900, 600);
        // The picture decoded for the small view would look coarse now, so a wider one has to
        // replace it. The upper bound that follows keeps this from jumping to the full 2000.
        QTRY_VERIFY(preview.picture().width() >= 900 * ratio);
        QVERIFY(preview.picture().width() <=
                RemotePictures::steppedSize(QSize(900, 600) * ratio).width());

        PosterGallery gallery(&kit.h.network, {poster(url, "Tall")}, std::nullopt);
        gallery.resize(640, 480);
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        const QModelIndex first = gallery.model()->index(0);
        QTRY_VERIFY(!first.data(PastPosterModel::pictureRole).value<QImage>().isNull());
        const QImage cell = first.data(PastPosterModel::pictureRole).value<QImage>();
        // A cell shows its picture over the grid's width and a fixed height, so that is the size a
        // decode is measured against, again in device pixels.
        const QSize cellShown =
            QSize(gallery.grid()->gridSize().width(), PosterCellDelegate::kPictureHeight) * ratio;
        QVERIFY(cell.width() <= RemotePictures::steppedSize(cellShown).width() ||
                cell.height() <= RemotePictures::steppedSize(cellShown).height());
    }

    void previews() {
        ScreenTestKit kit;
        const QString url = kit.h.server.state().posters.first().value("poster_url").toString();
        PosterPreview remote(&kit.h.network, PosterChoice::existing(url), false);
        remote.resize(300, 200);
        // The skeleton stands in until the picture arrives, and goes once it does.
        QVERIFY(remote.showsSkeleton());
        QTRY_VERIFY(!remote.picture().isNull());
        QVERIFY(!remote.showsSkeleton());

        PosterPreview bad(&kit.h.network, PosterChoice::existing("::not a url"), true);
        // That nothing appears cannot be polled for, so the test first waits until picture work
        // has settled and checks then.
        QVERIFY(waitForPictures(kit));
        QVERIFY(bad.showsSkeleton());
        QVERIFY(bad.picture().isNull());

        // The address is well formed but nothing is served there. The preview ends the same way as
        // with an unusable address and keeps its skeleton.
        PosterPreview missing(&kit.h.network, PosterChoice::existing(url + "-gone"), true);
        QVERIFY(waitForPictures(kit));
        QVERIFY(missing.showsSkeleton());

        PosterPreview photo(&kit.h.network, PosterChoice::photo(encodedPicture({80, 60})), true);
        QTRY_VERIFY(!photo.picture().isNull());
        QVERIFY(!photo.showsSkeleton());

        // Photo bytes are already at hand, so there is nothing left to wait for when they fail to
        // decode. The skeleton goes away although no picture takes its place.
        PosterPreview broken(&kit.h.network, PosterChoice::photo("not a picture"), true);
        QVERIFY(waitForPictures(kit));
        QVERIFY(broken.picture().isNull());
        QVERIFY(!broken.showsSkeleton());
    }

    void pickerWithoutPoster() {
        ScreenTestKit kit;
        PosterPicker picker(kit.context, std::nullopt);
        picker.show();
        QCOMPARE(picker.uploadTitle(), QStringLiteral("Upload…"));
        QVERIFY(!picker.tile()->showsPreview());
        // The earlier posters load in the background, and the gallery button is checked after they
        // have arrived.
        QTRY_VERIFY(!picker.posters().isEmpty());
        QVERIFY(picker.galleryButton()->isVisible());

        QTemporaryDir dir;
        const QByteArray first = encodedPicture({90, 60});
        const QString a = writeFile(dir, "a.png", first);
        const QString text = writeFile(dir, "b.txt", "words");
        // The first file decides. With the text file in front the drop is refused, even though a
        // usable picture follows, and with the order turned round it is accepted.
        QVERIFY(!picker.tile()->dropFiles({QUrl::fromLocalFile(text), QUrl::fromLocalFile(a)}));
        QVERIFY(!picker.choice());
        QVERIFY(picker.tile()->dropFiles({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text)}));
        // The file is read and checked after the drop returns, so the choice appears later. It
        // holds the file's bytes unchanged, and any shrinking is left to the upload.
        QTRY_COMPARE(picker.choice(), std::optional<PosterChoice>(PosterChoice::photo(first)));
        QVERIFY(picker.tile()->showsPreview());
        QCOMPARE(picker.uploadButton()->title(), QStringLiteral("Upload new…"));

        // Busy: the buttons are off, drops still land.
        picker.setBusy(true);
        QVERIFY(!picker.uploadButton()->isEnabled());
        QVERIFY(!picker.galleryButton()->isEnabled());
        // A different size and colour give different bytes, so the check below cannot pass on the
        // first picture.
        const QByteArray second = encodedPicture({40, 40}, "png", Qt::green);
        QVERIFY(picker.tile()->dropFiles({QUrl::fromLocalFile(writeFile(dir, "c.png", second))}));
        QTRY_COMPARE(picker.choice()->bytes, second);
    }

    void pickerGalleryMarks() {
        ScreenTestKit kit;
        const QString current = "https://example.com/current.png";
        PosterPicker picker(kit.context, current);
        picker.show();
        QCOMPARE(picker.uploadTitle(), QStringLiteral("Upload new…"));
        QVERIFY(picker.tile()->showsPreview());
        QTRY_VERIFY(!picker.posters().isEmpty());

        PosterGallery* gallery = picker.openGallery();
        // With nothing chosen yet, the gallery marks the poster that the picker was opened with.
        QCOMPARE(gallery->model()->selected(), std::optional<QString>(current));
        const QString first = picker.posters().first().posterUrl;
        QSignalSpy changed(&picker, &PosterPicker::choiceChanged);
        gallery->pickRow(0);
        QCOMPARE(picker.choice(), std::optional<PosterChoice>(PosterChoice::existing(first)));
        // The gallery leaves the picker after the pick through the event loop, so this must be
        // waited for before another one is opened.
        QTRY_VERIFY(!picker.gallery());
        QCOMPARE(changed.count(), 1);

        gallery = picker.openGallery();
        QCOMPARE(gallery->model()->selected(), std::optional<QString>(first));
        gallery->pickRow(0);
        QCOMPARE(changed.count(), 1); // the same choice again changes nothing
        QTRY_VERIFY(!picker.gallery());

        // A photo has no address to mark, so the gallery falls back to the poster the picker was
        // opened with, not to the one reused a moment ago.
        picker.setChoice(PosterChoice::photo(encodedPicture({10, 10})));
        gallery = picker.openGallery();
        QCOMPARE(gallery->model()->selected(), std::optional<QString>(current));
        gallery->reject();
    }

    void pickerWithFailedPosterLoad() {
        ScreenTestKit kit;
        kit.h.server.failNextWithError("GET", "/api/v1/performers/me/posters", 1, 500, "boom",
                                       "Down.");
        PosterPicker picker(kit.context, std::nullopt);
        picker.show();
        // The request reaching the server does not mean that its answer has been handled. The
        // barrier after it gives the client time to do so, otherwise the empty list would prove
        // nothing.
        QTRY_COMPARE(kit.h.requestCount("GET", "/api/v1/performers/me/posters"), 1);
        QVERIFY(serviceBarrier(kit));
        QVERIFY(picker.posters().isEmpty());
        QVERIFY(!picker.galleryButton()->isVisible());
    }

    void editorReusesAnEarlierPoster() {
        ScreenTestKit kit;
        const Session session = draftSession(kit);
        kit.h.server.clearRequests();
        PosterEditor editor(kit.context, session);
        editor.show();
        QTRY_VERIFY(!editor.picker()->posters().isEmpty());
        const QString url = editor.picker()->posters().first().posterUrl;
        editor.picker()->openGallery()->pickRow(0);
        // The editor is busy as soon as the pick returns, before the event loop runs, so there is
        // no moment in which it looks idle with a send pending.
        QVERIFY(editor.isBusy());
        QTRY_VERIFY(!editor.isBusy());
        const auto reuses =
            kit.h.server.requestsTo("POST", "/api/v1/sessions/" + session.id + "/poster/reuse");
        QCOMPARE(reuses.size(), 1);
        // A reuse sends the address of the earlier poster. No picture data is uploaded, hence the
        // zero PUT requests below.
        QCOMPARE(reuses.first().jsonBody().value("poster_url").toString(), url);
        QCOMPARE(count(kit, "PUT", kPosterPath), 0);
        QCOMPARE(editor.choice(), std::optional<PosterChoice>(PosterChoice::existing(url)));
        QVERIFY(!editor.errorText()->hasError());
    }

    void editorUploadsAPicture() {
        ScreenTestKit kit;
        const Session session = draftSession(kit);
        kit.h.server.clearRequests();
        PosterEditor editor(kit.context, session);
        editor.show();
        QCOMPARE(editor.picker()->uploadTitle(), QStringLiteral("Upload…"));
        QSignalSpy sent(&editor, &PosterEditor::sent);
        // Larger than the service gets: 4000 by 3000 is scaled by 0.4 to 1600 by 1200, keeping the
        // 4:3 shape, and must fit into 1,000,000 bytes.
        editor.picker()->setChoice(PosterChoice::photo(encodedPicture({4000, 3000}, "jpeg")));
        QTRY_VERIFY(sent.count() >= 1);
        QCOMPARE(sent.first().first().toBool(), true);
        const auto uploads =
            kit.h.server.requestsTo("PUT", "/api/v1/sessions/" + session.id + "/poster");
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().header("Content-Type"), QByteArray("image/jpeg"));
        QVERIFY(uploads.first().body.size() <= 1'000'000);
        QCOMPARE(decodedPicture(uploads.first().body).size(), QSize(1600, 1200));
        QVERIFY(!editor.isBusy());
        QVERIFY(editor.choice());
        QCOMPARE(editor.picker()->uploadTitle(), QStringLiteral("Upload new…"));
    }

    void editorFailures_data() {
        QTest::addColumn<bool>("badPicture");
        QTest::newRow("picture that cannot be prepared") << true;
        QTest::newRow("refused upload") << false;
    }
    void editorFailures() {
        QFETCH(bool, badPicture);
        ScreenTestKit kit;
        const Session session = draftSession(kit);
        kit.h.server.clearRequests();
        // Set up for the refused upload alone. The damaged picture does not reach the server, so
        // the prepared refusal would be left unused.
        if (!badPicture)
            kit.h.server.failNextWithError("PUT", "/api/v1/sessions/" + session.id + "/poster", 1,
                                           422, "too_large", "That picture is too large.");
        PosterEditor editor(kit.context, session);
        editor.show();
        QSignalSpy sent(&editor, &PosterEditor::sent);
        const QByteArray jpeg = encodedPicture({300, 200}, "jpeg");
        // Half of the JPEG still begins like a picture but cannot be decoded fully. Setting the
        // choice directly passes by the check that dropped and picked files go through, so the
        // failure happens in the editor's preparation.
        editor.picker()->setChoice(
            PosterChoice::photo(badPicture ? jpeg.left(jpeg.size() / 2) : jpeg));
        QTRY_VERIFY(sent.count() >= 1);
        QCOMPARE(sent.first().first().toBool(), false);
        QCOMPARE(editor.errorText()->message(), badPicture
                                                    ? ImageTools::ImageError::text()
                                                    : QStringLiteral("That picture is too large."));
        // The session had no poster before, so a failed send takes the choice back to nothing and
        // the tile to its empty look.
        QVERIFY(!editor.choice());
        QVERIFY(!editor.picker()->tile()->showsPreview());
        QVERIFY(!editor.isBusy());
        // Lets a request that is still on its way arrive, so the counts below would show it.
        QVERIFY(serviceBarrier(kit));
        // Clearing the choice sent nothing more.
        QCOMPARE(count(kit, "PUT", kPosterPath), badPicture ? 0 : 1);
        QCOMPARE(count(kit, "POST", kReusePath), 0);
    }

    // A file that reads as a picture but does not decode is refused before it
    // becomes the choice: nothing is sent and the editor never turns busy.
    void editorRefusesAFileThatDoesNotDecode_data() {
        QTest::addColumn<bool>("picked");
        QTest::newRow("dropped") << false;
        QTest::newRow("picked") << true;
    }
    void editorRefusesAFileThatDoesNotDecode() {
        QFETCH(bool, picked);
        ScreenTestKit kit;
        const Session session = draftSession(kit);
        kit.h.server.clearRequests();
        PosterEditor editor(kit.context, session);
        editor.show();
        QSignalSpy changed(editor.picker(), &PosterPicker::choiceChanged);
        QSignalSpy busy(&editor, &PosterEditor::busyChanged);
        QTemporaryDir dir;
        // Hands the file over by one of the two routes. The result tells whether a drop was taken;
        // the dialog gives no such answer, so that route returns true.
        const auto offer = [&](const QString& name, const QByteArray& bytes) {
            const QString path = writeFile(dir, name, bytes);
            if (!picked)
                return editor.picker()->tile()->dropFiles({QUrl::fromLocalFile(path)});
            QFileDialog* dialog = editor.picker()->openImporter();
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The cast makes it
            // callable, and as it is virtual the dialog's own version still runs, as if the user
            // had confirmed.
            static_cast<QDialog*>(dialog)->accept();
            return true;
        };
        // The offer itself succeeds, because the file reads as a picture. The damage shows when it
        // is decoded, so the error text has to be waited for.
        QVERIFY(offer("damaged.jpg", jpegWithDamagedScan()));
        QTRY_COMPARE(editor.errorText()->message(), ImageTools::ImageError::text());
        QCOMPARE(changed.count(), 0);
        // The editor did not even turn busy for a moment, since a change and a change back would
        // both be counted.
        QCOMPARE(busy.count(), 0);
        QVERIFY(!editor.choice());
        QVERIFY(!editor.picker()->tile()->showsPreview());
        QCOMPARE(count(kit, "PUT", kPosterPath), 0);

        const QByteArray good = encodedPicture({300, 200}, "jpeg");
        // A good file after a bad one clears the error and is sent as usual, so the refusal leaves
        // nothing blocked behind.
        QVERIFY(offer("good.jpg", good));
        QTRY_COMPARE(editor.choice(), std::optional<PosterChoice>(PosterChoice::photo(good)));
        QVERIFY(!editor.errorText()->hasError());
        QTRY_COMPARE(count(kit, "PUT", kPosterPath), 1);
        QTRY_VERIFY(!editor.isBusy());
    }

    void editorQueuesSendsSoTheLastChoiceWins() {
        ScreenTestKit kit;
        const Session session = draftSession(kit);
        const QString path = "/api/v1/sessions/" + session.id + "/poster";
        kit.h.server.clearRequests();
        // The first upload is held for 600 milliseconds, which leaves time to make two more
        // choices while it runs.
        kit.h.server.delayNext("PUT", path, 1, 600);
        PosterEditor editor(kit.context, session);
        editor.show();
        QSignalSpy sent(&editor, &PosterEditor::sent);
        const QByteArray red = encodedPicture({64, 48}, "png", Qt::red);
        const QByteArray green = encodedPicture({64, 48}, "png", Qt::green);
        const QByteArray blue = encodedPicture({64, 48}, "png", Qt::blue);
        editor.picker()->setChoice(PosterChoice::photo(red));
        // Waits until the first picture has reached the server. Otherwise it could still be
        // replaced by the later choices and the count of two uploads would not hold.
        QTRY_COMPARE(kit.h.requestCount("PUT", path), 1);
        // Two drops while the first send runs: only the latest follows.
        editor.picker()->setChoice(PosterChoice::photo(green));
        // Blue takes the waiting place from green, so the server gets red and then blue.
        editor.picker()->setChoice(PosterChoice::photo(blue));
        QVERIFY(editor.isBusy());
        // Two results for three choices, because the replaced one does not get a result of its
        // own.
        QTRY_COMPARE(sent.count(), 2);
        QTRY_VERIFY(!editor.isBusy());
        const auto uploads = kit.h.server.requestsTo("PUT", path);
        QCOMPARE(uploads.size(), 2);
        const QImage last = decodedPicture(uploads.last().body);
        // x 60 lies in the right half of the 64 pixel picture, which has the fill colour. Blue
        // gives 255 there and green gives 0, while the tolerance of 40 allows for loss when the
        // picture is encoded again. The dark blue left half would read about 128 and fail.
        QVERIFY(qAbs(last.pixelColor(60, 24).blue() - 255) < 40);
        QCOMPARE(editor.choice()->bytes, blue);
        // What the service keeps is the last choice.
        QString kept;
        for (const QJsonObject& s : kit.h.server.state().sessions)
            if (s.value("id").toString() == session.id)
                kept = s.value("poster_url").toString();
        QVERIFY(!kept.isEmpty());
        // The server lists the newest poster first, so its head must be the one that the session
        // kept.
        QCOMPARE(kit.h.server.state().posters.first().value("poster_url").toString(), kept);
    }

    void aChoiceWaitingWhenTheEditorClosesIsStillSent() {
        ScreenTestKit kit;
        const Session session = draftSession(kit);
        const QString path = "/api/v1/sessions/" + session.id + "/poster";
        kit.h.server.clearRequests();
        kit.h.server.delayNext("PUT", path, 1, 600);
        // Held by pointer so that the test can destroy the editor in the middle of a send.
        auto editor = std::make_unique<PosterEditor>(kit.context, session);
        editor->show();
        const QByteArray red = encodedPicture({64, 48}, "png", Qt::red);
        const QByteArray blue = encodedPicture({64, 48}, "png", Qt::blue);
        editor->picker()->setChoice(PosterChoice::photo(red));
        QTRY_COMPARE(kit.h.requestCount("PUT", path), 1);
        editor->picker()->setChoice(PosterChoice::photo(blue));
        // Closed while the first send runs and the second waits.
        editor.reset();
        // The second upload starts after the editor is gone, so neither the waiting choice nor the
        // running send may depend on the widget's lifetime.
        QTRY_COMPARE(kit.h.requestCount("PUT", path), 2);
        const QImage last = decodedPicture(kit.h.server.requestsTo("PUT", path).last().body);
        QVERIFY(qAbs(last.pixelColor(60, 24).blue() - 255) < 40);
        // An editor opened again meanwhile shows the send still running, then not.
        PosterEditor again(kit.context, session);
        // The new editor for the same session takes up the state of the sends left by the old one,
        // and has to become idle once they are done.
        QTRY_VERIFY(!again.isBusy());
    }
};

QTEST_MAIN(TestPlanningPosters)
#include "tst_planning_posters.moc"
