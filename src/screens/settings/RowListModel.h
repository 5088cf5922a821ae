#pragma once

// The rows of a settings list (blocked fans, venues, performances), diffed by id.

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

class RowListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        linesRole,
        trailingTitleRole,
        trailingDetailRole,
        buttonTextRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<TextRow>& rows() const { return m_rows; }
    const TextRow* row(int index) const;
    /// Removes the rows whose ids are gone, inserts new ones where they stand
    /// and replaces changed ones in place; a list with no id in common with
    /// the shown one resets the model.
    void setRows(const QList<TextRow>& rows);

private:
    QList<TextRow> m_rows;
};

} // namespace vundel
