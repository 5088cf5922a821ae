// The planning screens drawn offscreen, light and dark, into PNG files
// under the build folder for people to look at.

#include "Barriers.h"
#include "PlanningFakes.h"
#include "platform/OneShotLocation.h"
#include "screens/planning/NewSessionView.h"
#include "screens/planning/NewVenueView.h"
#include "screens/planning/PosterEditor.h"
#include "screens/planning/PosterGallery.h"
#include "screens/planning/QRCodeCard.h"
#include "ui/Card.h"
#include "ui/Spring.h"
#include "ui/Theme.h"

#include <QBoxLayout>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;

// Opens the planning screens one after another on a ScreenTestKit, brings each into a state worth
// seeing and saves a picture of it. The whole run happens twice, once per palette. Each screen
// lives in its own block, so it is gone before the next one is built. All pictures pass through
// save(), which waits for the window and its pictures before it grabs, and which writes into the
// folder made once at the start.
class TestPlanningScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_folder = QCoreApplication::applicationDirPath() + "/screenshots";
        // mkpath also succeeds when the folder is already there, so a second run writes over the
        // pictures of the first.
        QVERIFY(QDir().mkpath(m_folder));
    }

    void screens_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screens() {
        QFETCH(bool, dark);
        // Set for the whole application before any screen is built, so that widgets start out with
        // the right colours.
        QApplication::setPalette(Theme::standardPalette(dark));
        QCoreApplication::sendPostedEvents();
        const QString mode = dark ? "-dark" : "-light";
        ScreenTestKit kit;
        kit.loadSessions();

        {
            NewSessionSheet sheet(kit.context, nullptr);
            sheet.show();
            // The posters have to be loaded before the first one is taken below, since first()
            // needs a list that is not empty.
            QTRY_VERIFY(sheet.view()->loadFinished());
            save(kit, sheet, "planning-go-live" + mode);
            sheet.view()->setLater(true);
            sheet.view()->setPoster(
                PosterChoice::existing(sheet.view()->posters().first().posterUrl));
            sheet.view()->titleField()->setText("Friday Afro-Soul Night");
            QVERIFY(waitForPictures(kit));
            // The sheet grows to its taller height on a spring.
            QTRY_VERIFY(!sheet.heightAnimation()->isRunning() &&
                        sheet.height() == sheet.view()->sheetSize().height());
            QCOMPARE(sheet.height(), sheet.view()->sheetSize().height());
            save(kit, sheet, "planning-schedule" + mode);
            PosterGallery* gallery = sheet.view()->openGallery();
            save(kit, *gallery, "planning-gallery" + mode);
            gallery->reject();
        }
        {
            auto* source = new ScriptedLocation(LocationSource::Authorization::authorized);
            NewVenueView venue(kit.context, {}, nullptr, new OneShotLocation(source));
            venue.resize(520, 560);
            venue.show();
            // The position is scripted, so the picture does not depend on where the machine is.
            source->deliver({QGeoCoordinate(-1.95302, 30.06051)});
            // places() can still be null here, so it is tested before it is used.
            QTRY_VERIFY(venue.places() && venue.places()->isLoaded());
            save(kit, venue, "planning-new-venue" + mode, QSize(520, 560));
        }
        {
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* cardFrame = new Card(16);
            auto* card = new QRCodeCard(kit.context, true, false);
            cardFrame->setContent(card);
            cardFrame->setFixedWidth(280);
            auto* rowFrame = new Card(16);
            auto* row = new QRCodeCard(kit.context, true, true);
            rowFrame->setContent(row);
            auto* centred = new QHBoxLayout;
            centred->addStretch(1);
            centred->addWidget(cardFrame);
            centred->addStretch(1);
            column->addLayout(centred);
            column->addWidget(rowFrame);
            column->addStretch(1);
            page.resize(620, 760);
            page.show();
            QTRY_VERIFY(card->pictureDecodes() && row->pictureDecodes());
            save(kit, page, "planning-qr" + mode, QSize(620, 760));
            // Opened from the row, so the sheet is drawn for the layout that has a thumbnail.
            QDialog* full = row->showFullSize();
            save(kit, *full, "planning-qr-full" + mode, full->sizeHint());
            full->reject();
        }
        {
            const auto sessions = await(kit.h.api->fetchSessions());
            Session withPoster;
            // The loop does not stop at a match, so the last session with a poster is the one
            // edited.
            for (const Session& s : *sessions.value)
                if (s.posterUrl)
                    withPoster = s;
            PosterEditor editor(kit.context, withPoster);
            editor.resize(480, 340);
            editor.show();
            save(kit, editor, "planning-poster-editor" + mode, QSize(480, 340));
        }
    }

private:
    // An omitted size is QSize(-1, -1), which is not valid, and the widget keeps its own. A
    // QVERIFY that fails in here marks the test as failed but returns only from save(), so
    // screens() goes on with the next step.
    void save(ScreenTestKit& kit, QWidget& widget, const QString& name, const QSize& size = {}) {
        if (size.isValid())
            widget.resize(size);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Pictures arrive after the window does. Grabbed earlier, the file would show their
        // placeholders.
        QVERIFY(waitForPictures(kit));
        const QPixmap picture = widget.grab();
        // The suffix selects the format; a name such as "planning-qr-dark" becomes
        // planning-qr-dark.png.
        const QString path = m_folder + "/" + name + ".png";
        QVERIFY(picture.save(path));
        qInfo("%s", qPrintable(path));
    }

    QString m_folder;
};

QTEST_MAIN(TestPlanningScreenshots)
#include "tst_planning_screenshots.moc"
