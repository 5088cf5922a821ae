#pragma once

// What session planning keeps beyond one view: the performer's QR code as
// every card shows it, and the queue of poster sends per session.

#include "model/Records.h"
#include "screens/common/AreaService.h"
#include "screens/planning/PosterChoice.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace vundel {

class PlanningService : public AreaService {
    Q_OBJECT

public:
    explicit PlanningService(APIClient* api);

    // The QR code: one state for the whole app.
    const Loadable<PerformerQr>& qr() const { return m_qr->value(); }
    const std::optional<QByteArray>& qrPNG() const;
    /// The PNG decoded for a view `shown` device pixels large (covering it,
    /// never enlarged). Null until a worker has decoded it, then `qrChanged`
    /// follows; null for good when there is no PNG or it does not decode.
    QImage qrPicture(QSize shown);
    bool isReplacingQR() const { return m_replacing; }
    /// Reloads the record and the picture. An answer to a load that started
    /// before a replacement is dropped, in memory and in the cache.
    QCoro::Task<void> loadQR(CancelToken cancel = {});
    /// Replaces the code; does nothing while a replacement runs.
    void replaceQR();

    // Posters: one send at a time per session; a choice made while one runs
    // waits, and only the latest waiting one is sent after it, so the last
    // choice is what the service keeps, whatever editor is still open.
    void sendPoster(const QString& sessionId, const PosterChoice& choice);
    bool isSendingPoster(const QString& sessionId) const { return m_sending.contains(sessionId); }

signals:
    void qrChanged();
    void qrReplaceFinished(bool ok, std::exception_ptr error);
    void posterBusyChanged(const QString& sessionId, bool busy);
    /// One send ended; `more` when a later choice is still to be sent.
    void posterSent(const QString& sessionId, std::exception_ptr error, bool more);

private:
    QCoro::Task<void> runReplace();
    QCoro::Task<void> sendPosters(QString sessionId, PosterChoice first);
    void setPNG(std::optional<QByteArray> png);
    void dropPictures();
    QCoro::Task<void> decodeQR(QByteArray png, QSize shown, quint64 generation);
    void forget();

    SharedLoadable<PerformerQr>* m_qr;
    mutable std::optional<std::optional<QByteArray>> m_png;
    /// Decoded pictures by the size shown; a null one did not decode.
    QHash<QSize, QImage> m_pictures;
    QSet<QSize> m_decoding;
    /// Raised whenever the PNG changes: a decode of an older one is dropped.
    quint64 m_pictureGeneration = 0;
    /// Raised by a replacement: loads that started before it are dropped.
    quint64 m_epoch = 0;
    bool m_replacing = false;

    QHash<QString, bool> m_sending;
    QHash<QString, PosterChoice> m_waiting;
};

} // namespace vundel
