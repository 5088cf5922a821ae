// The shared views: error line, loadable view, avatar, statistic tile, hero
// button, page column and wide button.

#include "SteppedClock.h"
#include "api/APIError.h"
#include "ui/AnimationClock.h"
#include "ui/AvatarView.h"
#include "ui/Card.h"
#include "ui/ContentUnavailableView.h"
#include "ui/ErrorText.h"
#include "ui/FittedText.h"
#include "ui/HeroButtonLabel.h"
#include "ui/LoadView.h"
#include "ui/Menu.h"
#include "ui/MotionSettings.h"
#include "ui/Page.h"
#include "ui/PageHeading.h"
#include "ui/PlainToolTip.h"
#include "ui/PulseAnimation.h"
#include "ui/SectionLabel.h"
#include "ui/Skeleton.h"
#include "ui/Spinner.h"
#include "ui/StatTile.h"
#include "ui/StyledLabel.h"
#include "ui/TabularFigures.h"
#include "ui/Theme.h"
#include "ui/WideLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <stdexcept>

using namespace vundel;
using vundel::testing::SteppedClock;

namespace {

// A font whose own digits differ in width, if one is installed.
QString proportionalDigitsFamily() {
    // Measures at 44 px, so that a real difference between 1 and 8 stands out, and asks for more
    // than 2 px so that rounding in the font engine does not count as one. The first family that
    // passes is returned.
    for (const QString& family : QFontDatabase::families()) {
        QFont font(family);
        font.setPixelSize(44);
        const QFontMetricsF metrics(font);
        if (qAbs(metrics.horizontalAdvance(QLatin1Char('1')) -
                 metrics.horizontalAdvance(QLatin1Char('8'))) > 2)
            return family;
    }
    // An empty name tells tabularFiguresTakeEqualCells to skip its second row instead of failing
    // on a machine without such a font.
    return {};
}

// Layout requests are posted events, so they are delivered after the window is exposed. Tests that
// read positions or sizes right after this call depend on that.
void settle(QWidget& widget) {
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::sendPostedEvents();
}

// One solid colour stays the same however the picture is scaled or cropped, and PNG is lossless,
// so a test can compare a drawn pixel exactly. The size is deliberately not square: 64 by 48.
QByteArray pngBytes(QColor color) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A one-shot HTTP server on loopback: answers every request with a fixed
/// status and body, and keeps the raw requests it saw.
class PictureServer {
public:
    // Listening starts here, so url() can be called as soon as the object exists. The handler
    // captures this and has m_server as its context, so it is disconnected when m_server goes.
    PictureServer(int status, QByteArray body) : m_status(status), m_body(std::move(body)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Several connections can be waiting when the signal is handled, so the queue is
            // drained rather than read once.
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free port, so parallel test runs do not collide. url()
        // reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Filled before the answer is written, so a test that has seen the answer arrive can already
    // read its request here.
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket* socket) {
        // A request may arrive in several readyRead signals, so the bytes need a place that
        // outlives one call. Both handlers below share this array, and the disconnected handler
        // frees it.
        auto* buffer = new QByteArray;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // The blank line ends the HTTP headers. A GET has no body, so that is the whole
            // request; until it arrives nothing is recorded or answered.
            if (!buffer->contains("\r\n\r\n"))
                return;
            requests.append(*buffer);
            // Each status other than 200 gets the reason "Not Found", which suits the 404 used by
            // the failing download test.
            const QByteArray reason = m_status == 200 ? "OK" : "Not Found";
            // The length is taken from the body, so the client can tell a complete answer from a
            // broken one. The type says image/png even when the body is the text of a failure.
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_status) + " " + reason +
                                "\r\nContent-Type: image/png\r\nContent-Length: " +
                                QByteArray::number(m_body.size()) +
                                "\r\nConnection: close\r\n\r\n" + m_body;
            socket->write(answer);
            // disconnectFromHost() closes only after the pending bytes are written, so the answer
            // is not cut short. It then leads to the disconnected handler, which cleans up.
            socket->disconnectFromHost();
        });
    }

    // Sockets handed out by nextPendingConnection() are children of this server, so one still open
    // goes with it at the latest.
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
};

} // namespace

