#pragma once

#include "screens/common/AppContext.h"

#include <QWidget>

namespace vundel {

class BalanceCard;
class GiftList;
class Skeleton;
class StyledLabel;

/// The home of an account that only receives gifts: the compact balance, the gifts as they
/// arrive from the earnings feed, and the QR code card.
class GiftsHomeView : public QWidget {
    Q_OBJECT
public:
    explicit GiftsHomeView(const AppContext& context, QWidget* parent = nullptr);

    BalanceCard* balanceCard() const { return m_card; }
    GiftList* gifts() const { return m_list; }
    Skeleton* skeleton() const { return m_skeleton; }
    StyledLabel* emptyLabel() const { return m_empty; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showBalance();
    void showGifts();

    AppContext m_context;
    BalanceCard* m_card;
    Skeleton* m_skeleton;
    StyledLabel* m_empty;
    GiftList* m_list;
};

} // namespace vundel
