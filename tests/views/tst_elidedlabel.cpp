// Names put into a label's text: filled in one pass, shortened around "…"
// (the longest first, never the label's own words), escaped as typed, and
// following the label's width.

#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "support/LongTexts.h"
#include "views/ElidedLabel.h"
#include "views/ElidedNames.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QTest>

namespace {

// One UTF-16 code unit, so it counts as one character in the length checks below, and a text
// holding it is taken as shortened.
const QChar kEllipsis(0x2026);

} // namespace

// Qt Test runs each private slot as a test. A slot with a partner named with the suffix _data runs
// once per row of that partner's table, and QFETCH reads the row's columns by name and type, so
// both must match the addColumn calls. The first slots call the ElidedNames functions on plain
// strings. The later ones mostly build an ElidedLabel, on its own or in a window, because there
// the result depends on fonts and layout.
class TestElidedLabel : public QObject
{
    Q_OBJECT

private slots:
    void fill_data();
    void fill();
    void shorten_data();
    void shorten();
    void longestNamesGiveWayFirst();
    void followsItsWidth();
    void leastWidthHoldsNoName_data();
    void leastWidthHoldsNoName();
    void wrappedBreaksANameWhereItCan_data();
    void wrappedBreaksANameWhereItCan();
    void boxNames_data();
    void boxNames();
    void aTextSetPastTheNamesTakesTheirToolTip();
};

void TestElidedLabel::fill_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("filled");

    QTest::newRow("lowest placeholder first") << "(%1-%3) %2" << QStringList{"a", "b", "3"} << "(a-3) b";
    // An encoded address holds what looks like a placeholder.
    QTest::newRow("placeholders inside names stay")
        << "(%1-%2) Trends" << QStringList{"x.example/a%2Fb%1", "3"} << "(x.example/a%2Fb%1-3) Trends";
    // Names go to placeholders by rank, not by number: %2 is the lowest and takes "a", %10 is next
    // and takes "b". It also shows that %10 is not read as %1 followed by a zero.
    QTest::newRow("two digits") << "%10 %2" << QStringList{"a", "b"} << "b a";
    QTest::newRow("a placeholder without a name stays") << "%1 %2" << QStringList{"a"} << "a %2";
    QTest::newRow("a lone percent sign") << "100% %1" << QStringList{"a"} << "100% a";
}

void TestElidedLabel::fill()
{
    QFETCH(QString, format);
    QFETCH(QStringList, names);
    QFETCH(QString, filled);
    QCOMPARE(ElidedNames::fill(format, names), filled);
}

void TestElidedLabel::shorten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shortened");

    QTest::newRow("short enough") << "abc" << 3 << "abc";
    // The length includes the ellipsis: 5 leaves 4 characters, two from each end.
    QTest::newRow("beginning and end kept") << "abcdefgh" << 5 << QStringLiteral("ab…gh");
    QTest::newRow("one character") << "abcdefgh" << 1 << QStringLiteral("…");
    // A character outside the basic plane is two code units: never halved.
    QTest::newRow("two-unit characters stay whole")
        << QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600") << 4 << QStringLiteral("\U0001F600…");
}

void TestElidedLabel::shorten()
{
    QFETCH(QString, name);
    QFETCH(int, length);
    QFETCH(QString, shortened);
    QCOMPARE(ElidedNames::shorten(name, length), shortened);
}

void TestElidedLabel::longestNamesGiveWayFirst()
{
    // Width counted in characters: the format's own words are never cut.
    const auto characters = [](const QString &text) { return int(text.size()); };
    // The format's own characters take 4, "shoes" 5 and "3" 1, which leaves 20 of the 30 for the
    // long name: 19 letters and the ellipsis. The shorter names come through whole.
    const QString fitted = ElidedNames::fit(
        QStringLiteral("(%1-%3) %2"), {QString(40, QLatin1Char('u')), QStringLiteral("shoes"), "3"}, 30, characters);
    QCOMPARE(fitted.size(), 30);
    QVERIFY2(fitted.startsWith(QLatin1String("(uuuuuuuuu")), qPrintable(fitted));
    QVERIFY2(fitted.endsWith(QLatin1String("u-3) shoes")), qPrintable(fitted));
    QVERIFY(fitted.contains(kEllipsis));
    // Nothing fits: every name down to "…", the words whole.
    QCOMPARE(ElidedNames::fit(QStringLiteral("for %1:"), {QStringLiteral("abc")}, 1, characters),
             QStringLiteral("for …:"));
}

