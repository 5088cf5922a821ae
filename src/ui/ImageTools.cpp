/*
 * Turns the bytes of JPEG and PNG pictures into upright images of bounded size, and images back
 * into JPEGs under a byte cap. `pictureFormat` picks the decoder from the leading bytes, `decode`
 * reads the stored size and lets its caller choose the size to decode at, `flattened` paints the
 * result on white in sRGB, and `jpegDataWithin` encodes it. The coroutines run that work on the
 * `Workers::pictures()` pool and report failure to whoever awaits them. Once `Workers::stopping()`
 * is true, decoding and encoding give up with an `ImageError`. The remaining functions fetch
 * picture bytes from files, drops and dialogs, and save PNGs.
 */
#include "ui/ImageTools.h"

#include "ui/Logging.h"
#include "ui/Workers.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace vundel::ImageTools {

namespace {

// Tried from first to last by `jpegDataWithin`, which returns the first result that fits, so the
// order must stay from best to smallest.
constexpr int kQualities[] = {85, 70, 55, 40};
/// Profile pictures decode with their shorter side at most this, four times
/// the final side, so a very large photo never decodes whole.
constexpr int kAvatarDecodeSide = kAvatarSide * 4;

// Each side is rounded on its own and kept at 1 or more, so a very thin picture never gets an
// empty size: 4000x3 by 0.1 gives 400x1, where plain rounding would give a height of 0.
QSize scaledTo(QSize size, double factor) {
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
                 std::max(1, int(std::lround(size.height() * factor))));
}

/// Whether a JPEG's segments run on to its end-of-image marker. The decoder
/// fills a cut-off JPEG with grey and reports success, so a truncated upload
/// would go out unnoticed.
bool jpegComplete(const QByteArray& bytes) {
    // Unsigned bytes are needed here: where `char` is signed, a byte of 0xff would read as -1 and
    // the marker compares would fail.
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return false;
    // `i` stands on the 0xff of a marker at each turn of this loop, starting just after the two
    // bytes of the start marker. Running off the end of the bytes, at any point, means the picture
    // is cut off.
    qsizetype i = 2;
    while (i + 1 < size) {
        if (data[i] != 0xff)
            return false;
        const uchar marker = data[i + 1];
        if (marker == 0xff) { // fill byte
            ++i;
            continue;
        }
        // Bytes after the end marker are not looked at, so a JPEG with something appended still
        // counts as complete.
        if (marker == 0xd9)
            return true;
        // These markers stand alone with no length after them; reading one would take the next
        // marker's bytes for a length.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;
            continue;
        }
        if (i + 3 >= size)
            return false;
        // Big-endian, and it counts its own two bytes but not the marker's: 0x00 0x10 is 16, so
        // `i` moves on by 18. A length under 2 is therefore impossible. A length that points past
        // the end needs no check of its own, since the outer loop then stops and the result is
        // false.
        const qsizetype length = (qsizetype(data[i + 2]) << 8) | data[i + 3];
        if (length < 2)
            return false;
        i += 2 + length;
        if (marker != 0xda)
            continue;
        // Entropy-coded data: runs until a marker other than a stuffed zero
        // or a restart marker.
        while (i + 1 < size) {
            // A 0xff followed by another 0xff is stepped over by one byte, so the second is then
            // judged with the byte after it. On a break `i` is left at the marker for the outer
            // loop, which handles further scans as well as the end marker.
            if (data[i] == 0xff && data[i + 1] != 0x00 &&
                !(data[i + 1] >= 0xd0 && data[i + 1] <= 0xd7) && data[i + 1] != 0xff)
                break;
            ++i;
        }
    }
    return false;
}

/// The bytes of a picture as the decoder reads them: once the app ends, a
/// read fails, so a long decode stops within one chunk instead of running on
/// while the app is torn down.
class StoppableBuffer : public QBuffer {
protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (Workers::stopping())
            return -1;
        return QBuffer::readData(data, maxSize);
    }
};

/// Qt's allocation limit is one for the whole process, 128 MB at first, and
/// counts at least four bytes a pixel (eight with 16-bit channels): it refused
/// grey and 16-bit PNGs that an 8-bit colour one of the same size passed. It is
/// raised once to what the largest PNG within the caps takes at 16 bits;
/// JPEGs decode at the size shown, far below it.
void allowEveryPictureWithinTheCaps() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The shift rounds down to whole megabytes and the 2 more than makes up for that: with a
        // cap of 50 million pixels, 400,000,000 bytes shift to 381, and the limit becomes 383.
        const int megabytes = int((kMaxPNGPixels * 8) >> 20) + 2;
        if (QImageReader::allocationLimit() < megabytes)
            QImageReader::setAllocationLimit(megabytes);
    });
}

