/*
 * Keeps a balance and a gift list current from server messages and mirrors both into the cache.
 * The base loop calls the hooks here when a connection starts and for each text, which is decoded,
 * stored, announced and queued for the cache. The set of seen ids belongs to one connection:
 * emptied at its start, refilled by a snapshot, it decides whether a gift is new or a repeat.
 */
#include "live/EarningsSocket.h"

#include "api/APIClient.h"
#include "api/DataCache.h"
#include "live/EarningsFrame.h"

#include <algorithm>

namespace vundel {

namespace {

const QString kEarningsKey = QStringLiteral("earnings");
const QString kGiftsKey = QStringLiteral("gifts");

} // namespace

EarningsSocket::EarningsSocket(APIClient* api, const LiveTiming& timing, QObject* parent)
    : LiveSocket(api, timing, parent) {
    // Cached values go straight into the members without a signal, and the live mark stays false.
    if (DataCache* cache = api ? api->cache() : nullptr) {
        m_earnings = cache->read<Earnings>(kEarningsKey);
        m_gifts = cache->read<QList<ConsoleTip>>(kGiftsKey);
    }
}

void EarningsSocket::setEarnings(std::optional<Earnings> earnings) {
    if (m_earnings == earnings)
        return;
    m_earnings = std::move(earnings);
    emit earningsChanged();
}

void EarningsSocket::setGifts(std::optional<QList<ConsoleTip>> gifts) {
    if (m_gifts == gifts)
        return;
    m_gifts = std::move(gifts);
    emit giftsChanged();
}

void EarningsSocket::start() {
    if (isLooping())
        return;
    // Set before the loop starts, because the loop may run to its end inside startLoop and set
    // closed, which connecting would then overwrite.
    setStatus(Status::connecting);
    startLoop();
}

EarningsSocket::~EarningsSocket() {
    flushCache();
}

void EarningsSocket::stop() {
    stopLoop();
    m_liveEarnings = false;
    setStatus(Status::closed);
    flushCache();
}

void EarningsSocket::flushCache() {
    if (DataCache* cache = api() ? api()->cache() : nullptr)
        cache->flush();
}

QUrl EarningsSocket::address() const {
    return api() ? api()->earningsSocketURL() : QUrl();
}

void EarningsSocket::connectionStarting() {
    m_seenIds.clear();
    // The old balance stays readable; only its live mark falls, and listeners are told only if it
    // was set.
    if (std::exchange(m_liveEarnings, false))
        emit earningsChanged();
}

void EarningsSocket::receiveEarnings(const Earnings& earnings) {
    const bool first = !std::exchange(m_liveEarnings, true);
    if (m_earnings == earnings) {
        // An equal balance still signals the first time on a connection, since hasLiveEarnings has
        // just turned true.
        if (first)
            emit earningsChanged();
        return;
    }
    m_earnings = earnings;
    emit earningsChanged();
}

template <class T> void EarningsSocket::writeToCache(const QString& key, const T& value) {
    // A burst of gifts must not cost a disk write each: the file follows within a second.
    if (DataCache* cache = api() ? api()->cache() : nullptr)
        cache->writeSoon(key, value);
}

void EarningsSocket::storeEarnings(const Earnings& earnings) {
    receiveEarnings(earnings);
    writeToCache(kEarningsKey, earnings);
}

void EarningsSocket::storeGifts(QList<ConsoleTip> gifts) {
    setGifts(gifts);
    writeToCache(kGiftsKey, gifts);
}

LiveSocket::FrameOutcome EarningsSocket::textReceived(const QByteArray& utf8) {
    const std::optional<EarningsFrame> frame = EarningsFrame::tryDecode(utf8);
    if (!frame)
        return FrameOutcome::more;
    if (const auto* f = frame->as<EarningsFrame::SnapshotFrame>()) {
        // Resets the reconnect delay and lets later gift frames on this connection reach the
        // callback.
        noteSnapshot();
        m_seenIds.clear();
        for (const ConsoleTip& gift : f->gifts)
            m_seenIds.insert(gift.id);
        receiveEarnings(f->earnings);
        setGifts(f->gifts);
        // Follows the balance and gifts, so whoever reacts to the live status already reads the
        // new data.
        setStatus(Status::live);
        writeToCache(kEarningsKey, f->earnings);
        writeToCache(kGiftsKey, f->gifts);
    } else if (const auto* f = frame->as<EarningsFrame::GiftFrame>()) {
        storeEarnings(f->earnings);
        const bool isNew = !m_seenIds.contains(f->gift.id);
        m_seenIds.insert(f->gift.id);
        QList<ConsoleTip> gifts = m_gifts.value_or(QList<ConsoleTip>());
        if (isNew) {
            gifts.prepend(f->gift);
            // The list is newest first, so the cut drops the oldest: after a snapshot of 150
            // gifts, one new gift makes 151 and leaves 100.
            if (gifts.size() > kGiftLimit)
                gifts.resize(kGiftLimit);
            storeGifts(std::move(gifts));
            // A gift that arrives before the connection's snapshot joins the list but is not
            // reported.
            if (connectionHadSnapshot() && m_onGift)
                m_onGift(f->gift);
        } else {
            // A repeat changes the entry in place and is not news.
            const auto same = std::find_if(gifts.begin(), gifts.end(),
                                           [&](const ConsoleTip& g) { return g.id == f->gift.id; });
            // A repeat of a gift already cut from the list finds no entry, and the list stays as
            // it is.
            if (same != gifts.end()) {
                *same = f->gift;
                storeGifts(std::move(gifts));
            }
        }
    } else if (const auto* f = frame->as<EarningsFrame::EarningsOnly>()) {
        storeEarnings(f->earnings);
    }
    return FrameOutcome::more;
}

} // namespace vundel
