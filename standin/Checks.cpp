/*
 * Holds the checks that endpoints share, so that the same fault gets the same status and code
 * wherever it is found. A failed check throws an ApiFailure and ends the handler, so callers put
 * checks before their changes. The last two helpers throw nothing: one tests an address, the other
 * formats an amount.
 */
#include "Checks.h"

#include "ApiFailure.h"
#include "RecordedRequest.h"
#include "StandinState.h"

#include <QUrl>

namespace vundel::standin {

namespace {

// 10,485,760 bytes; a body of exactly this size is still accepted.
constexpr qsizetype maxUploadBytes = 10 * 1024 * 1024;

} // namespace

// Returns the stored profile itself, so callers such as acceptTerms can edit it in place. The
// reference holds only as long as the state keeps that profile.
QJsonObject& Checks::performer(StandinState& state) {
    if (!state.performer)
        throw ApiFailure{404, QStringLiteral("performer_not_found"),
                         QStringLiteral("This account has no business profile yet.")};
    return *state.performer;
}

// An account without a profile passes; combine this with performer() where one is required. A
// newly registered profile is "pending" and is refused.
void Checks::activePerformer(const StandinState& state) {
    if (state.performer &&
        state.performer->value(QLatin1String("status")).toString() != QLatin1String("active"))
        throw ApiFailure{403, QStringLiteral("performer_not_active"),
                         QStringLiteral("Your business profile is not active.")};
}

// The caller works out whether the request touches a paid feature and passes that as needed; with
// false nothing is refused. Either flag on the link page is enough to pass.
void Checks::premium(const StandinState& state, bool needed) {
    const QJsonObject premium = state.linkPage.value(QLatin1String("premium")).toObject();
    if (needed && !premium.value(QLatin1String("active")).toBool() &&
        !premium.value(QLatin1String("free_for_everyone")).toBool())
        throw ApiFailure{403, QStringLiteral("premium_required"),
                         QStringLiteral("This is a Pro feature of the link page.")};
}

void Checks::imageUpload(const RecordedRequest& request, const StandinState& state) {
    if (!state.mediaAvailable)
        throw ApiFailure{503, QStringLiteral("media_unavailable"),
                         QStringLiteral("Image storage is unavailable.")};
    // Cuts off parameters and ignores case, so "Image/PNG; q=1" is compared as "image/png".
    const QByteArray type = request.header("Content-Type").split(';').first().trimmed().toLower();
    static const QList<QByteArray> accepted{"image/jpeg", "image/png", "image/webp", "image/heic"};
    if (!accepted.contains(type))
        throw ApiFailure{415, QStringLiteral("unsupported_media_type"),
                         QStringLiteral("Send a JPEG, PNG, WebP or HEIC picture.")};
    if (request.body.isEmpty())
        throw ApiFailure{400, QStringLiteral("invalid_request"),
                         QStringLiteral("The request has no picture.")};
    if (request.body.size() > maxUploadBytes)
        throw ApiFailure{413, QStringLiteral("payload_too_large"),
                         QStringLiteral("Pictures may be at most 10 MB.")};
    // The content has to match the declared type, so a PNG sent as image/jpeg is refused. WebP is
    // recognised in two places, since four size bytes stand between "RIFF" and "WEBP". On a short
    // body mid returns fewer bytes, and the comparison simply fails.
    const bool looksRight = (type == "image/jpeg" && request.body.startsWith("\xFF\xD8\xFF")) ||
                            (type == "image/png" && request.body.startsWith("\x89PNG\r\n\x1A\n")) ||
                            (type == "image/webp" && request.body.startsWith("RIFF") &&
                             request.body.mid(8, 4) == "WEBP") ||
                            (type == "image/heic" && request.body.mid(4, 4) == "ftyp");
    if (!looksRight)
        throw ApiFailure{422, QStringLiteral("invalid_image"),
                         QStringLiteral("The picture is not a valid %1 file.")
                             .arg(QString::fromLatin1(type.mid(6)).toUpper())};
}

void Checks::invalid(const QString& message) {
    throw ApiFailure{422, QStringLiteral("validation_failed"), message};
}

// Lengths are measured after trimming and both limits are inclusive. Callers must store the
// returned text, not the one they passed in.
QString Checks::text(const QString& value, const QString& field, int min, int max) {
    const QString trimmed = value.trimmed();
    if (trimmed.size() < min || trimmed.size() > max) {
        // With a minimum of 0 an empty text does not get this far, as it already passed the length
        // check.
        if (min > 0 && trimmed.isEmpty())
            invalid(QStringLiteral("\"%1\" must not be empty.").arg(field));
        invalid(QStringLiteral("\"%1\" must be %2 to %3 characters long.")
                    .arg(field)
                    .arg(min)
                    .arg(max));
    }
    return trimmed;
}

// The host check turns away texts that parse as a URL but name no server, such as a bare path.
bool Checks::isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// Inserts commas from the right, so earlier positions stay valid: 1234567 becomes "1234,567" at 4,
// then "1,234,567" at 1. The loop stops at 0, so 100 gets no leading comma.
QString Checks::grouped(qint64 amountMinor) {
    QString digits = QString::number(amountMinor);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits + QStringLiteral(" RWF");
}

} // namespace vundel::standin
