#pragma once

#include <QString>

namespace vundel {

/// Why a keychain job failed, told apart so that the log says what to mend.
enum class KeychainFailure {
    none,
    notFound,        // no item: no stored session, not a fault
    noSecretService, // no keyring daemon on the session bus, or no session bus at all
    accessDenied,    // the keyring is locked or the user refused
    other,
};

/// `error` is a `QKeychain::Error`; `detail` its error text, which is the only clue the
/// Secret Service backend gives when the service is missing.
KeychainFailure keychainFailure(int error, const QString& detail);

/// Leaves a failed job in the "vundel.api" log: a warning, or for a missing item a debug
/// line only. `operation` says what was asked ("read", "save", "delete"). Never the item.
void reportKeychainFailure(const char* operation, int error, const QString& detail);

} // namespace vundel
