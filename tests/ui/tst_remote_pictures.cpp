// The remote picture loader against the stand-in: its own connections (stalled pictures
// never hold up a REST call), a whole-picture deadline, a size bound that holds at the end
// too, only JPEG and PNG decoded, and pictures decoded at the size they are shown.

#include "ClientHarness.h"

#include "ui/AvatarView.h"
#include "ui/RemotePictures.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vundel;
using namespace vundel::testing;
using namespace std::chrono_literals;

namespace {

// Encodes in memory, so no sample file is needed on disk. `save()` goes through Qt's writer for
// that format; without one it writes nothing and the bytes come back empty.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One flat colour in a format without alpha, so that JPEG can hold it as well as PNG. It
// compresses to very little even at large sizes, which leaves the weight of a body to the padding
// a test adds.
QByteArray picture(const char* format, QSize size = QSize(64, 48)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return encoded(image, format);
}

// Reads a terminal device when drawn: a reader that follows it never returns.
const QByteArray kHostileSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"64\" height=\"64\"><image xlink:href=\"/dev/ptmx\" width=\"64\" "
    "height=\"64\"/></svg>";

// Tells "no answer yet" from "answered without a picture": `calls` 0 means still waiting, `calls`
// 1 with a null `picture` means the loader gave up.
struct Received {
    int calls = 0;
    QImage picture;
};

} // namespace

class TestRemotePictures : public QObject {
    Q_OBJECT

    QString mediaURL(ClientHarness& h, const QString& path) {
        return h.server.baseUrl().toString() + path;
    }

    // The callback keeps the bare pointer `into`, so the `Received` has to stay where it is for as
    // long as the event loop may still deliver the answer.
    void load(RemotePictures* pictures, const QString& url, QObject* context, Received* into,
              QSize shown = {}) {
        pictures->load(
            url, context,
            [into](const QImage& p) {
                into->picture = p;
                ++into->calls;
            },
            shown);
    }

private slots:
    // Qt's network manager runs at most six HTTP/1.1 requests at once to one host. Six stalled
    // pictures would fill that pool, and a REST call sharing it would wait in the queue until its
    // 3000 ms timeout.
    void stalledPicturesLeaveRestCallsAlone() {
        ClientHarness h;
        h.signIn();
        h.api->setRequestTimeout(3000);
        RemotePictures* pictures = RemotePictures::shared(&h.network);
        // The separate manager is what keeps the two pools apart; the rest of the test shows the
        // effect.
        QVERIFY(pictures->network() != &h.network);
        const QString path = QStringLiteral("/media/stalled.png");
        h.server.trickleNext("GET", QRegularExpression(path), 6, 1000);
        QObject context;
        // Sized before the loads start, as each gets a pointer to its element: appending later
        // could move the elements away from under the callbacks.
        QList<Received> received(6);
        for (int i = 0; i < 6; ++i)
            load(pictures, mediaURL(h, path) + "?n=" + QString::number(i), &context, &received[i]);
        // The REST call must not start before all six requests have arrived, or it could slip
        // through ahead of them.
        QTRY_COMPARE(h.server.requestsTo("GET", path).size(), 6);
        // Every picture still trickles, and the API's connections are free.
        const auto sessions = await(h.api->fetchSessions());
        QVERIFY(sessions.ok());
        for (const Received& r : received)
            QCOMPARE(r.calls, 0);
    }

