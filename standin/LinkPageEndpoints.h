#pragma once

#include "HttpReply.h"

#include <QJsonObject>
#include <QStringList>

namespace vundel::standin {

struct RecordedRequest;
class RouteTable;
class StandinState;

// The public link page with its links, cover and thumbnails, and the QR code.
class LinkPageEndpoints {
public:
    explicit LinkPageEndpoints(StandinState& state) : m_state(state) {}
    void addRoutes(RouteTable& routes);

private:
    HttpReply page();
    HttpReply updatePage(const RecordedRequest& request);
    HttpReply createLink(const RecordedRequest& request);
    HttpReply updateLink(const RecordedRequest& request, const QString& linkId);
    HttpReply deleteLink(const QString& linkId);
    HttpReply reorder(const RecordedRequest& request);
    HttpReply uploadThumbnail(const RecordedRequest& request, const QString& linkId);
    HttpReply deleteThumbnail(const QString& linkId);
    HttpReply uploadCover(const RecordedRequest& request);
    HttpReply deleteCover();
    HttpReply qr();
    HttpReply rotateQr();
    HttpReply qrImage();

    QJsonObject& link(const QString& linkId);
    // The link input of a body, checked, as the members to store (without id and position).
    QJsonObject linkFields(const RecordedRequest& request);
    void keepSingleSpotlight(const QString& linkId);

    StandinState& m_state;
};

} // namespace vundel::standin
