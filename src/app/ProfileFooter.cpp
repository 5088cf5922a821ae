/*
 * Shows the signed-in performer's avatar, name and code, and offers the account actions in one
 * menu, reached by the button or a right click. The auth model is the source of the data: each
 * performerChanged runs refresh, which fills the row or hides the whole footer. Signing out and
 * fetching the support address are coroutines that may outlast the footer, so they are static and
 * work through guarded pointers. Addresses are opened through one replaceable function shared by
 * all footers.
 */
#include "app/ProfileFooter.h"

#include "api/APIClient.h"
#include "api/AuthModel.h"
#include "appstate/Router.h"
#include "model/BuildSettings.h"
#include "model/TextFormatting.h"
#include "ui/AvatarView.h"
#include "ui/Confirmation.h"
#include "ui/Divider.h"
#include "ui/FittedText.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vundel {

namespace {
// The static is made on first use and returned by reference, so setUrlOpener can assign a new
// function to it.
std::function<void(const QUrl&)>& opener() {
    static std::function<void(const QUrl&)> open = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    return open;
}
} // namespace

// Replaces the opener for the whole process until it is set again. The function must not be empty,
// since openUrl calls it unchecked and an empty std::function throws.
void ProfileFooter::setUrlOpener(std::function<void(const QUrl&)> open) {
    opener() = std::move(open);
}
void ProfileFooter::openUrl(const QUrl& url) {
    opener()(url);
}

ProfileFooter::ProfileFooter(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Divider(Qt::Horizontal, 0, this));

    auto* rowWidget = new QWidget(this);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    m_avatar = new AvatarView(context.network, {}, {}, 32, rowWidget);
    row->addWidget(m_avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // One line, cut with an ellipsis when the sidebar is narrow.
    m_name = new FittedText({}, TextStyle::callout, QFont::DemiBold, 1.0, rowWidget);
    m_name->setObjectName(QStringLiteral("stageName"));
    m_code = new QLabel(rowWidget);
    // Plain text keeps the label from reading any part of the code as markup.
    m_code->setTextFormat(Qt::PlainText);
    QFont codeFont = Theme::font(TextStyle::caption);
    codeFont.setStyleHint(QFont::Monospace);
    codeFont.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    m_code->setFont(codeFont);
    QPalette secondary = m_code->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondaryColor(palette()));
    m_code->setPalette(secondary);
    texts->addWidget(m_name);
    texts->addWidget(m_code);
    // The stretch gives the texts the spare width, which pushes the menu button to the right edge.
    row->addLayout(texts, 1);

    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Copy business code"), this, &ProfileFooter::copyCode);
    m_menu->addSeparator();
    // The returned task is dropped, yet the coroutine runs on by itself; that is why it gets
    // guarded pointers instead of this.
    m_support = m_menu->addAction(QStringLiteral("Contact support"), this, [this] {
        openSupport(QPointer<ProfileFooter>(this), QPointer<APIClient>(m_context.api()));
    });
    m_menu->addAction(QStringLiteral("Privacy policy"), this,
                      [] { openUrl(settings::privacyPageURL()); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Sign out\u2026"), this, &ProfileFooter::askToSignOut);
    // Only leads to the settings page for deletion; nothing is deleted from the menu.
    m_menu->addAction(QStringLiteral("Delete my account\u2026"), this, [this] {
        m_context.router->setSection(
            Router::Section::settings(Router::SettingsPage::deleteAccount));
    });

    m_menuButton = new QToolButton(rowWidget);
    m_menuButton->setIcon(Symbols::icon(QStringLiteral("ellipsis.circle")));
    m_menuButton->setIconSize(QSize(18, 18));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow Qt draws on a button with a menu, leaving the ellipsis icon alone.
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_menuButton->setMenu(m_menu);
    m_menuButton->setToolTip(QStringLiteral("Account"));
    m_menuButton->setAccessibleName(QStringLiteral("Account"));
    row->addSpacing(4);
    row->addWidget(m_menuButton);
    column->addWidget(rowWidget);

    connect(context.auth, &AuthModel::performerChanged, this, &ProfileFooter::refresh);
    // Fills the row for a performer known before the connection was made.
    refresh();
}

void ProfileFooter::refresh() {
    const std::optional<Performer>& performer = m_context.auth->performer();
    // Without a performer the footer disappears together with its menu button, and the old texts
    // stay in the hidden labels.
    setVisible(performer.has_value());
    if (!performer)
        return;
    // A performer without a picture passes an empty address.
    m_avatar->setUrl(performer->avatarUrl.value_or(QString()));
    m_avatar->setName(performer->stageName);
    m_name->setText(performer->stageName);
    // The label gets the code in its display form, while copyCode takes the code as stored.
    m_code->setText(displayedBusinessCode(performer->code));
}

QString ProfileFooter::shownCode() const {
    return m_code->text();
}
QString ProfileFooter::shownName() const {
    return m_name->text();
}

// May be shorter than shownName, which gives the full name whatever the width.
QString ProfileFooter::drawnName() const {
    return m_name->shownText();
}

void ProfileFooter::copyCode() {
    // The menu can outlast the performer, so there may be nothing to copy.
    if (!m_context.auth->performer())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Copies the stored code and not the label's text, so formatting meant for reading does not
    // end up in the clipboard.
    clipboard->setText(m_context.auth->performer()->code);
}

void ProfileFooter::askToSignOut() {
    // One question at a time: asking again while the box is open does nothing.
    if (m_confirm)
        return;
    m_confirm = Confirmation::ask(this,
                                  {.title = QStringLiteral("Sign out of VUNDEL?"),
                                   .action = QStringLiteral("Sign out"),
                                   .keep = QStringLiteral("Cancel")},
                                  [this] { signOut(QPointer<AuthModel>(m_context.auth)); })
                    .box;
    // m_confirm is a plain pointer, so it is reset when the box is destroyed; otherwise the check
    // above would block every later question.
    connect(m_confirm, &QObject::destroyed, this, [this] { m_confirm = nullptr; });
}

// The guarded pointer is passed by value and so lives in the coroutine's own frame. Nothing here
// touches the footer, which may go away while the sign-out is still running.
QCoro::Task<void> ProfileFooter::signOut(QPointer<AuthModel> auth) {
    if (auth)
        co_await auth->signOut();
}

QCoro::Task<void> ProfileFooter::openSupport(QPointer<ProfileFooter> self,
                                             QPointer<APIClient> api) {
    // A disabled action means a request is already under way, so a second one is not started.
    if (!self || !api || !self->m_support->isEnabled())
        co_return;
    // Disabled before the wait begins, which is what makes the check above work.
    self->m_support->setEnabled(false);
    const QUrl url = co_await api->supportURL();
    // Opened even when the footer went away meanwhile.
    openUrl(url);
    // The footer may have been destroyed during the wait, so the pointer is tested again before it
    // is used.
    if (self)
        self->m_support->setEnabled(true);
}

// popup returns at once, unlike exec, so no nested event loop runs while the menu is open.
void ProfileFooter::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}

} // namespace vundel
