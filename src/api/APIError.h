#pragma once

#include <QByteArray>
#include <QString>

#include <boost/describe/class.hpp>

#include <exception>
#include <optional>

namespace vundel {

/// The one error of the network layer. `message` is always text ready to show.
class APIError : public std::exception {
public:
    APIError(int status, std::optional<QString> code, QString message);

    /// The HTTP status; 0 when no HTTP answer came.
    int status() const { return m_status; }
    const std::optional<QString>& code() const { return m_code; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const APIError& a, const APIError& b) {
        return a.m_status == b.m_status && a.m_code == b.m_code && a.m_message == b.m_message;
    }

private:
    int m_status;
    std::optional<QString> m_code;
    QString m_message;
    QByteArray m_what;
};

/// The body of an error answer of the API service.
struct ErrorEnvelope {
    struct Body {
        std::optional<QString> code;
        std::optional<QString> message;
    };
    std::optional<Body> error;

    /// The envelope in `bytes`; one without code and message when they do not decode.
    static ErrorEnvelope read(const QByteArray& bytes);
};
BOOST_DESCRIBE_STRUCT(ErrorEnvelope::Body, (), (code, message))
BOOST_DESCRIBE_STRUCT(ErrorEnvelope, (), (error))

/// The text shown for a failure: fixed texts for known codes, then the
/// server's own message where it may be shown, then a text by status.
QString userMessage(int status, const std::optional<QString>& code,
                    const std::optional<QString>& serverMessage);

namespace messages {
inline const QString kSignInAgain = QStringLiteral("Please sign in again.");
inline const QString kCantReach =
    QStringLiteral("Can\u2019t reach VUNDEL right now. Check your connection and try again.");
inline const QString kAnswerTooLarge =
    QStringLiteral("VUNDEL sent more than this app can read. Try again later.");
inline const QString kSomethingWrong = QStringLiteral("Something went wrong. Please try again.");
inline const QString kTrouble =
    QStringLiteral("VUNDEL is having trouble right now. Please try again shortly.");
} // namespace messages

} // namespace vundel
