#include "api/SendOnce.h"

#include <QIODevice>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstring>

namespace vundel {

namespace {

// A body that Qt can read once: its resend needs a rewind, which is refused, so the request
// fails with ContentReSendError instead of going out again. An answer that asks for the body
// again (307, 308) grants one rewind.
class OnceBody : public QIODevice {
public:
    OnceBody(QByteArray bytes, QObject* parent) : QIODevice(parent), m_bytes(std::move(bytes)) {
        open(QIODevice::ReadOnly);
    }

    void grantRewind() { ++m_rewinds; }

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_bytes.size(); }
    qint64 bytesAvailable() const override {
        return m_bytes.size() - m_read + QIODevice::bytesAvailable();
    }
    bool atEnd() const override {
        return m_read >= m_bytes.size() && QIODevice::bytesAvailable() == 0;
    }
    bool reset() override {
        if (m_rewinds == 0)
            return false;
        --m_rewinds;
        m_read = 0;
        return true;
    }

protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 n = std::min<qint64>(most, m_bytes.size() - m_read);
        if (n <= 0)
            return m_read >= m_bytes.size() ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
    int m_rewinds = 0;
};

} // namespace

bool mayRepeat(const QByteArray& method, const QNetworkRequest& request) {
    return method.compare("POST", Qt::CaseInsensitive) != 0 ||
           request.hasRawHeader("Idempotency-Key");
}

QNetworkReply* sendRequest(QNetworkAccessManager* session, QNetworkRequest request,
                           const QByteArray& method, const std::optional<QByteArray>& body) {
    if (mayRepeat(method, request))
        return body ? session->sendCustomRequest(request, method, *body)
                    : session->sendCustomRequest(request, method);
    const QByteArray bytes = body.value_or(QByteArray());
    // Unbuffered, Qt reads the body from the device itself, and only as often as it rewinds.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    auto* device = new OnceBody(bytes, nullptr);
    QNetworkReply* reply = session->sendCustomRequest(request, method, device);
    device->setParent(reply);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, device, [reply, device] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 307 || status == 308)
            device->grantRewind();
    });
    return reply;
}

} // namespace vundel
