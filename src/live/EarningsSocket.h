#pragma once

#include "live/LiveSocket.h"
#include "model/Records.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace vundel {

/// The performer's earnings in real time: the latest balance and the recent gifts, newest
/// first, both kept in the response cache after every change so they show at once on the
/// next start, and every gift not seen before handed to the owner. It only listens.
class EarningsSocket : public LiveSocket {
    Q_OBJECT
    Q_PROPERTY(std::optional<vundel::Earnings> earnings READ earnings NOTIFY earningsChanged)
    Q_PROPERTY(std::optional<QList<vundel::ConsoleTip>> gifts READ gifts NOTIFY giftsChanged)

public:
    /// Gift frames grow the list up to this many; a snapshot is kept as it comes.
    static constexpr qsizetype kGiftLimit = 100;

    /// Starts from what the cache holds under "earnings" and "gifts".
    explicit EarningsSocket(APIClient* api, const LiveTiming& timing = {},
                            QObject* parent = nullptr);
    /// Writes the cache entries still waiting.
    ~EarningsSocket() override;

    const std::optional<Earnings>& earnings() const { return m_earnings; }
    /// Whether `earnings` came from the service on the current connection (a value from the
    /// cache or an earlier connection is no news); `earningsChanged` says when it turns.
    bool hasLiveEarnings() const { return m_liveEarnings; }
    const std::optional<QList<ConsoleTip>>& gifts() const { return m_gifts; }
    void setEarnings(std::optional<Earnings> earnings);
    void setGifts(std::optional<QList<ConsoleTip>> gifts);

    /// Called with each gift first seen after the connection's snapshot.
    void setOnGift(std::function<void(const ConsoleTip&)> onGift) { m_onGift = std::move(onGift); }

    /// Connects unless already started.
    void start();
    /// Ends the loop and closes with "going away"; keeps the earnings and gifts, and writes
    /// the cache entries still waiting.
    void stop();

signals:
    void earningsChanged();
    void giftsChanged();

protected:
    QUrl address() const override;
    void connectionStarting() override;
    FrameOutcome textReceived(const QByteArray& utf8) override;
    void connectionEnded(const std::optional<APIError>&) override {}

private:
    template <class T> void writeToCache(const QString& key, const T& value);
    void flushCache();
    void storeEarnings(const Earnings& earnings);
    void receiveEarnings(const Earnings& earnings);
    void storeGifts(QList<ConsoleTip> gifts);

    std::optional<Earnings> m_earnings;
    std::optional<QList<ConsoleTip>> m_gifts;
    std::function<void(const ConsoleTip&)> m_onGift;
    QSet<QString> m_seenIds;
    bool m_liveEarnings = false;
};

} // namespace vundel
