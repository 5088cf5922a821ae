// The list kit: an id-diffed model under QAbstractItemModelTester (first
// fill, insert at the top, removal, replacement, reorder, a whole new list;
// rows found by id after every kind of edit, long runs of edits at either end),
// and the row delegate's washes, divider and row menus, drawn to PNG files.

#include "ui/FullHeightListView.h"
#include "ui/IdListModel.h"
#include "ui/PaintedRowList.h"
#include "ui/RowDelegate.h"
#include "ui/Theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using namespace vundel;
using namespace Qt::StringLiterals;

namespace {

// Equality covers the title as well as the id, so a row with a known id and a new title counts as
// changed, while an identical one raises no signal.
struct Row {
    QString id;
    QString title;
    friend bool operator==(const Row&, const Row&) = default;
};

class RowModel : public IdListModel<Row> {
public:
    using IdListModel::IdListModel;
    QVariant data(const QModelIndex& index, int role) const override {
        // record() gives null for an index that has no row, hence the check before the title is
        // read.
        const Row* row = record(index);
        if (!row || role != Qt::DisplayRole)
            return {};
        return row->title;
    }
};

// A record whose id is an int under another name, to show that the model is not tied to a string
// member called id.
struct Keyed {
    int key = 0;
    QString text;
    friend bool operator==(const Keyed&, const Keyed&) = default;
};

// A constexpr lambda without captures can be passed as a template argument, which is how
// KeyedModel tells the base where the id is.
constexpr auto keyOf = [](const Keyed& k) { return k.key; };

class KeyedModel : public IdListModel<Keyed, keyOf> {
public:
    QVariant data(const QModelIndex& index, int role) const override {
        const Keyed* k = record(index);
        return k && role == Qt::DisplayRole ? QVariant(k->text) : QVariant();
    }
};

// "a b c" is three rows titled by their id; "b=x" gives row b the title x.
QList<Row> rows(const QString& rowText) {
    QList<Row> list;
    // Skipping empty parts makes "" an empty list rather than one row with an empty id.
    for (const QString& word : rowText.split(u' ', Qt::SkipEmptyParts)) {
        // The first "=" splits the word: for "b=x" it is at 1, so left(1) is "b" and mid(2) is
        // "x". A word without one is both id and title.
        const qsizetype eq = word.indexOf(u'=');
        list.append(eq < 0 ? Row{word, word} : Row{word.left(eq), word.mid(eq + 1)});
    }
    return list;
}

// Turns a list back into the notation rows() reads, so that whole lists compare as short strings.
// A title equal to the id is left out: Row{"a", "a"} gives "a", Row{"b", "1"} gives "b=1".
QString rowText(const QList<Row>& list) {
    QStringList words;
    for (const Row& row : list)
        words.append(row.title == row.id ? row.id : row.id + u'=' + row.title);
    return words.join(u' ');
}

class TitleDelegate : public RowDelegate {
public:
    using RowDelegate::RowDelegate;

protected:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) const override {
        painter->setPen(Theme::primaryColor(option.palette));
        painter->setFont(Theme::font(TextStyle::body));
        painter->drawText(option.rect.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
    }
    // Only rows whose id starts with "m" have a menu.
    void fillMenu(QMenu* menu, const QModelIndex& index) const override {
        // index.data() is the title, which equals the id for words without "=", as in "mine
        // other". Leaving the menu empty is how a row says it offers none; menuFor() then returns
        // null.
        if (index.data().toString().startsWith(u'm'))
            menu->addAction(QStringLiteral("Hide"));
    }
};

} // namespace

class TestLists : public QObject {
    Q_OBJECT

private slots:
    void setItemsDiffs_data();
    void setItemsDiffs();
    void persistentIndexFollowsItsRow();
    void prependAppendReplaceRemove();
    void rowsFoundByIdAfterEdits_data();
    void rowsFoundByIdAfterEdits();
    void longFeedEditedAtBothEnds();
    void duplicateIdsKeepTheFirst();
    void otherIdMember();
    void menuOnlyForRowsThatOfferOne();
    void rightClickOpensTheRowMenu();
    void hoveredRowGetsThePlate();
    void rowLooks_data();
    void rowLooks();
    void dividerUnderAllButTheLastStaysCrisp();
    void rowExtentsFollowEveryEdit_data();
    void rowExtentsFollowEveryEdit();
    void paintedListPlacesRowsAndKeepsTheReadPlace();
    void bothListsStandAsTallAsTheirRows();
    void screenshots();
};

