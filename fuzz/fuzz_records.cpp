// Every record the service answers with: whatever decodes encodes, and what it encodes
// to decodes again to the same bytes.

#include "FuzzSupport.h"
#include "model/JsonCoder.h"
#include "model/Records.h"

#include <tuple>

using namespace vundel;

namespace {

using Types = std::tuple<Session, QList<Session>, Snapshot, Earnings, QList<Withdrawal>, Withdrawal,
                         Account, Performer, PerformerTerms, LinkPage, PerformerLink, QList<Venue>,
                         Venue, QList<VenuePerformance>, QList<PlaceSuggestion>, QList<PastPoster>,
                         QList<BusinessCategory>, QList<Block>, PerformerQr, SupportLink,
                         ImageURLResult, AvatarResult, DeletedAccount, QList<ConsoleTip>>;

// Being refused is a fair outcome only for the first decode, since the fuzzer's bytes may be
// anything. After that each exception is a failure, because the value came from the decoder
// itself. The two encodings are compared with each other, not with the input, which may hold
// whitespace the encoder would not write.
template <class T> void roundTrip(const QByteArray& json) {
    T value;
    try {
        value = apiDecoder().decode<T>(json);
    } catch (const DecodingError&) {
        return;
    }
    QByteArray first;
    try {
        first = apiEncoder().encode(value);
    } catch (const std::exception& e) {
        fuzz::fail("a decoded record does not encode", e.what());
    }
    QByteArray second;
    try {
        second = apiEncoder().encode(apiDecoder().decode<T>(first));
    } catch (const std::exception& e) {
        fuzz::fail("an encoded record does not decode", first + "\n" + e.what());
    }
    if (first != second)
        fuzz::fail("encoding is not stable", first + "\n" + second);
}

// Turns a runtime number into a compile-time type: the fold compares `which` with each index and
// runs the single `roundTrip` that matches.
template <size_t... I>
void dispatch(size_t which, const QByteArray& json, std::index_sequence<I...>) {
    ((which == I ? roundTrip<std::tuple_element_t<I, Types>>(json) : void()), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the type and the rest is the JSON. With 24 types, byte 25 gives 1,
    // `QList<Session>`; reordering the tuple changes what saved inputs test.
    const size_t which = data[0] % std::tuple_size_v<Types>;
    dispatch(which, fuzz::bytes(data + 1, size - 1),
             std::make_index_sequence<std::tuple_size_v<Types>>());
    return 0;
}
