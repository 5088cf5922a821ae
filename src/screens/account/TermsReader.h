#pragma once

// The business terms in a sheet, with "Close" and "I agree".

#include "model/Records.h"
#include "screens/account/AccountContext.h"

#include <QDialog>

class QPushButton;

namespace vundel {

class TermsDocument;

/// Window-modal; open it with `open()`. "I agree" only reports the choice
/// (`agreed`) and closes: the sheet accepts nothing at the service. Deletes
/// itself once closed.
class TermsReader : public QDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 640;

    explicit TermsReader(const PerformerTerms& terms, UrlOpener openUrl = {},
                         QWidget* parent = nullptr);

    TermsDocument* document() const { return m_document; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* agreeButton() const { return m_agree; }

signals:
    void agreed();

private:
    TermsDocument* m_document;
    QPushButton* m_close;
    QPushButton* m_agree;
};

} // namespace vundel
