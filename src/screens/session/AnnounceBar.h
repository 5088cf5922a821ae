#pragma once

// The line at the foot of the live feed that announces to every fan of the session.

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace vundel {

/// Edits and checks the text only: the owner sends it, holds busy and clears the text once
/// the announcement was acknowledged.
class AnnounceBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxCharacters = 500;

    explicit AnnounceBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    /// The text without leading and trailing white space and line breaks.
    QString trimmed() const { return text().trimmed(); }
    /// Whether the send button can be pressed now.
    bool canSend() const;
    /// The button's opacity: 0.4 while busy or with nothing to send, else 1.
    qreal buttonOpacity() const;
    /// Sends the trimmed text unless it is blank or a command is running.
    void submit();
    /// `text` cut to its first 500 user-perceived characters; an emoji is never split.
    static QString limited(const QString& text);

    QPlainTextEdit* field() const { return m_field; }
    QAbstractButton* sendButton() const { return m_send; }

signals:
    void sendRequested(const QString& text);
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limitLength();
    void sync();
    void fitHeight();

    QPlainTextEdit* m_field;
    QAbstractButton* m_send;
    bool m_busy = false;
    bool m_limiting = false;
};

} // namespace vundel
