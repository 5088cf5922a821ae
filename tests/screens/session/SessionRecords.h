/*
 * Supplies the start setup that tests pass to ScreenTestKit, and session records with fixed
 * values. Each maker returns a plain value that a test can change before use, and takes its times
 * from at() or from the caller, so the order of records never depends on the clock. The record
 * functions share their names with those in SessionKit.h, so a source file can include just one of
 * the two headers.
 */
#pragma once

// Records made by hand for the session screens, and the kit as their tests start it.

#include "ScreenTestKit.h"

namespace vundel::testing {

/// Signed in with nothing read yet, on live timings short enough for tests.
inline ScreenTestKit::Setup liveSessionStart() {
    return {.start = ScreenTestKit::Start::tokensOnly,
            .timing = shortLiveTiming(),
            .notificationsRefused = true};
}

inline Date at(int minute, int second = 0) {
    return QDateTime(QDate(2025, 3, 7), QTime(19, minute, second), Qt::UTC);
}

inline ConsoleTip makeTip(const QString& id, const Date& when, std::optional<QString> message = {},
                          const QString& sender = QStringLiteral("acc_fan"),
                          const QString& name = QStringLiteral("aline.m")) {
    ConsoleTip t;
    t.id = id;
    t.senderAccountId = sender;
    t.username = name;
    // Net is amount less fee, 2000 - 200 = 1800; keep the three in step.
    t.amountMinor = 2000;
    t.feeMinor = 200;
    t.netMinor = 1800;
    t.currency = QStringLiteral("RWF");
    t.message = std::move(message);
    t.confirmedAt = when;
    return t;
}

inline Message makeMessage(const QString& id, const Date& when, const QString& body,
                           MessageKind kind = MessageKind::message, bool gift = false,
                           const QString& sender = QStringLiteral("acc_fan2"),
                           const QString& name = QStringLiteral("jp")) {
    Message m;
    m.id = id;
    m.senderAccountId = sender;
    m.username = name;
    m.body = body;
    m.kind = kind;
    m.gift = gift;
    m.createdAt = when;
    return m;
}

inline Block makeBlock(const QString& accountId, const QString& name, BlockScope scope) {
    Block b;
    b.accountId = accountId;
    b.username = name;
    b.scope = scope;
    b.createdAt = at(0);
    return b;
}

inline Snapshot makeSnapshot(SessionState state = SessionState::live) {
    Snapshot s;
    s.session.id = QStringLiteral("ses_1");
    s.session.title = QStringLiteral("Friday night");
    s.session.state = state;
    s.session.createdAt = s.session.updatedAt = at(0);
    // Drafts keep startedAt unset; other states start one minute after creation.
    if (state != SessionState::draft)
        s.session.startedAt = at(1);
    return s;
}

} // namespace vundel::testing
