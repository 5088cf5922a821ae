// Peak memory of the process while bodies that come at full speed are refused: endless bodies
// and 200 MB ones, without a length or chunked, against the production bound of 64 MB of REST,
// and sign-in answers against their bound of 1 MB. The stand-in runs in the same process and
// holds at most a few megabytes of what it sends. Goal: each peak at most the bound plus 32 MB.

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

// Asks for a code when `code` is empty, else verifies it.
QCoro::Task<void> driveSignIn(AuthClient auth, QString code, Result* out) {
    try {
        if (code.isEmpty())
            co_await auth.requestCode(QStringLiteral("ana@example.rw"));
        else
            co_await auth.verifyCode(QStringLiteral("ana@example.rw"), code);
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

    // Each case from the memory held now: a larger peak of an earlier case would hide its own.
    const auto startCase = [] {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5");
        return statusKB("VmRSS:");
    };
    const auto report = [](const char* road, const char* name, qint64 startKB,
                           const QElapsedTimer& clock, const QString& outcome) {
        const qint64 above = statusKB("VmHWM:") - startKB;
        std::printf("%-7s %-31s %6lld ms  %s  peak %.1f MB above the start\n", road, name,
                    static_cast<long long>(clock.elapsed()), qPrintable(outcome), above / 1024.0);
        return above;
    };

    struct Case {
        const char* name;
        qsizetype bytes;
        bool chunked;
    };
    const Case cases[] = {{"endless, no length", -1, false},
                          {"endless, chunked", -1, true},
                          {"200 MB, no length", 200LL << 20, false},
                          {"200 MB, chunked", 200LL << 20, true}};
    qint64 restPeak = 0;
    for (const Case& c : cases) {
        server.fastNext("GET", QRegularExpression(path), 1, c.bytes, c.chunked);
        const qint64 start = startCase();
        QElapsedTimer clock;
        clock.start();
        Result r;
        drive(api.request("GET", path), &r);
        wait(r);
        restPeak = std::max(
            restPeak,
            report("REST", c.name, start, clock,
                   r.error.isEmpty() ? QStringLiteral("read %1 bytes").arg(r.bytes) : r.error));
    }

    struct SignInCase {
        const char* name;
        const char* code;
        qsizetype bytes;
        bool chunked;
    };
    // The refused code's answer is a 401, whose body Qt reads whole on its own before anyone
    // sees the answer: bounded here, and kept out of the goal.
    const SignInCase signInCases[] = {
        {"endless, chunked", "123456", -1, true},
        {"endless, no length", "123456", -1, false},
        {"50 MB, chunked", "123456", 50LL << 20, true},
        {"refused code, 50 MB, chunked", "000000", 50LL << 20, true},
    };
    qint64 signInPeak = 0;
    for (const SignInCase& c : signInCases) {
        Result requested;
        driveSignIn(api.auth(), QString(), &requested);
        wait(requested);
        server.fastNext("POST", QRegularExpression("/auth/native/public/verify-otp"), 1, c.bytes,
                        c.chunked);
        const qint64 start = startCase();
        QElapsedTimer clock;
        clock.start();
        Result r;
        driveSignIn(api.auth(), QString::fromLatin1(c.code), &r);
        wait(r);
        const qint64 above = report("sign-in", c.name, start, clock, r.error);
        if (qstrcmp(c.code, "123456") == 0)
            signInPeak = std::max(signInPeak, above);
    }
    std::printf("REST: peak at most %.1f MB above the start (goal: at most 64 + 32 = 96 MB)\n",
                restPeak / 1024.0);
    std::printf("sign-in: peak at most %.1f MB above the start (goal: at most 1 + 32 = 33 MB)\n",
                signInPeak / 1024.0);
    return 0;
}
