// Dates: whatever parses is written again, and the written text parses to the same form.

#include "FuzzSupport.h"
#include "model/ApiDate.h"

using namespace vundel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    const auto parsed = parseAPIDate(text);
    if (!parsed)
        return 0;
    const QByteArray written = encodeAPIDate(*parsed);
    const auto again = parseAPIDate(QString::fromLatin1(written));
    if (!again)
        fuzz::fail("a written date does not parse", text.toUtf8() + " -> " + written);
    if (encodeAPIDate(*again) != written)
        fuzz::fail("a date does not write the same twice", written);
    return 0;
}
