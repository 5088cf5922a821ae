/*
 * Runs a dialog with two stacked pages, a form and a thank-you, for reporting a message, blocking
 * its sender, or both. The item and the block state choose the form, and sync() derives the
 * enabled buttons and the visible page from m_form, m_reason, m_busy and m_done. submit() sends
 * the commands through the console and ends in finish() or in an error on the form. followBlocks()
 * rebuilds the form when a new snapshot changes the block state, but leaves it alone during a
 * submission.
 */
#include "screens/session/ReportSheet.h"

#include "api/APIClient.h"
#include "api/APIError.h"
#include "live/ConsoleSocket.h"
#include "ui/ErrorText.h"
#include "ui/SectionLabel.h"
#include "ui/SelectableText.h"
#include "ui/StyledLabel.h"
#include "ui/SymbolView.h"
#include "ui/Theme.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vundel {

namespace {

constexpr int kWidth = 440;
const QString kReview = QStringLiteral(
    "VUNDEL will review the message within 24 hours and remove it if it breaks the rules.");

QPushButton* largeButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setMinimumHeight(32);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus; with this off, only the button marked with setDefault() answers.
    button->setAutoDefault(false);
    return button;
}

// Gives back the box and, through content, the layout to fill. The caller adds to the layout but
// places the box.
QWidget* section(QWidget* parent, QVBoxLayout*& content) {
    auto* box = new QWidget(parent);
    content = new QVBoxLayout(box);
    content->setContentsMargins(0, 4, 0, 4);
    content->setSpacing(6);
    return box;
}

} // namespace

ReportSheet::ReportSheet(const FeedItem& item, bool alreadyBlocked, ConsoleSocket* console,
                         QWidget* parent)
    : QDialog(parent), m_item(item), m_alreadyBlocked(alreadyBlocked), m_console(console),
      m_form(formFor(item, alreadyBlocked)) {
    setWindowTitle(item.reportTarget() ? QStringLiteral("Report message")
                                       : QStringLiteral("Block ") + item.author());
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    // The order matters: sync(), followBlocks() and showsThanks() rely on the form being page 0
    // and the thanks page 1.
    m_pages->addWidget(buildForm());
    m_pages->addWidget(buildThanks());
    layout->addWidget(m_pages);
    // The fan may be blocked or unblocked elsewhere while the sheet is open.
    if (m_console)
        connect(m_console, &ConsoleSocket::snapshotChanged, this, &ReportSheet::followBlocks);
    sync();
}

ReportSheet::~ReportSheet() = default;

// False for an empty list.
bool ReportSheet::isBlocked(const QList<Block>& blocked, const QString& accountId) {
    return std::any_of(blocked.begin(), blocked.end(),
                       [&](const Block& b) { return b.accountId == accountId; });
}

void ReportSheet::followBlocks() {
    // A submission under way decides for itself; the form follows once it failed.
    if (m_busy || m_done || !m_console || !m_console->snapshot())
        return;
    const bool blocked = isBlocked(m_console->snapshot()->blocked, m_item.senderAccountId());
    if (blocked == m_alreadyBlocked)
        return;
    // Both members must change before buildForm() runs, since it reads them to pick the note and
    // the buttons.
    m_alreadyBlocked = blocked;
    m_form = formFor(m_item, blocked);
    // The form is made again for the new choice of buttons; the reason picked and the
    // error shown stay.
    const QString error = m_error->message();
    QWidget* old = m_pages->widget(0);
    // The group is a child of the sheet, not of the old page, so it would not go away with that
    // page. Deleting a group leaves its radio buttons alone; they go with the page.
    delete m_reasons;
    m_reasons = nullptr;
    // buildForm() sets this only when the fan is not blocked, and showsBlockingNote() tests it for
    // null, so a stale pointer would give the wrong answer.
    m_note = nullptr;
    // These buttons belong to the page about to go; sync() would otherwise keep enabling them
    // beside the new ones.
    m_actions.clear();
    // Inserting at 0 moves the old form to 1 and the thanks to 2; removing the old form brings the
    // thanks back to 1.
    m_pages->insertWidget(0, buildForm());
    m_pages->removeWidget(old);
    // removeWidget() only takes the page out of the stack and does not delete it.
    old->deleteLater();
    m_error->setMessage(error);
    // Checks the matching radio button on the new page and runs sync(), which sets the enabled
    // state of the new buttons and returns to page 0.
    setReason(m_reason);
}

