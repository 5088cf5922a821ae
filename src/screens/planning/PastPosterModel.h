#pragma once

// The earlier posters as a list model, in the order the service sent them.

#include "model/Records.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>

#include <QNetworkAccessManager>

namespace vundel {

/// Rows are identified by `posterUrl`. Pictures load through the shared
/// remote loader as rows are painted; a loaded picture changes its row.
class PastPosterModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { urlRole = Qt::UserRole + 1, titleRole, pictureRole, selectedRole };

    explicit PastPosterModel(QNetworkAccessManager* network, QObject* parent = nullptr);

    /// Diffs by `posterUrl`: rows removed, inserted and changed in place.
    void setPosters(const QList<PastPoster>& posters);
    const QList<PastPoster>& posters() const { return m_posters; }
    void setSelected(const std::optional<QString>& url);
    const std::optional<QString>& selected() const { return m_selected; }
    /// The device pixels a cell shows its picture at (covered); pictures are
    /// decoded for it. Invalid (the default) is up to the loader's cap.
    void setPictureSize(QSize shown);
    QSize pictureSize() const { return m_pictureSize; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void requestPicture(const QString& url) const;
    void pictureArrived(const QString& url);

    QPointer<QNetworkAccessManager> m_network;
    QList<PastPoster> m_posters;
    std::optional<QString> m_selected;
    mutable QSet<QString> m_requested;
    QSize m_pictureSize;
    /// Drawn until the pictures for a new size arrive.
    QSize m_previousSize;
};

} // namespace vundel
