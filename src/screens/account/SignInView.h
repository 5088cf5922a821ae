#pragma once

// The signed-out screen: the onboarding panel beside the sign-in form.

#include "screens/account/AccountContext.h"

#include <QWidget>

namespace vundel {

class OnboardingPanel;
class SignInForm;

class SignInView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFormWidth = 420;

    explicit SignInView(const AccountContext& context, QWidget* parent = nullptr);

    OnboardingPanel* onboarding() const { return m_onboarding; }
    SignInForm* form() const { return m_form; }

private:
    OnboardingPanel* m_onboarding;
    SignInForm* m_form;
};

} // namespace vundel
