/*
 * Holds the records for a balance, a withdrawal and the request for one, described with
 * Boost.Describe for generic code to walk. Amounts are qint64 rather than double, so sums are not
 * rounded, and JsonReader keeps integers of that range exact as well. An unset optional means that
 * no value is held, which is different from zero.
 */
#pragma once

#include "model/ApiDate.h"
#include "model/Enums.h"
#include "model/RecordEquality.h"

#include <QString>

#include <boost/describe/class.hpp>

#include <optional>

namespace vundel {

/// The balance and the rules for withdrawing it.
struct Earnings {
    QString currency;
    qint64 availableMinor = 0;
    std::optional<qint64> onHoldMinor;
    qint64 pendingWithdrawalMinor = 0;
    qint64 paidOutMinor = 0;
    qint64 lifetimeGrossMinor = 0;
    qint64 lifetimeFeeMinor = 0;
    qint64 lifetimeNetMinor = 0;
    qint64 feeRateBps = 0;
    qint64 withdrawalDelayDays = 0;
    qint64 withdrawalMinimumMinor = 0;
    std::optional<qint64> withdrawalFeeMinor;
    std::optional<QString> payoutPhoneMasked;
};
BOOST_DESCRIBE_STRUCT(Earnings, (),
                      (currency, availableMinor, onHoldMinor, pendingWithdrawalMinor, paidOutMinor,
                       lifetimeGrossMinor, lifetimeFeeMinor, lifetimeNetMinor, feeRateBps,
                       withdrawalDelayDays, withdrawalMinimumMinor, withdrawalFeeMinor,
                       payoutPhoneMasked))

struct Withdrawal {
    QString id;
    qint64 amountMinor = 0;
    QString currency;
    // This and the next member are optional independently of each other, so test both before
    // computing with them.
    std::optional<qint64> payoutFeeMinor;
    std::optional<qint64> payoutAmountMinor;
    // Starts as unknown, so a record not yet filled in does not pass for a withdrawal in a real
    // state.
    WithdrawalStatus status = WithdrawalStatus::unknown;
    QString payoutPhone;
    Date requestedAt;
    Date scheduledFor;
    std::optional<Date> completedAt;
    std::optional<QString> payoutReference;
    std::optional<QString> rejectionReason;
};
BOOST_DESCRIBE_STRUCT(Withdrawal, (),
                      (id, amountMinor, currency, payoutFeeMinor, payoutAmountMinor, status,
                       payoutPhone, requestedAt, scheduledFor, completedAt, payoutReference,
                       rejectionReason))

/// The body that asks for a withdrawal; only ever sent.
struct WithdrawalRequest {
    // Zero and an empty currency are only starting values; the caller fills in both before
    // sending.
    qint64 amountMinor = 0;
    QString currency;
};
BOOST_DESCRIBE_STRUCT(WithdrawalRequest, (), (amountMinor, currency))
template <> inline constexpr bool kRecordEquality<WithdrawalRequest> = false;

} // namespace vundel
