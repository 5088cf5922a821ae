/*
 * Builds two simple panels, each with one wrapped line of text, for the QR code card and the
 * poster editor. The caller's parent owns the panel, the other arguments are not read, and the
 * object name tells the two apart.
 */
#include "screens/session/PlanningSeams.h"

#include "ui/StyledLabel.h"

#include <QVBoxLayout>

namespace vundel {

namespace {

QWidget* standIn(const QString& text, QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 8, 0, 8);
    auto* label = new StyledLabel(text, TextStyle::footnote, Theme::Ink::secondary, panel);
    // Lets the text break over lines where the panel is narrower than it.
    label->setWordWrap(true);
    layout->addWidget(label);
    return panel;
}

} // namespace

QWidget* makeQRCodeCard(const AppContext&, bool, QWidget* parent) {
    auto* card = standIn(QStringLiteral("Your QR code shows here."), parent);
    card->setObjectName(QStringLiteral("qrCodeCard"));
    return card;
}

QWidget* makePosterEditor(const AppContext&, const Session&, QWidget* parent) {
    auto* editor = standIn(QStringLiteral("The poster editor shows here."), parent);
    editor->setObjectName(QStringLiteral("posterEditor"));
    return editor;
}

} // namespace vundel