void TestElidedLabel::followsItsWidth()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new ElidedLabel(&window);
    layout->addWidget(label);
    layout->addStretch();
    // The tags belong to the format and stay markup, while the name is escaped, so the checks on
    // text() compare with escaped names.
    label->setNames(QStringLiteral("Remove keywords for profile: <b>%1</b>"), {LongTexts::veryLongAddress()});
    // Hidden, it holds the whole text, escaped.
    QVERIFY(label->text().contains(LongTexts::veryLongAddress().toHtmlEscaped()));

    // Sized before it is shown, so the first layout already gives the label too little room for
    // the whole address.
    window.resize(500, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(label->text().startsWith(QLatin1String("Remove keywords for profile: <b>https://www.outdoor")));
    QVERIFY(label->text().endsWith(QLatin1String("ref=news</b>")));
    QVERIFY(label->text().contains(kEllipsis));
    // The qualified call skips ElidedLabel's own size hint and measures the text now shown, which
    // has to fit the width the label was given.
    QVERIFY(label->QLabel::sizeHint().width() <= label->width());
    QVERIFY(label->toolTip().contains(LongTexts::veryLongAddress().toHtmlEscaped()));

    // A wide enough window shows it whole, and the tool tip goes.
    window.resize(label->sizeHint().width() + 100, 60);
    // Retries while events run, since the new width reaches the label through the layout.
    QTRY_COMPARE(label->text(), label->fullText());
    QVERIFY(label->toolTip().isEmpty());
}

void TestElidedLabel::leastWidthHoldsNoName_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<QString>("name");

    // Two modes by three addresses give six rows; the prefix keeps their names apart.
    for (const bool wrapped : {false, true}) {
        const QString line = QLatin1String(wrapped ? "wrapped, " : "one line, ");
        QTest::newRow(qPrintable(line + "address with a path")) << wrapped << LongTexts::veryLongAddress();
        QTest::newRow(qPrintable(line + "address without break points")) << wrapped << LongTexts::unbrokenAddress();
        QTest::newRow(qPrintable(line + "address with a query only")) << wrapped << LongTexts::queryOnlyAddress();
    }
}

void TestElidedLabel::leastWidthHoldsNoName()
{
    QFETCH(bool, wrapped);
    QFETCH(QString, name);

    ElidedLabel shortName;
    ElidedLabel longName;
    shortName.setWordWrap(wrapped);
    longName.setWordWrap(wrapped);
    const QString format = QStringLiteral("Please enter a new name for profile <b>%1</b>");
    shortName.setNames(format, {QStringLiteral("www.site0.example.com")});
    longName.setNames(format, {name});
    // Equal minimum sizes for a short and a very long name mean that a name never widens the least
    // size of the window around it. The preferred width must still grow with the name, or the
    // label would not ask for the room to show it whole.
    QCOMPARE(longName.minimumSizeHint(), shortName.minimumSizeHint());
    QVERIFY(longName.sizeHint().width() > shortName.sizeHint().width());
}

void TestElidedLabel::wrappedBreaksANameWhereItCan_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines"); // the most its layout gives it; 0 for any
    QTest::addColumn<bool>("shortened");

    QTest::newRow("address with a path") << LongTexts::veryLongAddress() << 0 << false;
    QTest::newRow("address without break points") << LongTexts::unbrokenAddress() << 0 << true;
    QTest::newRow("address with a query only") << LongTexts::queryOnlyAddress() << 0 << true;
    QTest::newRow("address with a path, three lines") << LongTexts::veryLongAddress() << 3 << true;
}

