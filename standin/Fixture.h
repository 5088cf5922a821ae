#pragma once

#include "StandinState.h"

#include <QUrl>

namespace vundel::standin {

// The seeded account. Dates are relative to the moment of seeding (the live session went
// live 42 minutes ago, the draft is planned in two days), so time windows and "live now"
// keep their meaning whenever a test runs; identifiers are fixed so tests can name them.
class Fixture {
public:
    enum class Kind {
        activePerformer, // an active solo performer with a year of history
        newcomer,        // signed in, attendee only, no business profile yet
    };

    static StandinState seeded(const QUrl& baseUrl, Kind kind = Kind::activePerformer);
    // What a freshly registered profile starts with: empty balance, page and QR code.
    static void giveFreshProfileData(StandinState& state);

    static constexpr char accountId[] = "acc_7f3a9c21e4b0";
    static constexpr char newcomerAccountId[] = "acc_5c2e8d1f9a70";
    static constexpr char performerId[] = "prf_4d1c7b9e2a53";
    static constexpr char businessCode[] = "K7Q2ZD";
    static constexpr char termsVersion[] = "2025.2";
    static constexpr char outdatedTermsVersion[] = "2024.1";

    static constexpr char draftSession[] = "ses_draft_friday";     // venue, schedule, goal
    static constexpr char plainDraftSession[] = "ses_draft_plain"; // no venue, schedule or goal
    static constexpr char liveSession[] = "ses_live_brunch";
    static constexpr char pausedSession[] = "ses_paused_sunset";
    static constexpr char endedSession[] = "ses_ended_newyear"; // the full summary
    static constexpr char endedFebSession[] = "ses_ended_valentine";
    static constexpr char endedJazzSession[] = "ses_ended_jazz"; // no reactions, whole seconds
    static constexpr char cancelledSession[] = "ses_cancelled_rain";

    static constexpr char rooftopVenue[] = "ven_inzora_rooftop";  // Kiyovu, from a place
    static constexpr char loungeVenue[] = "ven_sundowner_lounge"; // Kimihurura, from a place
    static constexpr char artsHubVenue[] = "ven_nyamirambo_arts"; // no address, place, lat/lng

    static constexpr char requestedWithdrawal[] = "wd_requested_0412";
    static constexpr char paidWithdrawal[] = "wd_paid_0117";
    static constexpr char rejectedWithdrawal[] = "wd_rejected_0302";

    static constexpr char foreverBlockedFan[] = "acc_fan_nightowl";
    static constexpr char sessionBlockedFan[] = "acc_fan_loudguy";

    static constexpr char spotlightLink[] = "lnk_tickets";
    static constexpr char embedLink[] = "lnk_single";
    static constexpr char hiddenLink[] = "lnk_merch";
    static constexpr char windowedLink[] = "lnk_presale"; // window opens in two days
    static constexpr char plainLink[] = "lnk_youtube";
};

} // namespace vundel::standin
