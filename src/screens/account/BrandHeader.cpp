/*
 * Stacks the logo above a centred row with the two words of the name; the layouts make the header
 * the owner of its parts.
 */
#include "screens/account/BrandHeader.h"

#include "ui/BrandMark.h"
#include "ui/StyledLabel.h"

#include <QBoxLayout>

namespace vundel {

BrandHeader::BrandHeader(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(new BrandMark(52), 0, Qt::AlignHCenter);

    auto* name = new StyledLabel(QStringLiteral("VUNDEL"), TextStyle::title3);
    name->setWeight(QFont::Bold);
    auto* business =
        new StyledLabel(QStringLiteral("Business"), TextStyle::subheadline, Theme::Ink::secondary);
    business->setWeight(QFont::Light);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // Equal stretches on both sides keep the words together in the middle.
    row->addStretch(1);
    // Baseline alignment lets the two text sizes stand on one line.
    row->addWidget(name, 0, Qt::AlignBaseline);
    row->addWidget(business, 0, Qt::AlignBaseline);
    row->addStretch(1);
    layout->addLayout(row);
    // Takes the width offered but keeps its own height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace vundel
