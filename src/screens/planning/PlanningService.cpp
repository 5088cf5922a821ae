/*
 * Loads, caches and replaces the performer's QR code, decodes its PNG for views, and sends posters
 * through a queue per session. The record and the PNG arrive by separate requests; views hear of
 * both through `qrChanged` and then ask `qrPicture` for the size they need. Other calls may change
 * the state while a coroutine is suspended, so two counters mark late results: `m_epoch` for loads
 * and `m_pictureGeneration` for decodes. `sendPosters` keeps taking its session's waiting choice
 * until none is left.
 */
#include "screens/planning/PlanningService.h"

#include "ui/ImageTools.h"
#include "ui/RemotePictures.h"

#include <QLoggingCategory>
#include <QPointer>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcPlanningService, "vundel.screens.planning.service")

namespace vundel {

namespace {
const QString kQRKey = QStringLiteral("qr");
const QString kPNGKey = QStringLiteral("qr-png");
} // namespace

PlanningService::PlanningService(APIClient* api)
    : AreaService(api), m_qr(new SharedLoadable<PerformerQr>(this, kQRKey)) {
    connect(m_qr, &SharedValue::changed, this, &PlanningService::qrChanged);
    connect(this, &AreaService::signedOut, this, &PlanningService::forget);
}

// Raising the epoch drops loads under way, so their answers cannot bring the forgotten code back.
// `m_sending` and `m_replacing` are left alone, because the running coroutines clear them when
// they end.
void PlanningService::forget() {
    ++m_epoch;
    m_png.reset();
    dropPictures();
    m_waiting.clear();
    emit qrChanged();
}

// The outer optional tells whether the cache was asked, the inner one whether there is a PNG. A
// miss is remembered too, so the cache is not read again on the next call.
const std::optional<QByteArray>& PlanningService::qrPNG() const {
    if (!m_png) {
        DataCache* cache = this->cache();
        m_png = cache ? cache->readData(kPNGKey) : std::nullopt;
    }
    return *m_png;
}

QImage PlanningService::qrPicture(QSize shown) {
    if (const auto found = m_pictures.constFind(shown); found != m_pictures.constEnd())
        return *found;
    const std::optional<QByteArray>& png = qrPNG();
    if (!png || png->isEmpty())
        return {};
    // Several calls for one size may come before its decode ends; the set lets only the first of
    // them start one.
    if (!m_decoding.contains(shown)) {
        m_decoding.insert(shown);
        decodeQR(*png, shown, m_pictureGeneration);
        // A decode that was over before it was awaited has finished already.
        if (const auto found = m_pictures.constFind(shown); found != m_pictures.constEnd())
            return *found;
    }
    return {};
}

// The bytes are taken by value, since `m_png` may be replaced while the worker still decodes.
QCoro::Task<void> PlanningService::decodeQR(QByteArray png, QSize shown, quint64 generation) {
    QPointer<PlanningService> self(this);
    // Its bytes decide: a PNG (or JPEG) only, decoded off the window's thread.
    const QImage picture = co_await ImageTools::decodedToShowOffThread(
        std::move(png), shown, RemotePictures::kMaxPixelSize);
    // Replaced, reloaded or signed out meanwhile: the picture is of a dead PNG.
    if (!self || generation != self->m_pictureGeneration)
        co_return;
    self->m_decoding.remove(shown);
    // A null picture is stored as well: `qrPicture` then finds it in the hash instead of decoding
    // the same bad bytes on each call.
    self->m_pictures.insert(shown, picture);
    if (picture.isNull())
        qCWarning(lcPlanningService) << "the QR picture does not decode";
    emit self->qrChanged();
}

// Clearing alone is not enough, as a running decode would still insert its picture. With the
// generation raised from 4 to 5, a decode started at 4 returns without touching either container.
void PlanningService::dropPictures() {
    ++m_pictureGeneration;
    m_pictures.clear();
    m_decoding.clear();
}

void PlanningService::setPNG(std::optional<QByteArray> png) {
    m_png = std::move(png);
    dropPictures();
    emit qrChanged();
}

QCoro::Task<void> PlanningService::loadQR(CancelToken cancel) {
    const Run run = begin();
    QPointer<APIClient> client = api();
    if (!client)
        co_return;
    QPointer<PlanningService> self(this);
    // Remembers the state the load belongs to. If it starts at epoch 0 and a replacement raises
    // that to 1, the late answer fails the comparison and reaches neither memory nor cache.
    const quint64 epoch = m_epoch;
    // Cached only once it is known to be applied.
    std::optional<Loadable<PerformerQr>> next = co_await refreshedUnlessKept<PerformerQr>(
        qr(), std::nullopt, client->fetchQR(cancel), cache(), client);
    if (!run || cancel.isCancelled() || epoch != self->m_epoch)
        co_return;
    // An empty `next` leaves the record as it is, and a state without a value is set but not
    // cached. The picture is requested in either case.
    if (next) {
        if (const PerformerQr* value = next->value(); value && self->cache())
            self->cache()->write(kQRKey, *value);
        self->m_qr->set(std::move(*next));
    }
    std::optional<QByteArray> png;
    try {
        png = co_await client->fetchQRImage(cancel);
    } catch (...) {
        // The earlier picture (or none) stays.
    }
    if (!png || !run || cancel.isCancelled() || epoch != self->m_epoch)
        co_return;
    if (DataCache* cache = self->cache())
        cache->writeData(kPNGKey, *png);
    self->setPNG(*png);
}

void PlanningService::replaceQR() {
    if (m_replacing || !api())
        return;
    // Set before the coroutine starts, so a second call already returns at the check above.
    m_replacing = true;
    emit qrChanged();
    runReplace();
}

QCoro::Task<void> PlanningService::runReplace() {
    const Run run = begin();
    QPointer<PlanningService> self(this);
    QPointer<APIClient> client = api();
    std::optional<PerformerQr> fresh;
    std::exception_ptr error;
    try {
        fresh = co_await client->rotateQR();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (!run || !fresh) {
        // Signed out meanwhile: the answer writes nothing.
        self->m_replacing = false;
        emit self->qrChanged();
        emit self->qrReplaceFinished(false, run ? error : nullptr);
        co_return;
    }
    // The old code is dead: it is never shown, saved or shared again.
    if (DataCache* cache = self->cache()) {
        cache->write(kQRKey, *fresh);
        cache->remove(kPNGKey);
    }
    // Read after the raise: older loads no longer match, while this replacement's own picture
    // request does. A sign-out raises it once more, which makes `current` false below.
    const quint64 epoch = ++self->m_epoch;
    // This fills the outer optional with an empty inner one, meaning "known to have no PNG". A
    // plain `reset()` would send `qrPNG` back to the cache.
    self->m_png = std::optional<QByteArray>();
    self->dropPictures();
    self->m_qr->set(Loadable<PerformerQr>::loaded(*fresh));
    std::optional<QByteArray> png;
    try {
        png = co_await client->fetchQRImage();
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    const bool current = run && epoch == self->m_epoch;
    if (png && current) {
        if (DataCache* cache = self->cache())
            cache->writeData(kPNGKey, *png);
        self->setPNG(*png);
    }
    self->m_replacing = false;
    emit self->qrChanged();
    // Success needs the picture too. When only its request fails, the new record stays applied and
    // the error is reported; after a sign-out the result is false with a null error.
    emit self->qrReplaceFinished(png && current, current && !png ? error : nullptr);
}

void PlanningService::sendPoster(const QString& sessionId, const PosterChoice& choice) {
    if (m_sending.contains(sessionId)) {
        // Overwrites an earlier waiting choice. If B and then C are chosen while A is being sent,
        // C follows A and B is never sent.
        m_waiting.insert(sessionId, choice);
        return;
    }
    m_sending.insert(sessionId, true);
    emit posterBusyChanged(sessionId, true);
    sendPosters(sessionId, choice);
}

QCoro::Task<void> PlanningService::sendPosters(QString sessionId, PosterChoice first) {
    QPointer<PlanningService> self(this);
    std::optional<PosterChoice> next = first;
    while (next) {
        const Run run = begin();
        const PosterChoice choice = *next;
        std::exception_ptr failure;
        try {
            QPointer<APIClient> client = api();
            if (!client)
                throw std::runtime_error("no service client");
            if (choice.kind == PosterChoice::Kind::existing) {
                co_await client->reusePoster(sessionId, choice.url);
            } else {
                const QByteArray jpeg = co_await ImageTools::prepareUpload(choice.bytes);
                if (!client)
                    throw std::runtime_error("no service client");
                co_await client->uploadPoster(sessionId, jpeg);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (!run) {
            // Signed out: what still waits belongs to nobody.
            self->m_waiting.remove(sessionId);
            break;
        }
        // `take` empties the slot, so a choice made during the next send can wait there in turn.
        if (self->m_waiting.contains(sessionId))
            next = self->m_waiting.take(sessionId);
        else
            next.reset();
        if (failure)
            qCWarning(lcPlanningService) << "sending a poster failed";
        emit self->posterSent(sessionId, failure, next.has_value());
    }
    self->m_sending.remove(sessionId);
    emit self->posterBusyChanged(sessionId, false);
}

} // namespace vundel