// The numbers count signals, not rows: neighbouring rows that are inserted, removed or changed
// together share one signal.
void TestLists::setItemsDiffs_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("changed");
    // Filling an empty list, emptying one, and a new list that shares no id with the old each take
    // a single reset and none of the finer signals.
    QTest::newRow("first fill") << ""
                                << "a b c" << true << 0 << 0 << 0 << 0;
    QTest::newRow("whole new list") << "a b c"
                                    << "x y" << true << 0 << 0 << 0 << 0;
    QTest::newRow("emptied") << "a b"
                             << "" << true << 0 << 0 << 0 << 0;
    QTest::newRow("insert at top") << "a b c"
                                   << "n a b c" << false << 1 << 0 << 0 << 0;
    // n and m arrive side by side, so one rowsInserted covers rows 0 and 1. In the next case n and
    // z stand apart and take two.
    QTest::newRow("two at top") << "a b c"
                                << "n m a b c" << false << 1 << 0 << 0 << 0;
    QTest::newRow("insert in middle and end") << "a b"
                                              << "a n b z" << false << 2 << 0 << 0 << 0;
    QTest::newRow("remove one") << "a b c"
                                << "a c" << false << 0 << 1 << 0 << 0;
    // a and b go as one run, d and e as another, so four removed rows give two signals.
    QTest::newRow("remove runs") << "a b c d e"
                                 << "c" << false << 0 << 2 << 0 << 0;
    QTest::newRow("replace") << "a b c"
                             << "a b=x c" << false << 0 << 0 << 0 << 1;
    // Rows 0 and 1 change together, so one dataChanged spans both.
    QTest::newRow("replace neighbours") << "a b c"
                                        << "a=1 b=2 c" << false << 0 << 0 << 0 << 1;
    QTest::newRow("same list") << "a b=x"
                               << "a b=x" << false << 0 << 0 << 0 << 0;
    QTest::newRow("reorder") << "a b c"
                             << "c a b" << false << 0 << 0 << 1 << 0;
    // Three moves do for four rows: d to the top gives d a b c, c to row 1 gives d c a b, b to row
    // 2 gives d c b a, and a is then in place.
    QTest::newRow("reverse") << "a b c d"
                             << "d c b a" << false << 0 << 0 << 3 << 0;
    // a and c go as two runs, leaving b d; d moves ahead of b; n and m arrive at opposite ends;
    // and d gets a new title. That makes two inserts, two removals, one move and one change.
    QTest::newRow("everything at once") << "a b c d"
                                        << "n d=x b m" << false << 2 << 2 << 1 << 1;
    QTest::newRow("append at end") << "a b"
                                   << "a b n m" << false << 1 << 0 << 0 << 0;
    QTest::newRow("insert in middle") << "a b c"
                                      << "a n m b c" << false << 1 << 0 << 0 << 0;
    QTest::newRow("remove at top") << "a b c"
                                   << "c" << false << 0 << 1 << 0 << 0;
    QTest::newRow("remove at end") << "a b c"
                                   << "a" << false << 0 << 1 << 0 << 0;
    // The changed rows end up at 1 and 3 with b between them, so they cannot share a signal.
    QTest::newRow("new at top, ends replaced") << "a b c"
                                               << "n a=1 b c=3" << false << 1 << 0 << 0 << 2;
    // Once b and c are gone as one run, a and d are neighbours, so their two new titles fit in one
    // dataChanged.
    QTest::newRow("removed inside, ends replaced") << "a b c d"
                                                   << "a=1 d=4" << false << 0 << 1 << 0 << 1;
    // c was in the list before, so its return to the top is a move and not a removal with an
    // insert.
    QTest::newRow("a known id comes back at top") << "a b c"
                                                  << "c a b" << false << 0 << 0 << 1 << 0;
    QTest::newRow("new and moved at top") << "a b c"
                                          << "n c a b" << false << 1 << 0 << 1 << 0;
}

void TestLists::setItemsDiffs() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    RowModel model;
    // The tester listens to the model's signals and fails the test when they break the rules of
    // QAbstractItemModel, such as a row count that does not match an announced insert.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(rows(before));
    QCOMPARE(rowText(model.items()), before);

    // The spies are made after the first fill, so they count what the second setItems() sends and
    // nothing before it.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setItems(rows(after));

    QCOMPARE(rowText(model.items()), after);
    QCOMPARE(model.rowCount(), rows(after).size());
    QFETCH(bool, reset);
    QCOMPARE(resets.size(), reset ? 1 : 0);
    // QTEST compares with the named column of the current data row and needs the same type. The
    // sizes are qsizetype and the columns int, hence the casts.
    QTEST(int(inserts.size()), "inserted");
    QTEST(int(removes.size()), "removed");
    QTEST(int(moves.size()), "moved");
    QTEST(int(changes.size()), "changed");
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row).data().toString(), model.at(row).title);
}

