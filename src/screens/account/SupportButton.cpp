#include "screens/account/SupportButton.h"

#include "api/AuthModel.h"

namespace vundel {

SupportButton::SupportButton(const AccountContext& context, QWidget* parent)
    : WideLabel(QStringLiteral("Contact support"), QString(), parent), m_auth(context.auth),
      m_openUrl(context.opener()) {
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setControlSize(ControlSize::large);
    connect(this, &QPushButton::clicked, this, [this] { openSupport(); });
}

QCoro::Task<void> SupportButton::openSupport() {
    if (m_opening)
        co_return;
    const ScreenLife::Guard guard = m_life.guard();
    QPointer<APIClient> api = m_auth ? m_auth->api() : nullptr;
    if (!api)
        co_return;
    setOpening(true);
    // The page opens even when the screen was replaced meanwhile, as the
    // user asked for it: only copies are touched after the wait.
    const UrlOpener openUrl = m_openUrl;
    // Never fails: the fixed support page stands in for any failure.
    const QUrl url = co_await api->supportURL();
    if (openUrl)
        openUrl(url);
    if (!guard)
        co_return;
    setOpening(false);
}

void SupportButton::setOpening(bool opening) {
    if (m_opening == opening)
        return;
    m_opening = opening;
    setEnabled(!opening);
    emit openingChanged(m_opening);
}

} // namespace vundel