// Qt Test runs each private slot as a test, except init() and the slots ending in _data, which
// fill the rows of the test they are named after. Widgets are built afresh in each test. What
// tests share is application-wide: palette, font, motion settings and the animation clock, so a
// test that changes one of these has to put it back.
class TestViews : public QObject {
    Q_OBJECT

private slots:
    // Many interface fonts already have digits of one width, and with them the equal cells would
    // prove little. The second row asks for a font where the cells make a difference.
    void tabularFiguresTakeEqualCells_data() {
        QTest::addColumn<bool>("proportional");
        QTest::newRow("application font") << false;
        QTest::newRow("font with proportional digits") << true;
    }
    void tabularFiguresTakeEqualCells() {
        QFETCH(bool, proportional);
        QFont font = QApplication::font();
        if (proportional) {
            const QString family = proportionalDigitsFamily();
            // QSKIP ends only the current row; the application font row still counts.
            if (family.isEmpty())
                QSKIP("no font with proportional digits is installed");
            font = QFont(family);
        }
        // The size has to be set before the metrics are made, because QFontMetricsF keeps the font
        // as it was at construction.
        font.setPixelSize(30);
        const QFontMetricsF metrics(font);
        using TabularFigures::horizontalAdvance;
        // Six digits and one comma on each side: the widths agree only if 1 and 8 get the same
        // cell and the comma is treated alike in both.
        QCOMPARE(horizontalAdvance(font, "111,111"), horizontalAdvance(font, "888,888"));
        QCOMPARE(horizontalAdvance(font, "1"), horizontalAdvance(font, "0"));
        // Everything else keeps its own width.
        QCOMPARE(horizontalAdvance(font, " RWF"), metrics.horizontalAdvance(" RWF"));
        // The widths add up: one digit cell plus the natural width of " RWF". A digit in front
        // must not change how the rest is measured.
        QCOMPARE(horizontalAdvance(font, "1 RWF") - horizontalAdvance(font, "1"),
                 metrics.horizontalAdvance(" RWF"));
        // At 30 px this text is far wider than 90, so it must end in U+2026, the ellipsis. The cut
        // text is measured with the tabular width, the same one it will be drawn with.
        const QString cut = TabularFigures::elided(font, "1,234,567 RWF", 90);
        QVERIFY(cut.endsWith(QChar(0x2026)));
        QVERIFY(horizontalAdvance(font, cut) <= 90);
        // Text that fits comes back unchanged, without an ellipsis.
        QCOMPARE(TabularFigures::elided(font, "12 RWF", 1000), QStringLiteral("12 RWF"));

        // Drawn: a narrow digit sits in the middle of its cell, so the text after it
        // starts where it does after a wide one.
        const auto inkRight = [&](const QString& text) {
            // Draws the text black on white and scans the pixels. The result is the rightmost
            // column with ink, or -1 if nothing was drawn.
            QImage image(400, 60, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            TabularFigures::draw(p, QRectF(10, 0, 380, 60), Qt::AlignLeft | Qt::AlignVCenter, text);
            p.end();
            int right = -1;
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    // Only pixels darker than mid-grey count, so faint antialiased edges do not
                    // shift the result.
                    if (qGray(image.pixel(x, y)) < 128)
                        right = std::max(right, x);
                }
            }
            return right;
        };
        // Guards the comparison below: two blank images would both give -1 and compare as equal.
        QVERIFY(inkRight("11.") > 0);
        // The last ink in both strings is the full stop, so equal columns mean that it starts
        // after two cells of the same width, whichever digits fill them.
        QCOMPARE(inkRight("11."), inkRight("88."));

