#pragma once

// One error line, or nothing at all.

#include <QWidget>

#include <exception>

namespace vundel {

class APIError;
class StyledLabel;
class SymbolView;

/// Hidden, and so taking no space, while there is no error; otherwise a
/// warning symbol and the error's message, in the callout style, red. The
/// message of an `APIError` is shown as it is; any other error shows the
/// fixed "Something went wrong" text, never its own description.
class ErrorText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit ErrorText(QWidget* parent = nullptr);

    QString message() const { return m_message; }
    bool hasError() const { return !m_message.isEmpty(); }

    void setError(const APIError& error);
    /// A null pointer clears the line.
    void setError(const std::exception_ptr& error);
    /// One of the application's own fixed texts; an empty text clears the line.
    void setMessage(const QString& message);
    void clear() { setMessage(QString()); }

signals:
    void messageChanged(const QString& message);

private:
    SymbolView* m_symbol;
    StyledLabel* m_label;
    QString m_message;
};

} // namespace vundel
