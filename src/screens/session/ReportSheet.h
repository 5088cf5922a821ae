#pragma once

// The sheet that reports a fan's message or gift text, blocks the fan, or both.

#include "live/ConsoleCommand.h"
#include "screens/session/FeedItem.h"
#include "ui/ScreenLife.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <QCoroTask>

#include <exception>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace vundel {

class ConsoleSocket;
class ErrorText;
class SelectableText;
class StyledLabel;

/// Each command waits for the one before it; a submission runs to its end even when the
/// sheet closes meanwhile, and then writes nothing to the sheet.
class ReportSheet : public QDialog {
    Q_OBJECT

public:
    enum class Form { blockOnly, reportAlreadyBlocked, reportMaybeBlock };

    ReportSheet(const FeedItem& item, bool alreadyBlocked, ConsoleSocket* console,
                QWidget* parent = nullptr);
    ~ReportSheet() override;

    static Form formFor(const FeedItem& item, bool alreadyBlocked);
    /// The account is in the snapshot's list of blocks.
    static bool isBlocked(const QList<Block>& blocked, const QString& accountId);
    static QString reasonLabel(ReportReason reason);
    static QString thanksTitle(const FeedItem& item);
    static QString thanksMessage(const FeedItem& item, bool blocked);

    Form form() const { return m_form; }
    bool isBusy() const { return m_busy; }
    /// None while the form shows; whether a block was asked for once thanked.
    std::optional<bool> outcome() const { return m_done; }
    std::optional<ReportReason> reason() const { return m_reason; }
    void setReason(std::optional<ReportReason> reason);
    QString errorMessage() const;

    /// Sends the report (when there is something to report) and then the block (when asked
    /// for and the fan is not blocked yet).
    QCoro::Task<void> submit(bool block);

    /// The action buttons of the form, in order, and the ones of both screens.
    QList<QPushButton*> actionButtons() const { return m_actions; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* doneButton() const { return m_doneButton; }
    QList<QWidget*> reasonButtons() const;
    QString headerText() const;
    QString previewText() const;
    QWidget* previewWidget() const;
    bool showsBlockingNote() const;
    bool showsThanks() const;
    QString shownThanksTitle() const;
    QString shownThanksMessage() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildThanks();
    void sync();
    void finish(bool blocked);
    void followBlocks();
    void fitHeight();

    FeedItem m_item;
    bool m_alreadyBlocked;
    QPointer<ConsoleSocket> m_console;
    Form m_form;
    std::optional<ReportReason> m_reason;
    bool m_busy = false;
    std::optional<bool> m_done;

    QStackedWidget* m_pages = nullptr;
    StyledLabel* m_header = nullptr;
    SelectableText* m_preview = nullptr;
    QWidget* m_note = nullptr;
    QButtonGroup* m_reasons = nullptr;
    ErrorText* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<QPushButton*> m_actions;
    StyledLabel* m_thanksTitle = nullptr;
    StyledLabel* m_thanksMessage = nullptr;
    QPushButton* m_doneButton = nullptr;
    ScreenLife m_life{this};
};

} // namespace vundel
