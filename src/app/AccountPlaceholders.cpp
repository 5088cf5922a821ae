/*
 * Maps a sign-in state to a plain placeholder screen made of a title, an icon name and a line of
 * text. It has the same signature as the function in AccountScreens.cpp, so a program can link
 * only one of the two. The context is ignored, and each call builds a new widget without passing a
 * parent, which leaves ownership to the caller.
 */
#include "AccountPlaceholders.h"

#include "PlaceholderScreens.h"

namespace vundel {

QWidget* accountScreenFor(const AppContext&, const AuthModel::State& state) {
    using Kind = AuthModel::State::Kind;
    switch (state.kind()) {
    case Kind::signedOut:
        return new PlaceholderScreen(QStringLiteral("Sign in"), QStringLiteral("envelope"),
                                     QStringLiteral("Sign in with a code sent by e-mail."));
    case Kind::needsRegistration:
        return new PlaceholderScreen(QStringLiteral("Register"),
                                     QStringLiteral("person.text.rectangle"),
                                     QStringLiteral("Register your business."));
    case Kind::needsTerms:
        return new PlaceholderScreen(QStringLiteral("Business terms"), QStringLiteral("doc.text"),
                                     QStringLiteral("Read and accept the business terms."));
    case Kind::pending:
        return new PlaceholderScreen(QStringLiteral("Waiting for approval"),
                                     QStringLiteral("hourglass"), {});
    case Kind::rejected:
        return new PlaceholderScreen(QStringLiteral("Not approved"), QStringLiteral("xmark.circle"),
                                     {});
    case Kind::suspended:
        return new PlaceholderScreen(QStringLiteral("Suspended"), QStringLiteral("lock.fill"), {});
    case Kind::deleted:
        // The text is the state's export e-mail when it has one, else empty.
        return new PlaceholderScreen(QStringLiteral("Account deleted"),
                                     QStringLiteral("checkmark.circle"),
                                     state.exportEmail().value_or(QString()));
    // Kinds without a case, such as ready, get an untitled screen rather than null.
    default:
        return new PlaceholderScreen(QString(), QStringLiteral("questionmark"), {});
    }
}

} // namespace vundel