void TestElidedLabel::wrappedBreaksANameWhereItCan()
{
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(bool, shortened);

    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new ElidedLabel(&window);
    label->setWordWrap(true);
    // A cap is set only for rows that ask for one. With a line spacing of 16 pixels, three lines
    // give a maximum height of 52, too little for a fourth line.
    if (lines > 0)
        label->setMaximumHeight(lines * label->fontMetrics().lineSpacing() + 4);
    layout->addWidget(label);
    label->setNames(QStringLiteral("Pollwick is updating <b>%1</b> now... please wait..."), {name});
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Every line fits the label's width, and the lines its height.
    QVERIFY2(label->QLabel::minimumSizeHint().width() <= label->width(), qPrintable(label->text()));
    // Again the base class is asked, so the height is that of the text now shown, wrapped at the
    // label's real width.
    QVERIFY2(label->QLabel::heightForWidth(label->width()) <= label->height(), qPrintable(label->text()));
    QCOMPARE(label->text().contains(kEllipsis), shortened);
    // The whole name is in the tool tip exactly when the text had to be shortened.
    QCOMPARE(label->toolTip().contains(name.toHtmlEscaped()), shortened);
    QVERIFY(label->text().startsWith(QLatin1String("Pollwick is updating <b>") + name.left(12)));
    // The end is cut from the plain name and then escaped; cutting escaped text could split an
    // entity such as &amp;.
    QVERIFY(label->text().endsWith(name.right(4).toHtmlEscaped() + QLatin1String("</b> now... please wait...")));
}

void TestElidedLabel::boxNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shortened");

    QTest::newRow("short address") << QStringLiteral("www.site0.example.com") << false;
    // Wrapped where it can be.
    QTest::newRow("address with a path and a query") << LongTexts::kQueryAddress << false;
    QTest::newRow("long-tail keyword") << LongTexts::kLongTailKeyword << false;
    QTest::newRow("address without break points") << LongTexts::unbrokenAddress() << true;
    QTest::newRow("address with a query only") << LongTexts::queryOnlyAddress() << true;
    // Kept on one line.
    QTest::newRow("unbreakable address with a path") << unbreakable(LongTexts::kQueryAddress) << true;
}

void TestElidedLabel::boxNames()
{
    QFETCH(QString, name);
    QFETCH(bool, shortened);

    // A message box names it by its beginning and end, shortened only where
    // it cannot wrap.
    const QString shown = boxName(name);
    QCOMPARE(shown.contains(kEllipsis), shortened);
    // For a name that is not shortened this only asks that the result is no shorter than the name,
    // so added characters are allowed.
    QCOMPARE(shown.size() < name.size(), shortened);
    QVERIFY(shown.startsWith(name.left(8)));
    QVERIFY(shown.endsWith(name.right(4)));
}

void TestElidedLabel::aTextSetPastTheNamesTakesTheirToolTip()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new ElidedLabel(&window);
    layout->addWidget(label);
    label->setNames(QStringLiteral("(<b>%1</b>) %2"), {LongTexts::veryLongAddress(), QStringLiteral("shoes")});
    window.resize(400, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The tool tip must be there first, or finding it empty later would prove nothing.
    QVERIFY(!label->toolTip().isEmpty());

    label->clear();
    // Sent directly, the event needs no hovering pointer, and sendEvent returns only once the
    // label has handled it. The tool tip is checked after that, so the label may drop a stale one
    // as late as the moment it is asked for.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(label, &help);
    QVERIFY(label->toolTip().isEmpty());
    // Nor does a resize bring the names back.
    window.resize(600, 60);
    // Lets pending layout work reach the label before the text is checked; a label still holding
    // the names would fill itself again here.
    QCoreApplication::processEvents();
    QVERIFY(label->text().isEmpty());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestElidedLabel)
#include "tst_elidedlabel.moc"
