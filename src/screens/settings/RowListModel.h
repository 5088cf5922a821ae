#pragma once

// The rows of a settings list (blocked fans, venues, performances), diffed by id.

#include "ui/IdListModel.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace vundel {

/// What one row shows: lines on the leading side, optional lines on the
/// trailing side, and an optional button text painted at the trailing end.
struct TextRow {
    QString id;
    QString title;
    QStringList lines;
    QString trailingTitle;
    QString trailingDetail;
    QString buttonText;
    friend bool operator==(const TextRow&, const TextRow&) = default;
};

class RowListModel : public IdListModel<TextRow> {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        linesRole,
        trailingTitleRole,
        trailingDetailRole,
        buttonTextRole,
    };

    using IdListModel::IdListModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace vundel