// Having nothing to report decides first: such an item gives blockOnly even when the fan is
// already blocked.
ReportSheet::Form ReportSheet::formFor(const FeedItem& item, bool alreadyBlocked) {
    if (!item.reportTarget())
        return Form::blockOnly;
    return alreadyBlocked ? Form::reportAlreadyBlocked : Form::reportMaybeBlock;
}

QString ReportSheet::reasonLabel(ReportReason reason) {
    switch (reason) {
    case ReportReason::spam:
        return QStringLiteral("Spam");
    case ReportReason::abuse:
        return QStringLiteral("Abusive or hateful");
    case ReportReason::sexual:
        return QStringLiteral("Sexual content");
    case ReportReason::other:
        return QStringLiteral("Something else");
    }
    return {};
}

QString ReportSheet::thanksTitle(const FeedItem& item) {
    return item.reportTarget() ? QStringLiteral("Thanks for reporting")
                               : item.author() + QStringLiteral(" is blocked");
}

// The blocked flag matters only when there is a report target. With a target and false, the text
// is the review notice alone; with true, the notice follows the sentence about the block.
QString ReportSheet::thanksMessage(const FeedItem& item, bool blocked) {
    if (!item.reportTarget())
        return QStringLiteral("They can no longer message you. You can unblock them in Blocked "
                              "fans.");
    if (!blocked)
        return kReview;
    return item.author() + QStringLiteral(" can no longer message you. ") + kReview;
}

// Creates the whole form page and points the members at its widgets. It runs again from
// followBlocks(), so anything it creates conditionally has to be reset there first.
QWidget* ReportSheet::buildForm() {
    auto* page = new QWidget(this);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(20, 20, 20, 0);
    stack->setSpacing(14);
    const bool reportable = m_item.reportTarget().has_value();

    QVBoxLayout* preview = nullptr;
    QWidget* first = section(page, preview);
    m_header = new SectionLabel(reportable ? QStringLiteral("Report message")
                                           : QStringLiteral("Block ") + m_item.author(),
                                first);
    preview->addWidget(m_header);
    auto* author =
        new StyledLabel(m_item.author(), TextStyle::headline, Theme::Ink::primary, first);
    // The name is text from outside; as plain text, any markup in it shows as typed.
    author->setTextFormat(Qt::PlainText);
    preview->addWidget(author);
    // Wrapped whole, a long word included, and selectable as in the feed.
    m_preview =
        m_item.hasText()
            ? new SelectableText(*m_item.text(), TextStyle::body, Theme::Ink::primary, first)
            : new SelectableText(QStringLiteral("This gift has no message to report."),
                                 TextStyle::body, Theme::Ink::secondary, first);
    preview->addWidget(m_preview);
    stack->addWidget(first);

    if (reportable) {
        QVBoxLayout* reasons = nullptr;
        QWidget* box = section(page, reasons);
        reasons->addWidget(new StyledLabel(QStringLiteral("Why are you reporting it?"),
                                           TextStyle::body, Theme::Ink::primary, box));
        m_reasons = new QButtonGroup(this);
        m_reasons->setExclusive(true);
        for (ReportReason r : allReportReasons()) {
            auto* option = new QRadioButton(reasonLabel(r), box);
            // The reason's integer value serves as the button id, so the click handler below can
            // cast it back and setReason() can find the button.
            m_reasons->addButton(option, int(r));
            reasons->addWidget(option);
        }
        // idClicked comes from clicks only, so the setChecked() call in setReason() does not lead
        // back here.
        connect(m_reasons, &QButtonGroup::idClicked, this,
                [this](int id) { setReason(ReportReason(id)); });
        auto* footer =
            new StyledLabel(QStringLiteral("VUNDEL reviews every report within 24 hours."),
                            TextStyle::footnote, Theme::Ink::secondary, box);
        reasons->addWidget(footer);
        stack->addWidget(box);
    }

    if (!m_alreadyBlocked) {
        auto* note = new StyledLabel(QStringLiteral("Blocking stops ") + m_item.author() +
                                         QStringLiteral(" from messaging you at all your events. "
                                                        "You can unblock them in Blocked fans."),
                                     TextStyle::footnote, Theme::Ink::secondary, page);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        m_note = note;
        stack->addWidget(note);
    }
    m_error = new ErrorText(page);
    stack->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 20);
    m_cancel = largeButton(QStringLiteral("Cancel"), page);
    // Cancel closes the sheet even while a submission runs; the submission goes on.
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    // Captures by reference, which is fine because it is used only while this method runs. The
    // click handler outlives the method and so takes block by value.
    const auto action = [&](const QString& title, bool block, bool isDefault) {
        QPushButton* b = largeButton(title, page);
        b->setDefault(isDefault);
        connect(b, &QPushButton::clicked, this, [this, block] { submit(block); });
        buttons->addWidget(b);
        m_actions.push_back(b);
    };
    switch (m_form) {
    case Form::blockOnly:
        action(QStringLiteral("Block ") + m_item.author(), true, true);
        break;
    case Form::reportAlreadyBlocked:
        action(QStringLiteral("Report"), false, true);
        break;
    case Form::reportMaybeBlock:
        // Neither button is an auto-default one, so Enter chooses reporting with the block here.
        action(QStringLiteral("Report only"), false, false);
        action(QStringLiteral("Report and block"), true, true);
        break;
    }
    stack->addLayout(buttons);
    return page;
}

