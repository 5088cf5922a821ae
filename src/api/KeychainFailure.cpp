/*
 * Turns a keychain job's numeric error into one of a few causes and logs each cause at its own
 * level. The numeric code decides where it is specific; otherwise the error text is searched for
 * signs of a missing service. The reporter switches on the classifier's result, so both agree on
 * the cause, and neither keeps state between calls.
 */
#include "api/KeychainFailure.h"

#include "api/Logging.h"

#include <qt6keychain/keychain.h>

namespace vundel {

namespace {

// What the D-Bus layer says when nobody provides the Secret Service or there is no bus.
bool namesMissingService(const QString& detail) {
    // Matched as substrings in either case, so a name buried in a longer message still counts.
    static const char* const kHints[] = {
        "org.freedesktop.secrets", "ServiceUnknown",    "Could not connect",
        "Cannot autolaunch D-Bus", "No such interface",
    };
    for (const char* hint : kHints) {
        if (detail.contains(QLatin1String(hint), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

KeychainFailure keychainFailure(int error, const QString& detail) {
    switch (error) {
    case QKeychain::NoError:
        return KeychainFailure::none;
    case QKeychain::EntryNotFound:
        return KeychainFailure::notFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeychainFailure::accessDenied;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return KeychainFailure::noSecretService;
    default:
        return namesMissingService(detail) ? KeychainFailure::noSecretService
                                           : KeychainFailure::other;
    }
}

void reportKeychainFailure(const char* operation, int error, const QString& detail) {
    switch (keychainFailure(error, detail)) {
    // Success logs nothing, so callers can report each finished job without checking first.
    case KeychainFailure::none:
        return;
    case KeychainFailure::notFound:
        qCDebug(lcApi, "Keychain %s: no stored session", operation);
        return;
    case KeychainFailure::noSecretService:
        qCWarning(lcApi, "Keychain %s failed: no Secret Service on the session bus (%s)", operation,
                  qUtf8Printable(detail));
        return;
    case KeychainFailure::accessDenied:
        qCWarning(lcApi, "Keychain %s failed: access to the keyring was denied (%s)", operation,
                  qUtf8Printable(detail));
        return;
    case KeychainFailure::other:
        qCWarning(lcApi, "Keychain %s failed: %s", operation, qUtf8Printable(detail));
        return;
    }
}

} // namespace vundel
