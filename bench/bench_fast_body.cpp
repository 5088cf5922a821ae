// Peak memory of the process while bodies that come at full speed are refused: an endless
// body without a length, an endless chunked one, and 200 MB without a length, each against
// the production bound of 64 MB, and an endless sign-in answer against its 1 MB. The
// stand-in runs in the same process and holds at most a few megabytes of what it sends.
// Goal: the peak at most the bound plus 32 MB.

#include "StandinServer.h"
#include "api/APIClient.h"
#include "api/TokenStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QRegularExpression>

#include <cstdio>

using namespace vundel;

namespace {

qint64 statusKB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Result {
    bool done = false;
    QString error;
    qsizetype bytes = -1;
};

QCoro::Task<void> drive(QCoro::Task<QByteArray> task, Result* out) {
    try {
        out->bytes = (co_await task).size();
    } catch (const APIError& e) {
        out->error = e.message();
    } catch (...) {
        out->error = QStringLiteral("other failure");
    }
    out->done = true;
}

QCoro::Task<void> driveSignIn(AuthClient auth, bool requestCode, Result* out) {
    try {
        if (requestCode)
            co_await auth.requestCode(QStringLiteral("ana@example.rw"));
        else
            co_await auth.verifyCode(QStringLiteral("ana@example.rw"), QStringLiteral("123456"));
    } catch (const APIError& e) {
        out->error = e.message();
    }
    out->done = true;
}

void wait(Result& result) {
    while (!result.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    standin::StandinServer server({.fixedCode = "123456"});
    if (!server.start())
        return 1;
    QNetworkAccessManager network;
    MemoryTokenStore store;
    const auto issued = server.issueSession();
    APIClient api(server.baseUrl(), AuthClient(server.baseUrl(), "vundel-app", &network), &network,
                  &store, nullptr,
                  AuthTokens{issued.accessToken, issued.refreshToken,
                             QDateTime::currentDateTimeUtc().addSecs(issued.expiresInSeconds)});
    const QString path = QStringLiteral("/api/v1/sessions");
    {
        Result warm;
        drive(api.request("GET", path), &warm);
        wait(warm);
    }
    const qint64 baseline = statusKB("VmHWM:");
    std::printf("baseline peak before the bodies: %.1f MB\n", baseline / 1024.0);

    struct Case {
        const char* name;
        qsizetype bytes;
        bool chunked;
    };
    const Case cases[] = {{"endless, no length", -1, false},
                          {"endless, chunked", -1, true},
                          {"200 MB, no length", 200LL << 20, false},
                          {"200 MB, chunked", 200LL << 20, true}};
    for (const Case& c : cases) {
        server.fastNext("GET", QRegularExpression(path), 1, c.bytes, c.chunked);
        QElapsedTimer clock;
        clock.start();
        Result r;
        drive(api.request("GET", path), &r);
        wait(r);
        std::printf(
            "REST %-20s %6lld ms  %s  peak %.1f MB\n", c.name,
            static_cast<long long>(clock.elapsed()),
            qPrintable(r.error.isEmpty() ? QStringLiteral("read %1 bytes").arg(r.bytes) : r.error),
            statusKB("VmHWM:") / 1024.0);
    }
    {
        Result requested;
        driveSignIn(api.auth(), true, &requested);
        wait(requested);
        server.fastNext("POST", QRegularExpression("/auth/native/public/verify-otp"), 1, -1, true);
        QElapsedTimer clock;
        clock.start();
        Result r;
        driveSignIn(api.auth(), false, &r);
        wait(r);
        std::printf("sign-in endless, chunked %6lld ms  %s  peak %.1f MB\n",
                    static_cast<long long>(clock.elapsed()), qPrintable(r.error),
                    statusKB("VmHWM:") / 1024.0);
    }
    const qint64 peak = statusKB("VmHWM:");
    std::printf("peak %.1f MB; above the baseline %.1f MB (goal: at most 64 + 32 = 96 MB)\n",
                peak / 1024.0, (peak - baseline) / 1024.0);
    return 0;
}