QWidget* ReportSheet::buildThanks() {
    auto* page = new QWidget(this);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(28, 28, 28, 28);
    stack->setSpacing(14);
    auto* mark = new SymbolView(QStringLiteral("checkmark.circle.fill"), TextStyle::body, page);
    mark->setSymbolSize(48);
    mark->setInk(Theme::Ink::green);
    stack->addWidget(mark, 0, Qt::AlignHCenter);
    // Empty until sync() fills in both texts, once m_done is known.
    m_thanksTitle = new StyledLabel({}, TextStyle::title3, Theme::Ink::primary, page);
    m_thanksTitle->setWeight(QFont::Bold);
    m_thanksTitle->setTextFormat(Qt::PlainText);
    m_thanksTitle->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_thanksTitle);
    m_thanksMessage = new StyledLabel({}, TextStyle::body, Theme::Ink::secondary, page);
    m_thanksMessage->setTextFormat(Qt::PlainText);
    m_thanksMessage->setAlignment(Qt::AlignCenter);
    m_thanksMessage->setWordWrap(true);
    stack->addWidget(m_thanksMessage);
    m_doneButton = largeButton(QStringLiteral("Done"), page);
    connect(m_doneButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    stack->addSpacing(6);
    stack->addWidget(m_doneButton, 0, Qt::AlignHCenter);
    return page;
}

void ReportSheet::setReason(std::optional<ReportReason> reason) {
    m_reason = reason;
    if (m_reasons && reason) {
        // The lookup gives null for an id that is not in the group.
        if (QAbstractButton* b = m_reasons->button(int(*reason)))
            b->setChecked(true);
    }
    sync();
}

QString ReportSheet::errorMessage() const {
    return m_error->message();
}

void ReportSheet::sync() {
    // With nothing to report there are no reasons to pick, so the block button must not wait for
    // one.
    const bool needsReason = m_form != Form::blockOnly;
    for (QPushButton* b : std::as_const(m_actions))
        b->setEnabled(!m_busy && (!needsReason || m_reason.has_value()));
    // Tests whether there is an outcome, not its value: a report without a block stores false and
    // still shows the thanks.
    if (m_done) {
        m_thanksTitle->setText(thanksTitle(m_item));
        m_thanksMessage->setText(thanksMessage(m_item, *m_done));
        m_pages->setCurrentIndex(1);
        m_doneButton->setDefault(true);
        m_doneButton->setFocus();
    } else {
        m_pages->setCurrentIndex(0);
    }
    // Comes last because it measures the page that was just made current.
    fitHeight();
}

