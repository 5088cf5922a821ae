/*
 * Serves the account's business side by reading and changing the JSON objects held in the shared
 * state. A handler parses the body, checks it, and refuses by throwing an ApiFailure, which
 * ApiService::handle turns into the reply. Checks come before changes, so a refused request leaves
 * the state as it was. Withdrawals tie several parts together: the amount moves between two
 * balance fields, the withdrawal joins the list, and its idempotency key is recorded so that a
 * repeat finds it again.
 */
#include "BusinessEndpoints.h"

#include "ApiFailure.h"
#include "Checks.h"
#include "Fixture.h"
#include "JsonBody.h"
#include "RandomText.h"
#include "RecordedRequest.h"
#include "RouteTable.h"
#include "StandinState.h"
#include "WireDate.h"

#include <QRegularExpression>

namespace vundel::standin {

namespace {

// Builds the 409 for both acceptTerms and registerPerformer. It names the version in force, so the
// client learns which text to fetch. The caller throws it.
ApiFailure outdatedTerms(const QString& current) {
    return ApiFailure{409, QStringLiteral("terms_version_outdated"),
                      QStringLiteral("These terms are no longer in force; read version %1 and "
                                     "accept it.")
                          .arg(current)};
}

// Adds delta to a whole-number field in place. A missing field counts as 0, so adjusting it by 500
// stores 500. No lower bound is kept here; the caller checks the balance first.
void adjust(QJsonObject& earnings, const char* key, qint64 delta) {
    earnings.insert(QLatin1String(key), earnings.value(QLatin1String(key)).toInteger() + delta);
}

} // namespace

// The lambdas capture this, so the table must not be used once this object is gone. A {} in a path
// matches a part that reaches the handler through params, counted from 0.
void BusinessEndpoints::addRoutes(RouteTable& routes) {
    routes.add("GET", "/api/v1/performers/me/earnings",
               [this](const auto&, const auto&) { return earnings(); });
    routes.add("GET", "/api/v1/performers/me/withdrawals",
               [this](const auto&, const auto&) { return withdrawals(); });
    routes.add("POST", "/api/v1/performers/me/withdrawals",
               [this](const auto& request, const auto&) { return requestWithdrawal(request); });
    routes.add("POST", "/api/v1/performers/me/withdrawals/{}/cancel",
               [this](const auto&, const auto& params) { return cancelWithdrawal(params[0]); });
    routes.add("GET", "/api/v1/legal/performer-terms",
               [this](const auto&, const auto&) { return HttpReply::json(m_state.terms); });
    routes.add("POST", "/api/v1/performers/me/terms",
               [this](const auto& request, const auto&) { return acceptTerms(request); });
    routes.add("GET", "/api/v1/business-categories",
               [this](const auto&, const auto&) { return categories(); });
    routes.add("POST", "/api/v1/performers/registration",
               [this](const auto& request, const auto&) { return registerPerformer(request); });
    routes.add("PUT", "/api/v1/push/devices",
               [this](const auto& request, const auto&) { return registerDevice(request); });
    routes.add("DELETE", "/api/v1/push/devices",
               [this](const auto& request, const auto&) { return unregisterDevice(request); });
    routes.add("POST", "/api/v1/support/link",
               [this](const auto&, const auto&) { return supportLink(); });
}

HttpReply BusinessEndpoints::earnings() {
    Checks::performer(m_state);
    return HttpReply::json(m_state.earnings);
}

// The list comes out newest first, because requestWithdrawal puts new entries at the front.
HttpReply BusinessEndpoints::withdrawals() {
    Checks::performer(m_state);
    QJsonArray list;
    for (const QJsonObject& w : std::as_const(m_state.withdrawals))
        list.append(w);
    return HttpReply::json(list);
}

// Makes a withdrawal, or returns the earlier one for a repeated key. The key is recorded at the
// very end, so a request refused for its amount or a missing phone does not use the key up and may
// be sent again with it.
HttpReply BusinessEndpoints::requestWithdrawal(const RecordedRequest& request) {
    const QJsonObject& performer = Checks::performer(m_state);
    // Trimmed before the length check, so a header of blanks counts as missing.
    const QString key = QString::fromUtf8(request.header("Idempotency-Key").trimmed());
    if (key.isEmpty() || key.size() > 255)
        throw ApiFailure{400, QStringLiteral("invalid_request"),
                         QStringLiteral("The Idempotency-Key header is required (1 to 255 "
                                        "characters).")};
    const JsonBody body = JsonBody::parse(request);
    const qint64 amount = body.requiredInteger("amount_minor");
    const QString currency = body.requiredString("currency");

    // A repeat is answered with the withdrawal it made, whatever the balance says now.
    if (const auto known = m_state.withdrawalKeys.constFind(key);
        known != m_state.withdrawalKeys.constEnd()) {
        // The same key with another amount or currency is a client mistake, not a repeat.
        // Answering with the earlier withdrawal would hide that the new one was not made.
        if (known->amountMinor != amount || known->currency != currency)
            throw ApiFailure{422, QStringLiteral("idempotency_key_reused"),
                             QStringLiteral("This Idempotency-Key was used for another "
                                            "withdrawal.")};
        // The reply shows the withdrawal as it stands now, so a repeat after a cancellation
        // reports "cancelled", still with 201. If the id is no longer found, the code goes on as
        // for a new key, and the insert below replaces the old entry.
        if (const QJsonObject* earlier = m_state.findWithdrawal(known->withdrawalId))
            return HttpReply::json(*earlier, 201);
    }

    // From here on the request counts as new. These checks must stay below the key lookup, or a
    // repeat could be refused because its own first attempt lowered the balance.
    if (currency != QLatin1String("RWF"))
        throw ApiFailure{422, QStringLiteral("unsupported_currency"),
                         QStringLiteral("Withdrawals are made in RWF.")};
    if (amount <= 0)
        Checks::invalid(QStringLiteral("\"amount_minor\" must be more than zero."));
    if (!m_state.balanceAvailable)
        throw ApiFailure{409, QStringLiteral("balance_unavailable"),
                         QStringLiteral("Your balance is under review after a payment dispute. "
                                        "Withdrawals resume once the review is done.")};
    // A reference, not a copy: the adjust calls below have to change the stored balance.
    QJsonObject& earnings = m_state.earnings;
    const qint64 minimum = earnings.value(QLatin1String("withdrawal_minimum_minor")).toInteger();
    // The minimum itself is allowed. With a minimum of 1000, an amount of 1000 passes and 999 is
    // refused with "1,000 RWF" in the message.
    if (amount < minimum)
        throw ApiFailure{
            422, QStringLiteral("withdrawal_below_minimum"),
            QStringLiteral("The smallest withdrawal is %1.").arg(Checks::grouped(minimum))};
    // Withdrawing the whole available balance is allowed, which leaves it at 0.
    if (amount > earnings.value(QLatin1String("available_minor")).toInteger())
        throw ApiFailure{422, QStringLiteral("insufficient_balance"),
                         QStringLiteral("The amount is more than your available balance.")};
    // The number is copied into the withdrawal, so a later change to the profile does not alter
    // where this one was to be paid.
    const QString phone = performer.value(QLatin1String("phone")).toString();
    if (phone.isEmpty())
        throw ApiFailure{422, QStringLiteral("payout_phone_missing"),
                         QStringLiteral("Add a mobile-money number to your profile first.")};

    // Read once, so that scheduled_for lies exactly delayDays after requested_at: a delay of 2
    // adds two times WireDate::day.
    const qint64 now = WireDate::nowUsec();
    const qint64 fee = earnings.value(QLatin1String("withdrawal_fee_minor")).toInteger();
    const qint64 delayDays = earnings.value(QLatin1String("withdrawal_delay_days")).toInteger();
    // The fee comes out of the amount and is not charged on top. With an amount of 5000 and a fee
    // of 100, payout_amount_minor is 4900, while the balance fields below move by the full 5000.
    QJsonObject withdrawal{{"id", RandomText::id(QStringLiteral("wd"))},
                           {"amount_minor", amount},
                           {"currency", currency},
                           {"payout_fee_minor", fee},
                           {"payout_amount_minor", amount - fee},
                           {"status", "requested"},
                           {"payout_phone", phone},
                           {"requested_at", WireDate::format(now)},
                           {"scheduled_for", WireDate::format(now + delayDays * WireDate::day)}};
    // The two calls belong together: what leaves the available balance enters the pending one, so
    // their sum stays the same. cancelWithdrawal makes the opposite move with the same amount.
    adjust(earnings, "available_minor", -amount);
    adjust(earnings, "pending_withdrawal_minor", amount);
    m_state.withdrawals.prepend(withdrawal);
    // Keeps the amount and currency for comparison with a repeat, and the id rather than a copy of
    // the withdrawal, so that a repeat sees later status changes.
    m_state.withdrawalKeys.insert(
        key, StandinState::KeyedWithdrawal{amount, currency, withdrawal.value("id").toString()});
    return HttpReply::json(withdrawal, 201);
}

// Undoes requestWithdrawal's balance move. The key entry stays, so sending the original request
// again returns the cancelled withdrawal and does not make a new one.
HttpReply BusinessEndpoints::cancelWithdrawal(const QString& withdrawalId) {
    Checks::performer(m_state);
    // Points at the entry inside the state, so the inserts below change the stored withdrawal
    // itself.
    QJsonObject* withdrawal = m_state.findWithdrawal(withdrawalId);
    if (!withdrawal)
        throw ApiFailure{404, QStringLiteral("withdrawal_not_found"),
                         QStringLiteral("No withdrawal with this id.")};
    const QString status = withdrawal->value(QLatin1String("status")).toString();
    // Also stops a second cancel: the first one sets "cancelled", so the amount cannot be given
    // back twice.
    if (status != QLatin1String("requested"))
        throw ApiFailure{409, QStringLiteral("invalid_state"),
                         QStringLiteral("Only a requested withdrawal can be cancelled; this one is "
                                        "%1.")
                             .arg(status)};
    // The full amount including the fee, since that is what was taken from the available balance.
    const qint64 amount = withdrawal->value(QLatin1String("amount_minor")).toInteger();
    withdrawal->insert(QStringLiteral("status"), QStringLiteral("cancelled"));
    withdrawal->insert(QStringLiteral("completed_at"), WireDate::now());
    adjust(m_state.earnings, "available_minor", amount);
    adjust(m_state.earnings, "pending_withdrawal_minor", -amount);
    return HttpReply::json(*withdrawal);
}

// Records consent to the terms in force on an existing profile. The client must name the version
// it accepts, which shows it is not agreeing to a text that has since been replaced.
HttpReply BusinessEndpoints::acceptTerms(const RecordedRequest& request) {
    QJsonObject& performer = Checks::performer(m_state);
    const QString version = JsonBody::parse(request).requiredString("terms_version");
    const QString current = m_state.terms.value(QLatin1String("version")).toString();
    if (version != current)
        throw outdatedTerms(current);
    // Replaces the whole terms object, so nothing from an earlier acceptance remains in it.
    performer.insert(QStringLiteral("terms"), QJsonObject{{"current_version", current},
                                                          {"accepted_version", current},
                                                          {"accepted_at", WireDate::now()},
                                                          {"acceptance_required", false}});
    StandinState::touch(performer);
    return HttpReply::json(performer);
}

// Creates the account's single business profile. The order of checks decides which error a request
// with several faults gets: missing fields, an existing profile, outdated terms, no consent, an
// unknown category, then the form of each text. The state is written after the last of them.
HttpReply BusinessEndpoints::registerPerformer(const RecordedRequest& request) {
    const JsonBody body = JsonBody::parse(request);
    const QString fullName = body.requiredString("full_name");
    const QString email = body.requiredString("email");
    const QString phone = body.requiredString("phone");
    const QString stageName = body.requiredString("stage_name");
    const QString categorySlug = body.requiredString("category");
    const auto bio = body.optionalString("bio");
    const QString termsVersion = body.requiredString("terms_version");
    const bool accepted = body.requiredBool("accept_terms");

    if (m_state.performer)
        throw ApiFailure{409, QStringLiteral("performer_exists"),
                         QStringLiteral("This account already has a business profile.")};
    const QString current = m_state.terms.value(QLatin1String("version")).toString();
    if (termsVersion != current)
        throw outdatedTerms(current);
    if (!accepted)
        throw ApiFailure{422, QStringLiteral("terms_not_accepted"),
                         QStringLiteral("Accept the business terms to register.")};
    // Stays empty when no slug matches, which the check below uses as "not found". The loop does
    // not stop at a match, so the last of several equal slugs would win.
    QJsonObject category;
    for (const QJsonObject& c : std::as_const(m_state.businessCategories)) {
        if (c.value(QLatin1String("slug")).toString() == categorySlug)
            category = c;
    }
    if (category.isEmpty())
        throw ApiFailure{422, QStringLiteral("invalid_category"),
                         QStringLiteral("Unknown business category \"%1\".").arg(categorySlug)};
    static const QRegularExpression emailForm(
        QStringLiteral("^[^@\\s]+@[^@\\s.][^@\\s]*\\.[^@\\s]+$"));
    static const QRegularExpression phoneForm(QStringLiteral("^\\+?[0-9]{9,15}$"));
    // Blanks and hyphens are dropped before matching, so "+12 345-678 901" becomes "+12345678901",
    // whose 11 digits pass. Other separators, such as dots or brackets, stay in and are refused.
    QString cleanPhone = phone;
    cleanPhone.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    const QString name = Checks::text(fullName, "full_name", 2, 80);
    if (!emailForm.match(email.trimmed()).hasMatch())
        Checks::invalid(QStringLiteral("\"email\" must be an e-mail address."));
    if (!phoneForm.match(cleanPhone).hasMatch())
        Checks::invalid(QStringLiteral("\"phone\" must be a phone number of 9 to 15 digits."));
    const QString stage = Checks::text(stageName, "stage_name", 2, 60);
    // A minimum of 0 lets a blank bio through. It then counts the same as a bio that was not sent.
    const QString about = bio ? Checks::text(*bio, "bio", 0, 500) : QString();

    // One reading for consent, creation and update, so the three times in a new profile are equal.
    const QString now = WireDate::now();
    QJsonObject performer{{"id", RandomText::id(QStringLiteral("prf"))},
                          {"account_id", m_state.account.value(QLatin1String("id"))},
                          {"stage_name", stage},
                          {"full_name", name},
                          {"email", email.trimmed().toLower()},
                          {"phone", cleanPhone},
                          {"category", category},
                          {"status", "pending"},
                          {"registration_source", "business_app"},
                          {"terms", QJsonObject{{"current_version", current},
                                                {"accepted_version", current},
                                                {"accepted_at", now},
                                                {"acceptance_required", false}}},
                          {"code", RandomText::businessCode()},
                          {"created_at", now},
                          {"updated_at", now}};
    // A profile without a bio has no such key at all, rather than an empty text. This must come
    // before the profile is stored, because the state receives a copy.
    if (!about.isEmpty())
        performer.insert(QStringLiteral("bio"), about);
    m_state.performer = performer;
    // toArray gives a copy, so the longer list has to be written back into the account. The
    // contains check keeps the role from being listed twice.
    QJsonArray roles = m_state.account.value(QLatin1String("roles")).toArray();
    if (!roles.contains(QStringLiteral("performer"))) {
        roles.append(QStringLiteral("performer"));
        m_state.account.insert(QStringLiteral("roles"), roles);
    }
    Fixture::giveFreshProfileData(m_state);
    // Written after giveFreshProfileData, so the bio from this request is what the link page ends
    // up with. Here an empty text is stored too, unlike in the profile.
    m_state.linkPage.insert(QStringLiteral("bio"), about);
    return HttpReply::json(performer, 201);
}

HttpReply BusinessEndpoints::categories() {
    QJsonArray list;
    for (const QJsonObject& c : std::as_const(m_state.businessCategories))
        list.append(c);
    return HttpReply::json(list);
}

// Adds a push device or replaces the entry with the same token. It does not ask for a business
// profile, so an account can call it before registering one.
HttpReply BusinessEndpoints::registerDevice(const RecordedRequest& request) {
    const JsonBody body = JsonBody::parse(request);
    const QString app = body.requiredString("app");
    const QString platform = body.requiredString("platform");
    const QString token = body.requiredString("token");
    const QString environment = body.requiredString("environment");
    if (app != QLatin1String("performer") && app != QLatin1String("attendee"))
        Checks::invalid(QStringLiteral("\"app\" must be \"performer\" or \"attendee\"."));
    if (platform != QLatin1String("apns") && platform != QLatin1String("fcm"))
        Checks::invalid(QStringLiteral("\"platform\" must be \"apns\" or \"fcm\"."));
    if (environment != QLatin1String("production") && environment != QLatin1String("sandbox"))
        Checks::invalid(QStringLiteral("\"environment\" must be \"production\" or \"sandbox\"."));
    if (token.trimmed().isEmpty())
        Checks::invalid(QStringLiteral("\"token\" must not be empty."));
    // Removing before appending keeps one entry per token, so a repeated PUT updates the device
    // and does not list it twice. Tokens are compared exactly as sent; trimming serves the
    // emptiness check alone.
    m_state.pushDevices.removeIf(
        [&](const QJsonObject& d) { return d.value(QLatin1String("token")).toString() == token; });
    // Stores the body as received, including fields that are not checked above.
    m_state.pushDevices.append(body.object());
    return HttpReply::noContent();
}

// An unknown token also gets the empty success reply, so a client may repeat the call without
// handling an error.
HttpReply BusinessEndpoints::unregisterDevice(const RecordedRequest& request) {
    const QString token = JsonBody::parse(request).requiredString("token");
    m_state.pushDevices.removeIf(
        [&](const QJsonObject& d) { return d.value(QLatin1String("token")).toString() == token; });
    return HttpReply::noContent();
}

// Each call makes a new random token and an expiry 15 minutes ahead. The base address loses its
// trailing slash because the appended path starts with one.
HttpReply BusinessEndpoints::supportLink() {
    const qint64 expires = WireDate::nowUsec() + 15 * WireDate::minute;
    return HttpReply::json(QJsonObject{{"url", m_state.baseUrl.toString(QUrl::StripTrailingSlash) +
                                                   "/support?t=" + RandomText::token(18)},
                                       {"expires_at", WireDate::format(expires)}});
}

} // namespace vundel::standin