void TestLists::persistentIndexFollowsItsRow() {
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems(rows("a b c"));
    // The index is taken at row 1. A persistent index lives through inserts, moves and removals of
    // other rows, but a reset invalidates it, so this also proves that setItems() did not reset.
    const QPersistentModelIndex b = model.indexOf(u"b"_s);
    model.setItems(rows("n c a b=x"));
    QVERIFY(b.isValid());
    // n was inserted and c moved ahead of a, so b has gone from row 1 to row 3, with its new
    // title.
    QCOMPARE(b.row(), 3);
    QCOMPARE(b.data().toString(), u"x"_s);
    model.setItems(rows("n c a"));
    QVERIFY(!b.isValid());
}

void TestLists::prependAppendReplaceRemove() {
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // The result tells whether a row was added: true for a new id, false when the id was known and
    // its row was replaced.
    QVERIFY(model.append(Row{u"a"_s, u"a"_s}));
    QVERIFY(model.prepend(Row{u"n"_s, u"n"_s}));
    QVERIFY(model.append(Row{u"z"_s, u"z"_s}));
    QCOMPARE(rowText(model.items()), u"n a z"_s);

    // A known id replaces its row where it is.
    QVERIFY(!model.prepend(Row{u"z"_s, u"last"_s}));
    QCOMPARE(rowText(model.items()), u"n a z=last"_s);
    QCOMPARE(changes.size(), 1);
    // The first argument of dataChanged is the top left index: z stayed at row 2 although it was
    // given to prepend().
    QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 2);

    QVERIFY(model.replace(Row{u"a"_s, u"x"_s}));
    // Replacing an id the list does not have returns false and adds nothing, so the count below
    // stays at 2 after the one real change.
    QVERIFY(!model.replace(Row{u"q"_s, u"q"_s}));
    QCOMPARE(changes.size(), 2);
    // Replacing with the same record says nothing.
    QVERIFY(model.replace(Row{u"a"_s, u"x"_s}));
    QCOMPARE(changes.size(), 2);

    QVERIFY(model.remove(u"n"_s));
    QVERIFY(!model.remove(u"n"_s));
    QCOMPARE(rowText(model.items()), u"a=x z=last"_s);
    QCOMPARE(model.rowOf(u"z"_s), 1);
    QCOMPARE(model.rowOf(u"n"_s), -1);
    QVERIFY(!model.indexOf(u"n"_s).isValid());
    // This covers the append into the empty model too: single edits go by row signals, even for
    // the first row.
    QCOMPARE(resets.size(), 0);
}

// Edits, one a word: "+n" puts n first, "n+" last, "2:n" at row 2, "n>0"
// moves n to row 0, "-n" removes it, "n=x" replaces its title, "[a b]"
// sets the whole list (words without spaces: "[a,b]").
void TestLists::rowsFoundByIdAfterEdits_data() {
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("after");
    QTest::newRow("top and end") << "a+ +b c+ +d e+"
                                 << "d b a c e";
    // From a b c, x at 1 gives a x b c, y at 3 gives a x b y c and z at 0 goes first. Row 9 lies
    // past the end of those six rows, so w is put last.
    QTest::newRow("inserted in the middle") << "a+ b+ c+ 1:x 3:y 0:z 9:w"
                                            << "z a x b y c w";
    QTest::newRow("inserted just below the top") << "a+ b+ c+ d+ e+ f+ 1:x 2:y 1:z"
                                                 << "a z x y b c d e f";
    QTest::newRow("removed anywhere") << "a+ b+ c+ d+ e+ -a -e -c"
                                      << "b d";
    // The number is the row the record has after the move: e>0 gives e a b c d, a>4 gives e b c d
    // a, and c>1 gives e c b d a.
    QTest::newRow("moved both ways") << "a+ b+ c+ d+ e+ e>0 a>4 c>1"
                                     << "e c b d a";
    QTest::newRow("after a whole list") << "[a,b,c] +n d+ b=x -a"
                                        << "n b=x c d";
    // The second list drops a and c, adds n and moves d up. Appending a afterwards must then count
    // as new, so no trace of its old row may be left.
    QTest::newRow("after a general diff") << "[a,b,c,d] [d,n,b] +t a+ -n"
                                          << "t d b a";
    // Here the lists differ by one row at the top, then by one at the end. The single edits that
    // follow check that the rows are still found after such short diffs.
    QTest::newRow("after a one-place diff") << "[a,b] [x,a,b] [x,a,b,y] +t -x y>0"
                                            << "y t a b";
    // Both prepend and insert meet a known id and change the title in place. In 1:b=2 the digits
    // before the colon are the row and the rest is the record.
    QTest::newRow("a known id inserts nothing") << "a+ b+ +a=1 1:b=2"
                                                << "a=1 b=2";
}