/// Decodes the first picture upright. `chooseSize` gets the stored pixel
/// size and returns the size to decode at (before the orientation turn).
template <typename Choose> QImage decode(const QByteArray& bytes, Choose chooseSize) {
    // The format found here is forced on the reader, with detection switched off, so that only the
    // JPEG and PNG decoders ever see the bytes.
    const QByteArray format = pictureFormat(bytes);
    if (format.isEmpty() || Workers::stopping())
        throw ImageError();
    StoppableBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        throw ImageError();
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    // Reads the header, not the pixels, so the checks below can refuse a picture before memory is
    // taken for it.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        throw ImageError();
    if (reader.format() == "jpeg" && !jpegComplete(bytes))
        throw ImageError();
    // A PNG decodes whole: its pixels bound the memory one decode takes.
    if (format == "png" && qint64(stored.width()) * stored.height() > kMaxPNGPixels)
        throw ImageError();
    // `stored` is the size before the turn, so for a photo lying on its side width and height are
    // swapped compared with the returned image. The callers that compare only the longer or the
    // shorter side are not affected by this.
    const QSize target = chooseSize(stored);
    if (target != stored)
        reader.setScaledSize(target);
    allowEveryPictureWithinTheCaps();
    QImage image;
    // When the app is ending, `StoppableBuffer` makes this read fail; that is no fault of the
    // picture and is not logged.
    if (!reader.read(&image) || image.isNull()) {
        if (!Workers::stopping())
            qCWarning(lcUi) << "picture not decoded:" << reader.errorString();
        throw ImageError();
    }
    return image;
}

} // namespace

const char* ImageError::what() const noexcept {
    return "unreadable image";
}

QString ImageError::text() {
    return QStringLiteral("That image can\u2019t be opened. Try a JPEG or PNG.");
}

// Limits the longer side and keeps the proportions: 4000x3000 with a `maxPixelSize` of 1000 has a
// factor of 0.25 and decodes at 1000x750. A smaller picture is never enlarged. With `keepFullSize`
// the limit is ignored; without it, a limit of zero or less throws.
QImage downscaled(const QByteArray& bytes, int maxPixelSize, bool keepFullSize) {
    return decode(bytes, [&](QSize stored) {
        const int longest = std::max(stored.width(), stored.height());
        const int target = keepFullSize ? longest : std::min(maxPixelSize, longest);
        if (target <= 0)
            throw ImageError();
        if (target == longest)
            return stored;
        return scaledTo(stored, double(target) / longest);
    });
}

// The picture is stretched to exactly `width` by `height`, so a caller that wants the proportions
// kept must pass a size that has them.
QImage flattened(const QImage& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0)
        throw ImageError();
    QImage source = image;
    // Converted before the scaling and painting, so the pixels agree with the sRGB tag set at the
    // end. An image without a colour space keeps its values and is simply tagged as sRGB.
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace::SRgb);
    if (source.size() != QSize(width, height))
        source = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull() || source.isNull())
        throw ImageError();
    // JPEG has no transparency: whatever is see-through in the source ends up white.
    result.fill(Qt::white);
    {
        // The block ends the painter before `result` is touched again; it must not still be
        // painting on the image when that is changed or returned.
        QPainter painter(&result);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, width, height), source);
    }
    result.setColorSpace(QColorSpace::SRgb);
    return result;
}

// Encodes anew at each quality until the bytes fit. If 85 gives 600 KB and 70 gives 450 KB, a
// `maxBytes` of 500 KB returns the second and sets `attempts` to 2. Throws when even the lowest
// quality is too large, and also when the app is ending. The pixel size is never reduced here.
QByteArray jpegDataWithin(const QImage& image, qsizetype maxBytes, int* attempts) {
    if (attempts)
        *attempts = 0;
    if (image.isNull())
        throw ImageError();
    for (int quality : kQualities) {
        if (Workers::stopping())
            break;
        QByteArray data;
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::WriteOnly))
            continue;
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (attempts)
            ++*attempts;
        if (writer.write(image) && data.size() <= maxBytes)
            return data;
    }
    throw ImageError();
}

QByteArray jpegData(const QImage& image) {
    return jpegDataWithin(image, kMaxJPEGBytes);
}

// Crops the middle square after decoding, when the picture is already upright: 1000x600 has a side
// of 600 and is cut from x = 200, y = 0. `flattened` then brings the square to the final side,
// enlarging it if it is smaller.
QByteArray squareAvatarJPEG(const QByteArray& bytes) {
    const QImage image = decode(bytes, [](QSize stored) {
        const int shorter = std::min(stored.width(), stored.height());
        if (shorter <= kAvatarDecodeSide)
            return stored;
        return scaledTo(stored, double(kAvatarDecodeSide) / shorter);
    });
    const int side = std::min(image.width(), image.height());
    const QImage square =
        image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (square.isNull())
        throw ImageError();
    return jpegData(flattened(square, kAvatarSide, kAvatarSide));
}

