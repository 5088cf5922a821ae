// Keys in sheets and forms: Return and Escape inside an open pop-up stay with the pop-up,
// Return never presses a disabled main button, only the main button is the dialog's
// default, and confirmations answered with Return change nothing.

#include "ui/Confirmation.h"
#include "ui/DefaultAction.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace vundel;

namespace {

/// A sheet as the app builds them: a text field, a picker, a calendar, a second button,
/// the main button with Return and a close button with Escape.
struct Sheet {
    // The member initialisers have already made the widgets, without a parent, when this body
    // runs. The layout belongs to the dialog, so each addWidget() hands the widget to the dialog,
    // which deletes it at the end of the test.
    Sheet() {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        picker->addItems({"Choose…", "Bar", "Club"});
        layout->addWidget(picker);
        date->setCalendarPopup(true);
        layout->addWidget(date);
        layout->addWidget(other);
        layout->addWidget(close);
        layout->addWidget(main);
        QObject::connect(main, &QPushButton::clicked, [this] { ++mains; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++others; });
        QObject::connect(close, &QPushButton::clicked, [this] { ++closes; });
        QObject::connect(&dialog, &QDialog::rejected, [this] { ++rejects; });
        setDefaultAction(&dialog, main);
        setEscapeAction(&dialog, close);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // QApplication::focusWidget() reports a widget of the active window, so the sheet must be
        // active before a test moves the focus or sends keys.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    QDialog dialog;
    QLineEdit* field = new QLineEdit;
    QComboBox* picker = new QComboBox;
    QDateTimeEdit* date = new QDateTimeEdit(QDateTime(QDate(2025, 3, 7), QTime(20, 0)));
    QPushButton* other = new QPushButton("Add venue");
    QPushButton* close = new QPushButton("Close");
    QPushButton* main = new QPushButton("Go Live Now");
    // These count clicked() and rejected() signals, not key presses. A disabled button emits no
    // clicked(), so a Return it ignores leaves its counter alone.
    int mains = 0;
    int others = 0;
    int closes = 0;
    int rejects = 0;
};

// Opens the pop-up and returns the widget that should get the test's keys, or null when no pop-up
// appears in time. Any name other than "picker" opens the calendar.
QWidget* openPopup(Sheet& s, const QString& which) {
    if (which == "picker") {
        s.picker->setFocus();
        s.picker->showPopup();
    } else {
        s.date->setFocus();
        // The calendar opens from the arrow at the field's end, as a click there opens it.
        QTest::mouseClick(s.date, Qt::LeftButton, {},
                          QPoint(s.date->width() - 6, s.date->height() / 2));
    }
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        return nullptr;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* focus = QApplication::focusWidget();
    // The focus may still be on a widget of the sheet while the pop-up is open. Keys sent there
    // would test the sheet, so the pop-up itself is the target then.
    return focus && focus->window() == popup ? focus : popup;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot it is named after and is not run as a test itself.
class TestKeys : public QObject {
    Q_OBJECT

private slots:
    void returnInsideAPopupStaysThere_data();
    void returnInsideAPopupStaysThere();
    void escapeInsideAPopupStaysThere_data();
    void escapeInsideAPopupStaysThere();
    void returnAndEscapeOutsideAPopup();
    void disabledMainButtonTakesNoReturn();
    void onlyTheMainButtonIsTheDefault();
    void confirmationsAnsweredWithReturn_data();
    void confirmationsAnsweredWithReturn();
    void aConfirmationChecksAgainWhenAnswered();
};

// The strings are the names openPopup() takes. The Escape test uses the same table.
void TestKeys::returnInsideAPopupStaysThere_data() {
    QTest::addColumn<QString>("popup");
    QTest::newRow("picker list") << "picker";
    QTest::newRow("calendar") << "calendar";
}

void TestKeys::returnInsideAPopupStaysThere() {
    QFETCH(QString, popup);
    Sheet s;
    QWidget* target = openPopup(s, popup);
    QVERIFY(target);
    // The picker starts at row 0, since the first item added becomes current. Down highlights row
    // 1 and Return commits it, so an index of 1 shows that the pop-up did handle the key.
    if (popup == "picker")
        QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (popup == "picker")
        QCOMPARE(s.picker->currentIndex(), 1); // the pop-up picked
    // The main button is enabled here, so a Return passed on by the pop-up would make this 1.
    QCOMPARE(s.mains, 0);
    QCOMPARE(s.others, 0);
    QVERIFY(s.dialog.isVisible());
}

void TestKeys::escapeInsideAPopupStaysThere_data() {
    returnInsideAPopupStaysThere_data();
}

void TestKeys::escapeInsideAPopupStaysThere() {
    QFETCH(QString, popup);
    Sheet s;
    // The text stands for what the user has typed; Escape in the pop-up must not cost it.
    s.field->setText("Friday night");
    QWidget* target = openPopup(s, popup);
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Escape could end the sheet in two ways, through the close button or through QDialog's own
    // reject(), so both are counted.
    QCOMPARE(s.closes, 0);
    QCOMPARE(s.rejects, 0);
    QVERIFY(s.dialog.isVisible());
    QCOMPARE(s.field->text(), "Friday night");
}

void TestKeys::returnAndEscapeOutsideAPopup() {
    Sheet s;
    s.field->setFocus();
    QTest::keyClick(s.field, Qt::Key_Return);
    QCOMPARE(s.mains, 1);
    s.picker->setFocus();
    QTest::keyClick(s.picker, Qt::Key_Return);
    QCOMPARE(s.mains, 2);
    // keyClick() delivers to the widget it is given, so this Escape goes through the text field
    // although the picker has the focus.
    QTest::keyClick(s.field, Qt::Key_Escape);
    QCOMPARE(s.closes, 1);
    QCOMPARE(s.others, 0);
}

void TestKeys::disabledMainButtonTakesNoReturn() {
    Sheet s;
    s.main->setEnabled(false);
    // The casts give the braced list one element type, without which the loop does not compile.
    for (QWidget* w : {static_cast<QWidget*>(s.field), static_cast<QWidget*>(s.picker),
                       static_cast<QWidget*>(s.date)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        // Enter on the keypad has its own key code, apart from Return, and carries the keypad
        // modifier. Three widgets with two keys make six presses, and none may count.
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
    }
    // Nor does the key fall through to another button of the dialog.
    QCOMPARE(s.mains, 0);
    QCOMPARE(s.others, 0);
    QCOMPARE(s.closes, 0);
    QVERIFY(s.dialog.isVisible());
    // Picked while disabled, then enabled: Return presses it again.
    QWidget* target = openPopup(s, "picker");
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(s.picker->currentIndex(), 1);
    QCOMPARE(s.mains, 0);
    // The count is still 0 here, so the 1 below comes from the Return sent after enabling.
    s.main->setEnabled(true);
    QTest::keyClick(s.picker, Qt::Key_Return);
    QCOMPARE(s.mains, 1);
}

void TestKeys::onlyTheMainButtonIsTheDefault() {
    Sheet s;
    QVERIFY(s.main->isDefault());
    for (QPushButton* b : {s.other, s.close}) {
        QVERIFY2(!b->isDefault(), qPrintable(b->text()));
        // In a dialog an autoDefault button becomes the default as soon as it gets the focus, and
        // push buttons in a dialog start out that way. So isDefault() alone would not be enough to
        // check.
        QVERIFY2(!b->autoDefault(), qPrintable(b->text()));
    }
    // A button that takes the focus does not become the default either.
    s.other->setFocus();
    QVERIFY(!s.other->isDefault());
    // Return on a focused second button still presses the main one: others stays 0 and mains
    // becomes 1.
    QTest::keyClick(s.other, Qt::Key_Return);
    QCOMPARE(s.others, 0);
    QCOMPARE(s.mains, 1);
}

void TestKeys::confirmationsAnsweredWithReturn_data() {
    QTest::addColumn<bool>("tabToTheAction");
    QTest::newRow("as opened") << false;
    QTest::newRow("focus on the action") << true;
}

// Return must answer with the keeping button in both rows, even with the focus on the action. The
// box must then delete itself without the callback having run.
void TestKeys::confirmationsAnsweredWithReturn() {
    QFETCH(bool, tabToTheAction);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    int acted = 0;
    const Confirmation c = Confirmation::ask(&owner,
                                             {.title = "End this live session?",
                                              .message = "You can’t restart it.",
                                              .action = "End session",
                                              .keep = "Keep performing"},
                                             [&] { ++acted; });
    QVERIFY(c.box);
    // The pointer turns null when the box is deleted, which is what the wait after the key press
    // looks for.
    QPointer<QMessageBox> box = c.box;
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCOMPARE(box->defaultButton(), c.keep);
    // With autoDefault on, focusing the action would make it the default, and Return would then
    // act.
    QVERIFY(!c.action->autoDefault());
    QCOMPARE(box->escapeButton(), c.keep);
    if (tabToTheAction)
        c.action->setFocus();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : box.data();
    QTest::keyClick(focus, Qt::Key_Return);
    QTRY_VERIFY(!box);
    QCOMPARE(acted, 0);

    // Space on the focused action, and a click, do act.
    const Confirmation again = Confirmation::ask(
        &owner, {.title = "Delete?", .action = "Delete", .keep = "Keep it"}, [&] { ++acted; });
    QVERIFY(QTest::qWaitForWindowExposed(again.box));
    again.action->setFocus();
    // Space presses the focused button whatever the default is. The count was 0 after the first
    // box, so 1 means this callback ran once.
    QTest::keyClick(again.action, Qt::Key_Space);
    QCOMPARE(acted, 1);
}

void TestKeys::aConfirmationChecksAgainWhenAnswered() {
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    bool holds = true;
    int acted = 0;
    const Confirmation c = Confirmation::ask(
        &owner,
        {.title = "Cancel this performance?", .action = "Cancel performance", .keep = "Keep it"},
        [&] { ++acted; }, [&] { return holds; });
    QVERIFY(QTest::qWaitForWindowExposed(c.box));
    // The condition was true when the box opened and turns false before the click. Had it been
    // read at opening, acted would be 1, so it has to be asked at the moment of the answer.
    holds = false; // the draft went live meanwhile
    c.action->click();
    QCOMPARE(acted, 0);
}

QTEST_MAIN(TestKeys)
#include "tst_ui_keys.moc"
