// The terms' inline Markdown: any text parses or is refused, never more text than it was given.

#include "FuzzSupport.h"
#include "screens/account/InlineMarkdown.h"

using namespace vundel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    try {
        qsizetype total = 0;
        for (const TextRun& run : InlineMarkdown::parse(text)) {
            if (run.text.isEmpty())
                fuzz::fail("an empty run");
            total += run.text.size();
        }
        if (total > text.size())
            fuzz::fail("runs longer than the text", text.toUtf8());
    } catch (const InlineMarkdown::ParseError&) {
    }
    return 0;
}