void TestLists::rowsFoundByIdAfterEdits() {
    QFETCH(QString, edits);
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QRegularExpression at(u"^(\\d+):(.+)$"_s);
    const QRegularExpression moveTo(u"^(\\w+)>(\\d+)$"_s);
    const auto row = [](const QString& word) { return rows(word).first(); };
    // The forms are told apart in this order: brackets, plus in front, plus behind, minus, row
    // with colon, move, and what is left is a replacement. Brackets are cut off and commas become
    // spaces, so rows() can read the list.
    for (const QString& edit : edits.split(u' ')) {
        if (edit.startsWith(u'['))
            model.setItems(rows(edit.mid(1, edit.size() - 2).replace(u',', u' ')));
        else if (edit.startsWith(u'+'))
            model.prepend(row(edit.mid(1)));
        else if (edit.endsWith(u'+'))
            model.append(row(edit.chopped(1)));
        else if (edit.startsWith(u'-'))
            QVERIFY(model.remove(edit.mid(1)));
        else if (const auto m = at.match(edit); m.hasMatch())
            model.insert(m.captured(1).toInt(), row(m.captured(2)));
        else if (const auto m = moveTo.match(edit); m.hasMatch())
            QVERIFY(model.move(m.captured(1), m.captured(2).toInt()));
        else
            QVERIFY(model.replace(row(edit)));
        // Every row is where the model finds it, after every edit.
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.rowOf(model.at(r).id), r);
    }
    QTEST(rowText(model.items()), "after");
    // An unknown id gives row -1, and moving it is refused rather than treated as an insert.
    QCOMPARE(model.rowOf(u"absent"_s), -1);
    QVERIFY(!model.move(u"absent"_s, 0));
}

void TestLists::longFeedEditedAtBothEnds() {
    // A feed as live frames grow it: messages on top, gifts below, replaced
    // in place, the whole list now and then; every row found by id.
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The same edits are made on a plain list, which serves as the truth to compare with.
    QList<Row> expected;
    // Every five turns bring five new rows: two on top, one below, then one at each end through
    // setItems(). One further turn edits a row, so the feed ends with 3000 rows.
    for (int i = 0; i < 3000; ++i) {
        const QString id = QString::number(i);
        switch (i % 5) {
        case 0:
        case 1:
            model.prepend({id, id});
            expected.prepend({id, id});
            break;
        case 2:
            model.append({id, id});
            expected.append({id, id});
            break;
        case 3: {
            // The product wanders over the list in a repeatable way. At i = 3 there are three rows
            // and 21 % 3 is 0, so row 0 is edited.
            const int pick = (i * 7) % int(expected.size());
            expected[pick].title = u"edited "_s + id;
            QVERIFY(model.replace(expected[pick]));
            break;
        }
        default:
            expected.prepend({id, id});
            // The added z keeps this id apart from the one just put on top; the model keeps one
            // row for an id.
            expected.append({id + u'z', id});
            model.setItems(expected);
            break;
        }
    }
    QCOMPARE(model.items(), expected);
    // The contents were compared in full above; the lookup by id is sampled at each 97th row.
    for (int r = 0; r < model.rowCount(); r += 97)
        QCOMPARE(model.rowOf(expected[r].id), r);
}

void TestLists::duplicateIdsKeepTheFirst() {
    RowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The expected warning must be announced before the call that prints it, and the test fails if
    // it does not come. b=2 shares its id with b=1 and is the one record dropped.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"1 records"_s));
    model.setItems(rows("a b=1 b=2 c"));
    QCOMPARE(rowText(model.items()), u"a b=1 c"_s);
}

void TestLists::otherIdMember() {
    KeyedModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setItems({{1, u"one"_s}, {2, u"two"_s}});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Id 2 is in both lists, which is enough to avoid a reset. Key 1 goes, key 3 takes row 0, and
    // key 2 gets its new text at row 1.
    model.setItems({{3, u"three"_s}, {2, u"deux"_s}});
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1).data().toString(), u"deux"_s);
    QCOMPARE(model.rowOf(3), 0);
}

void TestLists::menuOnlyForRowsThatOfferOne() {
    RowModel model;
    model.setItems(rows("mine other"));
    TitleDelegate delegate;
    QWidget parent;
    // The caller owns the menu. It is declared after the parent and so deleted first, which takes
    // it off the parent's list of children before the parent goes.
    std::unique_ptr<QMenu> menu(delegate.menuFor(model.index(0), &parent));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), u"Hide"_s);
    QVERIFY(!delegate.menuFor(model.index(1), &parent));
    QVERIFY(!delegate.menuFor(QModelIndex(), &parent));
}

