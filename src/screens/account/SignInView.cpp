/*
 * Lays out the onboarding panel and the sign-in form side by side in one row without margins or
 * gaps; the form keeps its fixed width and the panel takes the space that is left.
 */
#include "screens/account/SignInView.h"

#include "screens/account/OnboardingPanel.h"
#include "screens/account/SignInForm.h"

#include <QBoxLayout>

namespace vundel {

SignInView::SignInView(const AccountContext& context, QWidget* parent) : QWidget(parent) {
    m_onboarding = new OnboardingPanel;
    m_form = new SignInForm(context);
    m_form->setFixedWidth(kFormWidth);
    m_form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_form->setBackgroundRole(QPalette::Window);
    m_form->setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_onboarding, 1);
    layout->addWidget(m_form);
}

} // namespace vundel
