// Text helpers that take outside text: masks, phone numbers, codes, trims and path segments.
// The first byte picks the helper.

#include "FuzzSupport.h"
#include "model/TextFormatting.h"
#include "model/UrlPath.h"

using namespace vundel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(fuzz::bytes(data + 1, size - 1));
    switch (data[0] % 7) {
    case 0:
        (void)isValidMobileNumber(text);
        (void)formatPhone(text);
        break;
    case 1:
        (void)maskPhone(text);
        break;
    case 2:
        (void)maskName(text);
        break;
    case 3:
        (void)displayedBusinessCode(text);
        break;
    case 4:
        if (const auto segment = pathSegment(text)) {
            // One segment: nothing in it may end the path or start a query.
            if (segment->contains('/') || segment->contains('?') || segment->contains('#') ||
                segment->isEmpty() || *segment == "." || *segment == "..")
                fuzz::fail("a path segment escapes", *segment);
        }
        break;
    case 5:
        if (trimmedSpacesAndTabs(text).size() > text.size())
            fuzz::fail("a trim made text longer");
        break;
    case 6: {
        QList<QChar> characters(text.begin(), text.end());
        (void)groupDigits(characters);
        (void)formatRWF(qint64(text.size()) * 1'000'003 - 7);
        break;
    }
    }
    return 0;
}
