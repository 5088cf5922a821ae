/*
 * Turns a failed request into text a user can read and an exception that carries it. The envelope
 * supplies the optional code and message of an error body, and the text chooser weighs them
 * against the HTTP status. The exception then holds the status, the code and the chosen text
 * together.
 */
#include "api/APIError.h"

#include "model/JsonCoder.h"

#include <utility>

namespace vundel {

// The UTF-8 copy is made from the member, since the parameter has already been moved from. This
// relies on `m_message` being declared before `m_what`.
APIError::APIError(int status, std::optional<QString> code, QString message)
    : m_status(status), m_code(std::move(code)), m_message(std::move(message)),
      m_what(m_message.toUtf8()) {}

ErrorEnvelope ErrorEnvelope::read(const QByteArray& bytes) {
    return apiDecoder().tryDecode<ErrorEnvelope>(bytes).value_or(ErrorEnvelope{});
}

QString userMessage(int status, const std::optional<QString>& code,
                    const std::optional<QString>& serverMessage) {
    // An unlisted code is not an error here: it falls through to the status rules. With 409 and
    // the server text "Taken" the result is "Taken"; with 500 and the same text it is the general
    // one.
    if (code) {
        const QString& c = *code;
        if (c == u"account_deleted")
            return QStringLiteral("This account was deleted.");
        if (c == u"invalid_credentials")
            return QStringLiteral("That code didn\u2019t work. Check it or ask for a new one.");
        if (c == u"terms_acceptance_required")
            return QStringLiteral("Accept the current business terms before going live.");
        if (c == u"balance_unavailable")
            return serverMessage.value_or(
                QStringLiteral("Your balance is being checked by VUNDEL. Withdrawals are paused "
                               "until then."));
        if (c == u"media_unavailable")
            return QStringLiteral(
                "Image uploads are unavailable right now. Please try again shortly.");
        if (c == u"places_unavailable")
            return QStringLiteral(
                "Venue search is unavailable right now. You can still type the venue in.");
        if (c == u"insufficient_balance")
            return QStringLiteral("Your available balance is lower than this amount.");
        if (c == u"terms_version_outdated")
            return QStringLiteral(
                "The business terms were updated. Read the new version and accept again.");
    }
    // An empty server text is skipped, so a 400 without words ends in the default below.
    if ((status == 400 || status == 409 || status == 422) && serverMessage &&
        !serverMessage->isEmpty())
        return *serverMessage;
    switch (status) {
    case 401:
        return messages::kSignInAgain;
    case 403:
        return serverMessage.value_or(QStringLiteral("You don\u2019t have access to this."));
    case 429:
        return QStringLiteral("Too many tries. Wait a minute and try again.");
    case 503:
        return messages::kTrouble;
    default:
        return messages::kSomethingWrong;
    }
}

} // namespace vundel
