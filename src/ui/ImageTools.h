#pragma once

// Reading picked and dropped pictures, turning any decodable picture into an
// upload-sized JPEG, and saving PNG files.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QFileDialog;
class QMimeData;
class QWidget;

namespace vundel::ImageTools {

/// The one failure of every picture operation. Screens show `message()` in
/// their error line; all values are equal.
class ImageError : public std::exception {
public:
    const char* what() const noexcept override;
    static QString text();
    QString message() const { return text(); }
    bool operator==(const ImageError&) const { return true; }
};

/// A file that could not be written; the message is the system's own.
class FileWriteError : public std::exception {
public:
    explicit FileWriteError(QString message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return "file write failed"; }
    QString message() const { return m_message; }

private:
    QString m_message;
};

inline constexpr int kUploadPixelSize = 1600;
inline constexpr int kAvatarSide = 512;
inline constexpr qsizetype kMaxJPEGBytes = 1'000'000;
/// Larger files are refused before they are read.
inline constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
/// PNGs decode whole before they are scaled: larger ones are refused (8-bit
/// 400 MB, 16-bit 800 MB at most). JPEGs decode at the size shown.
inline constexpr qint64 kMaxPNGPixels = 100'000'000;
inline constexpr auto kQRFileName = "VUNDEL QR code.png";

/// Decodes the first picture upright (EXIF orientation applied), with its
/// longer side at most `maxPixelSize` unless `keepFullSize`; never enlarged.
/// The decoder works at the target size, so big photos never decode whole.
QImage downscaled(const QByteArray& bytes, int maxPixelSize, bool keepFullSize);
/// The picture scaled to exactly width by height on white, sRGB, no alpha.
QImage flattened(const QImage& image, int width, int height);
/// JPEG at quality 85, 70, 55, then 40: the first that fits in 1,000,000 bytes.
QByteArray jpegData(const QImage& image);
/// As `jpegData`, with another byte limit; `attempts`, when given, receives
/// how many encodings were made.
QByteArray jpegDataWithin(const QImage& image, qsizetype maxBytes, int* attempts = nullptr);
/// The centred square, scaled to 512 by 512, as JPEG.
QByteArray squareAvatarJPEG(const QByteArray& bytes);
/// Downscaled to 1600, flattened and encoded: what every picture upload sends.
QByteArray uploadJPEG(const QByteArray& bytes);

/// `uploadJPEG` and `squareAvatarJPEG` on a worker thread, resuming on the
/// caller's (GUI) thread; they throw `ImageError`.
QCoro::Task<QByteArray> prepareUpload(QByteArray bytes);
QCoro::Task<QByteArray> prepareAvatar(QByteArray bytes);
/// `downscaled` (never full size) on a worker thread, for previews; throws
/// `ImageError`.
QCoro::Task<QImage> decodedOffThread(QByteArray bytes, int maxPixelSize);
/// `decodedToShow` on a worker thread, resuming on the caller's thread; a
/// null image for anything but a JPEG or PNG.
QCoro::Task<QImage> decodedToShowOffThread(QByteArray bytes, QSize shown, int maxPixelSize);
/// Decodes the picture whole at the size `shown` on a worker thread, as a
/// preview would, so that a file whose header reads but whose data does not
/// is refused when it is picked or dropped; throws `ImageError`.
QCoro::Task<void> checkPicture(QByteArray bytes, QSize shown);

/// The whole file, or nothing when it cannot be read (a silent failure).
/// A file over 64 MB is not read: it yields empty bytes, which every later
/// step refuses with `ImageError`, so the screen shows the image error.
std::optional<QByteArray> readImageFile(const QString& path);

/// "jpeg" or "png" when the bytes begin as one does, else empty. Only these
/// are ever decoded: other readers (SVG above all) follow references to
/// local files and devices.
QByteArray pictureFormat(const QByteArray& bytes);
/// Whether bytes look like a JPEG or PNG the decoder reads: the header, and
/// for a JPEG its segments up to the end-of-image marker.
bool canDecode(const QByteArray& bytes);
/// A JPEG or PNG decoded upright for a view `shown` pixels large: covering
/// it (the shorter side fits, the longer may overhang), never enlarged, and
/// the longer side at most `maxPixelSize`. A null image for anything else.
/// Slow for big pictures: run it off the GUI thread.
QImage decodedToShow(const QByteArray& bytes, QSize shown, int maxPixelSize);

/// Whether a drag carries at least one local file (drop areas accept it and
/// show their highlight).
bool hasLocalFile(const QMimeData* mime);
/// The first dropped local file's bytes when it is a picture; further files
/// are ignored. Nothing when it cannot be read or is no picture (the drop is
/// refused). An oversized picture yields empty bytes, as `readImageFile`.
std::optional<QByteArray> readDroppedImage(const QList<QUrl>& urls);

/// The file dialog's name filter for pictures.
QString imageNameFilter();

/// Opens a window-modal picture dialog (no nested event loop); `onBytes`
/// runs with the chosen file's bytes, unless the file cannot be read or
/// `parent` is gone. Returns the dialog, which deletes itself when done.
QFileDialog* pickImageFile(QWidget* parent, const QString& title,
                           std::function<void(QByteArray)> onBytes);

/// Writes the bytes atomically (a temporary file renamed over the target);
/// throws `FileWriteError`.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

/// Asks where to save a PNG (name field prefilled, folders may be made) and
/// writes it atomically. The bytes are asked for when the user confirms, so a
/// picture replaced while the dialog is open is not the one written; none is
/// refused with `ImageError`. `onDone` runs only when the user confirmed: with
/// null after a successful write, else with the error (a `FileWriteError` for
/// the write). A cancelled dialog calls nothing.
QFileDialog* savePNG(QWidget* parent, std::function<std::optional<QByteArray>()> png,
                     const QString& suggestedName,
                     std::function<void(std::exception_ptr error)> onDone);

} // namespace vundel::ImageTools
