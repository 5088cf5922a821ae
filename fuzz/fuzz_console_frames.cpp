// A console connection's frames, one per line, applied in order as the socket applies them.

#include "FuzzSupport.h"
#include "api/APIClient.h"
#include "live/ConsoleSocket.h"

#include <QCoreApplication>

using namespace vundel;

namespace {

// Exposes the socket's text handling as feed, so that each input runs through a new console until
// a frame's outcome is anything but more.
class FrameFeeder : public ConsoleSocket {
public:
    FrameFeeder() : ConsoleSocket(nullptr) {}
    bool feed(const QByteArray& utf8) { return textReceived(utf8) == FrameOutcome::more; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // QCoreApplication keeps references to argc and argv, so they are static like the app, which
    // is built once and serves all inputs.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    FrameFeeder console;
    console.setOnActivity([](const ConsoleSocket::Activity&) {});
    for (const QByteArray& frame : fuzz::bytes(data, size).split('\n')) {
        if (!console.feed(frame))
            break;
    }
    return 0;
}
