// The earnings feed's frames, one per line, decoded as the socket reads them.

#include "FuzzSupport.h"
#include "live/EarningsFrame.h"

using namespace vundel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const QByteArray& frame : fuzz::bytes(data, size).split('\n')) {
        const auto decoded = EarningsFrame::tryDecode(frame);
        if (!decoded)
            continue;
        if (const auto* gift = decoded->as<EarningsFrame::GiftFrame>())
            if (gift->gift.id.isNull() && !gift->gift.id.isEmpty())
                fuzz::fail("impossible gift id");
    }
    return 0;
}
