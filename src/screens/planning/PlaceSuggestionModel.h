#pragma once

// The suggestions of the place search, as a list model with its delegate.

#include "model/Records.h"
#include "ui/RowDelegate.h"

#include <QAbstractListModel>

namespace vundel {

/// Rows are identified by `placeId`; a new answer is diffed against the
/// rows shown.
class PlaceSuggestionModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { placeIdRole = Qt::UserRole + 1, nameRole, areaRole, categoryRole };

    using QAbstractListModel::QAbstractListModel;

    void setSuggestions(const QList<PlaceSuggestion>& suggestions);
    const QList<PlaceSuggestion>& suggestions() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<PlaceSuggestion> m_rows;
};

/// The name, the area below it in the caption font, and the category at the
/// trailing side when there is one.
class PlaceSuggestionDelegate : public RowDelegate {
    Q_OBJECT

public:
    explicit PlaceSuggestionDelegate(QObject* parent = nullptr);

protected:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override;
    int rowHeight(const QModelIndex& index) const override;
};

} // namespace vundel
