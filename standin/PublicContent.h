#pragma once

#include "HttpReply.h"

namespace vundel::standin {

struct RecordedRequest;
class StandinState;

// What is fetched without a bearer token: pictures (uploaded or seeded, under /media/),
// the photo of a searchable place, and the support page that a support link opens.
class PublicContent {
public:
    explicit PublicContent(const StandinState& state) : m_state(state) {}

    static bool handles(const RecordedRequest& request);
    HttpReply handle(const RecordedRequest& request) const;

private:
    HttpReply placePhoto(const QString& placeId) const;

    const StandinState& m_state;
};

} // namespace vundel::standin