        // The fitted text of an amount measures and draws the same way.
        const QFont before = QApplication::font();
        // FittedText is given a style and a weight but no family, so the font under test is
        // supplied through the application while the two texts are built.
        QApplication::setFont(font);
        FittedText ones("111 RWF", TextStyle::largeTitle, QFont::Bold);
        FittedText eights("888 RWF", TextStyle::largeTitle, QFont::Bold);
        ones.setTabularFigures(true);
        eights.setTabularFigures(true);
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the test font in place for later tests.
        QApplication::setFont(before);
        QCOMPARE(ones.sizeHint().width(), eights.sizeHint().width());
    }

    // Qt shows a tooltip as rich text when it merely looks like markup; outside
    // text must come out exactly as typed, and no tag in it may take effect.
    void plainToolTipShowsTheTextAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("image tag") << QStringLiteral("<img src=\"/dev/ptmx\">");
        QTest::newRow("bold") << QStringLiteral("<b>Friday</b> night");
        // The text holds entities already written out. They must appear letter by letter, so
        // "&amp;" stays five characters and does not turn into "&".
        QTest::newRow("entities") << QStringLiteral("Tom &amp; Jerry & co &lt;3");
        QTest::newRow("line breaks") << QStringLiteral("first line\n<i>second</i>\nthird");
        // HTML folds runs of white space and drops leading ones, so spaces and tabs need care of
        // their own beyond escaping.
        QTest::newRow("spaces") << QStringLiteral("  two  spaces\tand a tab");
        QTest::newRow("plain") << QStringLiteral("Sundowner Lounge");
    }
    void plainToolTipShowsTheTextAsTyped() {
        QFETCH(QString, text);
        // The result must itself be recognisable markup. If it were merely escaped, Qt could take
        // it for plain text and show the escapes to the user.
        const QString tip = plainToolTip(text);
        // Qt's own test for rich text decides how the tooltip is drawn.
        QVERIFY(Qt::mightBeRichText(tip));
        QVERIFY(!tip.contains(QLatin1String("<img")));
        // QTextDocument parses the tip as rich text, and toPlainText() gives what a reader would
        // see. Equality with the input shows that nothing was lost or interpreted.
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText(), text);
        // Qt shows no tooltip for an empty string, so empty text must not be wrapped in markup,
        // which would make it non-empty.
        QVERIFY(plainToolTip(QString()).isEmpty());
    }

    // Runs before each test and each data row, so a test that failed while the dark palette was
    // set does not affect the next one. The argument false selects the light palette. The pending
    // palette events are delivered here, not in the middle of the test.
    void init() {
        QApplication::setPalette(Theme::standardPalette(false));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    }

    // Error line

    void errorTextTakesNoSpaceWithoutAnError() {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* above = new QWidget;
        above->setFixedHeight(20);
        auto* error = new ErrorText;
        auto* below = new QWidget;
        below->setFixedHeight(20);
        layout->addWidget(above);
        layout->addWidget(error);
        layout->addWidget(below);
        // The stretch takes the spare height, so the three widgets keep their own heights and the
        // positions checked below can be worked out.
        layout->addStretch(1);
        host.resize(300, 200);
        settle(host);
        QVERIFY(error->isHidden());
        // Zero height in the layout's sums.
        QVERIFY(layout->itemAt(1)->isEmpty());
        // An empty layout item adds neither height nor spacing. A visible label of height zero
        // would still cost a second gap of 8 and put the lower widget at 36 instead of 28.
        QCOMPARE(layout->itemAt(1)->sizeHint(), QSize(0, 0));
        // The neighbours close up: one spacing between them, not two.
        QCOMPARE(below->y(), 20 + 8);

        error->setError(APIError(500, std::nullopt, messages::kTrouble));
        QCoreApplication::sendPostedEvents();
        // Forces the layout to run now; the positions read next would otherwise be those from
        // before the change.
        layout->activate();
        QVERIFY(error->isVisible());
        QVERIFY(error->height() > 0);
        QCOMPARE(below->y(), 20 + 8 + error->height() + 8);

        error->clear();
        layout->activate();
        QVERIFY(error->isHidden());
        QCOMPARE(below->y(), 20 + 8);
    }

    // The kind selects how the error is handed over: 0 an APIError, 1 some other exception, 2 a
    // null exception pointer, 3 a text set directly. An empty expected text also means hidden and
    // no error.
    void errorTextShowsOnlyUserMessages_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("API error") << 0 << messages::kCantReach;
        QTest::newRow("other exception") << 1 << messages::kSomethingWrong;
        QTest::newRow("no error") << 2 << QString();
        QTest::newRow("fixed text") << 3 << QStringLiteral("Type DELETE to confirm.");
    }
    void errorTextShowsOnlyUserMessages() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        ErrorText error;
        switch (kind) {
        case 0:
            error.setError(std::make_exception_ptr(APIError(0, "offline", messages::kCantReach)));
            break;
        case 1:
            // A raw description never reaches the screen.
            error.setError(std::make_exception_ptr(std::runtime_error("QNetworkReply: host x")));
            break;
        case 2:
            // A null exception pointer means that nothing went wrong. It must not be rethrown or
            // turned into the general message.
            error.setError(std::exception_ptr());
            break;
        case 3:
            error.setMessage(shown);
            break;
        }
        QCOMPARE(error.message(), shown);
        QCOMPARE(error.hasError(), !shown.isEmpty());
        auto* label = error.findChild<StyledLabel*>();
        QCOMPARE(label->text(), shown);
        QCOMPARE(error.isHidden(), shown.isEmpty());
        QCOMPARE(label->textColor(), Theme::redColor(QApplication::palette()));
    }

    void errorTextNotifiesOnlyOnChange() {
        ErrorText error;
        QSignalSpy changes(&error, &ErrorText::messageChanged);
        error.setMessage("A");
        error.setError(APIError(400, std::nullopt, "A"));
        error.clear();
        error.clear();
        // Four calls, two signals: empty to "A", then "A" to empty. The APIError with the same
        // text and the second clear() change nothing, so what counts is the text, not the way it
        // was set.
        QCOMPARE(changes.size(), 2);
    }

    // Loadable view

    void loadViewStates_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<LoadView::State>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("loading") << 0 << LoadView::State::loading << QString();
        QTest::newRow("loaded") << 1 << LoadView::State::loaded << QString();
        QTest::newRow("failed with an API error")
            << 2 << LoadView::State::failed << messages::kTrouble;
        // The exception says "boom", but the user must get the general message; only an APIError
        // carries words meant for the screen.
        QTest::newRow("failed with another error")
            << 3 << LoadView::State::failed << messages::kSomethingWrong;
    }
    void loadViewStates() {
        QFETCH(int, kind);
        QFETCH(LoadView::State, state);
        QFETCH(QString, message);
        // Kind 0 keeps this value; the other kinds replace it.
        Loadable<int> load = Loadable<int>::loading();
        if (kind == 1)
            load = Loadable<int>::loaded(42);
        else if (kind == 2)
            load = Loadable<int>::failed(
                std::make_exception_ptr(APIError(503, std::nullopt, messages::kTrouble)));
        else if (kind == 3)
            load = Loadable<int>::failed(std::make_exception_ptr(std::logic_error("boom")));

        LoadView view(new Skeleton(Skeleton::Shape::rows(3)));
        // The view was given no content widget, so the callback builds one from the loaded value.
        // For loading and failed there is no value to build from.
        view.setLoad(load, [](int value) { return new QLabel(QString::number(value)); });
        view.resize(400, 300);
        settle(view);
        QCOMPARE(view.state(), state);
        // This and the next two checks together say that exactly one of skeleton, failure panel
        // and content is visible in each state.
        QCOMPARE(view.skeleton()->isVisible(), state == LoadView::State::loading);
        QCOMPARE(view.failurePanel()->isVisible(), state == LoadView::State::failed);
        // content() is tested for null first, since no content exists here until a value has been
        // loaded.
        QCOMPARE(view.content() != nullptr && view.content()->isVisible(),
                 state == LoadView::State::loaded);
        if (state == LoadView::State::loaded)
            QCOMPARE(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("42"));
        if (state == LoadView::State::failed) {
            // The title is the same for each failure and uses the typographic apostrophe U+2019.
            // What differs goes into the description.
            QCOMPARE(view.failurePanel()->title(), QString::fromUtf8("Couldn\u2019t load"));
            QCOMPARE(view.failurePanel()->description(), message);
            QCOMPARE(view.failureMessage(), message);
            QVERIFY(view.retryButton()->isVisible());
            QCOMPARE(view.retryButton()->text(), QStringLiteral("Try again"));
        }
    }

    void loadViewRetryAsksAndTheHolderDecides() {
        // Here the content is passed in at construction, so the callback further down returns
        // nothing and only fills the existing label.
        LoadView view(new Skeleton(Skeleton::Shape::text(2)), new QLabel("content"));
        QSignalSpy retries(&view, &LoadView::retryRequested);
        QSignalSpy states(&view, &LoadView::stateChanged);
        Loadable<QString> load = Loadable<QString>::failed(
            std::make_exception_ptr(APIError(0, std::nullopt, messages::kCantReach)));
        // The callback can be left out. The view then changes state without presenting a value.
        view.setLoad(load);
        settle(view);
        QCOMPARE(view.state(), LoadView::State::failed);

        // Each press asks once; the view itself stays as it was.
        QTest::mouseClick(view.retryButton(), Qt::LeftButton);
        QTest::mouseClick(view.retryButton(), Qt::LeftButton);
        QCOMPARE(retries.size(), 2);
        QCOMPARE(view.state(), LoadView::State::failed);

        // The holder's refresh goes to loading, then succeeds.
        view.setLoad(Loadable<QString>::loading());
        QVERIFY(view.skeleton()->isVisible());
        QVERIFY(!view.failurePanel()->isVisible());
        int presented = 0;
        view.setLoad(Loadable<QString>::loaded("fresh"), [&](const QString& value) {
            ++presented;
            qobject_cast<QLabel*>(view.content())->setText(value);
        });
        // Checked without running the event loop, so the callback must have run inside setLoad(),
        // and only once.
        QCOMPARE(presented, 1);
        QCOMPARE(view.state(), LoadView::State::loaded);
        QCOMPARE(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("fresh"));
        QVERIFY(!view.skeleton()->isVisible());
        // The three changes are failed, loading and loaded. The two presses of the retry button
        // added none.
        QCOMPARE(states.size(), 3);
        // The same state again notifies nobody.
        view.setLoad(Loadable<QString>::loaded("again"));
        QCOMPARE(states.size(), 3);
    }

    void loadViewReplacesContent() {
        LoadView view(new Skeleton(Skeleton::Shape::card(100)));
        // A QPointer becomes null when its object is deleted, which is how the test can see what
        // happened to the old label.
        QPointer<QWidget> first;
        view.setLoad(Loadable<int>::loaded(1), [&](int) { return first = new QLabel("1"); });
        QCOMPARE(view.content(), first.data());
        view.setLoad(Loadable<int>::loaded(2), [](int) { return new QLabel("2"); });
        // No event loop runs between the two calls, so the old content must be deleted at once. A
        // deferred delete would leave this pointer set.
        QVERIFY(first.isNull());
        QCOMPARE(qobject_cast<QLabel*>(view.content())->text(), QStringLiteral("2"));
    }

    // Avatar

    void avatarInitial_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "amani"
                               << "A";
        QTest::newRow("already upper") << "Kigali Jazz"
                                       << "K";
        QTest::newRow("accented, composed")
            << QString::fromUtf8("\u00e9lise") << QString::fromUtf8("\u00c9");
        // The letter is followed by the combining accent U+0301. Both must stay together, and the
        // result keeps the decomposed form instead of becoming the single character U+00C9.
        QTest::newRow("accented, decomposed")
            << QString::fromUtf8("e\u0301lise") << QString::fromUtf8("E\u0301");
        // This character takes two UTF-16 units; taking just the first QChar would give half a
        // character.
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F3B7 Sax")
                               << QString::fromUtf8("\U0001F3B7");
        // Three code points joined by U+200D, five UTF-16 units in all, count as one visible
        // character.
        QTest::newRow("joined emoji") << QString::fromUtf8("\U0001F469\u200D\U0001F3A4 Singer")
                                      << QString::fromUtf8("\U0001F469\u200D\U0001F3A4");
        // A flag is a pair of regional indicators, so four UTF-16 units belong to the initial.
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1F7\U0001F1FC Band")
                              << QString::fromUtf8("\U0001F1F7\U0001F1FC");
        QTest::newRow("empty") << QString() << QString();
        // The name is not trimmed: a leading space is itself the initial.
        QTest::newRow("leading space") << " x"
                                       << " ";
    }
    void avatarInitial() {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(AvatarView::initialOf(name), initial);
        // With an empty address the avatar has nothing to fetch, so the manager is only there to
        // satisfy the constructor.
        QNetworkAccessManager network;
        AvatarView avatar(&network, QString(), name, 40);
        QCOMPARE(avatar.initial(), initial);
        QVERIFY(!avatar.hasPicture());
    }

    // Rows fail for different reasons: no address, a scheme other than http or https, no scheme,
    // no host, or a host that cannot be parsed. The scheme-relative row has a host but still names
    // no scheme.
    void avatarNeverRequestsOtherAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("absent") << QString();
        QTest::newRow("not an address") << "not a url";
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("qrc") << "qrc:/brand/BrandMark.svg";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/a.png";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("scheme-relative") << "//127.0.0.1/a.png";
        QTest::newRow("relative path") << "/media/a.png";
        QTest::newRow("https without host") << "https:///a.png";
        QTest::newRow("bad characters") << "https://exa mple.com/a.png";
    }
    void avatarNeverRequestsOtherAddresses() {
        QFETCH(QString, url);
        QNetworkAccessManager network;
        AvatarView avatar(&network, url, "Nia", 32);
        // Every request of a manager is a reply it owns: there is none.
        QVERIFY(network.findChildren<QNetworkReply*>().isEmpty());
        QVERIFY(!avatar.isLoading());
        QVERIFY(AvatarView::pictureSource(url).isEmpty());
        // The added fragment makes the string differ from the current one, so setUrl() cannot pass
        // by treating it as unchanged. With an empty address it becomes "#again", still no web
        // address.
        avatar.setUrl(url + "#again");
        QVERIFY(network.findChildren<QNetworkReply*>().isEmpty());
        QVERIFY(!avatar.hasPicture());
        QCOMPARE(avatar.initial(), QStringLiteral("N"));
    }

    void avatarLoadsAWebPictureWithoutCredentials() {
        PictureServer server(200, pngBytes(Qt::darkGreen));
        QNetworkAccessManager network;
        // A proxy configured on the machine must not receive a request meant for loopback.
        network.setProxy(QNetworkProxy::NoProxy);
        AvatarView avatar(&network, server.url("/avatars/nia.png"), "Nia", 48);
        // The download begins in the constructor. The spy on the next line is still in time,
        // because the answer can only be handled once wait() runs the event loop.
        QVERIFY(avatar.isLoading());
        QSignalSpy pictured(&avatar, &AvatarView::hasPictureChanged);
        QVERIFY(pictured.wait(10000));
        QVERIFY(avatar.hasPicture());
        QVERIFY(!avatar.isLoading());
        QCOMPARE(server.requests.size(), 1);
        // Header names ignore case, so the request is lowered once and compared in lower case.
        const QByteArray request = server.requests.first().toLower();
        QVERIFY(request.startsWith("get /avatars/nia.png "));
        // The leading line break ties the match to the start of a header line, so the word
        // elsewhere in the request does not count.
        QVERIFY(!request.contains("\r\nauthorization:"));
        QVERIFY(!request.contains("\r\ncookie:"));

        // The picture fills the circle; the initial is gone.
        avatar.resize(48, 48);
        const QImage drawn = avatar.grab().toImage();
        // The centre of a 48 px circle. If the initial were still drawn, this pixel would show the
        // letter or its pale background instead of the pure green of the served picture.
        QCOMPARE(QColor(drawn.pixel(24, 24)).rgb(), QColor(Qt::darkGreen).rgb());

        // A new address drops the old picture until the new one arrives.
        avatar.setUrl(QString());
        QVERIFY(!avatar.hasPicture());
    }

    void avatarKeepsTheInitialWhenTheDownloadFails() {
        // The request itself succeeds on the network; it is the status 404, with a body that is no
        // image, that has to count as failure.
        PictureServer server(404, "missing");
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        AvatarView avatar(&network, server.url("/gone.png"), "zawadi", 40);
        // Waits for loading to end, not for a picture, since none will come.
        QTRY_VERIFY_WITH_TIMEOUT(!avatar.isLoading(), 10000);
        QVERIFY(!avatar.hasPicture());
        QCOMPARE(avatar.initial(), QStringLiteral("Z"));
        // The placeholder: accent at 15 % behind the letter.
        const QImage drawn = avatar.grab().toImage();
        const QColor accent = Theme::accentColor(QApplication::palette());
        // In a 40 px circle the centre is (20, 20), so this point lies 17 from it, inside the
        // radius of 20 but up near the rim, away from the letter.
        const QColor corner = drawn.pixel(20, 3);
        QVERIFY(corner.alpha() > 0);
        QVERIFY(qAbs(corner.blue() - accent.blue()) < 200);
    }

    // Statistic tile

    void statTileFitsItsValueOnOneLine_data() {
        // The value is first made smaller and only then cut, so there is a row for neither, one
        // for shrinking alone and one for both. No row is cut without being shrunk.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "12" << false << false;
        QTest::newRow("a little long") << "1,234,567 RWF" << true << false;
        QTest::newRow("far too long") << "123,456,789,012,345,678 RWF" << true << true;
    }
    void statTileFitsItsValueOnOneLine() {
        QFETCH(QString, value);
        QFETCH(bool, shrinks);
        QFETCH(bool, elided);
        StatTile tile("Net", value);
        tile.setFixedWidth(120);
        settle(tile);
        const int full = Theme::font(TextStyle::title3).pixelSize();
        const int shown = tile.valueText()->fittedFont().pixelSize();
        QCOMPARE(shown < full, shrinks);
        // The font may shrink to 60 % and no further, rounded up to whole pixels: a full size of
        // 17 gives 10.2, so at least 11.
        QVERIFY(shown >= qCeil(full * 0.6));
        QCOMPARE(tile.valueText()->shownText() != value, elided);
        // The line keeps the height of the full-size font even when the value is drawn smaller, so
        // tiles side by side stay equally high.
        QCOMPARE(tile.valueText()->height(),
                 QFontMetrics(Theme::font(TextStyle::title3, QFont::Bold)).height());
    }

    void statTileHint() {
        StatTile tile("Gifts", "3");
        settle(tile);
        QVERIFY(!tile.hintLabel()->isVisible());
        // Has to be read before the hint is set, as it is the height to compare with.
        const int twoLines = tile.sizeHint().height();
        tile.setHint(QStringLiteral("since Monday"));
        QCoreApplication::sendPostedEvents();
        QVERIFY(tile.hintLabel()->isVisible());
        QVERIFY(tile.sizeHint().height() > twoLines);
        QCOMPARE(tile.padding(), 14);
    }

    // Hero button

    void heroButtonStates_data() {
        // The pointer brightens only an enabled button, while a disabled one is faded to 0.45
        // whether or not the pointer is on it.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<qreal>("brightness");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("enabled, resting") << true << false << 0.0 << 1.0;
        QTest::newRow("enabled, under the pointer") << true << true << 0.05 << 1.0;
        QTest::newRow("disabled, resting") << false << false << 0.0 << 0.45;
        QTest::newRow("disabled, under the pointer") << false << true << 0.0 << 0.45;
    }
    void heroButtonStates() {
        QFETCH(bool, enabled);
        QFETCH(bool, hovering);
        QFETCH(qreal, brightness);
        QFETCH(qreal, opacity);
        HeroButtonLabel hero("Go live", "record.circle", Qt::red, Qt::white);
        hero.setEnabled(enabled);
        // Each new label starts away from the pointer.
        QCOMPARE(hero.isHovering(), false);
        settle(hero);
        // Wherever the offscreen pointer is, start from outside.
        QEvent away(QEvent::Leave);
        QApplication::sendEvent(&hero, &away);
        if (hovering) {
            // The event is made by hand, so the result does not depend on where the real pointer
            // is. The three points are the local, scene and global positions.
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
            QApplication::sendEvent(&hero, &enter);
        }
        // Hovering is tracked for a disabled button too; it is the brightness below that ignores
        // it.
        QCOMPARE(hero.isHovering(), hovering);
        QCOMPARE(hero.brightness(), brightness);
        QCOMPARE(hero.faceOpacity(), opacity);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&hero, &leave);
        QCOMPARE(hero.isHovering(), false);
        // Read directly after the leave event, so the brightness must drop at once and not fade
        // out over time.
        QCOMPARE(hero.brightness(), 0.0);
    }

    void heroButtonTitleAndPulse() {
        HeroButtonLabel hero(QString::fromUtf8("You\u2019re live \u00b7 open"),
                             "record.circle.fill", Qt::red, Qt::white, true);
        // Only letters change in capitals; the apostrophe and the middle dot stay as they are.
        QCOMPARE(hero.shownTitle(), QString::fromUtf8("YOU\u2019RE LIVE \u00b7 OPEN"));
        // Pulsing was requested in the constructor, but the button is not visible yet. The checks
        // that follow take away one condition at a time: the request, the symbol and the
        // visibility.
        QVERIFY(!hero.pulse()->isRunning());
        settle(hero);
        QVERIFY(hero.pulse()->isRunning());
        hero.setPulsing(false);
        QVERIFY(!hero.pulse()->isRunning());
        hero.setPulsing(true);
        // No symbol, nothing to pulse.
        hero.setSystemImage(QString());
        QVERIFY(!hero.pulse()->isRunning());
        hero.setSystemImage("record.circle.fill");
        QVERIFY(hero.pulse()->isRunning());
        hero.hide();
        QVERIFY(!hero.pulse()->isRunning());
        // A hidden widget keeps its geometry, so the height it was laid out with can still be
        // read.
        QCOMPARE(hero.height(), HeroButtonLabel::kMinimumHeight);
    }

    void heroButtonWholeCapsuleClicks() {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* hero = new HeroButtonLabel("Withdraw", "banknote.fill", Qt::red, Qt::white);
        layout->addWidget(hero);
        host.resize(300, 100);
        settle(host);
        QSignalSpy clicks(hero, &QAbstractButton::clicked);
        // Far from the title, still on the capsule.
        QTest::mouseClick(hero, Qt::LeftButton, {}, QPoint(30, hero->height() / 2));
        QCOMPARE(clicks.size(), 1);
        // The rounded-off corner is outside.
        QTest::mouseClick(hero, Qt::LeftButton, {}, QPoint(1, 1));
        // With a height of 40, the left end is a half circle around (20, 20) with radius 20. The
        // point (1, 1) is about 27 away from that centre, so it misses the capsule although it is
        // inside the widget's rectangle.
        QCOMPARE(clicks.size(), 1);
        hero->setEnabled(false);
        // This press is in the very middle, so only the disabled state can be the reason that no
        // click follows.
        QTest::mouseClick(hero, Qt::LeftButton, {}, QPoint(hero->width() / 2, hero->height() / 2));
        QCOMPARE(clicks.size(), 1);
    }

    // Page column

    void pageColumn_data() {
        // The column takes the smaller of its maximum width and the window width less 56. The
        // second row therefore gives 744.
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("narrower than the window") << 640 << 1000 << 640;
        QTest::newRow("wider than the window") << 2000 << 800 << 800 - 56;
    }
    void pageColumn() {
        QFETCH(int, maxWidth);
        QFETCH(int, windowWidth);
        QFETCH(int, columnWidth);
        Page page(maxWidth);
        page.addWidget(new PageHeading("Earnings"));
        page.addWidget(new SectionLabel("This week"));
        page.addWidget(new StatTile("Net", "12,000 RWF"));
        page.resize(windowWidth, 600);
        settle(page);
        QWidget* column = page.column();
        const QPoint origin = column->mapTo(page.widget(), QPoint(0, 0));
        QCOMPARE(column->width(), columnWidth);
        // The column is centred: (1000 - 640) / 2 = 180 in the first row and (800 - 744) / 2 = 28
        // in the second.
        QCOMPARE(origin.x(), (windowWidth - columnWidth) / 2);
        QCOMPARE(origin.y(), 24);
        // Stacked from the top, 20 apart.
        const QList<QWidget*> items = {column->findChild<PageHeading*>(),
                                       column->findChild<SectionLabel*>(),
                                       column->findChild<StatTile*>()};
        QCOMPARE(items[0]->y(), 0);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the 1. A heading 18 high ends at row 17, and the next item starts at 38.
        QCOMPARE(items[1]->y(), items[0]->geometry().bottom() + 1 + 20);
        QCOMPARE(items[2]->y(), items[1]->geometry().bottom() + 1 + 20);
        QCOMPARE(items[2]->width(), columnWidth);
    }

    void textStylesOfLabels() {
        SectionLabel section("Recent");
        QCOMPARE(section.font().pixelSize(), 11);
        QCOMPARE(section.font().weight(), QFont::Medium);
        QCOMPARE(section.textColor(), Theme::secondaryColor(QApplication::palette()));
        PageHeading heading("Venues");
        QCOMPARE(heading.font().pixelSize(), 15);
        QCOMPARE(heading.font().weight(), QFont::Bold);
        QCOMPARE(heading.textColor(), Theme::primaryColor(QApplication::palette()));
    }

    // Wide button

    void wideLabelSpansItsContainer() {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* plain = new WideLabel("Email me a code");
        auto* withSymbol = new WideLabel("Your posters", "photo.stack");
        layout->addWidget(plain);
        layout->addWidget(withSymbol);
        host.resize(420, 120);
        settle(host);
        // The margins come from the style, so they are read from the layout and not assumed.
        const int inner =
            420 - layout->contentsMargins().left() - layout->contentsMargins().right();
        QCOMPARE(plain->width(), inner);
        QCOMPARE(withSymbol->width(), inner);
        QVERIFY(plain->icon().isNull());
        QVERIFY(!withSymbol->icon().isNull());
        withSymbol->setSystemImage(QString());
        QVERIFY(withSymbol->icon().isNull());
    }

    void spinnerTurnsOnlyWhileSeenAndMotionIsAllowed() {
        // With reduced motion asked for by the environment the spinner would not turn at all, and
        // the waits below would fail.
        if (MotionSettings::environmentAsksReduceMotion())
            QSKIP("animations are off here");
        // The test moves the frames on itself with advance(), so it does not depend on how fast
        // the machine is.
        SteppedClock time;
        MotionSettings* motion = MotionSettings::instance();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* spinner = new Spinner;
        layout->addWidget(spinner);
        QCOMPARE(spinner->sizeHint(), QSize(Spinner::kDefaultDiameter, Spinner::kDefaultDiameter));
        QVERIFY(!spinner->isSpinning());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(spinner->isSpinning());
        QVERIFY(AnimationClock::shared()->isRunning());
        // A frame a spoke: within a turn the lead leaves the first spoke.
        for (int i = 0; i < Spinner::kSpokes && spinner->leadSpoke() == 0; ++i)
            time.advance(AnimationClock::shared()->intervalMs());
        // The loop above gives up after one full turn, so a spinner that is stuck fails here
        // instead of looping for ever.
        QVERIFY(spinner->leadSpoke() != 0);
        // Hidden: the clock stops (nothing else ticks here).
        spinner->hide();
        QVERIFY(!spinner->isSpinning());
        QVERIFY(!AnimationClock::shared()->isRunning());
        spinner->show();
        QTRY_VERIFY(spinner->isSpinning());
        // Reduce Motion: it stands still, drawn at its first spoke.
        motion->setDesktopAnimationsEnabled(false);
        QVERIFY(!spinner->isSpinning());
        QCOMPARE(spinner->leadSpoke(), 0);
        QVERIFY(!AnimationClock::shared()->isRunning());
        // Time passing while motion is reduced must not move the lead, even though the spinner is
        // visible.
        time.advance(200);
        QCOMPARE(spinner->leadSpoke(), 0);
        // MotionSettings is one shared instance, so animations are switched on again for the tests
        // that follow, and the spinner must resume without being shown anew.
        motion->setDesktopAnimationsEnabled(true);
        QTRY_VERIFY(spinner->isSpinning());
        window.close();
        // Closing the window hides the spinner along with it, and that too has to release the
        // shared clock.
        QVERIFY(!AnimationClock::shared()->isRunning());
    }

    void destructiveMenuItemIsRed() {
        QApplication::setPalette(Theme::standardPalette(false));
        QCoreApplication::sendPostedEvents();
        Menu menu;
        QAction* open = menu.addAction("Open");
        QAction* remove = menu.addAction("Delete");
        Menu::setDestructive(remove);
        QVERIFY(Menu::isDestructive(remove));
        QVERIFY(!Menu::isDestructive(open));
        // popup() returns at once, whereas exec() would block the test until the menu is closed.
        menu.popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage picture = menu.grab().toImage();
        // Looks for one clearly red pixel in the row of the action, which a stroke of its text is
        // enough to provide. A colour such as (200, 40, 40) counts; a grey (200, 200, 200) does
        // not, because green and blue are too high.
        auto reddish = [&](QAction* action) {
            const QRect r = menu.actionGeometry(action);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                        return true;
                }
            return false;
        };
        QVERIFY(reddish(remove));
        // Rules out that the red comes from the menu's background or from something drawn in each
        // row.
        QVERIFY(!reddish(open));
        menu.close();
    }

    void underlayStandsWhereItIsNotCut() {
        // A button whose parent is its own size: the shadow goes up to the page, where it fits.
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        // The margin of 40 leaves room for the 24 that the shadow reaches beyond the button on
        // each side.
        outer->setContentsMargins(40, 40, 40, 40);
        auto* tight = new QWidget;
        auto* tightLayout = new QVBoxLayout(tight);
        // Without margins this widget is just as large as the button, so a shadow placed inside it
        // would be cut off all round.
        tightLayout->setContentsMargins(0, 0, 0, 0);
        auto* hero = new HeroButtonLabel("Go", "record.circle", Qt::red, Qt::white);
        tightLayout->addWidget(hero);
        outer->addWidget(tight);
        // On a card the shadow stays on the card, even where the card cuts it.
        auto* card = new Card(4);
        auto* onCard = new HeroButtonLabel("Withdraw", {}, Qt::red, Qt::white);
        auto* cardRow = new QWidget;
        auto* cardLayout = new QHBoxLayout(cardRow);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        cardLayout->addWidget(onCard);
        card->setContent(cardRow);
        outer->addWidget(card);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(hero->shadow()->parentWidget(), &window);
        // The button's rectangle in window coordinates, grown by 24 on each side. A button at (40,
        // 40) measuring 320 by 52 gives a shadow at (16, 16) measuring 368 by 100.
        QCOMPARE(hero->shadow()->geometry(),
                 QRect(hero->mapTo(&window, QPoint(0, 0)), hero->size()) +
                     QMargins(24, 24, 24, 24));
        // The row between button and card is as tight as the one above. The search for a parent
        // passes over it but stops at the card and does not go on to the window.
        QCOMPARE(onCard->shadow()->parentWidget(), card);
        // It follows when a widget between moves the button.
        outer->setContentsMargins(60, 60, 60, 60);
        // With margins of 60 the shadow should land at (36, 36). The button does not move inside
        // its own parent, so the shadow has to notice the move of a widget further up. The new
        // layout comes through posted events, hence the retrying comparison.
        QTRY_COMPARE(hero->shadow()->geometry().topLeft(),
                     hero->mapTo(&window, QPoint(0, 0)) - QPoint(24, 24));
        // Only the parent of the button is hidden. The shadow is a child of the window, not of
        // that parent, so it does not disappear by itself.
        tight->hide();
        QVERIFY(!hero->shadow()->isVisible());
        tight->show();
        QVERIFY(hero->shadow()->isVisible());
        // Going with its button.
        QPointer<QWidget> shadow = hero->shadow();
        // The window still lives and owns the shadow as its parent, so the button has to take the
        // shadow with it. The pointer is checked at once, which leaves no time for a deferred
        // delete.
        delete hero;
        QVERIFY(!shadow);
    }

    void textFieldsOnCardsCanBeSeenInTheDark_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void textFieldsOnCardsCanBeSeenInTheDark() {
        QFETCH(bool, dark);
        QApplication::setPalette(Theme::standardPalette(dark));
        QCoreApplication::sendPostedEvents();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* card = new Card(12);
        auto* field = new QLineEdit;
        card->setContent(field);
        layout->addWidget(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor cardColour = Theme::cardColor(card->palette());
        // One comparison covers both rows: in the light the field has the same colour as the card,
        // in the dark it must differ.
        QCOMPARE(field->palette().color(QPalette::Base) != cardColour, dark);
        // The appearance switched the other way: the field follows.
        QApplication::setPalette(Theme::standardPalette(!dark));
        QCoreApplication::sendPostedEvents();
        // The card colour is worked out again, since the card's palette has changed as well, and
        // the expectation is now the opposite of the first one.
        QCOMPARE(field->palette().color(QPalette::Base) != Theme::cardColor(card->palette()),
                 !dark);
        // The row may end on the dark palette, which belongs to the whole application, so the
        // light one is put back.
        QApplication::setPalette(Theme::standardPalette(false));
        QCoreApplication::sendPostedEvents();
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the tests. The moc output is
// included after it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestViews)
#include "tst_ui_views.moc"
