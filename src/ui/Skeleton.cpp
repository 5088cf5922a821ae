/*
 * Builds a loading placeholder out of bars when it is constructed, with the shape picking the
 * branch. The whole-page shape nests two further skeletons, so the constructor runs again for its
 * card and its rows. Trailing stretches take up spare height, keeping the bars at the top and at
 * their own size.
 */
#include "ui/Skeleton.h"

#include "ui/ColumnLayout.h"
#include "ui/Divider.h"
#include "ui/SkeletonBlock.h"

#include <QBoxLayout>

namespace vundel {

namespace {
const QString kLoading = QStringLiteral("Loading");

QVBoxLayout* stack(QWidget* host, int spacing) {
    // Given a host, the layout installs itself there and parents the widgets added later.
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}
} // namespace

Skeleton::Skeleton(Shape shape, QWidget* parent) : QWidget(parent), m_shape(shape) {
    // As tall as its bars; a taller space stays empty below them.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    switch (m_shape.kind) {
    case Kind::rows:
        buildRows(this, m_shape.count);
        setAccessibleName(kLoading);
        break;
    case Kind::card: {
        QVBoxLayout* layout = stack(this, 0);
        // No width is given, so the block stretches across the card.
        layout->addWidget(new SkeletonBlock(std::nullopt, m_shape.height, 20));
        layout->addStretch(1);
        setAccessibleName(kLoading);
        break;
    }
    case Kind::text:
        buildText(this, m_shape.count);
        setAccessibleName(kLoading);
        break;
    case Kind::field: {
        QVBoxLayout* layout = stack(this, 0);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->addWidget(new SkeletonBlock(180, 16, 6), 0, Qt::AlignLeft);
        layout->addStretch(1);
        setAccessibleName(kLoading);
        break;
    }
    case Kind::screen: {
        // The card and the rows each say "Loading" themselves.
        auto* outer = new ColumnLayout(760, this);
        outer->setContentsMargins(28, 28, 28, 28);
        auto* column = new QWidget;
        QVBoxLayout* layout = stack(column, 20);
        layout->addWidget(new Skeleton(Shape::card(178)));
        layout->addWidget(new Skeleton(Shape::rows(4)));
        layout->addStretch(1);
        outer->addWidget(column);
        // Replaces the Maximum policy set above, as a page fills the space it gets.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        break;
    }
    }
}

void Skeleton::buildRows(QWidget* host, int count) {
    QVBoxLayout* layout = stack(host, 0);
    for (int i = 0; i < count; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->setContentsMargins(0, 12, 0, 12);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(6);
        lines->addWidget(new SkeletonBlock(150, 14, 6));
        lines->addWidget(new SkeletonBlock(96, 11, 6));
        row->addLayout(lines);
        row->addStretch(1);
        row->addWidget(new SkeletonBlock(56, 12, 6), 0, Qt::AlignVCenter);
        // The row's bars, made without a parent, get the host as theirs here.
        layout->addLayout(row);
        // Four rows get three dividers; a count of 0 or less adds neither.
        if (i < count - 1)
            layout->addWidget(new Divider(Qt::Horizontal));
    }
    layout->addStretch(1);
}

void Skeleton::buildText(QWidget* host, int lines) {
    QVBoxLayout* layout = stack(host, 10);
    layout->addWidget(new SkeletonBlock(220, 18, 6), 0, Qt::AlignLeft);
    for (int i = 0; i < lines; ++i) {
        // With 8 lines, i of 3 and 7 give the short bars.
        if (i % 4 == 3)
            layout->addWidget(new SkeletonBlock(180, 12, 6), 0, Qt::AlignLeft);
        else
            layout->addWidget(new SkeletonBlock(std::nullopt, 12, 6));
    }
    layout->addStretch(1);
}

QList<SkeletonBlock*> Skeleton::blocks() const {
    // The search is recursive, so nested skeletons count: a whole page yields 1 card block and 4
    // times 3 row blocks, 13 in all.
    return findChildren<SkeletonBlock*>();
}

QList<Divider*> Skeleton::dividers() const {
    return findChildren<Divider*>();
}

} // namespace vundel