QByteArray uploadJPEG(const QByteArray& bytes) {
    const QImage image = downscaled(bytes, kUploadPixelSize, false);
    // Passing the image's own size leaves out the scaling, so only the colour conversion and the
    // white ground are applied.
    return jpegData(flattened(image, image.width(), image.height()));
}

namespace {

struct Prepared {
    QByteArray data;
    bool ok = false;
};

// Turns a refused picture or a lack of memory into `ok = false`, so neither exception has to
// travel through the future. The awaiting coroutine throws an `ImageError` of its own instead, for
// both cases alike.
template <typename Work> Prepared runGuarded(Work work, const QByteArray& bytes) {
    try {
        return Prepared{work(bytes), true};
    } catch (const ImageError&) {
        return {};
    } catch (const std::bad_alloc&) {
        qCWarning(lcUi) << "picture too large to prepare";
        return {};
    }
}

Prepared uploadOffThread(QByteArray bytes) {
    return runGuarded(&uploadJPEG, bytes);
}

Prepared avatarOffThread(QByteArray bytes) {
    return runGuarded(&squareAvatarJPEG, bytes);
}

} // namespace

// `bytes` is taken by value because the coroutine may be suspended after the caller's own copy is
// gone; it is then moved on into the task.
QCoro::Task<QByteArray> prepareUpload(QByteArray bytes) {
    // Awaited as a named value: GCC 12 can destroy a temporary of a co_await
    // expression twice.
    QFuture<Prepared> future =
        QtConcurrent::run(Workers::pictures(), &uploadOffThread, std::move(bytes));
    const Prepared result = co_await future;
    if (!result.ok)
        throw ImageError();
    co_return QByteArray(result.data);
}

QCoro::Task<QByteArray> prepareAvatar(QByteArray bytes) {
    QFuture<Prepared> future =
        QtConcurrent::run(Workers::pictures(), &avatarOffThread, std::move(bytes));
    const Prepared result = co_await future;
    if (!result.ok)
        throw ImageError();
    co_return QByteArray(result.data);
}

namespace {
struct Decoded {
    QImage image;
    bool ok = false;
};
// Follows the same pattern as `runGuarded`, with an image in place of bytes.
Decoded decodeOffThread(QByteArray bytes, int maxPixelSize) {
    try {
        return Decoded{downscaled(bytes, maxPixelSize, false), true};
    } catch (const ImageError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}
} // namespace

QCoro::Task<QImage> decodedOffThread(QByteArray bytes, int maxPixelSize) {
    QFuture<Decoded> future =
        QtConcurrent::run(Workers::pictures(), &decodeOffThread, std::move(bytes), maxPixelSize);
    const Decoded result = co_await future;
    if (!result.ok)
        throw ImageError();
    co_return QImage(result.image);
}

// Unlike `decodedOffThread` this does not throw for a bad picture: `decodedToShow` has already
// turned the failure into a null image, which the caller must check for.
QCoro::Task<QImage> decodedToShowOffThread(QByteArray bytes, QSize shown, int maxPixelSize) {
    QFuture<QImage> future = QtConcurrent::run(Workers::pictures(), &decodedToShow,
                                               std::move(bytes), shown, maxPixelSize);
    const QImage result = co_await future;
    co_return QImage(result);
}

// Proves a picture by decoding it as it would be shown, then drops the image. Throws `ImageError`
// when nothing came out.
QCoro::Task<void> checkPicture(QByteArray bytes, QSize shown) {
    const QImage shownImage =
        co_await decodedToShowOffThread(std::move(bytes), shown, kUploadPixelSize);
    if (shownImage.isNull())
        throw ImageError();
}

// No value means the file could not be read; an empty array means it is over `kMaxFileBytes`. A
// file of zero bytes gives an empty array too.
std::optional<QByteArray> readImageFile(const QString& path) {
    const QFileInfo info(path);
    // Devices and pipes could block a read forever.
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > kMaxFileBytes)
        return QByteArray();
    // Asks for one byte over the limit, because the file may have grown since its size was taken:
    // getting that extra byte shows it is now too large, without reading the rest.
    QByteArray data = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (data.size() > kMaxFileBytes)
        return QByteArray();
    return data;
}

QByteArray pictureFormat(const QByteArray& bytes) {
    static const QByteArray jpeg("\xff\xd8\xff", 3);
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (bytes.startsWith(jpeg))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith(png))
        return QByteArrayLiteral("png");
    return {};
}