void TestLists::rightClickOpensTheRowMenu() {
    RowModel model;
    model.setItems(rows("mine other"));
    QListView view;
    view.setModel(&model);
    auto* delegate = new TitleDelegate(&view);
    delegate->attach(&view);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy shown(delegate, &RowDelegate::menuShown);

    // The event is sent straight to the viewport, at the centre of the row, with the same point in
    // viewport and in global coordinates.
    const auto rightClick = [&view](int row) {
        const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
    };
    // The row without a menu comes first, so the count of 0 cannot be confused with the menu that
    // row 0 brings.
    rightClick(1);
    QCOMPARE(shown.size(), 0);
    rightClick(0);
    QCOMPARE(shown.size(), 1);
    auto* menu = shown.at(0).at(0).value<QMenu*>();
    QCOMPARE(shown.at(0).at(1).value<QModelIndex>().row(), 0);
    // The test goes on while the menu is open, so showing it does not block. Visibility is waited
    // for, since it may come after the signal.
    QTRY_VERIFY(menu->isVisible());
    // Closing the menu must delete it as well, or each right click would leave one behind. The
    // pointer turns null once that has happened.
    QPointer<QMenu> alive(menu);
    menu->close();
    QTRY_VERIFY(!alive);
}

void TestLists::hoveredRowGetsThePlate() {
    QStyleOptionViewItem option;
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    QVERIFY(RowDelegate::isHovered(option));
    QVERIFY(!RowDelegate::isSelected(option));
    // The mouse over a disabled row does not count as hovering: both flags are needed.
    option.state = QStyle::State_MouseOver;
    QVERIFY(!RowDelegate::isHovered(option));

    // The plate shows at the row's edge, inside the inset; a plain row keeps the base there.
    RowModel model;
    model.setItems(rows("a"));
    TitleDelegate delegate;
    QImage image(200, 44, QImage::Format_ARGB32);
    const QPalette palette = Theme::standardPalette(false);
    for (bool hovered : {false, true}) {
        // The image is filled with the base colour before each pass, so any other colour at a
        // probe was painted by the delegate.
        image.fill(palette.color(QPalette::Base));
        QPainter painter(&image);
        QStyleOptionViewItem row;
        row.rect = image.rect();
        row.palette = palette;
        row.state = QStyle::State_Enabled;
        if (hovered)
            row.state |= QStyle::State_MouseOver;
        delegate.paint(&painter, row, model.index(0));
        painter.end();
        const QPoint probe(RowDelegate::kInset + 3, 22);
        QCOMPARE(image.pixelColor(probe) != palette.color(QPalette::Base), hovered);
        // Two pixels from the edge the base stays in both passes, which shows that the plate stops
        // short of the row's full width.
        QCOMPARE(image.pixelColor(2, 22), palette.color(QPalette::Base));
    }
}

// Wash and state travel as plain ints and are cast back in rowLooks(). The two flags tell the
// looks apart: a plate colours the middle, a row wash the edge too, and none neither.
void TestLists::rowLooks_data() {
    QTest::addColumn<int>("wash");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("edgeWashed"); // beside the row, outside the plate's inset
    QTest::addColumn<bool>("middleWashed");
    const int hovered = QStyle::State_Enabled | QStyle::State_MouseOver;
    const int selected = QStyle::State_Enabled | QStyle::State_Selected;
    const auto plate = int(RowDelegate::Wash::plate);
    const auto row = int(RowDelegate::Wash::row);
    const auto none = int(RowDelegate::Wash::none);
    QTest::newRow("plate, hovered") << plate << hovered << false << true;
    QTest::newRow("plate, plain") << plate << int(QStyle::State_Enabled) << false << false;
    QTest::newRow("row, hovered") << row << hovered << true << true;
    QTest::newRow("row, selected") << row << selected << true << true;
    // Without State_Enabled the mouse has no effect, so neither probe is coloured.
    QTest::newRow("row, hovered but disabled")
        << row << int(QStyle::State_MouseOver) << false << false;
    QTest::newRow("none, hovered") << none << hovered << false << false;
    QTest::newRow("none, selected") << none << selected << false << false;
}

void TestLists::rowLooks() {
    QFETCH(int, wash);
    QFETCH(int, state);
    QFETCH(bool, edgeWashed);
    QFETCH(bool, middleWashed);
    RowModel model;
    model.setItems(rows("a"));
    TitleDelegate delegate({.wash = RowDelegate::Wash(wash), .followsWidth = false}, nullptr);
    QImage image(200, 44, QImage::Format_ARGB32);
    const QPalette palette = Theme::standardPalette(false);
    const QColor base = palette.color(QPalette::Base);
    image.fill(base);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = palette;
    option.state = QStyle::State(state);
    delegate.paint(&painter, option, model.index(0));
    painter.end();
    QCOMPARE(image.pixelColor(2, 22) != base, edgeWashed);
    QCOMPARE(image.pixelColor(RowDelegate::kInset + 3, 22) != base, middleWashed);
    // A list that does not follow its rows' width asks for a narrow one.
    option.rect.setWidth(500);
    // The option is 500 wide by now, so the 200 in the answer cannot have been taken from it.
    QCOMPARE(delegate.sizeHint(option, model.index(0)), QSize(200, 44));
}

