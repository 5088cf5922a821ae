#pragma once

// Where the QR code card stands on both home screens. It holds the planning screens' card
// once that exists; until then it says what will be here.

#include "screens/common/AppContext.h"

#include <QWidget>

namespace vundel {

class QRCardSlot : public QWidget {
    Q_OBJECT
public:
    /// `manage`: the card offers replacing the code; `row`: the wide one-row layout.
    QRCardSlot(const AppContext& context, bool manage, bool row, QWidget* parent = nullptr);
    bool manage() const { return m_manage; }
    bool row() const { return m_row; }

private:
    bool m_manage;
    bool m_row;
};

} // namespace vundel
