// Picture preparation for uploads and avatars, reading picked and dropped
// files, and saving PNGs, on pictures made inside the test.

#include "ClientHarness.h"
#include "DamagedPictures.h"
#include "ui/ErrorText.h"
#include "ui/ImageTools.h"
#include "ui/PictureIntake.h"
#include "ui/RemotePictures.h"
#include "ui/Workers.h"

#include <QApplication>
#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtEndian>

using namespace vundel;
using namespace vundel::testing;
namespace IT = vundel::ImageTools;

namespace {

// Runs the picture through Qt's writer into memory. The write result isn't checked, so a format Qt
// can't write shows up later as empty or unreadable bytes. The bytes are complete once write
// returns, because QBuffer stores straight into the array.
QByteArray encode(const QImage& image, const char* format, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Draws a terminal device: a reader that follows the reference never returns.
const QByteArray kHostileSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"64\" height=\"64\"><image xlink:href=\"/dev/ptmx\" width=\"64\" "
    "height=\"64\"/></svg>";

/// Left half red, right half blue, so a turn shows where the sides went.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    // An odd width gives its extra column to blue: for 5, red gets columns 0 and 1, blue gets 2 to
    // 4.
    painter.fillRect(QRect(width / 2, 0, width - width / 2, height), Qt::blue);
    return image;
}

// Qt finds the format from the bytes. Undecodable input gives a null image, whose size is 0 by 0,
// so the size comparisons in the tests fail rather than crash.
QImage decoded(const QByteArray& bytes) {
    QImage image;
    image.loadFromData(bytes);
    return image;
}

// Compares channel by channel, since JPEG coding shifts flat colours a little. Alpha isn't
// compared, so tests that care about transparency check hasAlphaChannel themselves.
bool near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

/// A JPEG with an EXIF orientation tag (6: the stored picture is turned a
/// quarter to the left, so showing it needs a quarter turn clockwise).
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation) {
    // The length is passed because the literal holds zero bytes, at which a plain C string would
    // end. MM selects big-endian order, and the last four bytes say that the first directory
    // starts at offset 8, right after this header.
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    auto be16 = [&](quint16 v) { tiff.append(char(v >> 8)).append(char(v & 0xff)); };
    auto be32 = [&](quint32 v) {
        be16(quint16(v >> 16));
        be16(quint16(v & 0xffff));
    };
    be16(1);      // one entry
    be16(0x0112); // orientation
    be16(3);      // SHORT
    be32(1);
    // A SHORT is shorter than the four-byte value field and sits at its start, so the value comes
    // first and two zero bytes fill the rest. The other order would read as orientation 0.
    be16(orientation);
    be16(0);
    be32(0); // no next directory
    QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker. The TIFF part is 8 + 2 + 12 + 4 = 26
    // bytes, the Exif prefix makes it 32, and the field therefore holds 34.
    const quint16 length = quint16(app1.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(app1);
    // The segment goes directly behind the two-byte start marker, which must stay first.
    // Everything else in the JPEG follows unchanged.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table. A wrong value would let a
// reader refuse the chunk for its checksum and never reach the size that the test is about.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xffffffffu;
    for (char c : data) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into the upper 24 bits.
        crc ^= quint8(c);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out length, type, data and checksum. The length covers the data alone, while the checksum
// covers type and data: 13 bytes of IHDR data become a 25-byte chunk with 13 in its length field.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + crc;
}

/// A PNG header claiming 20000 by 20000 pixels: too large to decode whole.
QByteArray hugePNG() {
    // Filled with zeros first, so the three bytes after the colour type (compression, filter and
    // interlace) keep their standard value 0.
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(20000, ihdr.data());
    qToBigEndian<quint32>(20000, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    // qCompress puts a four-byte length before the zlib stream, and PNG wants the stream alone.
    // The 1024 bytes don't fill even one row, which would take 20000 * 4 + 1 = 80001 bytes.
    const QByteArray idat = qCompress(QByteArray(1024, '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) +
           pngChunk("IEND", {});
}

// Random pixels compress badly, so the JPEG size changes clearly with the quality. The fixed seed
// gives the same picture on every run.
QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        // The top byte is set to 0xff, as Format_RGB32 expects, and only the 24 colour bits are
        // random.
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// The file is closed when the function returns, so the caller can read it at once. Writing the
// same name again replaces the old content. The path is good only as long as the directory object
// lives.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the test it is named after, which then runs once per row. The tests share no members, so each
// builds its own pictures and folders.
class TestImages : public QObject {
    Q_OBJECT

private slots:
    void uploadSize_data() {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("expected");
        // The longer side is brought to 1600 and the other follows: 3000 * 1600 / 4000 = 1200. In
        // the tall row the height is the longer side, so the width becomes 900 * 1600 / 3600 =
        // 400. Smaller pictures aren't enlarged.
        QTest::newRow("4000 by 3000 is limited") << QSize(4000, 3000) << QSize(1600, 1200);
        QTest::newRow("1200 by 800 is kept") << QSize(1200, 800) << QSize(1200, 800);
        QTest::newRow("800 by 600 is kept") << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("tall picture limits its height") << QSize(900, 3600) << QSize(400, 1600);
    }
    void uploadSize() {
        QFETCH(QSize, stored);
        QFETCH(QSize, expected);
        const QByteArray jpeg =
            IT::uploadJPEG(encode(halves(stored.width(), stored.height()), "jpeg"));
        QVERIFY(jpeg.size() <= IT::kMaxJPEGBytes);
        // These two bytes start a JPEG, so this shows that the output format is right, which the
        // decoded size alone wouldn't.
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        QCOMPARE(decoded(jpeg).size(), expected);
    }

    void rotatedPortraitComesOutUpright() {
        // Stored landscape, tagged to be shown turned clockwise: a portrait.
        const QByteArray tagged = withOrientation(encode(halves(4000, 3000), "jpeg"), 6);
        const QImage image = IT::downscaled(tagged, 1600, false);
        // Turned, the picture is 3000 by 4000 and scales to 1200 by 1600. Ignoring the tag would
        // give 1600 by 1200.
        QCOMPARE(image.size(), QSize(1200, 1600));
        // The stored left (red) half is now on top.
        QVERIFY(near(image.pixelColor(600, 200), Qt::red));
        // The colours meet at height 800, so heights 200 and 1400 are well inside each half.
        // Checking both also catches a turn in the wrong direction, which gives the same size.
        QVERIFY(near(image.pixelColor(600, 1400), Qt::blue));
        QCOMPARE(decoded(IT::uploadJPEG(tagged)).size(), QSize(1200, 1600));
    }

    void progressiveAndTrailedJPEGsAreRead() {
        // Written by hand because encode has no switch for progressive output.
        QByteArray progressive;
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(halves(640, 480)));
        // 640 by 480 is under the limit of 1600 and keeps its size. The copy with trailing bytes
        // is read with a limit of 320, so it also has to scale, to half size.
        QCOMPARE(IT::downscaled(progressive, 1600, false).size(), QSize(640, 480));
        // Some cameras append data after the end of the picture.
        QCOMPARE(IT::downscaled(progressive + QByteArray(300, 'x'), 320, false).size(),
                 QSize(320, 240));
    }

    void keepFullSizeNeverScales() {
        // The last argument switches the limit off: with false, the 100 would shrink this picture.
        const QImage image = IT::downscaled(encode(halves(3000, 2000), "png"), 100, true);
        QCOMPARE(image.size(), QSize(3000, 2000));
    }

    void transparentAreasBecomeWhite() {
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // The painter is a temporary and ends with this statement, so it no longer holds the
        // picture when encode reads it.
        QPainter(&picture).fillRect(QRect(100, 0, 100, 100), Qt::black);
        const QImage flat =
            IT::flattened(IT::downscaled(encode(picture, "png"), 1600, false), 200, 100);
        QVERIFY(!flat.hasAlphaChannel());
        // Qt::transparent is black with zero alpha, so merely dropping the alpha channel would
        // give black here. White must be blended in. The match is exact because no JPEG coding has
        // taken place yet.
        QCOMPARE(flat.pixelColor(20, 50), QColor(Qt::white));
        const QImage out = decoded(IT::uploadJPEG(encode(picture, "png")));
        QVERIFY(!out.hasAlphaChannel());
        // The same picture after JPEG coding, hence the small tolerance. Columns 20 and 180 are
        // far from the edge at column 100, where coding blurs the colours.
        QVERIFY(near(out.pixelColor(20, 50), Qt::white, 8));
        QVERIFY(near(out.pixelColor(180, 50), Qt::black, 8));
    }

    void flattenedScalesToExactSize() {
        const QImage flat = IT::flattened(halves(300, 100), 512, 512);
        // The result has the requested size even though the source is three times as wide as it is
        // high.
        QCOMPARE(flat.size(), QSize(512, 512));
        // The source carries no colour space, so the tag has to come from flattened.
        QCOMPARE(flat.colorSpace(), QColorSpace(QColorSpace::SRgb));
    }

    void squareAvatar_data() {
        QTest::addColumn<QSize>("stored");
        QTest::newRow("3000 by 2000 keeps the centred 2000 square") << QSize(3000, 2000);
        QTest::newRow("100 by 300 is scaled up") << QSize(100, 300);
        QTest::newRow("very large photo") << QSize(9000, 6000);
    }
    void squareAvatar() {
        QFETCH(QSize, stored);
        // Red outside the centred square, green inside.
        QImage picture(stored, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // For 3000 by 2000 the side is 2000 and the green square starts at x = 500, y = 0. For 100
        // by 300 the side is 100 and it starts at x = 0, y = 100.
        const int side = std::min(stored.width(), stored.height());
        QPainter(&picture).fillRect(
            QRect((stored.width() - side) / 2, (stored.height() - side) / 2, side, side),
            Qt::green);
        const QImage avatar = decoded(IT::squareAvatarJPEG(encode(picture, "png")));
        QCOMPARE(avatar.size(), QSize(512, 512));
        // The corners are where a crop that is off centre or too wide would let red in. They are
        // taken two pixels inside the edge, and the centre point is checked as well.
        for (QPoint p :
             {QPoint(2, 2), QPoint(509, 2), QPoint(256, 256), QPoint(2, 509), QPoint(509, 509)})
            QVERIFY2(near(avatar.pixelColor(p), Qt::green),
                     qPrintable(avatar.pixelColor(p).name()));
    }

    void qualityLadder() {
        const QImage image = noise(800, 600);
        // The size of every step, to place the limit between them.
        QList<qsizetype> sizes;
        // These must be the qualities jpegDataWithin tries, in its order, and encode must produce
        // the same bytes for each. The comparisons below rely on exact sizes.
        for (int q : {85, 70, 55, 40})
            sizes << encode(image, "jpeg", q).size();
        QVERIFY(sizes[0] > sizes[3]);
        int attempts = 0;
        // A limit equal to the first step's size is met on the first attempt, so the limit itself
        // is allowed.
        QCOMPARE(IT::jpegDataWithin(image, sizes[0], &attempts).size(), sizes[0]);
        QCOMPARE(attempts, 1);
        // Only the last step fits this limit, so all four are tried.
        QCOMPARE(IT::jpegDataWithin(image, sizes[3], &attempts).size(), sizes[3]);
        QCOMPARE(attempts, 4);
        // One byte less than the last step fits nothing, and the result is an exception instead of
        // a picture over the limit.
        QVERIFY_THROWS_EXCEPTION(IT::ImageError,
                                 IT::jpegDataWithin(image, sizes[3] - 1, &attempts));
        QCOMPARE(attempts, 4);
    }

    void badInput_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray jpeg = encode(halves(400, 300), "jpeg");
        QTest::newRow("text file") << QByteArray("just some words\n");
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 3);
        QTest::newRow("20000 by 20000 PNG") << hugePNG();
        // Only JPEG and PNG are read, whatever else Qt could decode.
        QTest::newRow("SVG reading a device") << kHostileSvg;
        // Well-formed pictures that fail only because of their format.
        QTest::newRow("BMP") << encode(halves(40, 30), "bmp");
        QTest::newRow("PPM") << encode(halves(40, 30), "ppm");
    }
    void badInput() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(IT::ImageError, IT::uploadJPEG(bytes));
        QVERIFY_THROWS_EXCEPTION(IT::ImageError, IT::squareAvatarJPEG(bytes));
        // The direct calls throw, but the same failure in a background job arrives as a result
        // that isn't ok, with its text in otherError.
        auto upload = start(IT::prepareUpload(bytes));
        QVERIFY(waitFor(upload));
        QVERIFY(!upload->ok());
        QCOMPARE(upload->otherError, QStringLiteral("unreadable image"));
        auto preview = start(IT::decodedOffThread(bytes, 400));
        QVERIFY(waitFor(preview));
        QVERIFY(!preview->ok());
    }

    // Qt's fixed allocation limit refused these while an 8-bit colour PNG of the same
    // size decoded: every depth within the caps decodes, at the size asked for.
    void bigPicturesOfEveryDepthDecode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("stored");
        const auto picture = [](QSize size, QImage::Format format) {
            QImage image(size, format);
            image.fill(QColor(90, 120, 150));
            QPainter painter(&image);
            for (int y = 0; y < size.height(); y += 97)
                painter.fillRect(QRect(0, y, size.width(), 9), QColor(y % 256, 40, 200));
            // Ended by hand so that the painter has let go of the image before it is encoded.
            painter.end();
            return encode(image, "png", 0); // the smallest file
        };
        QTest::newRow("8-bit colour")
            << picture({6000, 6000}, QImage::Format_RGB32) << QSize(6000, 6000);
        QTest::newRow("8-bit grey")
            << picture({6000, 6000}, QImage::Format_Grayscale8) << QSize(6000, 6000);
        // At eight bytes a pixel this takes 192 million bytes decoded, against 144 million for
        // 6000 by 6000 at four bytes.
        QTest::newRow("16-bit colour")
            << picture({6000, 4000}, QImage::Format_RGBX64) << QSize(6000, 4000);
        QTest::newRow("16-bit colour and alpha")
            << picture({4500, 4500}, QImage::Format_RGBA64) << QSize(4500, 4500);
        QTest::newRow("16-bit grey")
            << picture({6000, 6000}, QImage::Format_Grayscale16) << QSize(6000, 6000);
    }
    void bigPicturesOfEveryDepthDecode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, stored);
        QVERIFY(bytes.size() <= RemotePictures::kMaxBytes);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Checks the test picture itself first: the reader takes this size from the header without
        // decoding the pixels.
        QCOMPARE(QImageReader(&buffer, "png").size(), stored);
        const QImage shown = IT::decodedToShow(bytes, QSize(300, 200), 2048);
        QVERIFY(!shown.isNull());
        // The shown picture must cover the requested 300 by 200 on both sides, yet stay far below
        // its stored size. A square source needs at least 300 by 300 for that, which is still
        // under 600.
        QVERIFY(shown.width() >= 300 && shown.height() >= 200);
        QVERIFY(std::max(shown.width(), shown.height()) < 600);
        const QImage upload = IT::downscaled(bytes, IT::kUploadPixelSize, false);
        QCOMPARE(std::max(upload.width(), upload.height()), IT::kUploadPixelSize);
    }

    // A cut-off JPEG decodes as grey: a drop of one is refused, not taken until the
    // upload fails.
    void truncatedJPEGDropIsRefused() {
        QTemporaryDir dir;
        const QByteArray jpeg = encode(halves(400, 300), "jpeg");
        // The last cut takes off only the two-byte end marker, so even a JPEG whose picture data
        // is all there counts as cut off.
        for (qsizetype keep : {jpeg.size() / 3, jpeg.size() * 2 / 3, jpeg.size() - 2}) {
            const QByteArray cut = jpeg.left(keep);
            QVERIFY(!IT::canDecode(cut));
            QVERIFY(!IT::readDroppedImage({QUrl::fromLocalFile(writeFile(dir, "cut.jpg", cut))}));
        }
        // The uncut file is the counter-check: it is accepted, and the drop returns its bytes
        // unchanged.
        QVERIFY(IT::canDecode(jpeg));
        QCOMPARE(IT::readDroppedImage({QUrl::fromLocalFile(writeFile(dir, "whole.jpg", jpeg))}),
                 std::optional<QByteArray>(jpeg));
    }

    void nullImagesAreRefused() {
        QVERIFY_THROWS_EXCEPTION(IT::ImageError, IT::flattened(QImage(), 10, 10));
        // A valid picture with a width of zero is refused just like a null picture.
        QVERIFY_THROWS_EXCEPTION(IT::ImageError, IT::flattened(halves(10, 10), 0, 10));
        QVERIFY_THROWS_EXCEPTION(IT::ImageError, IT::jpegData(QImage()));
    }

    void errorText() {
        QCOMPARE(IT::ImageError().message(),
                 QStringLiteral("That image can’t be opened. Try a JPEG or PNG."));
        QVERIFY(IT::ImageError() == IT::ImageError());
        ErrorText line;
        // ErrorText receives the exception as a pointer and must show the text of the ImageError
        // inside it.
        line.setError(std::make_exception_ptr(IT::ImageError()));
        QCOMPARE(line.message(), IT::ImageError::text());
    }

    void preparedOffThread() {
        const QByteArray photo = encode(halves(4000, 3000), "jpeg");
        // Both jobs are started before either is waited for, so they can overlap while using the
        // same photo.
        auto upload = start(IT::prepareUpload(photo));
        auto avatar = start(IT::prepareAvatar(photo));
        QVERIFY(waitFor(upload));
        QVERIFY(waitFor(avatar));
        QVERIFY(upload->ok());
        QCOMPARE(decoded(*upload->value).size(), QSize(1600, 1200));
        QCOMPARE(decoded(*avatar->value).size(), QSize(512, 512));
    }

    void readFiles() {
        QTemporaryDir dir;
        const QByteArray png = encode(halves(40, 30), "png");
        const QString picture = writeFile(dir, "a.png", png);
        QCOMPARE(IT::readImageFile(picture), std::optional<QByteArray>(png));
        // A missing file and a folder give no value at all. An empty file, below, gives a value
        // holding zero bytes, so callers can tell unreadable from read but unusable.
        QVERIFY(!IT::readImageFile(dir.filePath("missing.png")));
        QVERIFY(!IT::readImageFile(dir.path()));
        QCOMPARE(IT::readImageFile(writeFile(dir, "empty.png", {})),
                 std::optional<QByteArray>(QByteArray()));
    }

    void oversizedFileIsNotRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.png");
        {
            // The inner block closes the file before it is read back.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(encode(halves(40, 30), "png"));
            // Sparse: the size without the disk use.
            QVERIFY(file.resize(IT::kMaxFileBytes + 1));
        }
        const auto bytes = IT::readImageFile(path);
        // A file over the limit comes back as an empty array, not as no value. Passing that on to
        // uploadJPEG then leads to the ordinary image error.
        QVERIFY(bytes);
        QVERIFY(bytes->isEmpty());
        QVERIFY_THROWS_EXCEPTION(IT::ImageError, IT::uploadJPEG(*bytes));
        const auto dropped = IT::readDroppedImage({QUrl::fromLocalFile(path)});
        // A drop keeps the same distinction: the oversized file is handed on as empty bytes,
        // unlike a file that isn't a picture, which gives no value.
        QVERIFY(dropped && dropped->isEmpty());
        // Exactly at the limit is still read.
        QVERIFY(QFile::resize(path, IT::kMaxFileBytes));
        QCOMPARE(IT::readImageFile(path)->size(), IT::kMaxFileBytes);
    }

    void drops() {
        QTemporaryDir dir;
        const QByteArray first = encode(halves(40, 30), "png");
        const QString a = writeFile(dir, "a.png", first);
        const QString b = writeFile(dir, "b.png", encode(halves(20, 20), "jpeg"));
        const QString text = writeFile(dir, "notes.txt", "hello");
        // Only the first file of a drop counts. Its bytes come back untouched, and the files
        // behind it don't matter.
        QCOMPARE(IT::readDroppedImage(
                     {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(text)}),
                 std::optional<QByteArray>(first));
        // With the text file first the drop is refused, although a picture follows it.
        QVERIFY(!IT::readDroppedImage({QUrl::fromLocalFile(text), QUrl::fromLocalFile(a)}));
        QVERIFY(!IT::readDroppedImage({}));
        QVERIFY(!IT::readDroppedImage({QUrl("https://example.com/a.png")}));
        // The bytes decide, not the name.
        const QString svg = writeFile(dir, "face.png", kHostileSvg);
        QVERIFY(!IT::canDecode(kHostileSvg));
        QVERIFY(!IT::readDroppedImage({QUrl::fromLocalFile(svg)}));
        QVERIFY(!IT::readDroppedImage(
            {QUrl::fromLocalFile(writeFile(dir, "c.png", encode(halves(20, 20), "bmp")))}));

        QMimeData mime;
        // Tried with no URLs, with a web address and with a local file: only the last one counts.
        QVERIFY(!IT::hasLocalFile(&mime));
        mime.setUrls({QUrl("https://example.com/a.png")});
        QVERIFY(!IT::hasLocalFile(&mime));
        mime.setUrls({QUrl::fromLocalFile(a)});
        QVERIFY(IT::hasLocalFile(&mime));
    }

    void pickedFile() {
        QTemporaryDir dir;
        const QByteArray png = encode(halves(40, 30), "png");
        const QString path = writeFile(dir, "pick.png", png);
        QWidget window;
        window.show();
        QByteArray received;
        int calls = 0;
        QFileDialog* dialog = IT::pickImageFile(&window, "Choose a poster", [&](QByteArray bytes) {
            received = bytes;
            ++calls;
        });
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->nameFilters().join(' ').contains("*.png"));
        dialog->selectFile(path);
        // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        // The count is checked without running the event loop, so the callback must have run
        // inside accept.
        QCOMPARE(calls, 1);
        QCOMPARE(received, png);

        // A cancelled dialog calls nothing.
        dialog = IT::pickImageFile(&window, "Choose a poster", [&](QByteArray) { ++calls; });
        dialog->reject();
        QCOMPARE(calls, 1);
    }

    // Each of these passes the look at the header, so a drop of it is taken;
    // only the whole decode tells it from a picture.
    void checkDecodesWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("JPEG") << encode(halves(400, 300), "jpeg") << true;
        QTest::newRow("PNG") << encode(halves(400, 300), "png") << true;
        QTest::newRow("cut-off PNG") << cutPNG() << false;
        QTest::newRow("JPEG without its tables") << jpegWithoutTables() << false;
        QTest::newRow("JPEG with a damaged scan") << jpegWithDamagedScan() << false;
    }
    void checkDecodesWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        // Must hold for the damaged rows too, otherwise they would be turned away early and the
        // whole decode below would go untested.
        QVERIFY(IT::canDecode(bytes));
        QTemporaryDir dir;
        // The file name has no extension, so acceptance rests on the bytes alone.
        QVERIFY(IT::readDroppedImage({QUrl::fromLocalFile(writeFile(dir, "drop", bytes))}));
        auto checked = start(IT::checkPicture(bytes, QSize(72, 72)));
        QVERIFY(waitFor(checked));
        QCOMPARE(checked->ok(), decodes);
        if (!decodes)
            QCOMPARE(checked->otherError, QStringLiteral("unreadable image"));
    }

    void intakeReportsEachFile() {
        QTemporaryDir dir;
        QWidget window;
        window.resize(200, 120);
        window.show();
        PictureIntake intake(&window);
        // The spies are set up before the first drop so that no signal is missed. Their counts add
        // up through the whole test.
        QSignalSpy taken(&intake, &PictureIntake::taken);
        QSignalSpy refused(&intake, &PictureIntake::refused);

        // Not a picture: refused at once, nothing follows.
        QVERIFY(!intake.drop({QUrl::fromLocalFile(writeFile(dir, "notes.txt", "words"))}));
        QVERIFY(!intake.isChecking());

        QVERIFY(intake.drop({QUrl::fromLocalFile(writeFile(dir, "cut.png", cutPNG()))}));
        // Exactly one refusal by now also proves that the text file above sent no signal: drop
        // just returned false for it. This file was taken by drop, and its refusal came later,
        // from the check.
        QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, 30000);
        QVERIFY(!intake.isChecking());
        // The signal carries the error as an exception pointer, so it is thrown again here to
        // check its type.
        QVERIFY_THROWS_EXCEPTION(
            IT::ImageError,
            std::rethrow_exception(refused.first().first().value<std::exception_ptr>()));
        QCOMPARE(taken.count(), 0);

        const QByteArray png = encode(halves(40, 30), "png");
        QFileDialog* dialog = intake.pick(&window, "Choose a poster");
        dialog->selectFile(writeFile(dir, "pick.png", png));
        static_cast<QDialog*>(dialog)->accept();
        QTRY_COMPARE_WITH_TIMEOUT(taken.count(), 1, 30000);
        // A chosen picture goes through the same check and arrives through taken with its bytes
        // unchanged.
        QCOMPARE(taken.first().first().toByteArray(), png);

        dialog = intake.pick(&window, "Choose a poster");
        dialog->selectFile(writeFile(dir, "bad.jpg", jpegWithoutTables()));
        static_cast<QDialog*>(dialog)->accept();
        QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 2, 30000);
        // The count still stands at one from the good file, so the damaged one was reported as
        // refused only.
        QCOMPARE(taken.count(), 1);

        // A chosen file that cannot be read does nothing.
        intake.checkFile(dir.filePath("missing.png"));
        // Checked right after the call: an unreadable file must not start a check, which would
        // leave the intake busy.
        QVERIFY(!intake.isChecking());
    }

    // A big picture takes longer than a small one chosen after it: its outcome
    // comes last and is dropped, as is that of any earlier file.
    void intakeKeepsOnlyTheLatest() {
        QWidget window;
        PictureIntake intake(&window);
        QSignalSpy taken(&intake, &PictureIntake::taken);
        QSignalSpy refused(&intake, &PictureIntake::refused);
        const QByteArray small = encode(halves(40, 30), "png");
        // The three checks are started without returning to the event loop in between. The first
        // would be taken and the second refused if their outcomes were reported, so either one
        // would show up in the counts below.
        intake.check(encode(halves(4000, 3000), "png"));
        intake.check(jpegWithDamagedScan());
        intake.check(small);
        QTRY_COMPARE_WITH_TIMEOUT(taken.count(), 1, 30000);
        // The older jobs may still be running when the latest picture is taken. Waiting for the
        // pool and then delivering posted events gives their outcomes the chance to arrive.
        // Without both steps the counts could be right merely because they were read too early.
        QVERIFY(Workers::pictures()->waitForDone(30000));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(taken.count(), 1);
        QCOMPARE(taken.first().first().toByteArray(), small);
        QCOMPARE(refused.count(), 0);
        QVERIFY(!intake.isChecking());
    }

    void savedPNG() {
        QTemporaryDir dir;
        QWidget window;
        window.show();
        const QByteArray png = encode(halves(40, 30), "png");
        // Holds three cases: no value means the callback never ran, a null pointer means the file
        // was saved, and any other pointer is the error.
        std::optional<std::exception_ptr> outcome;
        QFileDialog* dialog = IT::savePNG(
            &window, [&] { return std::optional(png); }, IT::kQRFileName,
            [&](std::exception_ptr error) { outcome = error; });
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(dialog->selectedFiles().value(0).endsWith("VUNDEL QR code.png"));
        // Points the dialog at the temporary folder before accepting, so the test doesn't write to
        // the folder it opened with.
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.filePath(IT::kQRFileName));
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY(outcome);
        QVERIFY(!*outcome);
        QFile saved(dir.filePath(IT::kQRFileName));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), png);
        // Nothing else is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{IT::kQRFileName});

        // Cleared so that a callback from the cancelled dialog would be noticed. The value from
        // the first save would otherwise remain.
        outcome.reset();
        dialog = IT::savePNG(
            &window, [&] { return std::optional(png); }, IT::kQRFileName,
            [&](std::exception_ptr e) { outcome = e; });
        dialog->reject();
        QVERIFY(!outcome);
    }

    void writeErrorsAreThrown() {
        QTemporaryDir dir;
        // The missing folders aren't created on the way: the write fails and the failure is
        // thrown.
        QVERIFY_THROWS_EXCEPTION(
            IT::FileWriteError, IT::writeFileAtomically(dir.filePath("no/such/folder/x.png"), "x"));
        IT::writeFileAtomically(dir.filePath("x.png"), "one");
        // Writing to an existing file replaces it without an error, and the read below finds only
        // the second content.
        IT::writeFileAtomically(dir.filePath("x.png"), "two");
        QFile file(dir.filePath("x.png"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("two"));
    }
};

// The widgets and dialogs above need the application object that this main function creates. The
// include after it brings in the meta-object code for the class, needed because Q_OBJECT is used
// in a source file, and it has to follow the class definition.
QTEST_MAIN(TestImages)
#include "tst_ui_images.moc"
