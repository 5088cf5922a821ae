// Money, durations, days and masks as every screen shows them.

#include "model/TextFormatting.h"

#include <QTest>

using namespace vundel;

// Pins down the exact text the formatting functions give for money, durations, dates, phone
// numbers, names and codes, and which session states count as active. Qt Test runs a function
// whose name ends in _data first, then calls its partner once per row, and QFETCH reads the
// columns by name and type. The default QLocale is shared by the whole process, so a test that
// changes it sets it again at its end, and later tests depend on that.
class TestTextFormatting : public QObject {
    Q_OBJECT

private slots:
    void money_data() {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << Q_INT64_C(0) << "0 RWF";
        QTest::newRow("small") << Q_INT64_C(950) << "950 RWF";
        QTest::newRow("thousands") << Q_INT64_C(1500) << "1,500 RWF";
        QTest::newRow("millions") << Q_INT64_C(1234567) << "1,234,567 RWF";
        // The sign goes before the grouped digits and the currency stays at the end.
        QTest::newRow("negative") << Q_INT64_C(-2500) << "-2,500 RWF";
    }
    void money() {
        QFETCH(qint64, amount);
        QFETCH(QString, text);
        QCOMPARE(formatRWF(amount), text);
    }

    void moneyIgnoresTheUserLocale() {
        // A default-constructed QLocale copies the current default, so it must be taken before
        // setDefault. German would group with dots, as in 1.234.567, so commas in the result show
        // that the default locale played no part.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(formatRWF(1234567), "1,234,567 RWF");
        QLocale::setDefault(before);
    }

