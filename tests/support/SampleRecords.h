#pragma once

// Small valid records for tests, built in code; a test changes the members it is about.
// (Records in the service's wire form come from the stand-in's fixtures instead.)

#include "model/Records.h"

#include <QDateTime>
#include <QList>

namespace vundel::testing::sample {

/// Noon on the first day of 2025, UTC: the time every sample record carries.
inline QDateTime when() {
    return QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC);
}

inline Account account(QList<Role> roles = {Role::performer}) {
    return Account{"acc", "sub", "keza", std::move(roles)};
}

/// An active profile with the terms accepted.
inline Performer performer(PerformerStatus status = PerformerStatus::active) {
    Performer p;
    p.id = "prf";
    p.accountId = "acc";
    p.stageName = "Keza Uwase";
    p.status = status;
    p.registrationSource = "app";
    p.terms = TermsStatus{"2025.2", "2025.2", std::nullopt, false};
    p.code = "K7Q2ZD";
    p.createdAt = p.updatedAt = when();
    return p;
}

/// A session titled by its id.
inline Session session(const QString& id, SessionState state) {
    Session s;
    s.id = id;
    s.ownerAccountId = "acc_1";
    s.performerId = "prf_1";
    s.title = id;
    s.state = state;
    s.createdAt = s.updatedAt = when();
    return s;
}

inline Earnings earnings(qint64 availableMinor) {
    Earnings e;
    e.currency = "RWF";
    e.availableMinor = availableMinor;
    e.feeRateBps = 1000;
    return e;
}

/// A confirmed gift of 500 RWF (450 net).
inline ConsoleTip gift(const QString& id, const QString& username = "fan") {
    ConsoleTip tip;
    tip.id = id;
    tip.senderAccountId = "acc_1";
    tip.username = username;
    tip.amountMinor = 500;
    tip.netMinor = 450;
    tip.feeMinor = 50;
    tip.currency = "RWF";
    tip.confirmedAt = when();
    return tip;
}

} // namespace vundel::testing::sample
