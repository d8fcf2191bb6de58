// Text cells of the CSV files, tried with every short text made of the
// characters that matter to a spreadsheet: each written line is read as a
// spreadsheet reads it when told to separate by ",", by ";" or by tab, and no
// cell may start like a formula; a readable cell reads back to its text.

#include "settings/CsvCell.h"
#include "support/CsvReader.h"

#include <QTest>

namespace {

// Every text of up to `longest` characters taken from `alphabet`.
QStringList allTexts(const QString &alphabet, int longest)
{
    QStringList texts{QString()};
    QStringList shorter{QString()};
    for (int length = 1; length <= longest; ++length) {
        QStringList longer;
        for (const QString &text : std::as_const(shorter)) {
            for (const QChar c : alphabet)
                longer.append(text + c);
        }
        texts += longer;
        shorter = longer;
    }
    return texts;
}

QString shown(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1String("<TAB>"))
        .replace(QLatin1Char('\n'), QLatin1String("<LF>"))
        .replace(QLatin1Char('\r'), QLatin1String("<CR>"));
    return QLatin1Char('[') + out + QLatin1Char(']');
}

} // namespace

class TstCsvCell : public QObject
{
    Q_OBJECT

private slots:
    void noCellStartsLikeAFormula_data();
    void noCellStartsLikeAFormula();
};

void TstCsvCell::noCellStartsLikeAFormula_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("longest");

    QTest::newRow("separators, line breaks, quotes and formula signs") << QStringLiteral("a;\t\n\r\"'=-, ") << 4;
    QTest::newRow("longer texts around a semicolon") << QStringLiteral("a;\"'=\t") << 6;
    QTest::newRow("longer texts around line breaks") << QStringLiteral("a\r\n\"'@") << 6;
}

// A report line (text cells around a change) and a profile list line, each
// written twice so that a quote a reader takes the wrong way may run on into
// the next line. Every failing text is named, not just the first.
void TstCsvCell::noCellStartsLikeAFormula()
{
    QFETCH(QString, alphabet);
    QFETCH(int, longest);

    QStringList failures;
    for (const QString &text : allTexts(alphabet, longest)) {
        const QString report =
            CsvCell::text(text) + QStringLiteral(",-2,") + CsvCell::text(text) + QStringLiteral(",\n");
        const QString list = CsvCell::readable(text) + QLatin1Char(',') + CsvCell::readable(text) + QLatin1Char('\n');
        const QByteArray file = QString(report + report + list + list).toUtf8();
        for (const QChar separator : QStringView(u",;\t")) {
            const QStringList cells = CsvReader::formulaCells(CsvReader::readAsSpreadsheet(file, separator));
            if (!cells.isEmpty())
                failures.append(
                    QStringLiteral("%1 read by %2 gives %3").arg(shown(text), shown(separator), shown(cells.first())));
        }
        const QString back = CsvCell::readBack(CsvCell::readable(text));
        if (back != text)
            failures.append(QStringLiteral("%1 reads back as %2").arg(shown(text), shown(back)));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failures, among them:\n").arg(failures.size()) +
                                            failures.mid(0, 12).join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TstCsvCell)
#include "tst_csvcell.moc"
