#pragma once

// The gifts of the earnings feed as painted lines: the sender, the message, the net amount
// and the time, newest first.

#include "model/SessionRecords.h"
#include "screens/money/FullHeightListView.h"
#include "screens/money/IdRowsModel.h"

#include <QSet>

namespace vundel {

class SpringAnimation;

class GiftListModel : public IdRowsModel<ConsoleTip> {
    Q_OBJECT
public:
    enum Role { giftRole = Qt::UserRole + 1, dividerRole };
    using IdRowsModel<ConsoleTip>::IdRowsModel;

    void setGifts(QList<ConsoleTip> gifts);
    QVariant data(const QModelIndex& index, int role) const override;
};

class GiftList : public FullHeightListView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    explicit GiftList(QWidget* parent = nullptr);
    GiftListModel* gifts() const { return m_model; }

    /// "+ 4,500 RWF": what the performer keeps of the gift.
    static QString amountText(const ConsoleTip& gift);
    /// The sender, and after a colon the message when there is one.
    static QString lineText(const ConsoleTip& gift);

    /// How far the newest gift has slid in (1: in place).
    qreal revealOf(const QString& giftId) const;
    bool isRevealing() const;

private:
    void arrived(int first, int last);

    GiftListModel* m_model;
    SpringAnimation* m_reveal;
    QSet<QString> m_revealIds;
    qreal m_progress = 1;
};

} // namespace vundel