    // The body is a whole, valid PNG, so only the deadline can explain the null picture.
    void trickledPictureEndsAtTheDeadline() {
        ClientHarness h;
        RemotePictures* pictures = RemotePictures::shared(&h.network);
        // The size bound stays at its normal value, which leaves the 600 ms deadline as the one
        // limit that can end this load.
        pictures->setLimits({.deadline = 600ms, .maxBodyBytes = RemotePictures::kMaxBytes});
        const QString path = QStringLiteral("/media/slow.png");
        h.server.failNext("GET", path, 1, 200, picture("png"), "image/png");
        h.server.trickleNext("GET", QRegularExpression(path), 1, 20);
        QObject context;
        Received r;
        load(pictures, mediaURL(h, path), &context, &r);
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 10000);
        QVERIFY(r.picture.isNull());
    }

    // A picture past the bound is refused however it comes, a picture within it shows.
    void pictureSizeIsBounded_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("shown");
        // The sizes lie on both sides of the bound: 21 << 20 is 22,020,096 bytes and has to fail,
        // 19 << 20 is 19,922,944 bytes and has to show.
        QTest::newRow("21 MB with a length") << "length" << qsizetype(21 << 20) << false;
        QTest::newRow("19 MB with a length") << "length" << qsizetype(19 << 20) << true;
        QTest::newRow("21 MB, fast, no length") << "fast" << qsizetype(21 << 20) << false;
        QTest::newRow("21 MB, fast, chunked") << "chunked" << qsizetype(21 << 20) << false;
        QTest::newRow("19 MB, fast, chunked") << "chunked" << qsizetype(19 << 20) << true;
        // Pins the bound to the byte: one more than `kMaxBytes` is already refused, even with no
        // length announced beforehand.
        QTest::newRow("a byte over, fast, no length")
            << "fast" << qsizetype(RemotePictures::kMaxBytes + 1) << false;
        // Here -1 asks for a body without an end. The load can only finish if the loader itself
        // stops reading.
        QTest::newRow("endless, fast, chunked") << "chunked" << qsizetype(-1) << false;
    }

    void pictureSizeIsBounded() {
        QFETCH(QString, how);
        QFETCH(qsizetype, bytes);
        QFETCH(bool, shown);
        ClientHarness h;
        RemotePictures* pictures = RemotePictures::shared(&h.network);
        const QString path = QStringLiteral("/media/big.png");
        // Bytes after the end of a PNG are ignored by its reader: the picture would show.
        if (how == "length") {
            QByteArray body = picture("png");
            // Brings the body to exactly `bytes`, the small PNG included, so that the size is
            // known from the announced length.
            body.append(QByteArray(bytes - body.size(), '\0'));
            h.server.failNext("GET", path, 1, 200, body, "image/png");
        } else {
            h.server.failNext("GET", path, 1, 200, picture("png"), "image/png");
            // Serves both the "fast" and the "chunked" rows, which differ only in the last
            // argument.
            h.server.fastNext("GET", QRegularExpression(path), 1, bytes, how == "chunked");
        }
        QObject context;
        Received r;
        load(pictures, mediaURL(h, path), &context, &r);
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 20000);
        // Checks both directions: a refused picture must be null, and one within the bound must
        // not be lost to an overly strict check.
        QCOMPARE(!r.picture.isNull(), shown);
    }

    // Whatever the name or the announced type, only JPEG and PNG bytes are decoded.
    void onlyJpegAndPngAreDecoded_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("shown");
        QTest::newRow("png") << picture("png") << QByteArray("image/png") << true;
        QTest::newRow("jpeg") << picture("jpeg") << QByteArray("image/jpeg") << true;
        QTest::newRow("svg named png") << kHostileSvg << QByteArray("image/png") << false;
        QTest::newRow("svg") << kHostileSvg << QByteArray("image/svg+xml") << false;
        // `QImage` reads BMP without a plugin, so this one would show if the format were left to
        // Qt's own detection.
        QTest::newRow("bmp") << picture("bmp") << QByteArray("image/png") << false;
        // The length is spelled out because the bytes contain zeros: taken as a C string, the data
        // would end after the seventh byte.
        QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)
                             << QByteArray("image/gif") << false;
        // Starts as a proper JPEG, so looking at the first bytes is not enough to refuse it. The
        // decoder has to report the missing rest, and no half-drawn picture may come out.
        QTest::newRow("cut-off jpeg")
            << picture("jpeg").left(200) << QByteArray("image/jpeg") << false;
    }

    void onlyJpegAndPngAreDecoded() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, shown);
        ClientHarness h;
        RemotePictures* pictures = RemotePictures::shared(&h.network);
        const QString path = QStringLiteral("/media/poster.png");
        h.server.failNext("GET", path, 1, 200, body, contentType);
        QObject context;
        Received r;
        load(pictures, mediaURL(h, path), &context, &r);
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 10000);
        QCOMPARE(!r.picture.isNull(), shown);
    }

    void avatarOfAnotherFormatKeepsItsInitial() {
        ClientHarness h;
        const QString path = QStringLiteral("/media/avatar.png");
        h.server.failNext("GET", path, 1, 200, kHostileSvg, "image/png");
        AvatarView avatar(&h.network, mediaURL(h, path), "Nia", 48);
        // The load starts in the constructor; without this check, the wait below could pass on a
        // view that never loaded anything.
        QVERIFY(avatar.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!avatar.isLoading(), 10000);
        QVERIFY(!avatar.hasPicture());
        QCOMPARE(avatar.initial(), "N");
    }

    // A large picture is decoded for the view, the covering size, off the GUI thread: the
    // answer comes through the event loop.
    void largePictureIsDecodedAtTheShownSize() {
        // Covering 64 x 64 takes the larger of 64/4000 and 64/3000. The height decides: 3000
        // becomes 64 and 4000 becomes 85.33, rounded to 85. Fitting inside the square would give
        // 64 x 48 instead.
        ClientHarness h;
        RemotePictures* pictures = RemotePictures::shared(&h.network);
        const QString path = QStringLiteral("/media/huge.png");
        h.server.failNext("GET", path, 1, 200, picture("png", QSize(4000, 3000)), "image/png");
        QObject context;
        Received r;
        load(pictures, mediaURL(h, path), &context, &r, QSize(64, 64));
        // No event has run since `load()`, so a call counted here would mean the answer was given
        // from within it.
        QCOMPARE(r.calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 20000);
        QCOMPARE(r.picture.size(), QSize(85, 64));
        QCOMPARE(pictures->cached(mediaURL(h, path), QSize(64, 64)).size(), QSize(85, 64));
        // The cache goes by size as well as address: the small picture must not be handed to
        // someone who asks without a size.
        QVERIFY(pictures->cached(mediaURL(h, path)).isNull());
    }

    // A failed picture is not asked for again by whoever asked for it while it lives;
    // anything else asks afresh.
    void failureStaysWithItsAsker() {
        ClientHarness h;
        RemotePictures* pictures = RemotePictures::shared(&h.network);
        const QString url = mediaURL(h, QStringLiteral("/media/missing.png"));
        const QSize shown(40, 40);
        // Held by pointer so that it can be destroyed halfway through, while `other` lives to the
        // end.
        auto asker = std::make_unique<QObject>();
        QObject other;
        QCOMPARE(pictures->status(url, shown, asker.get()), RemotePictures::Status::none);
        Received r;
        load(pictures, url, asker.get(), &r, shown);
        QCOMPARE(pictures->status(url, shown, asker.get()), RemotePictures::Status::loading);
        QCOMPARE(pictures->status(url, shown, &other), RemotePictures::Status::none);
        QTRY_COMPARE_WITH_TIMEOUT(r.calls, 1, 20000);
        QVERIFY(r.picture.isNull());
        QCOMPARE(pictures->status(url, shown, asker.get()), RemotePictures::Status::failed);
        // The failure is tied to address, size and asker together; changing just one of the three
        // gives `none` again.
        QCOMPARE(pictures->status(url, QSize(80, 80), asker.get()), RemotePictures::Status::none);
        QCOMPARE(pictures->status(url, shown, &other), RemotePictures::Status::none);
        // Taken before the reset, to ask about the dead asker afterwards. `status()` may use it
        // only as a key, as no object is left behind it.
        const QObject* gone = asker.get();
        asker.reset();
        QCOMPARE(pictures->status(url, shown, gone), RemotePictures::Status::none);
        // A `file:` address counts as failed at once, though `other` never asked to load it.
        QCOMPARE(pictures->status("file:///etc/hostname", shown, &other),
                 RemotePictures::Status::failed);
    }

    void avatarDecodesAtItsOwnSize() {
        ClientHarness h;
        const QString path = QStringLiteral("/media/face.jpg");
        h.server.failNext("GET", path, 1, 200, picture("jpeg", QSize(3000, 3000)), "image/jpeg");
        AvatarView avatar(&h.network, mediaURL(h, path), "Nia", 40);
        // Set up after the constructor has started the load, yet in time: the answer needs the
        // event loop, which first runs in `wait()`.
        QSignalSpy pictured(&avatar, &AvatarView::hasPictureChanged);
        QVERIFY(pictured.wait(20000));
        // The same side the view asks for, at least two pixels per point: 40 gives 80 on a screen
        // of ratio 1 and 120 at ratio 3. With any other size the cache lookup below would come
        // back empty. The source is square, so covering leaves it square.
        const int side = qRound(40 * qMax<qreal>(2.0, avatar.devicePixelRatioF()));
        const QImage drawn =
            RemotePictures::shared(&h.network)->cached(mediaURL(h, path), QSize(side, side));
        QCOMPARE(drawn.size(), QSize(side, side));
    }
};

QTEST_MAIN(TestRemotePictures)
#include "tst_remote_pictures.moc"