void TestLists::dividerUnderAllButTheLastStaysCrisp() {
    RowModel model;
    model.setItems(rows("a b"));
    const QPalette palette = Theme::standardPalette(false);
    const QColor base = palette.color(QPalette::Base);
    // The separator colour may be translucent, so it is drawn once over the base on a single
    // pixel. Reading that back gives the blended colour to expect below.
    QImage line(1, 1, QImage::Format_ARGB32);
    line.fill(base);
    {
        QPainter painter(&line);
        painter.setPen(Theme::separatorColor(palette));
        painter.drawPoint(0, 0);
    }
    const QColor divider = line.pixelColor(0, 0);
    // If the two colours were equal, the checks for a missing and a present divider would both
    // pass without proving anything.
    QVERIFY(divider != base);
    // The plate turns antialiasing on; the divider must still cover exactly one pixel row.
    for (auto wash : {RowDelegate::Wash::plate, RowDelegate::Wash::row}) {
        TitleDelegate delegate({.wash = wash, .dividerInset = 10}, nullptr);
        // Of the two rows, row 0 has a divider and row 1, the last, has none.
        for (int row : {0, 1}) {
            QImage image(200, 44, QImage::Format_ARGB32);
            image.fill(base);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = image.rect();
            option.palette = palette;
            option.state = QStyle::State_Enabled;
            delegate.paint(&painter, option, model.index(row));
            painter.end();
            QCOMPARE(image.pixelColor(100, 43), row == 0 ? divider : base);
            // y = 43 is the lowest pixel row of 44. A line smoothed by antialiasing would spill
            // into 42, which must keep the plain base colour.
            QCOMPARE(image.pixelColor(100, 42), base);
            // The inset is 10, so x = 5 lies left of the divider and x = 11 just inside it.
            QCOMPARE(image.pixelColor(5, 43), base);
            QCOMPARE(image.pixelColor(11, 43), row == 0 ? divider : base);
        }
    }
    // The wash of a cell that is no row at all.
    QStyleOptionViewItem option;
    option.palette = palette;
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    QCOMPARE(RowDelegate::washColor(option, 0.06, 0),
             Theme::withOpacity(Theme::primaryColor(palette), 0.06));
    // The numbers are the opacities for hovered and selected. With 0 for selected, a selected cell
    // under the mouse keeps the hover wash; with 0.2 it takes the accent colour instead.
    option.state |= QStyle::State_Selected;
    QCOMPARE(RowDelegate::washColor(option, 0.06, 0),
             Theme::withOpacity(Theme::primaryColor(palette), 0.06));
    QCOMPARE(RowDelegate::washColor(option, 0.06, 0.2),
             Theme::withOpacity(Theme::accentColor(palette), 0.2));
    // With both opacities 0 there is no wash, told by an invalid colour rather than a transparent
    // one.
    QVERIFY(!RowDelegate::washColor(option, 0, 0).isValid());
}

