// The shared coder's rules: member names both ways, dates, presence,
// enumerations and the failures that must reject a whole value.

#include "model/Records.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vundel;

// Slots inside the class call these two, so they must be known before it, while their bodies stand
// at the end of the file. A failing QCOMPARE in them returns from the helper alone, and the
// calling slot does nothing more after that.
void readingCases();
void readListsMapsAndScalars();

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Bytes that do not parse, or whose top level is not an object, give an empty object here and no
// error.
QJsonObject object(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// Only members that a session cannot lack are in here, so tests add optional ones with withMember.
// Others cut or swap exact pieces of this text, such as "title":"Friday set", with its comma.
// QByteArray::replace does nothing when the piece is not found, so spacing and values here must
// stay in step with those tests.
const QByteArray kSession = R"({"id":"s1","owner_account_id":"a1","performer_id":"p1",
 "title":"Friday set","state":"live","created_at":"2025-03-01T18:30:05Z",
 "updated_at":"2025-03-01T18:30:05Z"})";

// Cuts the closing brace and puts the raw member text before a new one: {"id":"s1"} with
// "tip_goal":5 becomes {"id":"s1","tip_goal":5}. The comma is always written, so the base must be
// an object with at least one member. The member is not checked, which lets callers pass mistyped
// values.
QByteArray withMember(const QByteArray& base, const QByteArray& member) {
    QByteArray out = base.trimmed();
    out.chop(1);
    return out + "," + member + "}";
}

} // namespace

