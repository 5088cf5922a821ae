/*
 * Plays made-up audience events into whichever session is live, drawing fans, texts and amounts at
 * random from small tables. The timer calls the random step(), which weighs the kinds and hands on
 * to step(Event), and that sends through LiveFeeds. burst() takes another path for gifts: it adds
 * the tip to the state itself and pushes both frames, so their shape has to stay in step with
 * LiveFeeds::sendTip. Both paths ask the state for the live session first and send nothing without
 * one.
 */
#include "DemoFans.h"

#include "LiveFeeds.h"
#include "StandinState.h"

#include <QJsonObject>
#include <QRandomGenerator>

#include <iterator>

namespace vundel::standin {

namespace {

struct Fan {
    const char* accountId;
    const char* username;
};

// Not the fixture's fans: a crowd of their own, so demo events stand out in a feed.
constexpr Fan kFans[] = {
    {"acc_demo_ishimwe", "ishimwe.d"},   {"acc_demo_uwera", "uwera_g"},
    {"acc_demo_habimana", "habimana01"}, {"acc_demo_mutoni", "mutoni.sings"},
    {"acc_demo_nkusi", "nkusi_k"},
};

constexpr const char* kGiftNotes[] = {"Murakoze!", "You are amazing", "Encore!", "From table 4",
                                      "For my sister's birthday"};
constexpr const char* kChat[] = {"Greetings from Kicukiro!", "The sound is perfect tonight",
                                 "Can we get a slow one?", "Best Sunday ever",
                                 "Who is on the guitar?"};
constexpr struct {
    const char* title;
    const char* artist;
} kSongs[] = {{"Ndagukunda", ""},
              {"Umutima", "Keza Uwase"},
              {"Malaika", "Miriam Makeba"},
              {"Jerusalema", "Master KG"},
              {"Sweet Love", "Anita Baker"}};
constexpr const char* kReactions[] = {"heart", "fire", "clap", "party"};
constexpr qint64 kAmounts[] = {200, 500, 1000, 2000, 5000};

// N is deduced from the array, so a table can grow without a count to update. bounded() leaves out
// its upper limit, which keeps the index in range, and the reference stays valid because the
// tables live as long as the program.
template <class T, std::size_t N> const T& pick(const T (&items)[N]) {
    return items[QRandomGenerator::global()->bounded(int(N))];
}

} // namespace

DemoFans::DemoFans(StandinState& state, LiveFeeds& feeds, QObject* parent)
    : QObject(parent), m_state(state), m_feeds(feeds) {
    // The result of step() is ignored, so the timer keeps running while no session is live and
    // events begin again once one is.
    connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
}

void DemoFans::start(std::chrono::milliseconds interval) {
    m_timer.start(interval);
}

void DemoFans::stop() {
    m_timer.stop();
}

bool DemoFans::step() {
    // The roll is 0 to 99 and each limit is exclusive: 40% gifts, 20% messages, 15% requests and
    // the remaining 25% reactions. A roll of 59 is a message, 60 a request.
    const int roll = QRandomGenerator::global()->bounded(100);
    if (roll < 40)
        return step(Event::gift);
    if (roll < 60)
        return step(Event::message);
    if (roll < 75)
        return step(Event::request);
    return step(Event::reaction);
}

bool DemoFans::step(Event event) {
    const QString sessionId = m_state.liveSessionId();
    if (sessionId.isEmpty())
        return false;
    const Fan& fan = pick(kFans);
    const QString accountId = QLatin1String(fan.accountId);
    const QString username = QLatin1String(fan.username);
    switch (event) {
    case Event::gift: {
        const bool withNote = QRandomGenerator::global()->bounded(2) == 0;
        m_feeds.sendTip(sessionId, accountId, username, pick(kAmounts),
                        withNote ? QString::fromUtf8(pick(kGiftNotes)) : QString());
        break;
    }
    case Event::message:
        m_feeds.sendMessage(sessionId, accountId, username, QString::fromUtf8(pick(kChat)));
        break;
    case Event::request: {
        const auto& song = pick(kSongs);
        m_feeds.sendRequest(sessionId, accountId, username, QString::fromUtf8(song.title),
                            QString::fromUtf8(song.artist));
        break;
    }
    case Event::reaction:
        m_feeds.sendReaction(sessionId, QLatin1String(pick(kReactions)));
        break;
    }
    return true;
}

// Even turns are gifts and odd ones messages, so a count of 5 gives three gifts and two messages.
// Names repeat after 200 turns; as 200 is even, crowd.0 always gives and crowd.1 always writes.
int DemoFans::burst(int count) {
    const QString sessionId = m_state.liveSessionId();
    if (sessionId.isEmpty())
        return 0;
    // As LiveFeeds::sendTip, with the totals kept up to date here: summing every gift again
    // for each would make a long burst take longer than its client needs for it.
    QJsonObject totals = m_state.tipTotals(sessionId);
    const auto grow = [&totals](const char* key, qint64 amount) {
        totals.insert(QLatin1String(key), totals.value(QLatin1String(key)).toInteger() + amount);
    };
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i % 200);
        const QString accountId = QStringLiteral("acc_crowd_") + n;
        const QString username = QStringLiteral("crowd.") + n;
        if (i % 2 == 1) {
            m_feeds.sendMessage(sessionId, accountId, username, QString::fromUtf8(pick(kChat)));
            continue;
        }
        // The tip must be added before the frames are built: the cursor and the earnings are read
        // from the state afterwards. Fee and net come from the returned tip, so the fee rate is
        // not repeated here.
        const QJsonObject tip =
            m_state.addTip(sessionId, accountId, username, pick(kAmounts), QString());
        grow("count", 1);
        grow("gross_minor", tip.value(QLatin1String("amount_minor")).toInteger());
        grow("fee_minor", tip.value(QLatin1String("fee_minor")).toInteger());
        grow("net_minor", tip.value(QLatin1String("net_minor")).toInteger());
        m_feeds.pushConsole(sessionId,
                            QJsonObject{{"type", "tip"},
                                        {"cursor", m_state.activity.value(sessionId).cursor},
                                        {"tip", tip},
                                        {"totals", totals}});
        m_feeds.pushEarnings(
            QJsonObject{{"type", "gift"}, {"gift", tip}, {"earnings", m_state.earnings}});
    }
    return count;
}

} // namespace vundel::standin
