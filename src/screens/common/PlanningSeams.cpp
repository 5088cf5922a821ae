/*
 * Builds the planning widgets behind plain QWidget pointers, each under a fixed object name.
 */
#include "screens/common/PlanningSeams.h"

#include "screens/planning/PosterEditor.h"
#include "screens/planning/QRCodeCard.h"

namespace vundel {

QWidget* makeQRCodeCard(const AppContext& context, bool manage, QWidget* parent) {
    // The false picks the card layout; makeQRCodeRow() passes true and keeps the same object name,
    // so a lookup by name finds either.
    auto* card = new QRCodeCard(context, manage, false, parent);
    card->setObjectName(QStringLiteral("qrCodeCard"));
    return card;
}

QWidget* makeQRCodeRow(const AppContext& context, bool manage, QWidget* parent) {
    auto* card = new QRCodeCard(context, manage, true, parent);
    card->setObjectName(QStringLiteral("qrCodeCard"));
    return card;
}

QWidget* makePosterEditor(const AppContext& context, const Session& session, QWidget* parent) {
    auto* editor = new PosterEditor(context, session, parent);
    editor->setObjectName(QStringLiteral("posterEditor"));
    return editor;
}

} // namespace vundel
