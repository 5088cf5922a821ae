/*
 * Shows a session's activity in one scrolling view: the blocked fans, a heading, a note for an
 * empty feed, then the rows. Each snapshot goes to the model, and the blocked block is rebuilt
 * only when its list or the console changes. Reporting and blocking leave as a signal carrying the
 * item, while unblocking is sent to the console from here and waits as a coroutine. Since the
 * blocked fans sit inside the view, custom accessibility classes present them to screen readers as
 * a sibling of the list.
 */
#include "screens/session/FeedSection.h"

#include "api/APIClient.h"
#include "api/APIError.h"
#include "live/ConsoleSocket.h"
#include "screens/common/AreaService.h"
#include "screens/session/FeedModel.h"
#include "screens/session/FeedView.h"
#include "ui/Divider.h"
#include "ui/PageHeading.h"
#include "ui/SectionLabel.h"
#include "ui/StyledLabel.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vundel {

namespace {

// The factory below knows the block only by this object name, as its class is a plain QWidget. The
// constructor must set the same name.
const QString kBlockedName = QStringLiteral("vundel_blockedFans");

/// The blocked fans stand in the feed's scrolling view but are no rows of its list: screen
/// readers find them beside the list, as a group under the section.
class BlockedFansAccessible : public QAccessibleWidget {
public:
    BlockedFansAccessible(QWidget* block, FeedSection* section)
        : QAccessibleWidget(block, QAccessible::Grouping,
                            QStringLiteral("Blocked from messaging you")),
          m_section(section) {}
    QAccessibleInterface* parent() const override {
        return m_section ? QAccessible::queryAccessibleInterface(m_section) : nullptr;
    }

private:
    // Turns null when the section is destroyed, so parent() then answers with none.
    QPointer<FeedSection> m_section;
};

/// The section: the blocked fans while they show, then the feed's list.
class FeedSectionAccessible : public QAccessibleWidget {
public:
    explicit FeedSectionAccessible(FeedSection* section)
        : QAccessibleWidget(section, QAccessible::Grouping) {}
    FeedSection* section() const { return static_cast<FeedSection*>(widget()); }
    // Built afresh on each call, so count, child and index agree with what shows now: the list is
    // child 0 while the block is hidden and child 1 while it shows. isHidden reads the block's own
    // flag, so a window that is not on screen does not change the answer.
    QList<QWidget*> parts() const {
        QList<QWidget*> out;
        if (!section()->blockedBlock()->isHidden())
            out << section()->blockedBlock();
        out << section()->view();
        return out;
    }
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> all = parts();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index])
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(parts().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
};

QAccessibleInterface* sectionAccessibleFactory(const QString& key, QObject* object) {
    // Qt passes a class name as the key. Returning null for other objects leaves them to the other
    // factories.
    if (key == QLatin1String("vundel::FeedSection")) {
        if (auto* section = qobject_cast<FeedSection*>(object))
            return new FeedSectionAccessible(section);
    }
    if (key == QLatin1String("QWidget") && object->objectName() == kBlockedName) {
        // The block is reparented to the header when it joins that layout, so the section is found
        // by climbing and is not the direct parent.
        for (QObject* up = object->parent(); up; up = up->parent()) {
            if (auto* section = qobject_cast<FeedSection*>(up))
                return new BlockedFansAccessible(static_cast<QWidget*>(object), section);
        }
    }
    return nullptr;
}

} // namespace

