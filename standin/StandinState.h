#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vundel::standin {

// Everything the stand-in knows about its one account, kept in wire form (snake_case JSON
// objects) so a test can reshape any answer member by member, even into one a real service
// would never send. Members that the service derives (venue totals, gift totals, a link's
// visible_now, a session's blocked list) are computed when an answer is written, from the
// records below, and are not stored.
class StandinState {
public:
    // The console of one session: what the summary and the console socket deliver.
    struct Activity {
        QJsonArray requests;
        QJsonArray messages;
        QJsonArray tips;
        std::optional<QJsonObject> reactions;
        qint64 cursor = 0;
    };
    struct StoredMedia {
        QByteArray contentType;
        QByteArray bytes;
    };
    // A withdrawal asked for under an Idempotency-Key, to recognise the repeat.
    struct KeyedWithdrawal {
        qint64 amountMinor = 0;
        QString currency;
        QString withdrawalId;
    };

    QUrl baseUrl;                         // http://127.0.0.1:PORT, root of every address made
    QJsonObject account;                  // Account
    QString accountEmail;                 // where the data export goes when no profile says
    std::optional<QJsonObject> performer; // Performer; absent: no profile registered yet
    QList<QJsonObject> businessCategories;
    QJsonObject terms; // PerformerTerms now in force

    QList<QJsonObject> sessions;       // Session, in the order the list answers them
    QHash<QString, Activity> activity; // by session id
    QList<QJsonObject> posters;        // PastPoster, newest first

    QJsonObject earnings;           // Earnings
    QList<QJsonObject> withdrawals; // Withdrawal, newest first
    QHash<QString, KeyedWithdrawal> withdrawalKeys;

    QList<QJsonObject> venues;  // Venue without its totals
    QList<QJsonObject> places;  // PlaceSuggestion, the whole searchable catalogue
    QList<QJsonObject> blocks;  // Block, every scope
    QList<QJsonObject> reports; // what the console reported: session_id, reason, message_id|tip_id

    QJsonObject linkPage;              // LinkPage without "links"
    QList<QJsonObject> links;          // PerformerLink without "visible_now"
    QJsonObject qr;                    // PerformerQr
    QList<QJsonObject> pushDevices;    // bodies of the device registrations
    QHash<QString, StoredMedia> media; // by path, served under /media/

    // Switches for failure paths that have no natural trigger.
    bool placesAvailable = true;  // false: place search answers 503 places_unavailable
    bool mediaAvailable = true;   // false: uploads answer 503 media_unavailable
    bool balanceAvailable = true; // false: withdrawals answer 409 balance_unavailable
    bool accountDeleted = false;  // true: every API call answers 410 account_deleted

    QJsonObject* findSession(const QString& id);
    QJsonObject* findVenue(const QString& id);
    QJsonObject* findWithdrawal(const QString& id);
    QJsonObject* findLink(const QString& id);
    const QJsonObject* findPlace(const QString& placeId) const;

    // Going live allowed: the profile's own switch, else its category's, else yes.
    bool canGoLive() const;

    QJsonObject tipTotals(const QString& sessionId) const;
    QJsonArray blockedFor(const QString& sessionId) const;
    QJsonObject snapshot(const QString& sessionId) const;
    QJsonObject venueAnswer(const QJsonObject& venue) const;
    QJsonArray venueHistory(const QString& venueId) const;
    QJsonObject linkAnswer(const QJsonObject& link) const;
    QJsonObject linkPageAnswer() const;

    // Moves a session by one action ("start", "pause", "resume", "end", "cancel") with its
    // timestamps; throws ApiFailure (404 session_not_found, 409 invalid_state, 403 ...).
    QJsonObject applySessionAction(const QString& sessionId, const QString& action);
    // Keeps an uploaded or drawn picture and gives the address it is served at.
    QString storeMedia(const QString& folder, const QByteArray& contentType,
                       const QByteArray& bytes);
    void renumberLinks();
    static void touch(QJsonObject& record); // updated_at = now

    // Live events in a session's console. Each moves the session's cursor once per record it
    // adds and gives the record in wire form.
    //
    // A confirmed gift: the fee follows the balance's fee rate and the net is added to the
    // balance. A gift with a message also adds that message (gift true) to the session's
    // messages, given through giftMessage.
    QJsonObject addTip(const QString& sessionId, const QString& accountId, const QString& username,
                       qint64 amountMinor, const QString& message,
                       QJsonObject* giftMessage = nullptr);
    QJsonObject addMessage(const QString& sessionId, const QString& accountId,
                           const QString& username, const QString& body,
                           const QString& kind = QStringLiteral("message"), bool gift = false);
    QJsonObject addRequest(const QString& sessionId, const QString& accountId,
                           const QString& username, const QString& title,
                           const QString& artist = {});
    // One more reaction of a kind ("heart", "fire", "clap", "party"); gives the new counts.
    QJsonObject addReaction(const QString& sessionId, const QString& kind);
    // Gifts of every session, newest confirmation first, at most limit of them.
    QJsonArray recentGifts(int limit) const;
    // The first session whose state is "live"; empty when none is.
    QString liveSessionId() const;
};

} // namespace vundel::standin