// Qt Test runs the private slots. A slot whose name ends in _data fills a table first, and the
// slot without that ending then runs once for each row, fetching columns by the names and types
// given to addColumn.
class TestJsonCoder : public QObject {
    Q_OBJECT

private slots:
    void snakeCaseFromFieldNames_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("wire");
        QTest::newRow("words") << "scheduledStartAt"
                               << "scheduled_start_at";
        QTest::newRow("short word") << "feeRateBps"
                                    << "fee_rate_bps";
        QTest::newRow("url") << "posterUrl"
                             << "poster_url";
        QTest::newRow("one word") << "id"
                                  << "id";
        // A digit does not start a new word, so no underscore goes before it.
        QTest::newRow("digits stay") << "sha256"
                                     << "sha256";
        // A run of capitals is one word, except that its last capital belongs to the lower-case
        // letters after it: my, URL, Property.
        QTest::newRow("capital run") << "myURLProperty"
                                     << "my_url_property";
        // With nothing after the run, all of it is the last word. The way back is not exact: a
        // piece such as url becomes Url, not URL.
        QTest::newRow("capital run at end") << "photoURL"
                                            << "photo_url";
    }
    void snakeCaseFromFieldNames() {
        QFETCH(QString, field);
        QFETCH(QString, wire);
        QCOMPARE(toSnakeCase(field), wire);
    }

    void fieldNamesFromSnakeCase_data() {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("field");
        QTest::newRow("words") << "scheduled_start_at"
                               << "scheduledStartAt";
        // Text without an underscore passes through untouched. That is how a member already
        // spelled like the field is found.
        QTest::newRow("already camel") << "posterUrl"
                                       << "posterUrl";
        // Each piece is lowered before its first letter is raised, so URL becomes Url and not URL.
        QTest::newRow("capital piece") << "poster_URL"
                                       << "posterUrl";
        QTest::newRow("all capitals") << "TIP_GOAL"
                                      << "tipGoal";
        // Nothing marks where the second word begins, so the name stays as it is and does not
        // match tipGoal.
        QTest::newRow("no underscore kept") << "tipgoal"
                                            << "tipgoal";
        // Underscores at either end are no separators. They are set aside, the middle is joined,
        // and they are put back in the same number.
        QTest::newRow("leading kept") << "_tip_goal"
                                      << "_tipGoal";
        QTest::newRow("trailing kept") << "tip_goal__"
                                       << "tipGoal__";
        // There is no piece to join here, so the text must come back whole and not empty.
        QTest::newRow("only underscores") << "___"
                                          << "___";
        QTest::newRow("empty pieces dropped") << "tip__goal"
                                              << "tipGoal";
        // One piece between outer underscores is not capitalized either, as it is the first word.
        QTest::newRow("single piece with underscores") << "_id_"
                                                       << "_id_";
    }
    void fieldNamesFromSnakeCase() {
        QFETCH(QString, wire);
        QFETCH(QString, field);
        QCOMPARE(fromSnakeCase(wire), field);
    }

    void memberSpellings_data() {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<bool>("fills");
        QTest::newRow("snake") << QByteArray(R"("tip_goal":5)") << true;
        QTest::newRow("camel") << QByteArray(R"("tipGoal":5)") << true;
        QTest::newRow("capitals") << QByteArray(R"("TIP_GOAL":5)") << true;
        // This spelling counts as an unknown member: the session still decodes, and the optional
        // goal just stays empty.
        QTest::newRow("no underscore") << QByteArray(R"("tipgoal":5)") << false;
    }
    void memberSpellings() {
        QFETCH(QByteArray, member);
        QFETCH(bool, fills);
        const auto s = apiDecoder().decode<Session>(withMember(kSession, member));
        // Presence is compared first, because the value may only be dereferenced when the row
        // expects it to be filled.
        QCOMPARE(s.tipGoal.has_value(), fills);
        if (fills)
            QCOMPARE(*s.tipGoal, 5);
    }

    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: no date
        // The accepted rows around this instant come down to it plus some milliseconds, so a wrong
        // offset or fraction shows at once.
        const QDateTime base = utc(2025, 3, 1, 18, 30, 5);
        QTest::newRow("no fraction") << "2025-03-01T18:30:05Z" << base;
        QTest::newRow("3 digits") << "2025-03-01T18:30:05.123Z" << base.addMSecs(123);
        // Digits past the third are cut, not rounded: .123456 gives 123 ms.
        QTest::newRow("6 digits") << "2025-03-01T18:30:05.123456Z" << base.addMSecs(123);
        QTest::newRow("7 digits") << "2025-03-01T18:30:05.1234567Z" << base.addMSecs(123);
        // The digits are a decimal fraction and not a count of milliseconds, so .5 is 500 ms and
        // not 5.
        QTest::newRow("1 digit") << "2025-03-01T18:30:05.5Z" << base.addMSecs(500);
        // 20:30:05 at two hours ahead of UTC is 18:30:05 in UTC.
        QTest::newRow("offset no colon") << "2025-03-01T20:30:05+0200" << base;
        QTest::newRow("offset colon") << "2025-03-01T20:30:05+02:00" << base;
        // A negative offset is added back: 17:00:05.250 plus 1 h 30 min is 18:30:05.250 in UTC.
        QTest::newRow("negative offset") << "2025-03-01T17:00:05.250-01:30" << base.addMSecs(250);
        QTest::newRow("date only") << "2025-03-01" << QDateTime();
        QTest::newRow("no zone") << "2025-03-01T18:30:05" << QDateTime();
        // A fraction does not stand in for the zone. Without Z or an offset the instant is
        // unknown, so the text is refused.
        QTest::newRow("two digits, text ends in digits") << "2025-03-01T18:30:05.12" << QDateTime();
        QTest::newRow("bad day") << "2025-02-30T18:30:05Z" << QDateTime();
        // Hour 24 is refused and not carried over into the next day.
        QTest::newRow("bad hour") << "2025-03-01T24:30:05Z" << QDateTime();
        QTest::newRow("empty fraction") << "2025-03-01T18:30:05.Z" << QDateTime();
        QTest::newRow("trailing text") << "2025-03-01T18:30:05Zjunk" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // Foreign digits are no digits, also where they would be cut from a fraction.
        QTest::newRow("arabic-indic digit after a long fraction")
            << QStringLiteral("2025-03-01T18:30:05.123\u0663Z") << QDateTime();
        QTest::newRow("arabic-indic digit inside the fraction")
            << QStringLiteral("2025-03-01T18:30:05.1\u0662Z") << QDateTime();
        QTest::newRow("fullwidth digit in the seconds")
            << QStringLiteral("2025-03-01T18:30:0\uFF15Z") << QDateTime();
        // Instants outside the years the wire form can write.
        QTest::newRow("first instant") << "0001-01-01T00:00:00Z" << utc(1, 1, 1, 0, 0, 0);
        // One hour ahead of UTC, this is 23:00 on the day before year 1 begins. The range is
        // checked after the offset is applied, not on the digits as written.
        QTest::newRow("before year 1 in UTC") << "0001-01-01T00:00:00+01:00" << QDateTime();
        QTest::newRow("last instant") << "9999-12-31T23:59:59Z" << utc(9999, 12, 31, 23, 59, 59);
        // In UTC this is 00:59:59 on the first day of year 10000, which four year digits cannot
        // hold.
        QTest::newRow("after year 9999 in UTC") << "9999-12-31T23:59:59-01:00" << QDateTime();
    }

    // Whatever the parser accepts is written again, and that text stays as it is.
    void acceptedDatesEncodeAgain() {
        // The offset forms with 01:00 and 22:59:59 land exactly on the first and last instant
        // allowed. The 1969 text lies one millisecond before the epoch, where dropping a fraction
        // could easily go the wrong way.
        const QStringList texts = {
            "0001-01-01T00:00:00Z",      "0001-01-01T01:00:00+01:00", "9999-12-31T23:59:59Z",
            "9999-12-31T22:59:59-01:00", "1969-12-31T23:59:59.999Z",  "2025-03-01T20:30:05+0200",
        };
        for (const QString& text : texts) {
            const auto parsed = parseAPIDate(text);
            QVERIFY2(parsed, qPrintable(text));
            const QByteArray written = encodeAPIDate(*parsed);
            // Empty bytes from the encoder count as a failure here, since the parser must not let
            // through a date that cannot be written.
            QVERIFY2(!written.isEmpty(), qPrintable(text));
            const auto again = parseAPIDate(QString::fromLatin1(written));
            QVERIFY2(again, written.constData());
            // Texts are compared, not instants, because the first writing drops the fraction:
            // 23:59:59.999Z becomes 23:59:59Z and must then stay so.
            QCOMPARE(encodeAPIDate(*again), written);
        }
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = parseAPIDate(text);
        // An invalid expected date stands for a text that must be refused, so validity on one side
        // is matched with presence on the other.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    void dateFailures_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("description");
        QTest::newRow("date only") << QByteArray(R"("2025-03-01")") << "Invalid date 2025-03-01";
        // The fraction is cut to milliseconds while reading, but the message must carry the text
        // as it came, with all seven digits.
        QTest::newRow("long fraction is reported as read")
            << QByteArray(R"("2025-03-01T18:30:05.1234567")")
            << "Invalid date 2025-03-01T18:30:05.1234567";
        // An empty description means that only the failure counts and its wording is left open.
        QTest::newRow("number") << QByteArray("1740853805") << QString();
    }
    void dateFailures() {
        QFETCH(QByteArray, value);
        QFETCH(QString, description);
        QByteArray json = kSession;
        // The member name is part of the search because updated_at holds the same date and must
        // stay valid. The failure can then only come from created_at.
        json.replace(R"("created_at":"2025-03-01T18:30:05Z")", "\"created_at\":" + value);
        try {
            apiDecoder().decode<Session>(json);
            // QFAIL records the failure and leaves the slot. It is reached only when decode did
            // not throw.
            QFAIL("decoded");
        } catch (const DecodingError& e) {
            if (!description.isEmpty())
                QCOMPARE(e.description(), description);
        }
    }

    void dateEncoding() {
        QCOMPARE(encodeAPIDate(utc(2025, 3, 1, 18, 30, 5, 999)),
                 QByteArray("2025-03-01T18:30:05Z"));
        // An offset date is written in UTC.
        const auto offset = parseAPIDate(u"2025-03-01T20:30:05.7+02:00");
        QVERIFY(offset);
        QCOMPARE(encodeAPIDate(*offset), QByteArray("2025-03-01T18:30:05Z"));
        // Before 1970 the fraction is still dropped, not rounded up.
        QCOMPARE(encodeAPIDate(utc(1969, 12, 31, 23, 59, 59, 600)),
                 QByteArray("1969-12-31T23:59:59Z"));
    }

    void presence() {
        // null optional reads absent and is left out again
        const auto s = apiDecoder().decode<Session>(
            withMember(kSession, R"("tip_goal":null,"venue_id":null)"));
        QVERIFY(!s.tipGoal && !s.venueId);
        const QJsonObject back = object(apiEncoder().encode(s));
        // Empty optionals are left out altogether. They are not written back as null, even though
        // null is what came in.
        QVERIFY(!back.contains("tip_goal") && !back.contains("venue_id"));
        QVERIFY(!back.contains("min_tip_minor"));
        QCOMPARE(back.value("created_at").toString(), "2025-03-01T18:30:05Z");

        // Unknown members are ignored.
        QVERIFY(apiDecoder().tryDecode<Session>(withMember(kSession, R"("extra":{"x":[1]})")));
    }

    // Each row breaks a single thing in otherwise good input, so a rejection points at one rule.
    // The copies made with QByteArray(kSession) are needed because replace changes its object.
    void rejectsWholeValue_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"id\":");
        QTest::newRow("empty bytes") << QByteArray();
        QTest::newRow("missing required")
            << QByteArray(kSession).replace(R"("title":"Friday set",)", "");
        QTest::newRow("null required") << QByteArray(kSession).replace(R"("Friday set")", "null");
        QTest::newRow("mistyped required") << QByteArray(kSession).replace(R"("Friday set")", "7");
        // Being optional allows a member to be absent or null. A value of the wrong type still
        // rejects the whole session.
        QTest::newRow("mistyped optional") << withMember(kSession, R"("tip_goal":"5")");
        QTest::newRow("fractional integer") << withMember(kSession, R"("tip_goal":2.5)");
        // Enumerations are lenient about texts they do not know, but not about values that are no
        // text at all.
        QTest::newRow("enum as number") << QByteArray(kSession).replace(R"("live")", "1");
        QTest::newRow("array for object") << QByteArray("[" + kSession + "]");
        QTest::newRow("bool for integer") << withMember(kSession, R"("min_tip_minor":true)");
    }
    void rejectsWholeValue() {
        QFETCH(QByteArray, json);
        // Both ways in must agree: decode throws, and tryDecode turns the same failure into an
        // empty optional.
        QVERIFY_THROWS_EXCEPTION(DecodingError, apiDecoder().decode<Session>(json));
        QVERIFY(!apiDecoder().tryDecode<Session>(json));
    }

    void listFailsForOneBadElement() {
        // The second element lacks its id. The good first element must not be handed out without
        // it, so the whole list fails.
        const QByteArray bad = QByteArray(kSession).replace(R"("id":"s1",)", "");
        QVERIFY_THROWS_EXCEPTION(
            DecodingError, apiDecoder().decode<QList<Session>>("[" + kSession + "," + bad + "]"));
        QCOMPARE(apiDecoder().decode<QList<Session>>("[]").size(), 0);
    }

    void lenientEnumerations_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<SessionState>("state");
        QTest::newRow("known") << QByteArray("paused") << SessionState::paused;
        QTest::newRow("unknown text") << QByteArray("archived") << SessionState::unknown;
        // Texts are matched exactly, so capitals make a known state unknown, unlike member names,
        // where TIP_GOAL is accepted.
        QTest::newRow("case matters") << QByteArray("LIVE") << SessionState::unknown;
        QTest::newRow("unknown itself") << QByteArray("unknown") << SessionState::unknown;
    }
    void lenientEnumerations() {
        QFETCH(QByteArray, text);
        QFETCH(SessionState, state);
        QByteArray json = kSession;
        json.replace(R"("live")", "\"" + text + "\"");
        QCOMPARE(apiDecoder().decode<Session>(json).state, state);
    }

    void enumerationsInLists() {
        const auto a = apiDecoder().decode<Account>(
            R"({"id":"a","external_subject":"x","username":"u","roles":["performer","moderator"]})");
        // The role that is not known keeps its place as unknown and is not dropped, so the list
        // keeps its length and order.
        QCOMPARE(a.roles, (QList<Role>{Role::performer, Role::unknown}));
        // The text that was received is not kept, so moderator goes out again as "unknown".
        QCOMPARE(object(apiEncoder().encode(a)).value("roles").toArray().at(1).toString(),
                 "unknown");
    }

    void enumerationTextsAndHashes() {
        QCOMPARE(enumText(SessionAction::resume), "resume");
        QCOMPARE(enumFromText<SessionAction>(u"cancel"), SessionAction::cancel);
        // Whether a text without a match yields a value depends on the enumeration: this one has
        // nothing for "unknown", while LinkKind below has a member for it.
        QVERIFY(!enumFromText<SessionAction>(u"unknown"));
        QCOMPARE(enumFromText<LinkKind>(u"unknown"), LinkKind::unknown);
        // An enumeration hashes as its text does with the same seed. std::hash passes no seed, so
        // it matches qHash of the text with its default.
        QCOMPARE(qHash(WithdrawalStatus::paid, 7), qHash(QStringLiteral("paid"), 7));
        QCOMPARE(std::hash<BlockScope>{}(BlockScope::forever), qHash(QStringLiteral("forever")));
    }

    void topLevelText() {
        QCOMPARE(apiDecoder().decode<QString>("\"ana@example.rw\""), "ana@example.rw");
        QCOMPARE(apiEncoder().encode(QString::fromUtf8("a\"b\\c\n\xc3\xa9\x01")),
                 QByteArray("\"a\\\"b\\\\c\\n\xc3\xa9\\u0001\""));
    }

    void textEquality() {
        // "é" precomposed and as "e" + combining acute are the same text.
        const QString composed = QString::fromUtf8("Caf\xc3\xa9");
        const QString decomposed = QString::fromUtf8("Cafe\xcc\x81");
        Social a{"instagram", composed}, b{"instagram", decomposed};
        QVERIFY(a == b);
        // Equal values must hash alike, or a hash table would keep both spellings as two entries.
        // The hash must therefore treat the two forms as one, just as the comparison does.
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != (Social{"instagram", "Cafe"}));
    }

    void numbers() {
        Venue v;
        v.lat = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!(v == v)); // a NaN equals nothing
        // JSON has no way to write NaN, so encoding fails and does not put out null or broken
        // text.
        QVERIFY_THROWS_EXCEPTION(EncodingError, apiEncoder().encode(v));
        // Coordinates are written without the user's locale getting in the way.
        v.lat = -1.9441;
        v.lng = 30.0619;
        const QJsonObject o = object(apiEncoder().encode(v));
        QCOMPARE(o.value("lat").toDouble(), -1.9441);
        QCOMPARE(o.value("lng").toDouble(), 30.0619);
        // 64-bit amounts survive both ways.
        const auto t = apiDecoder().decode<TipTotals>(
            R"({"count":1,"gross_minor":9007199254740993,"fee_minor":0,"net_minor":0,"currency":"RWF"})");
        // This is 2^53 + 1, the first whole number a double cannot hold. A detour through double
        // would give 9007199254740992.
        QCOMPARE(t.grossMinor, Q_INT64_C(9007199254740993));
        // The written bytes are searched directly, so no second JSON reader can hide a changed
        // digit.
        QVERIFY(apiEncoder().encode(t).contains("9007199254740993"));
    }

    // The typed decode reads the bytes itself; the document's reading of the same bytes is
    // the reference it must agree with, value for value and failure for failure.
    void bytesReadAsTheDocumentReadsThem_data() { readingCases(); }

    void bytesReadAsTheDocumentReadsThem() {
        QFETCH(QByteArray, json);
        // Stays empty when the reference path throws, so failure can be compared in the same form
        // as the result of tryDecode.
        std::optional<ConsoleTip> byDocument;
        try {
            byDocument = json::decodeValue<ConsoleTip>(json::parseJson(json));
        } catch (const DecodingError&) {
        }
        const std::optional<ConsoleTip> byBytes = apiDecoder().tryDecode<ConsoleTip>(json);
        // Compared before any value is touched. Once this holds, a filled byBytes means byDocument
        // is filled too, and both can be dereferenced.
        QCOMPARE(byBytes.has_value(), byDocument.has_value());
        if (byBytes) {
            QVERIFY(*byBytes == *byDocument);
            QCOMPARE(byBytes->message, byDocument->message);
            QCOMPARE(byBytes->amountMinor, byDocument->amountMinor);
        }
    }

    void listsMapsAndScalarsFromBytes() { readListsMapsAndScalars(); }
};

