/*
 * Builds a fixed card in its constructor: a symbol with a headline and a line of detail. The row
 * flag decides whether the symbol stands beside the texts or above them.
 */
#include "screens/money/QRCardSlot.h"

#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"

#include <QBoxLayout>

namespace vundel {

QRCardSlot::QRCardSlot(const AppContext&, bool manage, bool row, QWidget* parent)
    : QWidget(parent), m_manage(manage), m_row(row) {
    setObjectName(QStringLiteral("qrCardSlot"));
    auto* layout = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* symbol = new SymbolView(QStringLiteral("qrcode"), TextStyle::largeTitle);
    symbol->setInk(Theme::Ink::secondary);
    // Centred across the layout's direction, with no stretch, so the spare room goes to the texts.
    layout->addWidget(symbol, 0, row ? Qt::AlignVCenter : Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledLabel(QStringLiteral("Your QR code"), TextStyle::headline));
    auto* detail = new StyledLabel(QStringLiteral("Fans scan it to send you gifts."),
                                   TextStyle::subheadline, Theme::Ink::secondary);
    // Without wrapping the whole sentence would set the card's minimum width.
    detail->setWordWrap(true);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
}

} // namespace vundel