// Saves one picture in the light and one in the dark palette. It checks that the files are
// written, not how they look. The application palette stays dark afterwards, which is harmless to
// the other tests because this slot is declared last.
void TestLists::screenshots() {
    const QString dir = QStringLiteral(VUNDEL_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    for (bool dark : {false, true}) {
        QApplication::setPalette(Theme::standardPalette(dark));
        RowModel model;
        model.setItems(rows("mine=Selected other=Hovered third=Plain"));
        QListView view;
        view.setModel(&model);
        view.setFrameShape(QFrame::NoFrame);
        auto* delegate = new TitleDelegate(&view);
        delegate->attach(&view);
        view.resize(320, 150);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The three rows show three states at once: row 0 is selected, the mouse is put over row
        // 1, and row 2 stays plain.
        view.setCurrentIndex(model.index(0));
        QTest::mouseMove(view.viewport(), view.visualRect(model.index(1)).center());
        // Delivers what the selection and the mouse move have posted before the view is grabbed.
        QCoreApplication::sendPostedEvents();
        const QString file =
            QDir(dir).filePath(dark ? u"row-delegate-dark.png"_s : u"row-delegate-light.png"_s);
        QVERIFY2(view.grab().save(file), qPrintable(file));
    }
}

QTEST_MAIN(TestLists)
void TestLists::rowExtentsFollowEveryEdit_data() {
    QTest::addColumn<int>("spacing");
    // The seed is fixed, so a failing run of edits comes again in the same order.
    QTest::addColumn<quint32>("seed");
    QTest::newRow("no spacing") << 0 << 7u;
    QTest::newRow("spacing") << 6 << 11u;
}

// Makes 400 random edits on a RowExtents and on a plain list of heights, and after each compares
// the two. The plain list is summed from the top every time, so an error that builds up over edits
// is caught at the step that causes it.
void TestLists::rowExtentsFollowEveryEdit() {
    QFETCH(int, spacing);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QList<int> plain;
    RowExtents rows;
    rows.reset({}, spacing);
    const auto check = [&] {
        QCOMPARE(rows.count(), int(plain.size()));
        // A row's stretch includes the spacing below it. With spacing 6, a row of 20 at the top
        // answers for y from 0 to 25 and the next one starts at 26.
        qint64 y = 0;
        for (int r = 0; r < plain.size(); ++r) {
            QCOMPARE(rows.top(r), y);
            QCOMPARE(rows.height(r), plain[r]);
            QCOMPARE(rows.rowAt(y), r);
            QCOMPARE(rows.rowAt(y + plain[r] + spacing - 1), plain[r] + spacing > 0 ? r : r + 1);
            y += plain[r] + spacing;
        }
        // There is no spacing after the last row, so one is taken off the sum. An empty list has
        // none to take off and must give 0.
        QCOMPARE(rows.total(), plain.isEmpty() ? 0 : y - spacing);
        // Positions outside the rows are told apart: above the first gives -1, past the last gives
        // the row count.
        QCOMPARE(rows.rowAt(-1), -1);
        QCOMPARE(rows.rowAt(y), int(plain.size()));
    };
    for (int step = 0; step < 400; ++step) {
        const int n = int(plain.size());
        // Two of the four values insert, one removes and one resizes, so the list tends to grow.
        // An empty list gets an insert whatever the value is.
        const int op = int(random.bounded(4));
        // Edits at the front, the back and anywhere between, as frames and resizes make them.
        const int at = random.bounded(3) == 0   ? 0
                       : random.bounded(2) == 0 ? n
                                                : int(random.bounded(n + 1));
        if (op <= 1 || n == 0) {
            QList<int> added;
            // Counting down from 0, 1 or 2 to 0 adds one to three rows.
            for (int k = int(random.bounded(3)); k >= 0; --k)
                added << int(random.bounded(1, 80));
            rows.insert(at, added);
            for (int k = 0; k < added.size(); ++k)
                plain.insert(at + k, added[k]);
        } else if (op == 2) {
            // The position may be n, which is fine for an insert but is no row, so it is pulled
            // back to the last one. The count is then cut so as not to run past the end.
            const int row = std::min(at, n - 1);
            const int count = std::min(int(random.bounded(1, 4)), n - row);
            rows.remove(row, count);
            plain.remove(row, count);
        } else {
            const int row = std::min(at, n - 1);
            const int height = int(random.bounded(0, 120));
            rows.setHeight(row, height);
            plain[row] = height;
        }
        check();
        // A failed QCOMPARE inside the lambda returns from the lambda alone, so the loop has to
        // stop the test itself.
        if (QTest::currentTestFailed())
            return;
    }
    // A reset must forget all the edits before it. With spacing 6 the tops are 0, 9 and 24, and
    // the total is 51.
    QList<int> fresh{3, 9, 27};
    rows.reset(fresh, spacing);
    plain = fresh;
    check();
}

namespace {

/// Rows as tall as the number in their text.
class NumberRowDelegate : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex&) const override {
        painter->fillRect(option.rect, Qt::gray);
    }
    // The height follows the model's text, so the tests resize a row by setting new data. The
    // width is the one the list offers.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(option.rect.width(), index.data().toString().toInt());
    }
};

} // namespace