FeedSection::FeedSection(QWidget* parent)
    : QWidget(parent), m_model(new FeedModel(this)), m_view(new FeedView(this)),
      m_ownUnblocking(new ItemGuard(this)), m_blockedBlock(new QWidget(this)),
      m_blockedLayout(new QVBoxLayout(m_blockedBlock)),
      m_empty(new StyledLabel(
          QStringLiteral("Nothing yet. Fans’ messages show up here with their gift."),
          TextStyle::subheadline, Theme::Ink::secondary, this)) {
    // The static initialiser runs once in the process, with the first section, however many are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(sectionAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    m_blockedBlock->setObjectName(kBlockedName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(FeedView::kPadding, FeedView::kPadding, FeedView::kPadding, 0);
    headerLayout->setSpacing(0);
    m_blockedLayout->setContentsMargins(0, 0, 0, 0);
    m_blockedLayout->setSpacing(0);
    headerLayout->addWidget(m_blockedBlock);
    auto* heading = new PageHeading(QStringLiteral("Activity"), header);
    headerLayout->addWidget(heading);
    headerLayout->addSpacing(4);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, 8, 0, 8);
    headerLayout->addWidget(m_empty);
    // The blocked fans, the heading and the rows scroll together, in the one view.
    m_view->setModel(m_model);
    m_view->setHeader(header);
    layout->addWidget(m_view, 1);
    // Stays hidden until rebuildBlocked finds both a console and a blocked fan.
    m_blockedBlock->hide();

    connect(m_view, &FeedView::flagClicked, this,
            [this](int row) { emit reportRequested(m_model->at(row)); });
    connect(m_view, &FeedView::copyRequested, this,
            [](int, const QString& text) { copyToPasteboard(text); });
    connect(m_view, &FeedView::contextMenuRequestedFor, this, [this](int row, const QPoint& at) {
        QMenu* menu = contextMenu(row, this);
        // A row without text that cannot be flagged gives no entries. Such a menu is not popped
        // up, so it has no closing to delete it and must go here.
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        // popup returns at once, so the menu has to outlive this handler; closing it frees it.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &FeedSection::updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FeedSection::updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FeedSection::updateEmpty);
    // No model signal has fired yet, so the first state is set by hand.
    updateEmpty();
}

void FeedSection::setSnapshot(const Snapshot& snapshot, std::optional<SnapshotChange> change) {
    m_model->setSnapshot(snapshot, std::move(change));
    // Rebuilding deletes the Unblock buttons, so ordinary frames that only add a gift or message
    // leave them, and the keyboard focus on them, alone.
    if (snapshot.blocked != m_blocked) {
        m_blocked = snapshot.blocked;
        rebuildBlocked();
    }
}

void FeedSection::setConsole(ConsoleSocket* console) {
    m_console = console;
    m_model->setHasConsole(console != nullptr);
    // The block shows only with a console, so gaining or losing one changes it even when the list
    // is the same.
    rebuildBlocked();
}

void FeedSection::setReporting(const std::optional<FeedItem>& item) {
    m_model->setReporting(item ? std::optional<QString>(item->id()) : std::nullopt);
}

void FeedSection::updateEmpty() {
    m_empty->setVisible(m_model->rowCount() == 0);
}

void FeedSection::rebuildBlocked() {
    // The pointers are dropped before the widgets they point to are deleted.
    m_blockedRows.clear();
    // takeAt hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted.
    while (QLayoutItem* item = m_blockedLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool show = m_console && !m_blocked.isEmpty();
    m_blockedBlock->setVisible(show);
    if (!show)
        return;
    auto* caption = new SectionLabel(QStringLiteral("Blocked from messaging you"), m_blockedBlock);
    caption->setContentsMargins(0, 0, 0, 6);
    m_blockedLayout->addWidget(caption);
    QWidget* previous = nullptr;
    for (const Block& block : std::as_const(m_blocked)) {
        auto* row = new QWidget(m_blockedBlock);
        row->setObjectName(block.accountId);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 8, 0, 8);
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(
            new StyledLabel(block.username, TextStyle::headline, Theme::Ink::primary, row));
        names->addWidget(new StyledLabel(block.scope == BlockScope::forever
                                             ? QStringLiteral("All your events")
                                             : QStringLiteral("This event only"),
                                         TextStyle::subheadline, Theme::Ink::secondary, row));
        h->addLayout(names);
        h->addStretch(1);
        auto* button = new QPushButton(QStringLiteral("Unblock"), row);
        // Copied for the click handler, which runs long after the loop's reference has gone.
        const QString accountId = block.accountId;
        connect(button, &QPushButton::clicked, this, [this, accountId] { unblock(accountId); });
        h->addWidget(button);
        m_blockedLayout->addWidget(row);
        m_blockedRows.push_back(row);
        // Tab takes the buttons in the block's order, before the rows below them.
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    // With two blocked fans, Tab goes from the first button to the second and then to the feed.
    if (previous)
        QWidget::setTabOrder(previous, m_view);
    // The divider's margins live in a wrapper widget, not a nested layout, because the clearing
    // loop above deletes only the widgets it finds directly in the layout.
    auto* divider = new QWidget(m_blockedBlock);
    auto* d = new QVBoxLayout(divider);
    d->setContentsMargins(0, 12, 0, 12);
    d->addWidget(new Divider(Qt::Horizontal, 0, divider));
    m_blockedLayout->addWidget(divider);
}

QStringList FeedSection::menuEntries(int row) const {
    QStringList entries;
    // A row that has gone out of range gives no entries, so the menu stays empty.
    if (row < 0 || row >= m_model->rowCount())
        return entries;
    const FeedItem& it = m_model->at(row);
    if (it.hasText())
        entries << QStringLiteral("Copy message");
    if (m_model->canFlag(it)) {
        // canFlag holds for either of two reasons. Without a report target the sender must be one
        // not yet blocked, so the entry names that fan: a gift with no message offers a block
        // instead of a report.
        entries << (it.reportTarget()
                        ? QStringLiteral("Report…")
                        : QStringLiteral("Block ") + it.author() + QStringLiteral("…"));
    }
    return entries;
}

QMenu* FeedSection::contextMenu(int row, QWidget* parent) {
    auto* menu = new QMenu(parent);
    if (row < 0 || row >= m_model->rowCount())
        return menu;
    // A copy, because rows can move or go while the menu is open and the action must still concern
    // the item it was opened on.
    const FeedItem item = m_model->at(row);
    const QStringList entries = menuEntries(row);
    for (const QString& entry : entries) {
        QAction* action = menu->addAction(entry);
        // The entry is told apart by its wording, which must match menuEntries exactly. It is
        // listed only when hasText() holds, so reading the optional here is sound.
        if (entry == QStringLiteral("Copy message")) {
            const QString text = *item.text();
            connect(action, &QAction::triggered, this, [text] { copyToPasteboard(text); });
        } else {
            // Report and block share this signal; the item is all that is passed on.
            connect(action, &QAction::triggered, this,
                    [this, item] { emit reportRequested(item); });
        }
    }
    return menu;
}

void FeedSection::copyToPasteboard(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

ItemGuard* FeedSection::unblocking() const {
    // The guard is looked up through the console's api when there is one, and the section's own is
    // the fallback. The answer can change with the console, so a caller must release the guard it
    // took, not ask again.
    if (m_console && m_console->api())
        return AreaService::of<UnblockingFans>(m_console->api())->guard();
    return m_ownUnblocking;
}

// The id is taken by value: the button and its handler may be deleted while the coroutine is
// suspended.
QCoro::Task<void> FeedSection::unblock(QString accountId) {
    // Held locally so that the request goes to the console in place at the press, even if the
    // section is given another one.
    QPointer<ConsoleSocket> console = m_console;
    if (!console)
        co_return;
    // A second press while the first waits would send the fan's unblock twice.
    QPointer<ItemGuard> guard = unblocking();
    if (!guard->take(accountId))
        co_return;
    // The section can be destroyed during the wait, so after it nothing of the section is touched
    // without checking this pointer.
    QPointer<FeedSection> self(this);
    emit unblockStarted();
    std::exception_ptr error;
    try {
        co_await console->send(ConsoleCommand::unblockUser(accountId));
    } catch (...) {
        // Kept for later so that the guard is released on success and failure alike, and before
        // the failure is announced: a handler that tries again at once then finds the id free.
        error = std::current_exception();
    }
    if (guard)
        guard->release(accountId);
    // The row goes when the server's new blocked list arrives; only a failure is news.
    if (error && self)
        emit self->unblockFailed(error);
}

} // namespace vundel
