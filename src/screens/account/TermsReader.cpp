/*
 * Builds a fixed-size dialog around a scrolling terms document. Both buttons close it through
 * QDialog, and the agree button emits its own signal first.
 */
#include "screens/account/TermsReader.h"

#include "screens/account/TermsDocument.h"
#include "ui/ActionRow.h"
#include "ui/WideLabel.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace vundel {

TermsReader::TermsReader(const PerformerTerms& terms, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Business terms"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);

    m_document = new TermsDocument(terms, std::move(openUrl));
    m_document->setTextSelectable(true);
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(24, 24, 24, 24);
    padding->addWidget(m_document);
    auto* scroll = new QScrollArea;
    // The padded widget follows the viewport's width, which matters because there is no horizontal
    // bar to reach anything wider.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document takes the keys that scroll it: the view is no Tab stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(padded);

    // Escape closes the sheet as "Close" does; Return is "I agree".
    m_close = WideLabel::actionButton(QStringLiteral("Close"), false);
    // Push buttons in a dialog are auto-default, so with the focus on this one Return would press
    // it. With that off, Return still goes to the default button.
    m_close->setAutoDefault(false);
    m_agree = WideLabel::actionButton(QStringLiteral("I agree"), true);
    m_agree->setDefault(true);
    QHBoxLayout* row = layOutWithActionRow(this, scroll);
    row->addWidget(m_close);
    row->addStretch(1);
    row->addWidget(m_agree);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_agree, &QPushButton::clicked, this, [this] {
        // Emitted while the sheet is still open: directly connected listeners run before accept
        // closes it and the deletion follows.
        emit agreed();
        accept();
    });
}

} // namespace vundel