void TestLists::paintedListPlacesRowsAndKeepsTheReadPlace() {
    QStandardItemModel model;
    QStringList heights;
    for (int i = 0; i < 60; ++i) {
        // Heights run 20, 30, 40, 50, 60 and start over, so a row placed by assuming equal heights
        // would be found out.
        heights << QString::number(20 + i % 5 * 10);
        model.appendRow(new QStandardItem(heights.last()));
    }
    // A list does not own its delegate. This one is declared before the list and so outlives it.
    NumberRowDelegate delegate;
    PaintedRowList list;
    list.setItemDelegate(&delegate);
    list.setModel(&model);
    list.setSpacing(4);
    list.setMargins(QMargins(10, 30, 12, 8));
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // The left margin of 10 and the right one of 12 make the 22 taken off the width; the top
    // margin puts row 0 at y = 30.
    QCOMPARE(list.rowRect(0), QRect(10, 30, list.viewport()->width() - 22, 20));
    QCOMPARE(list.rowRect(1).top(), 30 + 20 + 4);
    // Row 0 ends at y = 50 and row 1 starts at 54, so 52 hits the gap. Here the gap belongs to no
    // row, unlike in RowExtents, where it counts to the row above.
    QCOMPARE(list.rowAt(QPoint(20, 30 + 20 + 2)), -1); // the spacing
    QCOMPARE(list.rowAt(QPoint(20, 30 + 20 + 4)), 1);
    QCOMPARE(list.rowAt(QPoint(5, 40)), -1); // the margin
    int total = 0;
    for (const QString& h : std::as_const(heights))
        total += h.toInt() + 4;
    // Twelve rounds of 200 plus 60 gaps of 4 make 2640, less the gap after the last row: 2636. The
    // margins are not part of it; the scroll range adds them.
    QCOMPARE(list.contentHeight(), total - 4);
    QScrollBar* bar = list.verticalScrollBar();
    QCOMPARE(bar->maximum(), 30 + list.contentHeight() + 8 - list.viewport()->height());

    // Scrolled down, rows arriving above leave the row being read where it stands.
    bar->setValue(500);
    // The point could fall into a gap, which is 4 high; 10 lower there is a row again, as no row
    // is under 20. Scrolled by 500, y = 100 is 600 in the content, inside row 13, which runs from
    // 572 to 621.
    const int read = list.rowAt(QPoint(20, 100)) >= 0 ? list.rowAt(QPoint(20, 100))
                                                      : list.rowAt(QPoint(20, 110));
    QVERIFY(read > 0);
    const QRect before = list.rowRect(read);
    model.insertRow(0, new QStandardItem(QStringLiteral("35")));
    model.insertRow(0, new QStandardItem(QStringLiteral("45")));
    // The row is now two further down the model but at the same place on screen, so the scroll
    // position must have grown by both rows and their gaps, 35 + 4 + 45 + 4 = 88.
    QCOMPARE(list.rowRect(read + 2), before);
    // A row that grows moves those below it by as much.
    const QRect below = list.rowRect(read + 3);
    model.setData(model.index(read + 2, 0), QString::number(before.height() + 7));
    QCOMPARE(list.rowRect(read + 3).top(), below.top() + 7);
    model.removeRows(read + 2, 1);
    // The removed row takes its grown height and its gap with it. The 7 added before cancel out,
    // so the next row ends up where the removed one began.
    QCOMPARE(list.rowRect(read + 2).top(), below.top() - 4 - before.height());

    // As tall as its rows.
    list.setFitsContent(true);
    // The height covers both margins as well as the rows, and it applies at once, without waiting
    // for a layout pass.
    QCOMPARE(list.height(), 30 + list.contentHeight() + 8);
    QCOMPARE(list.sizeHint().height(), list.height());
}

void TestLists::bothListsStandAsTallAsTheirRows() {
    QStandardItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* height : {"20", "30", "45"})
        model.appendRow(new QStandardItem(QString::fromLatin1(height)));
    // Both lists point to this delegate without owning it. It is declared before the page that
    // deletes them, so it outlives them.
    NumberRowDelegate delegate;
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* painted = new PaintedRowList(&page);
    painted->setItemDelegate(&delegate);
    painted->setModel(&model);
    painted->setFitsContent(true);
    // This list takes its rows' height without being told to, while the painted one needs
    // setFitsContent().
    auto* items = new FullHeightListView(&page);
    items->setItemDelegate(&delegate);
    items->setModel(&model);
    column->addWidget(painted);
    column->addWidget(items);
    page.resize(300, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The heights are read straight after each model change, with no event loop in between, so the
    // lists must adjust while the model's signals are being handled.
    const auto check = [&](int expected) {
        for (QAbstractScrollArea* list : {static_cast<QAbstractScrollArea*>(painted),
                                          static_cast<QAbstractScrollArea*>(items)}) {
            QCOMPARE(list->height(), expected);
            QCOMPARE(list->sizeHint().height(), expected);
            // With a fixed policy the layout neither stretches nor squeezes the list, and since
            // all rows fit there is no need for a scroll bar.
            QCOMPARE(list->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }
    };
    // 20 + 30 + 45 is 95, and a new row of 15 makes 110. Raising the 20 to 50 gives 140, and
    // taking off the first two rows, 15 and 50, leaves 75.
    check(95);
    model.insertRow(0, new QStandardItem(QStringLiteral("15")));
    check(110);
    model.setData(model.index(1, 0), QStringLiteral("50"));
    check(140);
    model.removeRows(0, 2);
    check(75);

    // Scrolling on its own again, the painted list takes the height the page gives it.
    painted->setFitsContent(false);
    // 0 and QWIDGETSIZE_MAX are a widget's own limits, so the fixed height is fully lifted and not
    // just replaced.
    QCOMPARE(painted->minimumHeight(), 0);
    QCOMPARE(painted->maximumHeight(), QWIDGETSIZE_MAX);
    QCOMPARE(painted->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    // The layout hands out the new height in a later event, hence the wait. The page is 600 high
    // and the other list keeps to 75, so there is room to grow.
    QTRY_VERIFY(painted->height() > 75);
}

#include "tst_ui_lists.moc"