bool ReportSheet::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // Texts that change or wrap differently post a layout request. The base class handles it
    // first, so the height is measured afterwards.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return handled;
}

void ReportSheet::fitHeight() {
    // As tall as the page that shows at the sheet's width: a window takes its layout's size
    // hint, which measures wrapped text at a width it does not have (a long preview made the
    // sheet far too tall and spread its sections apart), and a stack is as tall as its
    // tallest page.
    QWidget* page = m_pages->currentWidget();
    const int height =
        page->hasHeightForWidth() ? page->heightForWidth(kWidth) : page->sizeHint().height();
    // Skipping an equal height also stops the cycle in which setting the height asks for another
    // layout and that calls this again.
    if (height > 0 && height != this->height())
        setFixedHeight(height);
}

void ReportSheet::finish(bool blocked) {
    m_done = blocked;
    m_busy = false;
    sync();
}

// Reports first and blocks second, so a failed report means no block is sent. Up to the first
// co_await it runs inside the caller; after that only the local copies are used until the guard
// has been checked.
QCoro::Task<void> ReportSheet::submit(bool block) {
    if (m_busy)
        co_return;
    const ScreenLife::Guard guard = m_life.guard();
    // What the submission needs is taken now: it goes on if the sheet closes meanwhile.
    QPointer<ConsoleSocket> console = m_console;
    const FeedItem item = m_item;
    const bool alreadyBlocked = m_alreadyBlocked;
    const std::optional<ReportTarget> target = item.reportTarget();
    const std::optional<ReportReason> reason = m_reason;
    m_busy = true;
    m_error->clear();
    sync();
    // The buttons are disabled in this state, but submit() is public and can be called without a
    // reason; it then sends nothing.
    if (target && !reason) {
        m_busy = false;
        sync();
        co_return;
    }
    std::exception_ptr error;
    try {
        if (target) {
            if (!console)
                throw APIError(0, std::nullopt, ConsoleSocket::kNotConnected);
            co_await console->send(ConsoleCommand::reportMessage(*target, *reason));
        }
        // A block that arrived while the report was on its way is not asked for again.
        const bool blockedNow =
            alreadyBlocked || (console && console->snapshot() &&
                               isBlocked(console->snapshot()->blocked, item.senderAccountId()));
        if (block && !blockedNow) {
            if (!console)
                throw APIError(0, std::nullopt, ConsoleSocket::kNotConnected);
            co_await console->send(ConsoleCommand::blockUser(item.senderAccountId(), true));
        }
    } catch (...) {
        // Kept for later, because showing it touches the sheet and the guard has not been checked
        // yet.
        error = std::current_exception();
    }
    // Below this line the code uses members, so it must not run once the guard has lapsed.
    if (!guard)
        co_return;
    if (error) {
        m_error->setError(error);
        m_busy = false;
        sync();
        // Block changes were ignored while m_busy was set, so they are caught up with now. This
        // comes after setError(), as a rebuild carries the shown error over to the new form.
        followBlocks();
        co_return;
    }
    // Passes on what was asked, not what was sent: with block true and a fan blocked meanwhile,
    // the thanks still say the fan is blocked.
    finish(block);
}

// Empty for a form without reasons.
QList<QWidget*> ReportSheet::reasonButtons() const {
    QList<QWidget*> out;
    if (m_reasons) {
        for (QAbstractButton* b : m_reasons->buttons())
            out << b;
    }
    return out;
}

QString ReportSheet::headerText() const {
    return m_header->text();
}

QString ReportSheet::previewText() const {
    return m_preview->text();
}

QWidget* ReportSheet::previewWidget() const {
    return m_preview;
}

bool ReportSheet::showsBlockingNote() const {
    return m_note != nullptr;
}

bool ReportSheet::showsThanks() const {
    return m_pages->currentIndex() == 1;
}

QString ReportSheet::shownThanksTitle() const {
    return m_thanksTitle->text();
}

QString ReportSheet::shownThanksMessage() const {
    return m_thanksMessage->text();
}

void ReportSheet::closeEvent(QCloseEvent* event) {
    // No dismissal by the window while a submission runs; Cancel still closes.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vundel