    void durations_data() {
        // The value -1 is a marker and not a length, so a row for an end one second before the
        // start cannot be written this way; the negative row uses -600.
        QTest::addColumn<int>("seconds"); // -1: no start
        QTest::addColumn<QString>("text");
        QTest::newRow("no start") << -1 << QString::fromUtf8("\u2014");
        QTest::newRow("0 s") << 0 << "0 min";
        QTest::newRow("59 s") << 59 << "0 min";
        // A negative span is held at zero, with no minus sign.
        QTest::newRow("end before start") << -600 << "0 min";
        // Seconds are cut off, not rounded: 3599 s is 59 min 59 s and stays 59 min, and one second
        // more moves to the hour form.
        QTest::newRow("59 min 59 s") << 3599 << "59 min";
        QTest::newRow("60 min") << 3600 << "1 h 0 min";
        // 7530 s less 2 x 3600 leaves 330 s, which is 5 whole minutes; the last 30 s are dropped.
        QTest::newRow("2 h 5 min 30 s") << 7530 << "2 h 5 min";
        // Hours go on past 24 and do not turn into days.
        QTest::newRow("26 h") << 93600 << "26 h 0 min";
    }
    void durations() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        const QDateTime start(QDate(2025, 3, 1), QTime(20, 0), Qt::UTC);
        if (seconds == -1) {
            QCOMPARE(formatDuration(std::nullopt, start), text);
            return;
        }
        if (seconds < 0) {
            QCOMPARE(formatDuration(start, start.addSecs(seconds)), text);
            return;
        }
        QCOMPARE(formatDuration(start, start.addSecs(seconds)), text);
        // Without an end it measures up to now.
        QCOMPARE(formatDuration(start, std::nullopt, start.addSecs(seconds)), text);
    }

    void days() {
        QCOMPARE(dayText(std::nullopt), QString::fromUtf8("\u2014"));
        // Month and weekday names follow the default locale, so it is fixed before any text with a
        // date is compared.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(dayText(QDateTime(QDate(2025, 3, 5), QTime(12, 0))), "5 Mar 2025");

        // A Wednesday. Passing the moment in keeps the expected weekdays the same whatever day the
        // test runs.
        const QDateTime now(QDate(2025, 3, 12), QTime(15, 0));
        QCOMPARE(relativeDayText(now.addSecs(-3600), now), "14:00");
        QCOMPARE(relativeDayText(now.addDays(-1), now), "Yesterday");
        // Three days before Wednesday 12 March is Sunday 9 March, near enough for the weekday name
        // alone.
        QCOMPARE(relativeDayText(now.addDays(-3), now), "Sunday");
        QCOMPARE(relativeDayText(now.addDays(1), now), "Thursday");
        // Seven days back is a Wednesday again, so its name could be taken for today; the short
        // date is expected from here on.
        QCOMPARE(relativeDayText(now.addDays(-7), now),
                 QLocale().toString(QDate(2025, 3, 5), QLocale::ShortFormat));
        QLocale::setDefault(QLocale::system());
    }

    void abbreviatedDatesAndShortTimes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("dateTime");
        QTest::newRow("en_RW") << "en_RW"
                               << "15:52"
                               << "5 Jan 2025, 15:52";
        QTest::newRow("fr_FR") << "fr_FR"
                               << "15:52"
                               << "5 janv. 2025, 15:52";
        // The C locale's short time has seconds: they go.
        QTest::newRow("C") << "C"
                           << "15:52"
                           << "5 Jan 2025, 15:52";
        QTest::newRow("en_US") << "en_US"
                               << "3:52 PM"
                               << "Jan 5, 2025, 3:52 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "15:52"
                               << "5. Jan. 2025, 15:52";
        // The weekday at the end of the long form goes too.
        QTest::newRow("ja_JP") << "ja_JP"
                               << "15:52"
                               << "2025年1月5日, 15:52";
    }
    void abbreviatedDatesAndShortTimes() {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        QFETCH(QString, dateTime);
        const QLocale l(locale);
        // The 32 seconds would show up in a text that failed to drop them, and an hour past noon
        // tells 15:52 from 3:52 PM.
        const QDateTime at(QDate(2025, 1, 5), QTime(15, 52, 32));
        QCOMPARE(shortTimeText(at, l), time);
        QCOMPARE(abbreviatedDateTimeText(at, l), dateTime);
        // The format string must give the same text when QLocale applies it, so a caller may use
        // either the format or the finished text.
        QCOMPARE(l.toString(at, abbreviatedDateTimeFormat(l)), dateTime);
        QVERIFY(!shortTimeFormat(l).contains(QLatin1Char('s')));
        // Looking for ddd also catches dddd, so neither the short nor the long weekday name can
        // remain, while d and dd for the day number may.
        QVERIFY(!abbreviatedDateFormat(l).contains(QLatin1String("ddd")));
        // The user's locale is the default.
        QLocale::setDefault(l);
        QCOMPARE(abbreviatedDateTimeText(at), dateTime);
        // With the same moment as both day and now, the day is today and the time stands alone.
        QCOMPARE(relativeDayText(at, at), time);
        QLocale::setDefault(QLocale::system());
    }

    void mobileNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("local") << "0781234567" << true;
        QTest::newRow("spaced") << "078 123 45 67" << true;
        QTest::newRow("plus country") << "+250781234567" << true;
        QTest::newRow("country spaced") << "250 781 234 567" << true;
        QTest::newRow("072") << "0721234567" << true;
        // Other white space is skipped as a plain space is, so a number pasted across two lines
        // passes.
        QTest::newRow("tab and line break") << "078\t1234\n567" << true;
        QTest::newRow("06") << "0681234567" << false;
        QTest::newRow("one digit more") << "07812345678" << false;
        QTest::newRow("hyphens") << "078-123-45-67" << false;
        // The country code takes the place of the leading zero; having both is refused.
        QTest::newRow("country and zero") << "+2500781234567" << false;
        // These are digits to Unicode, so a check that accepts any Unicode digit would fail this
        // row.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠٧٨١٢٣٤٥٦٧") << false;
    }
    void mobileNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidMobileNumber(text), valid);
    }

    void phones_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("masked");
        const QString b = QString(QChar(0x2022));
        // The first five and last two digits stay readable. Of 250781234567 that leaves 25078 and
        // 67, with five bullets between, and the mask keeps the 3-3-3-3 grouping.
        QTest::newRow("international") << "+250 781 234 567"
                                       << "250 781 234 567"
                                       << "250 78" + b + " " + b + b + b + " " + b + "67";
        QTest::newRow("together") << "250781234567"
                                  << "250 781 234 567"
                                  << "250 78" + b + " " + b + b + b + " " + b + "67";
        QTest::newRow("odd groups") << "+250 78 12 34 567"
                                    << "250 781 234 567"
                                    << "250 78" + b + " " + b + b + b + " " + b + "67";
        QTest::newRow("ten digits") << "0781234567"
                                    << "0781234567"
                                    << "07812" + b + b + b + "67";
        QTest::newRow("eight digits") << "12345678"
                                      << "12345678"
                                      << "12345" + b + "78";
        // Five digits in front and two behind use up all seven, so no bullet appears.
        QTest::newRow("seven digits") << "1234567"
                                      << "1234567"
                                      << "1234567";
        QTest::newRow("six digits") << "123456"
                                    << "123456" << b.repeated(6);
        // Empty text gives the same six bullets as six digits do, so the two look alike when
        // masked.
        QTest::newRow("empty") << ""
                               << "" << b.repeated(6);
    }
    void phones() {
        QFETCH(QString, text);
        QFETCH(QString, formatted);
        QFETCH(QString, masked);
        QCOMPARE(formatPhone(text), formatted);
        QCOMPARE(maskPhone(text), masked);
    }

    void names_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        const QString b = QString(QChar(0x2022));
        QTest::newRow("three words")
            << "Anna Beth Carolina"
            << "A" + b.repeated(3) + " B" + b.repeated(3) + " C" + b.repeated(7);
        // One letter is left to hide, yet two bullets appear: two is the least a word gets.
        QTest::newRow("two letters") << "Al"
                                     << "A" + b.repeated(2);
        QTest::newRow("one letter") << "A"
                                    << "A" + b.repeated(2);
        // Ten letters follow the B, but the bullets stop at eight.
        QTest::newRow("long") << "Bartholomew"
                              << "B" + b.repeated(8);
        // Runs of spaces and the one at the end yield no empty words; the masked words are joined
        // by a single space.
        QTest::newRow("extra spaces") << "Ann  Lee "
                                      << "A" + b.repeated(2) + " L" + b.repeated(2);
        QTest::newRow("bracket first") << "(Jo)"
                                       << "(" + b.repeated(3);
        // The E and its combining accent are kept together as one initial. Four bullets stand for
        // l, i, s and e; counting the accent as a letter would give five.
        QTest::newRow("accented initial")
            << QString::fromUtf8("E\u0301lise") << QString::fromUtf8("E\u0301") + b.repeated(4);
        QTest::newRow("empty") << "   "
                               << "";
        QTest::newRow("no-break space")
            << QString::fromUtf8("Ann\u00A0Lee") << "A" + b.repeated(2) + " L" + b.repeated(2);
        QTest::newRow("em space and tab")
            << QString::fromUtf8("Ann\u2003\tLee") << "A" + b.repeated(2) + " L" + b.repeated(2);
        QTest::newRow("only Unicode spaces") << QString::fromUtf8("\u2003\u00A0") << "";
    }
    void names() {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskName(text), masked);
    }

    void businessCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("six") << "AB12CD"
                             << "AB1 2CD";
        QTest::newRow("five") << "AB12C"
                              << "AB12C";
        QTest::newRow("seven") << "AB12CDE"
                               << "AB12CDE";
        // Counted as the user sees them: a letter with its accent is one character.
        QTest::newRow("six with a combining accent")
            << QString::fromUtf8("A\u0300B12CD") << QString::fromUtf8("A\u0300B1 2CD");
        // Each of the three letters takes two UTF-16 units, nine units in total with the digits.
        // The gap comes after the third character, at unit six, so no surrogate pair is split.
        QTest::newRow("six outside the BMP")
            << QString::fromUcs4(U"\U0001D400\U0001D401\U0001D402123")
            << QString::fromUcs4(U"\U0001D400\U0001D401\U0001D402 123");
        // The emoji takes two units, so the length in units is six but the user sees five
        // characters, and the code stays whole.
        QTest::newRow("five in six UTF-16 units")
            << QString::fromUtf8("AB🎉CD") << QString::fromUtf8("AB🎉CD");
    }
    void businessCodes() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(displayedBusinessCode(code), shown);
    }

    void activeStates() {
        QVERIFY(isActive(SessionState::live) && isActive(SessionState::paused));
        for (auto s : {SessionState::draft, SessionState::ended, SessionState::cancelled,
                       SessionState::unknown})
            QVERIFY(!isActive(s));
    }
};

QTEST_GUILESS_MAIN(TestTextFormatting)
#include "tst_text_formatting.moc"
