// The sign-in service's verify and refresh replies, and the keychain item's blob (a leading
// zero byte): either refused or read into tokens that store and read back unchanged.

#include "FuzzSupport.h"
#include "api/AuthClient.h"
#include "api/TokenStore.h"

using namespace vundel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    if (!input.isEmpty() && input[0] == '\0') {
        const auto tokens = decodeTokenBlob(input.mid(1));
        if (tokens) {
            const auto again = decodeTokenBlob(encodeTokenBlob(*tokens));
            if (!again || again->accessToken != tokens->accessToken ||
                again->refreshToken != tokens->refreshToken)
                fuzz::fail("a token blob does not read back");
        }
        return 0;
    }
    try {
        const AuthClient::SignedIn signedIn = AuthClient::signedIn(input);
        if (signedIn.tokens.accessToken.isEmpty())
            fuzz::fail("signed in without an access token");
    } catch (const std::exception&) {
    }
    return 0;
}
