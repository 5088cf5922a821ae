#pragma once

// Console frames as the service sends them, for the benchmarks that feed a live session: a
// snapshot of gifts and messages and rounds of new ones, each as its text off the wire.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace bench {

inline const QString kSession = QStringLiteral("ses_bench");
// Frames applied between two returns of the feed to its starting length.
constexpr int kRound = 2000;

inline QString date(int i) {
    return QStringLiteral("2025-03-07T%1:%2:%3.%4Z")
        .arg(10 + i / 3600 % 12, 2, 10, QChar('0'))
        .arg(i / 60 % 60, 2, 10, QChar('0'))
        .arg(i % 60, 2, 10, QChar('0'))
        .arg(100 + i % 900);
}

/// The gift or message of item `i`, from one of `fans` fans.
inline QJsonObject tip(const QString& id, int i, int fans) {
    return {{"id", id},
            {"session_id", kSession},
            {"sender_account_id", "acc_f" + QString::number(i % fans)},
            {"username", "fan_" + QString::number(i % fans)},
            {"amount_minor", 500 + i % 20 * 500},
            {"fee_minor", 50},
            {"net_minor", 450},
            {"currency", "RWF"},
            {"message", i % 3 == 0 ? QJsonValue("Murakoze! Play the next one please, it is my "
                                                "favourite song of the whole night")
                                   : QJsonValue(QJsonValue::Null)},
            {"confirmed_at", date(i)}};
}

inline QJsonObject message(const QString& id, int i, int fans) {
    return {{"id", id},
            {"session_id", kSession},
            {"sender_account_id", "acc_f" + QString::number(i % fans)},
            {"username", "fan_" + QString::number(i % fans)},
            {"body", "Iyi ndirimbo ni nziza cyane"},
            {"kind", "message"},
            {"gift", false},
            {"created_at", date(i)}};
}

inline QJsonObject totals(int count) {
    return {{"count", count},
            {"gross_minor", count * 1000},
            {"fee_minor", count * 100},
            {"net_minor", count * 900},
            {"currency", "RWF"}};
}

inline QJsonObject session() {
    return {{"id", kSession},          {"owner_account_id", "acc_1"},
            {"performer_id", "prf_1"}, {"title", "Friday Afrobeats night"},
            {"state", "live"},         {"started_at", date(0)},
            {"tip_goal", 500},         {"created_at", date(0)},
            {"updated_at", date(1)}};
}

inline QByteArray text(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

/// Half gifts, half messages, a second apart from 10:00 on.
inline QByteArray snapshotText(int items, int fans) {
    QJsonArray tips, messages;
    for (int i = 0; i < items; ++i) {
        const QString n = QString::number(i);
        if (i % 2 == 0)
            tips.append(tip("tip_" + n, i, fans));
        else
            messages.prepend(message("msg_" + n, i, fans));
    }
    return text({{"type", "snapshot"},
                 {"session", session()},
                 {"requests", QJsonArray()},
                 {"messages", messages},
                 {"tips", tips},
                 {"totals", totals(int(tips.size()))},
                 {"blocked", QJsonArray()},
                 {"cursor", items}});
}

/// New gifts and messages, every one newer than the feed before it.
inline QList<QByteArray> roundFrames(int items, int fans) {
    QList<QByteArray> frames;
    for (int i = 0; i < kRound; ++i) {
        const int when = items + i;
        const QString n = QStringLiteral("new_") + QString::number(i);
        if (i % 2 == 0)
            frames.append(text({{"type", "tip"},
                                {"cursor", when + 1},
                                {"tip", tip("tip_" + n, when, fans)},
                                {"totals", totals(when)}}));
        else
            frames.append(text({{"type", "message"},
                                {"cursor", when + 1},
                                {"message", message("msg_" + n, when, fans)}}));
    }
    return frames;
}

} // namespace bench
