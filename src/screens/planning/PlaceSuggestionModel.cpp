/*
 * Holds the place suggestions for a list view and paints them as two-line rows with an optional
 * category at the right. New answers are merged by place id, so rows that stay are neither removed
 * nor reinserted and the view does not reset. The delegate reads everything through the model's
 * roles, and its row height and painting share the same fonts and margins.
 */
#include "screens/planning/PlaceSuggestionModel.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QSet>

namespace vundel {

namespace {
// Compares all the fields the merge cares about, including those not painted, since the row's full
// record is handed out when it is picked.
bool sameSuggestion(const PlaceSuggestion& a, const PlaceSuggestion& b) {
    return a.placeId == b.placeId && a.name == b.name && a.locationLabel == b.locationLabel &&
           a.address == b.address && a.category == b.category && a.lat == b.lat && a.lng == b.lng;
}
} // namespace

// Each change sits between its begin and end calls, so views never see a row count that disagrees
// with the signals.
void PlaceSuggestionModel::setSuggestions(const QList<PlaceSuggestion>& suggestions) {
    QSet<QString> incoming;
    for (const PlaceSuggestion& s : suggestions)
        incoming.insert(s.placeId);
    // Runs backwards so that removing a row does not shift those still to be checked.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!incoming.contains(m_rows[row].placeId)) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < suggestions.size(); ++row) {
        const PlaceSuggestion& wanted = suggestions[row];
        if (row < m_rows.size() && m_rows[row].placeId == wanted.placeId) {
            if (!sameSuggestion(m_rows[row], wanted)) {
                m_rows[row] = wanted;
                emit dataChanged(index(row), index(row));
            }
            continue;
        }
        // The place may stand further down and is then moved by removal and insertion. From [A, B,
        // C, D] to [D, B], the first pass leaves [B, D]; D is taken from row 1 and put at 0, and B
        // then matches at row 1.
        for (int later = row + 1; later < m_rows.size(); ++later) {
            if (m_rows[later].placeId == wanted.placeId) {
                beginRemoveRows({}, later, later);
                m_rows.removeAt(later);
                endRemoveRows();
                break;
            }
        }
        beginInsertRows({}, row, row);
        m_rows.insert(row, wanted);
        endInsertRows();
    }
    // Repeated ids pass the first loop, so [P, P] followed by [P] still has row 1 to cut here.
    if (m_rows.size() > suggestions.size()) {
        beginRemoveRows({}, int(suggestions.size()), int(m_rows.size()) - 1);
        m_rows.resize(suggestions.size());
        endRemoveRows();
    }
}

int PlaceSuggestionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PlaceSuggestionModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlaceSuggestion& s = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case nameRole:
        return s.name;
    case Qt::AccessibleTextRole:
        return s.name + QStringLiteral(", ") + s.locationLabel;
    case placeIdRole:
        return s.placeId;
    case areaRole:
        return s.locationLabel;
    case categoryRole:
        // A missing category gives an invalid variant, which paintRow reads as an empty string and
        // leaves out.
        return s.category ? QVariant(*s.category) : QVariant();
    default:
        return {};
    }
}

PlaceSuggestionDelegate::PlaceSuggestionDelegate(QObject* parent)
    : RowDelegate({.wash = Wash::row, .hovered = 0.05, .selected = 0, .followsWidth = false},
                  parent) {}

// The category is drawn first because its width limits the other texts. In a 300-pixel row, r is
// 276 wide; a category of 40 pixels reserves 52 with its gap, leaving 224 for the name and area,
// which are elided to fit.
void PlaceSuggestionDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const QRect r = option.rect.adjusted(12, 6, -12, -6);
    const QFont body = Theme::font(TextStyle::body);
    const QFont caption = Theme::font(TextStyle::caption);
    const QFont caption2 = Theme::font(TextStyle::caption2);
    int trailing = 0;
    const QString category = index.data(PlaceSuggestionModel::categoryRole).toString();
    if (!category.isEmpty()) {
        painter->setFont(caption2);
        painter->setPen(Theme::secondaryColor(option.palette));
        trailing = QFontMetrics(caption2).horizontalAdvance(category) + 12;
        painter->drawText(r, Qt::AlignRight | Qt::AlignVCenter, category);
    }
    const QRect text = r.adjusted(0, 0, -trailing, 0);
    const int bodyHeight = QFontMetrics(body).height();
    painter->setFont(body);
    painter->setPen(Theme::primaryColor(option.palette));
    painter->drawText(
        QRect(text.left(), text.top(), text.width(), bodyHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(body).elidedText(index.data(PlaceSuggestionModel::nameRole).toString(),
                                      Qt::ElideRight, text.width()));
    painter->setFont(caption);
    painter->setPen(Theme::secondaryColor(option.palette));
    painter->drawText(
        QRect(text.left(), text.top() + bodyHeight, text.width(), QFontMetrics(caption).height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(caption).elidedText(index.data(PlaceSuggestionModel::areaRole).toString(),
                                         Qt::ElideRight, text.width()));
}

// The 12 is the 6-pixel margin above and below in paintRow, so the two must change together. With
// font heights of 20 and 15 a row is 47 high.
int PlaceSuggestionDelegate::rowHeight(const QModelIndex&) const {
    return QFontMetrics(Theme::font(TextStyle::body)).height() +
           QFontMetrics(Theme::font(TextStyle::caption)).height() + 12;
}

} // namespace vundel
