#pragma once

#include "screens/common/AppContext.h"

#include <QPointer>
#include <QUrl>

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QMessageBox;
class QToolButton;

namespace vundel {
class APIClient;
class AuthModel;
} // namespace vundel

namespace vundel {

class AvatarView;
class FittedText;

/// Who is signed in, with the account menu.
class ProfileFooter : public QWidget {
    Q_OBJECT
public:
    explicit ProfileFooter(const AppContext& context, QWidget* parent = nullptr);

    /// Where addresses go to be opened; the desktop's browser unless a test says otherwise.
    static void setUrlOpener(std::function<void(const QUrl&)> opener);
    static void openUrl(const QUrl& url);

    QMenu* menu() const { return m_menu; }
    QAction* supportAction() const { return m_support; }
    /// The sign-out confirmation while it is open.
    QMessageBox* signOutConfirmation() const { return m_confirm; }
    QString shownCode() const;
    QString shownName() const;
    /// The stage name as drawn at the footer's width.
    QString drawnName() const;

    void askToSignOut();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();
    void copyCode();
    static QCoro::Task<void> openSupport(QPointer<ProfileFooter> self, QPointer<APIClient> api);
    static QCoro::Task<void> signOut(QPointer<AuthModel> auth);

    AppContext m_context;
    AvatarView* m_avatar;
    FittedText* m_name;
    QLabel* m_code;
    QToolButton* m_menuButton;
    QMenu* m_menu;
    QAction* m_support;
    QMessageBox* m_confirm = nullptr;
};

} // namespace vundel
