#pragma once

// The gifts of the earnings feed as painted lines: the sender, the message, the net amount
// and the time, newest first.

#include "model/SessionRecords.h"
#include "screens/money/FullHeightListView.h"
#include "screens/money/IdRowsModel.h"

namespace vundel {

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

private:
    GiftListModel* m_model;
};

} // namespace vundel