// Raw strings come after the test class, where they cannot trouble moc.
void readingCases() {
    // The table has no expected result. A row only gives input, and what is right for it is
    // whatever the document path makes of it, a refusal included.
    QTest::addColumn<QByteArray>("json");
    // The members of a complete tip without the braces, so rows can add their own around them. The
    // id must stay first and keep its length: "id":"t1", is 10 bytes, and the rows that use
    // mid(10) cut exactly that.
    const QByteArray tip = R"("id":"t1","sender_account_id":"a","username":"u",)"
                           R"("amount_minor":1,"fee_minor":0,"net_minor":1,"currency":"RWF",)"
                           R"("confirmed_at":"2025-03-07T19:04:12.482913Z")";
    const auto row = [&](const char* name, const QByteArray& json) { QTest::newRow(name) << json; };
    row("plain", "{" + tip + "}");
    row("spaces around", " \n\t{ " + tip + " }\r\n");
    row("members out of order", R"({"currency":"RWF","confirmed_at":"2025-03-07T19:04:12Z",)"
                                R"("net_minor":1,"fee_minor":0,"amount_minor":1,)"
                                R"("username":"u","sender_account_id":"a","id":"t1"})");
    row("field names as written", R"({"id":"t1","senderAccountId":"a","username":"u",)"
                                  R"("amountMinor":1,"feeMinor":0,"netMinor":1,)"
                                  R"("currency":"RWF","confirmedAt":"2025-03-07T19:04:12Z"})");
    // The name goes through the same conversion as any other with an underscore: Session and ID
    // become sessionId.
    row("other snake spelling", "{" + tip + R"(,"Session_ID":"s"})");
    // Skipping must follow nesting and strings. The text inside c holds an escaped quote and a
    // closing brace, and neither may end the string or the object early.
    row("unknown members skipped",
        "{" + tip + R"(,"extra":{"a":[1,2,{"b":null}],"c":"\"}"},"more":[true,false]})");
    // The raw string leaves the escapes for the JSON reader to resolve. The last two are a
    // surrogate pair that makes up one character.
    row("escapes", "{" + tip + R"(,"message":"a\"b\\c\/d\n\t\u00e9\ud83d\udd25"})");
    row("lone surrogate", "{" + tip + R"(,"message":"x\ud800y"})");
    row("raw UTF-8", "{" + tip + ",\"message\":\"Murakoze \xc3\xa9 \xf0\x9f\x94\xa5\"}");
    row("escaped key", R"({"\u0069d":"t9",)" + tip.mid(10) + "}");
    row("null optional", "{" + tip + R"(,"message":null,"session_id":null})");
    row("null required", R"({"id":null,)" + tip.mid(10) + "}");
    row("missing required", "{" + tip.mid(10) + "}");
    // The tip already has a username. Both readers must settle on the same one of the two.
    row("duplicate member", "{" + tip + R"(,"username":"second"})");
    // amount_minor is in the tip as well, so the numeric rows from here on are also second
    // occurrences of a member.
    row("whole number as real", "{" + tip + R"(,"amount_minor":12.0})");
    // 1e3 is the whole number 1000 in another notation.
    row("exponent", "{" + tip + R"(,"amount_minor":1e3})");
    row("fraction", "{" + tip + R"(,"amount_minor":1.5})");
    row("negative zero", "{" + tip + R"(,"amount_minor":-0})");
    // The largest value a qint64 can hold. The next row is one higher and no longer fits.
    row("largest integer", "{" + tip + R"(,"amount_minor":9223372036854775807})");
    row("beyond the largest", "{" + tip + R"(,"amount_minor":9223372036854775808})");
    row("text for a number", "{" + tip + R"(,"amount_minor":"1"})");
    row("number for a text", "{" + tip + R"(,"username":5})");
    row("not an object", "[" + tip + "]");
    row("trailing comma", "{" + tip + ",}");
    row("missing colon", R"({"id" "t1"})");
    row("unterminated", "{" + tip);
    row("garbage after", "{" + tip + "} x");
    // JSON allows control characters in strings only as escapes, so a raw one is an error.
    row("control character", "{" + tip + ",\"message\":\"a\x01b\"}");
    // The byte 0xff cannot occur anywhere in UTF-8.
    row("invalid UTF-8", "{" + tip + ",\"message\":\"a\xff\"}");
    row("bad escape", "{" + tip + R"(,"message":"\q"})");
    row("bad literal", "{" + tip + R"(,"message":nul})");
    row("plus sign", "{" + tip + R"(,"amount_minor":+1})");
    row("bare fraction", "{" + tip + R"(,"amount_minor":.5})");
    row("empty", "");
}

