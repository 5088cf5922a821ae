#pragma once

// "Contact support": opens the support page that the service names.

#include "screens/account/AccountContext.h"
#include "ui/ScreenLife.h"
#include "ui/WideLabel.h"

#include <QPointer>

#include <QCoroTask>

namespace vundel {

class AuthModel;

/// Disabled while the address is asked for, so one press opens one page.
/// The service's link is used only when it is a safe web address; otherwise
/// the fixed support page of the web site opens.
class SupportButton : public WideLabel {
    Q_OBJECT
    Q_PROPERTY(bool opening READ isOpening NOTIFY openingChanged)

public:
    explicit SupportButton(const AccountContext& context, QWidget* parent = nullptr);

    bool isOpening() const { return m_opening; }
    QCoro::Task<void> openSupport();

signals:
    void openingChanged(bool opening);

private:
    void setOpening(bool opening);

    QPointer<AuthModel> m_auth;
    UrlOpener m_openUrl;
    bool m_opening = false;
    ScreenLife m_life{this};
};

} // namespace vundel
