#pragma once

#include "model/ApiDate.h"
#include "model/Enums.h"
#include "model/RecordEquality.h"

#include <QList>
#include <QString>

#include <boost/describe/class.hpp>

#include <optional>

namespace vundel {

struct Account {
    QString id;
    QString externalSubject;
    QString username;
    QList<Role> roles;
};
BOOST_DESCRIBE_STRUCT(Account, (), (id, externalSubject, username, roles))

/// The user as the sign-in service reports it.
struct AuthUser {
    QString id;
    QString fullName;
    std::optional<QString> email;
};
BOOST_DESCRIBE_STRUCT(AuthUser, (), (id, fullName, email))

struct BusinessCategory {
    QString slug;
    QString label;
    bool canGoLive = false;
};
BOOST_DESCRIBE_STRUCT(BusinessCategory, (), (slug, label, canGoLive))
size_t qHash(const BusinessCategory& category, size_t seed = 0);

struct TermsStatus {
    QString currentVersion;
    std::optional<QString> acceptedVersion;
    std::optional<Date> acceptedAt;
    bool acceptanceRequired = false;
};
BOOST_DESCRIBE_STRUCT(TermsStatus, (),
                      (currentVersion, acceptedVersion, acceptedAt, acceptanceRequired))

/// The business or performer profile of the signed-in account.
struct Performer {
    QString id;
    QString accountId;
    QString stageName;
    std::optional<QString> fullName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> performanceType;
    std::optional<BusinessCategory> category;
    std::optional<bool> canGoLive;
    std::optional<QString> bio;
    PerformerStatus status = PerformerStatus::unknown;
    QString registrationSource;
    TermsStatus terms;
    std::optional<QString> avatarUrl;
    QString code;
    Date createdAt;
    Date updatedAt;
};
BOOST_DESCRIBE_STRUCT(Performer, (),
                      (id, accountId, stageName, fullName, email, phone, performanceType, category,
                       canGoLive, bio, status, registrationSource, terms, avatarUrl, code,
                       createdAt, updatedAt))

/// Going live allowed: the profile's own switch, else its category's, else yes.
inline bool goLiveAllowed(const Performer& performer) {
    if (performer.canGoLive)
        return *performer.canGoLive;
    return performer.category ? performer.category->canGoLive : true;
}

/// The business terms document.
struct PerformerTerms {
    QString version;
    /// Kept and shown as the server sent it; not read as a date.
    QString effectiveDate;
    /// Carried as received; never computed or compared by the client.
    QString sha256;
    QString contentMarkdown;
};
BOOST_DESCRIBE_STRUCT(PerformerTerms, (), (version, effectiveDate, sha256, contentMarkdown))

/// The registration body; only ever sent.
struct RegistrationInput {
    QString fullName;
    QString email;
    QString phone;
    QString stageName;
    QString category;
    std::optional<QString> bio;
    QString termsVersion;
    bool acceptTerms = false;
};
BOOST_DESCRIBE_STRUCT(RegistrationInput, (),
                      (fullName, email, phone, stageName, category, bio, termsVersion, acceptTerms))
template <> inline constexpr bool kRecordEquality<RegistrationInput> = false;

/// The profile update body; only ever sent.
struct PerformerUpdate {
    QString stageName;
    std::optional<QString> bio;
};
BOOST_DESCRIBE_STRUCT(PerformerUpdate, (), (stageName, bio))
template <> inline constexpr bool kRecordEquality<PerformerUpdate> = false;

struct AvatarResult {
    std::optional<QString> avatarUrl;
};
BOOST_DESCRIBE_STRUCT(AvatarResult, (), (avatarUrl))

struct DeletedAccount {
    std::optional<QString> exportEmail;
};
BOOST_DESCRIBE_STRUCT(DeletedAccount, (), (exportEmail))

} // namespace vundel
