#pragma once

#include "screens/account/StatusScreen.h"

#include <optional>

namespace vundel {

/// After the account was deleted; "Done" signs out.
class AccountDeletedView : public StatusScreen {
    Q_OBJECT

public:
    /// `exportEmail`: where the copy of the account's data goes, when one does.
    AccountDeletedView(const AccountContext& context, std::optional<QString> exportEmail,
                       QWidget* parent = nullptr);

    static QString exportSentence(const std::optional<QString>& exportEmail);
};

} // namespace vundel
