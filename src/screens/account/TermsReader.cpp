#include "TermsReader.h"

#include "Divider.h"
#include "TermsDocument.h"
#include "WideLabel.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace vundel {

namespace {

WideLabel* rowButton(const QString& title, bool prominent) {
    auto* button = new WideLabel(title);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setControlSize(WideLabel::ControlSize::large);
    button->setProminent(prominent);
    return button;
}

} // namespace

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
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(padded);

    // Escape closes the sheet as "Close" does; Return is "I agree".
    m_close = rowButton(QStringLiteral("Close"), false);
    m_close->setAutoDefault(false);
    m_agree = rowButton(QStringLiteral("I agree"), true);
    m_agree->setDefault(true);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    row->addWidget(m_close);
    row->addStretch(1);
    row->addWidget(m_agree);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    layout->addWidget(new Divider);
    layout->addLayout(row);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_agree, &QPushButton::clicked, this, [this] {
        emit agreed();
        accept();
    });
}

} // namespace vundel
