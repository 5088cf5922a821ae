#include "DemoFans.h"
#include "LinkPageShowcase.h"
#include "LiveFeeds.h"
#include "StandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler writes to index 1 and the event loop watches index 0. The pair is global
// because a handler gets no context argument.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // write is among the few calls allowed inside a signal handler, which Qt's own functions are
    // not; one byte is enough to wake the loop.
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the server closes its port like any other exit.
bool quitOnSignals(QCoreApplication& app) {
    // The pair has to exist before the handlers are installed, or an early signal would write to
    // descriptor -1 and be lost.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        // Switched off first, so a second signal does not ask the loop to quit again.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets an interrupted call such as a blocking read resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0 &&
           ::sigaction(SIGINT, &action, nullptr) == 0;
}

[[noreturn]] void fail(const QString& message) {
    QTextStream(stderr) << "vundel-standin: " << message << Qt::endl;
    std::exit(2);
}

// Says a burst was sent once every byte of it has left for the system, so that a benchmark
// knows the client has all of it.
void announceWhenWritten(vundel::standin::StandinServer& server, int sent) {
    // As a child of the server the timer cannot outlive it, which keeps the captured reference
    // valid.
    auto* poll = new QTimer(&server);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &server, [poll, &server, sent] {
        if (server.feeds().bytesToWrite() > 0)
            return;
        QTextStream(stdout) << "burst sent " << sent << Qt::endl;
        // The timer is still emitting its signal here, so its deletion waits for the event loop.
        poll->deleteLater();
    });
    poll->start();
}

// Commands for benchmarks, from whoever started the stand-in: nothing reaches them over the
// network.
void readCommands(QCoreApplication& app, vundel::standin::StandinServer& server) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    // Shared with the handler because this function has returned by the time input arrives; it
    // holds an unfinished line between reads.
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier, pending, &server] {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // Zero means the input has ended. A notifier left on would then fire without pause, as a
        // closed input stays readable.
        if (got <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(chunk, got);
        qsizetype end;
        // One read may bring several lines or part of one: "burst 2\nbur" runs the first command
        // and keeps "bur" for the next read.
        while ((end = pending->indexOf('\n')) >= 0) {
            const QByteArray line = pending->left(end).simplified();
            pending->remove(0, end + 1);
            const QList<QByteArray> words = line.split(' ');
            bool ok = false;
            // ok stays false unless there are two words and the second is a number, so "burst" and
            // "burst 5 6" are both reported as unknown.
            const int count = words.size() == 2 ? words[1].toInt(&ok) : 0;
            QTextStream out(stdout);
            if (words[0] == "burst" && ok && count > 0)
                announceWhenWritten(server, server.demo().burst(count));
            else
                out << "unknown command: " << line << Qt::endl;
        }
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vundel-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local stand-in of the VUNDEL API and sign-in services on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: any free one)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption codeOption(
        QStringLiteral("code"), QStringLiteral("Answer every sign-in with this 6-digit code."),
        QStringLiteral("CODE"));
    const QCommandLineOption lifetimeOption(QStringLiteral("token-lifetime"),
                                            QStringLiteral("Lifetime of access tokens in seconds."),
                                            QStringLiteral("SECONDS"), QStringLiteral("3600"));
    const QCommandLineOption quietOption(
        QStringLiteral("quiet"), QStringLiteral("No line per request (codes are still printed)."));
    const QCommandLineOption demoOption(
        QStringLiteral("demo"),
        QStringLiteral("Fans send gifts, messages, song requests and reactions to the live "
                       "session every few seconds."));
    const QCommandLineOption freePageOption(
        QStringLiteral("free-link-page"),
        QStringLiteral("With --demo: the link page without Pro (its features free for now)."));
    const QCommandLineOption controlOption(
        QStringLiteral("control"),
        QStringLiteral("Read commands from standard input, one a line: \"burst N\" sends N "
                       "frames at once to the live session, gifts and messages in turn, and "
                       "answers \"burst sent N\"."));
    parser.addOptions({portOption, codeOption, lifetimeOption, quietOption, demoOption,
                       freePageOption, controlOption});
    // Handles --help and unknown options itself by ending the program.
    parser.process(app);

    vundel::standin::StandinOptions options;
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    // The range is checked before the cast to 16 bits, where 65536 would wrap to 0 and mean any
    // free port.
    if (!ok || port > 65535)
        fail(QStringLiteral("--port takes a number from 0 to 65535."));
    options.port = quint16(port);
    options.fixedCode = parser.value(codeOption);
    // Without --code the value is empty and would fail the pattern, so it is checked just when the
    // option is given.
    if (parser.isSet(codeOption) &&
        !QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(options.fixedCode).hasMatch())
        fail(QStringLiteral("--code takes six digits."));
    options.accessTokenLifetimeSeconds = parser.value(lifetimeOption).toInt(&ok);
    if (!ok || options.accessTokenLifetimeSeconds <= 0)
        fail(QStringLiteral("--token-lifetime takes a positive number of seconds."));
    options.printToConsole = true;
    options.logRequests = !parser.isSet(quietOption);

    // Installed before the port opens. A signal that comes before exec leaves its byte in the
    // socket, and the loop finds it there.
    if (!quitOnSignals(app))
        fail(QStringLiteral("cannot install the signal handlers."));
    vundel::standin::StandinServer server(options);
    if (!server.start())
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1.").arg(options.port));
    // Printed after the start because port 0 is settled by listening; Qt::endl flushes, so a
    // program reading through a pipe sees the line at once.
    QTextStream(stdout) << "vundel-standin listening on " << server.baseUrl().toString()
                        << Qt::endl;
    if (parser.isSet(demoOption)) {
        // The page has Pro unless --free-link-page is given; without --demo that option changes
        // nothing.
        vundel::standin::LinkPageShowcase::apply(server.state(), !parser.isSet(freePageOption));
        server.startDemo();
        QTextStream(stdout) << "demo mode: fans are active in the live session" << Qt::endl;
    }
    if (parser.isSet(controlOption))
        readCommands(app, server);
    return app.exec();
}
