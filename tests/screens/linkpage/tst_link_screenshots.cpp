// The link page screens drawn into PNG files under the build folder, in light
// and dark, for people to look at.

#include "Barriers.h"
#include "LinkPageFixtures.h"
#include "screens/linkpage/LinkEditor.h"
#include "screens/linkpage/LinkPagePreview.h"
#include "screens/linkpage/LinkPageView.h"
#include "screens/linkpage/PictureCache.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace vundel;
using namespace vundel::testing;
using standin::Fixture;

// Every row of a test gives one PNG named after the row. A test sets the palette, starts its own
// kit, builds the widget and hands it to save(), which waits until the window and its pictures are
// there. Nothing compares the pixels; a test fails when a widget does not show, load or save.
class TestLinkScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void screen_data();
    void screen();
    void editor_data();
    void editor();
    void previews_data();
    void previews();

private:
    void appearance(bool dark);
    void save(ScreenTestKit& kit, QWidget& widget, const QString& name, const QSize& size);
    QString m_folder;
};

// Qt Test runs this before the other slots, so m_folder is set by the time save() needs it.
void TestLinkScreenshots::initTestCase() {
    m_folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QVERIFY(QDir().mkpath(m_folder));
}

void TestLinkScreenshots::appearance(bool dark) {
    QApplication::setPalette(Theme::standardPalette(dark));
    // Delivers palette changes that are still queued, for all receivers, so none arrives in the
    // middle of a later picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

// A QVERIFY that fails in here returns from save() alone. The caller goes on, so it still puts the
// light palette back.
void TestLinkScreenshots::save(ScreenTestKit& kit, QWidget& widget, const QString& name,
                               const QSize& size) {
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(waitForPictures(kit)); // pictures from the stand-in
    const QPixmap picture = widget.grab();
    const QString path = m_folder + "/" + name + ".png";
    QVERIFY(picture.save(path));
    qInfo("%s", qPrintable(path));
}

void TestLinkScreenshots::screen_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("pro");
    QTest::addColumn<int>("height");
    // The tag becomes the file name, so tags must differ across all three tests or one picture
    // would overwrite another.
    QTest::newRow("link-page-pro-light") << false << true << 760;
    QTest::newRow("link-page-pro-dark") << true << true << 760;
    QTest::newRow("link-page-pro-full-light") << false << true << 2000;
    QTest::newRow("link-page-pro-full-dark") << true << true << 2000;
    QTest::newRow("link-page-free-light") << false << false << 760;
}

void TestLinkScreenshots::screen() {
    QFETCH(bool, dark);
    QFETCH(bool, pro);
    QFETCH(int, height);
    appearance(dark);
    ScreenTestKit kit{showcaseStart(pro)};
    LinkPageView view(kit.context, [](const QUrl&) {});
    view.resize(1120, height);
    view.show();
    // The addresses of the pictures come with the page, so the page has to be loaded before save()
    // waits for them.
    QTRY_VERIFY(view.page().isLoaded());
    save(kit, view, QTest::currentDataTag(), QSize(1120, height));
    // The palette belongs to the whole application and would otherwise carry over into the next
    // test.
    appearance(false);
}

void TestLinkScreenshots::editor_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("link");
    QTest::newRow("link-editor-new-light") << false << QString();
    QTest::newRow("link-editor-window-light") << false << QString(Fixture::windowedLink);
    QTest::newRow("link-editor-window-dark") << true << QString(Fixture::windowedLink);
    QTest::newRow("link-editor-thumbnail-dark") << true << QString(Fixture::spotlightLink);
    QTest::newRow("link-editor-player-light") << false << QString(Fixture::embedLink);
}

void TestLinkScreenshots::editor() {
    QFETCH(bool, dark);
    QFETCH(QString, link);
    appearance(dark);
    ScreenTestKit kit{showcaseStart()};
    std::optional<PerformerLink> edited;
    for (const PerformerLink& l : fetchedPage(kit).links) {
        // The empty id of the first row is meant to match no link. edited then stays empty and the
        // editor opens for a new link.
        if (l.id == link)
            edited = l;
    }
    LinkEditor editor(kit.h.api.get(), &kit.h.network, edited, true, [] {});
    if (!edited) {
        // The editor is shown before keys are sent to its title field.
        editor.show();
        QTest::keyClicks(editor.titleField(), "Bookings");
    }
    save(kit, editor, QTest::currentDataTag(), QSize(LinkEditor::kWidth, LinkEditor::kHeight));
    appearance(false);
}

void TestLinkScreenshots::previews_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("link-preview-gold") << "gold";
    QTest::newRow("link-preview-mono") << "mono";
    QTest::newRow("link-preview-ocean") << "ocean";
    // sunset is not in the theme table, so this picture shows the fallback to the classic palette.
    QTest::newRow("link-preview-unknown") << "sunset";
}

void TestLinkScreenshots::previews() {
    QFETCH(QString, theme);
    ScreenTestKit kit{showcaseStart()};
    LinkPage page = fetchedPage(kit);
    page.theme = theme;
    // Without a cover, the theme is what sets the four pictures apart.
    page.coverUrl.reset();
    PictureCache pictures(&kit.h.network);
    QWidget host;
    host.setStyleSheet("background: #808080");
    LinkPagePreview preview(&pictures, &host);
    preview.setGeometry(20, 20, 320, 100);
    preview.setContent(page, "Keza Uwase", std::nullopt);
    // 320 plus a margin of 20 on both sides makes 360. The height gets the same 40, added to what
    // the preview measures after setContent.
    save(kit, host, QTest::currentDataTag(), QSize(360, preview.height() + 40));
}

QTEST_MAIN(TestLinkScreenshots)
#include "tst_link_screenshots.moc"
