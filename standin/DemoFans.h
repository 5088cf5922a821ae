#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace vundel::standin {

class LiveFeeds;
class StandinState;

// Demo mode: fans in the live session send gifts, messages, song requests and reactions
// every few seconds, moving the totals, the cursor and the balance like a real audience.
class DemoFans : public QObject {
    Q_OBJECT

public:
    enum class Event { gift, message, request, reaction };

    DemoFans(StandinState& state, LiveFeeds& feeds, QObject* parent = nullptr);

    void start(std::chrono::milliseconds interval = std::chrono::seconds(4));
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One event picked at random (gifts most often); false when no session is live.
    bool step();
    bool step(Event event);
    // `count` frames at once, gifts and messages in turn from a crowd of 200 fans; the
    // frames sent (none when no session is live).
    int burst(int count);

private:
    StandinState& m_state;
    LiveFeeds& m_feeds;
    QTimer m_timer;
};

} // namespace vundel::standin
