// Pictures still decoding when the app ends: every worker is told to stop and
// has ended before the app's windows and libraries go, whether the app quits
// its event loop or (as test mains do) is destroyed without one.

#include "ui/ImageTools.h"
#include "ui/Workers.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <QCoroTask>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace vundel;

namespace {

/// A photo-sized PNG that takes a worker a while to decode.
QByteArray slowPicture() {
    QImage image(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7) ^ y, (y * 3) ^ x, (x + y) & 0xff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

struct Decodes {
    std::vector<QCoro::Task<QImage>> tasks;
    std::vector<std::optional<QImage>> results;
};

QCoro::Task<QImage> decodeInto(QByteArray bytes, std::optional<QImage>* out) {
    QImage picture = co_await ImageTools::decodedToShowOffThread(std::move(bytes), {}, 4096);
    *out = picture;
    co_return QImage(picture);
}

/// Many decodes, more than the pool runs at once.
void startDecodes(Decodes& decodes) {
    const QByteArray bytes = slowPicture();
    const int count = 4 * std::max(1, Workers::pictures()->maxThreadCount());
    decodes.results.resize(count);
    for (int i = 0; i < count; ++i)
        decodes.tasks.push_back(decodeInto(bytes, &decodes.results[i]));
}

/// The app quits its event loop while the decodes run, as on Quit.
int quitWhileDecoding() {
    int argc = 1;
    char name[] = "quit";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    Decodes decodes;
    startDecodes(decodes);
    std::printf("running %d\n", Workers::pictures()->activeThreadCount());
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QApplication::exec();
    // From here on the app's objects are destroyed: nothing may still decode.
    std::printf("active %d\n", Workers::pictures()->activeThreadCount());
    // Every decode ended: the waiting ones get their (failed) answer.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    int decoded = 0;
    int stopped = 0;
    for (const std::optional<QImage>& result : decodes.results) {
        if (result && !result->isNull())
            ++decoded;
        else if (result)
            ++stopped;
    }
    std::printf("decoded %d stopped %d of %d\n", decoded, stopped, int(decodes.results.size()));
    std::fflush(stdout);
    return 0;
}

/// The app is destroyed without ever running its loop, as a test's main does.
int endWithoutEventLoop() {
    int argc = 1;
    char name[] = "end";
    char* argv[] = {name, nullptr};
    auto* decodes = new Decodes;
    {
        QApplication app(argc, argv);
        startDecodes(*decodes);
        std::printf("running %d\n", Workers::pictures()->activeThreadCount());
        std::fflush(stdout);
    }
    std::printf("active %d\n", Workers::pictures()->activeThreadCount());
    std::fflush(stdout);
    // Without a loop the waiting coroutines never resume: their frames go with the
    // process, unchecked by the leak checker.
    std::quick_exit(0);
}

QStringList run(const QString& mode) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return {QStringLiteral("child failed: %1").arg(child.exitCode())};
    return QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestWorkers : public QObject {
    Q_OBJECT

private slots:
    void quittingStopsAndEndsEveryDecode() {
        const QStringList lines = run(QStringLiteral("--quit-while-decoding"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0] != "running 0", qPrintable(lines.join(" / ")));
        QCOMPARE(lines[1], QStringLiteral("active 0"));
        // The decodes that had not begun did not run to the end.
        const QStringList counts = lines[2].split(' ');
        QCOMPARE(counts.size(), 6);
        QVERIFY2(counts[3].toInt() > 0, qPrintable(lines[2]));
        QCOMPARE(counts[1].toInt() + counts[3].toInt(), counts[5].toInt());
    }

    void destroyingTheAppEndsEveryDecode() {
        const QStringList lines = run(QStringLiteral("--end-without-event-loop"));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0] != "running 0", qPrintable(lines.join(" / ")));
        QCOMPARE(lines[1], QStringLiteral("active 0"));
    }
};

int main(int argc, char** argv) {
    if (argc == 2 && qstrcmp(argv[1], "--quit-while-decoding") == 0)
        return quitWhileDecoding();
    if (argc == 2 && qstrcmp(argv[1], "--end-without-event-loop") == 0)
        return endWithoutEventLoop();
    QApplication app(argc, argv);
    TestWorkers test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_workers.moc"
