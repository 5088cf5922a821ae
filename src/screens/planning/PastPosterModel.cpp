/*
 * Keeps a list of posters in step with each new answer by changing only the rows that differ, so
 * views hold their place. Pictures are not stored here: asking for the picture role looks in the
 * shared loader's cache and, on a miss, starts a load. When that load succeeds, the row is
 * announced as changed, the view asks again and now finds the picture cached. Selection and
 * requested pictures are tracked by address, not by row, so they survive reordering.
 */
#include "screens/planning/PastPosterModel.h"

#include "ui/RemotePictures.h"

#include <QPointer>

namespace vundel {

PastPosterModel::PastPosterModel(QNetworkAccessManager* network, QObject* parent)
    : QAbstractListModel(parent), m_network(network) {}

// Afterwards the rows equal the given list in content and order. The selection is left as it is,
// even if its poster is gone.
void PastPosterModel::setPosters(const QList<PastPoster>& posters) {
    // Drop rows that are gone, back to front.
    QSet<QString> incoming;
    for (const PastPoster& p : posters)
        incoming.insert(p.posterUrl);
    // Going backwards, a removal shifts only rows already checked.
    for (int row = int(m_posters.size()) - 1; row >= 0; --row) {
        if (!incoming.contains(m_posters[row].posterUrl)) {
            beginRemoveRows({}, row, row);
            m_posters.removeAt(row);
            endRemoveRows();
        }
    }
    // Walk the new order: keep rows that stand in place, insert the new ones;
    // rows that moved are removed and inserted where they belong.
    for (int row = 0; row < posters.size(); ++row) {
        const PastPoster& wanted = posters[row];
        if (row < m_posters.size() && m_posters[row].posterUrl == wanted.posterUrl) {
            // The addresses are equal here, so only the other two fields can call for a repaint.
            if (!(m_posters[row].sessionTitle == wanted.sessionTitle &&
                  m_posters[row].usedAt == wanted.usedAt)) {
                m_posters[row] = wanted;
                emit dataChanged(index(row), index(row));
            }
            continue;
        }
        // From [A, B, C] to [C, A], B is dropped first, leaving [A, C]. Row 0 wants C, finds it at
        // row 1, removes it and inserts it at 0; row 1 then already holds A.
        for (int later = row + 1; later < m_posters.size(); ++later) {
            if (m_posters[later].posterUrl == wanted.posterUrl) {
                beginRemoveRows({}, later, later);
                m_posters.removeAt(later);
                endRemoveRows();
                break;
            }
        }
        beginInsertRows({}, row, row);
        m_posters.insert(row, wanted);
        endInsertRows();
    }
    // Duplicated addresses in the answer leave extra rows at the end.
    if (m_posters.size() > posters.size()) {
        beginRemoveRows({}, int(posters.size()), int(m_posters.size()) - 1);
        m_posters.resize(posters.size());
        endRemoveRows();
    }
}

// Both the row losing the selection and the one gaining it must repaint, each for this role only.
void PastPosterModel::setSelected(const std::optional<QString>& url) {
    if (url == m_selected)
        return;
    const std::optional<QString> old = m_selected;
    m_selected = url;
    for (int row = 0; row < m_posters.size(); ++row) {
        const QString& u = m_posters[row].posterUrl;
        if ((old && *old == u) || (url && *url == u))
            emit dataChanged(index(row), index(row), {selectedRole});
    }
}

int PastPosterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_posters.size());
}

QVariant PastPosterModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PastPoster& poster = m_posters[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case titleRole:
        return poster.sessionTitle;
    case Qt::AccessibleTextRole:
        return poster.sessionTitle;
    case urlRole:
        return poster.posterUrl;
    case selectedRole:
        return m_selected && *m_selected == poster.posterUrl;
    // Called as cells paint, so it must not wait for a load. Until the right size arrives, the
    // cell gets the picture cached at the previous size, if there is one, rather than going blank.
    // While both sizes are equal, as at the start, that second lookup could find nothing new and
    // is skipped.
    case pictureRole: {
        RemotePictures* pictures = RemotePictures::shared(m_network);
        if (!pictures)
            return QImage();
        const QImage picture = pictures->cached(poster.posterUrl, m_pictureSize);
        if (!picture.isNull())
            return picture;
        requestPicture(poster.posterUrl);
        return m_previousSize != m_pictureSize ? pictures->cached(poster.posterUrl, m_previousSize)
                                               : QImage();
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> PastPosterModel::roleNames() const {
    auto names = QAbstractListModel::roleNames();
    names.insert(urlRole, "posterUrl");
    names.insert(titleRole, "sessionTitle");
    names.insert(pictureRole, "picture");
    names.insert(selectedRole, "selected");
    return names;
}

void PastPosterModel::setPictureSize(QSize shown) {
    shown = RemotePictures::steppedSize(shown);
    if (shown == m_pictureSize)
        return;
    m_previousSize = m_pictureSize;
    m_pictureSize = shown;
    if (!m_posters.isEmpty())
        emit dataChanged(index(0), index(int(m_posters.size()) - 1), {pictureRole});
}

// Const because data calls it, which is why m_requested is mutable and the cast below is needed.
// The size is part of the key, as in "200x300 " plus the address, so a new size may load again.
void PastPosterModel::requestPicture(const QString& url) const {
    // One attempt per address and size while the model lives: a failure keeps the tint.
    const QString key =
        QStringLiteral("%1x%2 ").arg(m_pictureSize.width()).arg(m_pictureSize.height()) + url;
    if (m_requested.contains(key))
        return;
    // Recorded before loading, so repaints during the load do not ask again.
    m_requested.insert(key);
    RemotePictures* pictures = RemotePictures::shared(m_network);
    auto* self = const_cast<PastPosterModel*>(this);
    QPointer<PastPosterModel> guard(self);
    pictures->load(
        url, self,
        [guard, url](const QImage& picture) {
            if (guard && !picture.isNull())
                guard->pictureArrived(url);
        },
        m_pictureSize);
}

// Does not stop at the first match, because duplicate addresses can occupy several rows. A picture
// that arrives for an older size is harmless, as data looks up the current size afresh.
void PastPosterModel::pictureArrived(const QString& url) {
    for (int row = 0; row < m_posters.size(); ++row)
        if (m_posters[row].posterUrl == url)
            emit dataChanged(index(row), index(row), {pictureRole});
}

} // namespace vundel