// Looks at the header and, for a JPEG, walks its segments, without decoding pixels. `decode` can
// still refuse what passes here, for instance a PNG over the pixel cap.
bool canDecode(const QByteArray& bytes) {
    const QByteArray format = pictureFormat(bytes);
    if (format.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    // A cut-off JPEG decodes as grey "successfully": its segments must run to the end.
    return reader.canRead() && reader.size().isValid() && (format != "jpeg" || jpegComplete(bytes));
}

// Decodes no larger than needed to cover `shown`, then limits the longer side. For 4000x3000 shown
// at 200x200 the covering size is 266x200; a `maxPixelSize` of 160 brings that to 160x120. When
// `shown` is empty or invalid only the limit applies, and neither step enlarges.
QImage decodedToShow(const QByteArray& bytes, QSize shown, int maxPixelSize) {
    try {
        return decode(bytes, [&](QSize stored) {
            QSize target = stored;
            if (shown.isValid() && !shown.isEmpty()) {
                const QSize covering = stored.scaled(shown, Qt::KeepAspectRatioByExpanding);
                if (covering.width() < stored.width())
                    target = covering;
            }
            const int longest = std::max(target.width(), target.height());
            if (longest > maxPixelSize)
                target = scaledTo(target, double(maxPixelSize) / longest);
            return target.expandedTo(QSize(1, 1));
        });
    } catch (const ImageError&) {
        return {};
    } catch (const std::bad_alloc&) {
        qCWarning(lcUi) << "picture too large to show";
        return {};
    }
}

// One local file anywhere in the list is enough here, whereas `readDroppedImage` takes the first
// URL only.
bool hasLocalFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// An empty array means a picture that is too large, so the caller can tell it from no value, which
// stands for anything that is not a readable picture.
std::optional<QByteArray> readDroppedImage(const QList<QUrl>& urls) {
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    if (info.size() > kMaxFileBytes) {
        // Only the header is read to tell a picture from anything else.
        QFile file(path);
        // 16 bytes are enough, as the longest signature `pictureFormat` compares has 8.
        if (file.open(QIODevice::ReadOnly) && !pictureFormat(file.read(16)).isEmpty())
            return QByteArray();
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = readImageFile(path);
    if (!bytes || !canDecode(*bytes))
        return std::nullopt;
    return bytes;
}

QString imageNameFilter() {
    // What is decoded at all; the bytes decide, not the name.
    return QStringLiteral("Images (*.jpg *.jpeg *.jpe *.png *.JPG *.JPEG *.PNG)");
}

// Returns at once with the dialog open; it deletes itself when closed, so the pointer must not be
// kept beyond that. `onBytes` runs only after a file is chosen and read, and gets an empty array
// for one over the size limit. The connection is tied to `parent` when there is one, so the
// callback does not run after `parent` is destroyed.
QFileDialog* pickImageFile(QWidget* parent, const QString& title,
                           std::function<void(QByteArray)> onBytes) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageNameFilter());
    QObject::connect(dialog, &QFileDialog::fileSelected,
                     parent ? static_cast<QObject*>(parent) : dialog,
                     [onBytes = std::move(onBytes)](const QString& path) {
                         if (std::optional<QByteArray> bytes = readImageFile(path))
                             onBytes(*bytes);
                         else
                             qCWarning(lcUi) << "picked file not read";
                     });
    dialog->open();
    return dialog;
}

// `QSaveFile` writes to a temporary file that takes the place of `path` only in `commit`, so after
// any failure the earlier file is still whole.
void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Taken before `cancelWriting`, which sets an error text of its own over the real cause.
        const QString message = file.errorString();
        file.cancelWriting();
        throw FileWriteError(message);
    }
    if (!file.commit())
        throw FileWriteError(file.errorString());
}

// `png` is called when the name has been chosen, not when the dialog opens, so it must still be
// callable then. `onDone` gets null on success, an `ImageError` if there was no picture, or the
// `FileWriteError`; if the dialog is cancelled, neither function is called.
QFileDialog* savePNG(QWidget* parent, std::function<std::optional<QByteArray>()> png,
                     const QString& suggestedName,
                     std::function<void(std::exception_ptr error)> onDone) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("PNG image (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(suggestedName);
    QObject::connect(dialog, &QFileDialog::fileSelected,
                     parent ? static_cast<QObject*>(parent) : dialog,
                     [png = std::move(png), onDone = std::move(onDone)](const QString& path) {
                         const std::optional<QByteArray> bytes = png();
                         if (!bytes) {
                             qCWarning(lcUi) << "PNG not saved: there is none now";
                             onDone(std::make_exception_ptr(ImageError()));
                             return;
                         }
                         try {
                             writeFileAtomically(path, *bytes);
                             onDone(nullptr);
                         } catch (const FileWriteError&) {
                             qCWarning(lcUi) << "PNG not saved";
                             onDone(std::current_exception());
                         }
                     });
    dialog->open();
    return dialog;
}

} // namespace vundel::ImageTools
