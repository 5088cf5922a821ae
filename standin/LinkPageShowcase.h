#pragma once

namespace vundel::standin {

class StandinState;

// A fuller link page for the demo: every theme and network the app knows, Pro or free, and
// links of every kind and state (spotlight, players, scheduled, ended, hidden, and one of a
// kind the app does not know yet).
class LinkPageShowcase {
public:
    static void apply(StandinState& state, bool pro);

    static constexpr char soundcloudLink[] = "lnk_jazz_set";
    static constexpr char bookingLink[] = "lnk_bookings";
    static constexpr char endedLink[] = "lnk_valentine";
    static constexpr char futureKindLink[] = "lnk_poll"; // kind "poll"
    static constexpr char hiddenPlayerLink[] = "lnk_old_ep";
};

} // namespace vundel::standin
