#pragma once

// The gifts of the earnings feed as painted activity rows: the sender and the whole message,
// the net amount and the time of day, newest first.

#include "model/SessionRecords.h"
#include "ui/FullHeightListView.h"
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
    /// Above and below each row's content.
    static constexpr int kRowPadding = 12;
    explicit GiftList(QWidget* parent = nullptr);
    GiftListModel* gifts() const { return m_model; }

    /// "+ 4,500 RWF": what the performer keeps of the gift.
    static QString amountText(const ConsoleTip& gift);
    /// The sender, and after a colon the message when there is one.
    static QString lineText(const ConsoleTip& gift);
    /// A row's height at the list's width: its message wraps to as many lines as it needs.
    static int rowHeight(const ConsoleTip& gift, int width);
    static QRect contentRect(const QRect& row);

    /// How far the newest gift has slid in (1: in place).
    qreal revealOf(const QString& giftId) const;
    bool isRevealing() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrived(int first, int last);

    GiftListModel* m_model;
    SpringAnimation* m_reveal;
    QSet<QString> m_revealIds;
    qreal m_progress = 1;
};

} // namespace vundel