void readListsMapsAndScalars() {
    QCOMPARE(apiDecoder().decode<QList<qint64>>(" [1, 2 ,3] "), QList<qint64>({1, 2, 3}));
    QCOMPARE(apiDecoder().decode<QList<qint64>>("[]"), QList<qint64>());
    QVERIFY(!apiDecoder().tryDecode<QList<qint64>>("[1,]"));
    // For a map the keys are data, so any member name is taken and none is required.
    const auto map = apiDecoder().decode<QMap<QString, QString>>(R"({"b":"2","a":"1"})");
    QCOMPARE(map.value("a"), "1");
    QCOMPARE(map.size(), 2);
    QCOMPARE(apiDecoder().decode<QString>(R"("x\u00e9")"), QString::fromUtf8("x\xc3\xa9"));
    QCOMPARE(apiDecoder().decode<double>("-1.9441e0"), -1.9441);
    QCOMPARE(apiDecoder().decode<bool>(" true"), true);
    // At the top level null is a value like any other. An optional takes it as empty, and decode
    // does not throw.
    QCOMPARE(apiDecoder().decode<std::optional<qint64>>("null"), std::nullopt);
    // The first value is complete and correct, yet anything but space after it fails the whole
    // text.
    QVERIFY(!apiDecoder().tryDecode<bool>("true false"));
    // Two thousand nested lists must end as an ordinary refusal and not exhaust the stack.
    QVERIFY(!apiDecoder().tryDecode<QList<qint64>>(QByteArray(2000, '[') + QByteArray(2000, ']')));
}

// Runs the slots with a QCoreApplication and no display. The moc file included after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestJsonCoder)
#include "tst_json_coder.moc"
