// The grouped-form builder and the link button: one name column down the
// whole form, footers under their group, a group hidden whole.

#include "ui/FormBuilder.h"
#include "ui/LinkButton.h"
#include "ui/Page.h"
#include "ui/StyledLabel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vundel;
using namespace Qt::StringLiterals;

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void namesShareOneColumn();
    void footerAndHiddenGroup();
    void linkButtonIsAccentAndFlat();
};

// Three rows in three groups, one of them built apart with `rowWidget()` and put in through
// `wide()`. All must line up, though each group lays itself out.
void TestForm::namesShareOneColumn() {
    Page page(640);
    FormBuilder form(&page);
    QLineEdit* short1 = FormBuilder::textField(u"Bio"_s);
    QLineEdit* long1 = FormBuilder::textField(u"Mobile money number"_s);
    QLineEdit* inner = new QLineEdit;
    form.section().row(u"Bio"_s, short1);
    // `lastName()` gives the label of the row added last, so it has to be read before the next row
    // goes in.
    QLabel* first = form.lastName();
    form.section(u"Payout"_s).row(u"Mobile money number"_s, long1);
    QLabel* widest = form.lastName();
    QWidget* wrapped = form.rowWidget(u"Type"_s, inner);
    form.section().wide(wrapped);
    page.resize(640, 600);
    page.show();
    // Positions mean something only once the layouts have run, which showing the page brings
    // about.
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QCOMPARE(short1->accessibleName(), u"Bio"_s);
    // "Bio" has to reserve as much room as "Mobile money number", which was added later and to
    // another group.
    QCOMPARE(first->minimumWidth(), widest->minimumWidth());
    // The fields start at one x down the page, in every group.
    const auto left = [&page](QWidget* w) { return w->mapTo(&page, QPoint(0, 0)).x(); };
    QCOMPARE(left(short1), left(long1));
    QCOMPARE(left(inner), left(long1));
}

void TestForm::footerAndHiddenGroup() {
    Page page(640);
    FormBuilder form(&page);
    auto* field = new QLineEdit;
    form.section().row(u"Name"_s, field);
    StyledLabel* footer = form.footer(u"Not shown to fans."_s);
    // The group holding both the row and its footer.
    QWidget* group = form.currentSection();
    page.resize(640, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(footer->isVisible());
    QVERIFY(footer->mapTo(&page, QPoint(0, 0)).y() > field->mapTo(&page, QPoint(0, 0)).y());
    // Only the group is hidden; field and footer have to vanish as its descendants.
    group->setVisible(false);
    QVERIFY(!field->isVisible());
    QVERIFY(!footer->isVisible());
}

void TestForm::linkButtonIsAccentAndFlat() {
    // The buttons have no parent, so the test owns them.
    std::unique_ptr<QPushButton> plain(linkButton(u"Read the terms"_s));
    std::unique_ptr<QPushButton> callout(linkButton(u"Send a new code"_s, TextStyle::callout));
    QVERIFY(plain->isFlat());
    QCOMPARE(plain->cursor().shape(), Qt::PointingHandCursor);
    // Names the active colour group outright: the button is never shown, so its current group
    // could be another.
    QCOMPARE(plain->palette().color(QPalette::Active, QPalette::ButtonText),
             Theme::accentColor(plain->palette()));
    QCOMPARE(callout->font().pixelSize(), Theme::font(TextStyle::callout).pixelSize());
}

QTEST_MAIN(TestForm)
#include "tst_ui_form.moc"
