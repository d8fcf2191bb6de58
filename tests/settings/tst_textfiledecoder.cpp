// Decoding of user text files: byte-order marks, UTF-8 versus Windows-1252,
// line ends, files that are not text at all, and large files read piece by
// piece.

#include "settings/TextFileDecoder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

namespace {

// With mark set, the encoder puts the byte-order mark of the chosen encoding in front of the text.
// The mark is not part of the text passed in.
QByteArray encoded(QStringConverter::Encoding encoding, const QString &text, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// The text FileReader gives of a file of these bytes, piece by piece.
QString readInPieces(const TestEnvironment &env, const QByteArray &bytes, int *pieces = nullptr)
{
    // A short write aborts the whole run through qFatal, since every later comparison would be
    // meaningless.
    const QString path = env.filePath(QStringLiteral("large.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    // Flushes the buffered bytes before the reader opens the same path.
    file.close();

    TextFileDecoder::FileReader reader(path);
    // The bracketed texts stand in for errors, so a comparison with the expected text fails and
    // names the reason, where an empty string could pass for an empty file.
    if (!reader.open())
        return QStringLiteral("<not opened>");
    QString text;
    QString piece;
    int count = 0;
    // next() replaces the contents of piece each time, and false means either the end or an error,
    // which is why failed() is asked after the loop.
    while (reader.next(&piece)) {
        text += piece;
        ++count;
    }
    if (pieces)
        *pieces = count;
    return reader.failed() ? QStringLiteral("<failed>") : text;
}

} // namespace

class TestTextFileDecoder : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void binaryBytesStillGiveText();
    void readLinesFromFiles_data();
    void readLinesFromFiles();
    void fileReaderDecodesAsTheWhole_data();
    void fileReaderDecodesAsTheWhole();
    void fileReaderKeepsEveryCharacter_data();
    void fileReaderKeepsEveryCharacter();
    void readBytesHasACap();
};

void TestTextFileDecoder::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    const QString mixed = QString::fromUtf8("café\n東京 hotel\nподарок");
    const QStringList mixedLines{QString::fromUtf8("café"), QString::fromUtf8("東京 hotel"),
                                 QString::fromUtf8("подарок")};
    QTest::newRow("UTF-8 without mark") << mixed.toUtf8() << mixedLines;
    QTest::newRow("UTF-8 with mark") << encoded(QStringConverter::Utf8, mixed, true) << mixedLines;
    QTest::newRow("UTF-16 LE with mark") << encoded(QStringConverter::Utf16LE, mixed, true) << mixedLines;
    QTest::newRow("UTF-16 BE with mark") << encoded(QStringConverter::Utf16BE, mixed, true) << mixedLines;
    // 0xE9 alone is not UTF-8; 0x80 is the euro sign in the Windows code page
    // (Latin-1 would give a control character).
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9\n\x80 5 deals\nna\xEFve")
                                  << QStringList{QString::fromUtf8("café"), QString::fromUtf8("€ 5 deals"),
                                                 QString::fromUtf8("naïve")};
    // CR and LF together count as one line end, and the last one does not open a further empty
    // line.
    QTest::newRow("CRLF line ends") << QByteArray("red shoes\r\nblue shoes\r\n")
                                    << QStringList{"red shoes", "blue shoes"};
    // Blanks, tabs and empty lines belong to the data; trimming is not the decoder's task.
    QTest::newRow("blank and indented lines kept as they are")
        << QByteArray("a\n\n   \n  b\t\n") << QStringList{"a", "", "   ", "  b\t"};
    QTest::newRow("no final line feed") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("a first line of markup")
        << QByteArray("<html><b>x</b>\nplain") << QStringList{"<html><b>x</b>", "plain"};
    QTest::newRow("empty") << QByteArray() << QStringList();
    // Neither an empty file nor a lone mark counts as one empty line: both give an empty list.
    QTest::newRow("a mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList();
    // Two lists saved with a mark and joined: the database would drop the
    // second mark on storing, so the line must not keep it either.
    QTest::newRow("marks that start lines")
        << QByteArray("\xEF\xBB\xBFred\n\xEF\xBB\xBF\xEF\xBB\xBF blue\ngr\xEF\xBB\xBF"
                      "ey")
        << QStringList{"red", " blue", QStringLiteral("gr\uFEFFey")};
    // Zero bytes without a mark do not make a UTF-16 file.
    QTest::newRow("zero bytes without a mark") << QByteArray("a\0b\n", 4) << QStringList{QString("a") + QChar(0) + "b"};
}

void TestTextFileDecoder::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // Marks go only where a line starts. In the joined lists the two marks before " blue" vanish,
    // while the one between "gr" and "ey" stays as U+FEFF.
    QCOMPARE(TextFileDecoder::lines(bytes), lines);
}

void TestTextFileDecoder::binaryBytesStillGiveText()
{
    QByteArray bytes;
    // As 37 is odd, each run of 256 steps yields every byte value once, so 4096 steps cover them
    // 16 times. The fifth byte, 4 * 37 + 11 = 159 (0x9F), continues a sequence that never began,
    // so the data cannot pass as UTF-8.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 37 + 11) & 0xFF));
    const QString text = TextFileDecoder::decode(bytes);
    // Windows-1252 has five unassigned bytes; every byte still gives one character.
    QCOMPARE(text.size(), bytes.size());
}

void TestTextFileDecoder::readLinesFromFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("lines");

    const QByteArray utf16 = encoded(QStringConverter::Utf16LE, QStringLiteral("one\r\ntwo\r\n"), true);
    QTest::newRow("UTF-16 with a mark") << utf16 << qint64(100) << int(TextFileDecoder::ReadResult::Read)
                                        << QStringList{"one", "two"};
    // The limit is inclusive and counts bytes: "abc\n" has four and passes a limit of 4, while the
    // five bytes of the next row are refused.
    QTest::newRow("at the limit") << QByteArray("abc\n") << qint64(4) << int(TextFileDecoder::ReadResult::Read)
                                  << QStringList{"abc"};
    QTest::newRow("over the limit") << QByteArray("abcd\n") << qint64(4) << int(TextFileDecoder::ReadResult::TooLarge)
                                    << QStringList{"untouched"};
    // An empty file is a successful read, so the caller's list is emptied and not left as it was.
    QTest::newRow("empty") << QByteArray() << qint64(4) << int(TextFileDecoder::ReadResult::Read) << QStringList();
    // Zero bytes without a mark: an image, not a list.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << qint64(100)
                            << int(TextFileDecoder::ReadResult::NotText) << QStringList{"untouched"};
    // The bytes are unused in this row: the expected result tells the test not to create the file.
    QTest::newRow("missing") << QByteArray() << qint64(100) << int(TextFileDecoder::ReadResult::Unreadable)
                             << QStringList{"untouched"};
}

void TestTextFileDecoder::readLinesFromFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(int, result);
    QFETCH(QStringList, lines);
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("keywords.txt"));
    // The inner scope also closes the file, so all bytes are written before readLines() opens it.
    if (result != int(TextFileDecoder::ReadResult::Unreadable)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The preset entry tells a list left alone after a failure from one that was cleared.
    QStringList read{"untouched"};
    QCOMPARE(int(TextFileDecoder::readLines(path, limit, &read)), result);
    QCOMPARE(read, lines);
}

void TestTextFileDecoder::fileReaderDecodesAsTheWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Pieces are about a megabyte: characters of 2, 3 and 4 bytes land on
    // every boundary.
    const QString mixed = QStringLiteral("a\u00E9\u20AC\U0001F600;");
    // The pattern is 6 UTF-16 units and 11 UTF-8 bytes long, so the loop stops at 524288 copies,
    // or 5.5 MiB of UTF-8. Cuts at whole megabytes then fall 1, 2, 3, 4 and 5 bytes into the
    // pattern: the second splits the two-byte character, the fourth and fifth the three-byte one.
    QString large;
    while (large.size() < 3 * 1024 * 1024)
        large += mixed;
    const QByteArray utf8 = large.toUtf8();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("small") << QByteArray("caf\xC3\xA9");
    QTest::newRow("UTF-8 over several pieces") << utf8;
    // One bad byte past the first piece makes all of it Windows-1252.
    QTest::newRow("bad byte in the last piece") << utf8 + "\xE9";
    // The first two bytes of a three-byte character, with the file ending before the third.
    QTest::newRow("cut sequence at the end") << utf8 + "\xE2\x82";
    QTest::newRow("UTF-8 with a mark") << encoded(QStringConverter::Utf8, large, true);
    QTest::newRow("UTF-16 with a mark") << encoded(QStringConverter::Utf16LE, large, true);
}

void TestTextFileDecoder::fileReaderDecodesAsTheWhole()
{
    QFETCH(QByteArray, bytes);
    TestEnvironment env;
    // Serves the lower bound below: 5.5 MiB must take at least 5 pieces, while for the empty and
    // small files the division gives 0 and any count will do.
    int pieces = 0;
    QCOMPARE(readInPieces(env, bytes, &pieces), TextFileDecoder::decode(bytes));
    // Never the whole of a large file at once.
    QVERIFY(pieces >= bytes.size() / (1024 * 1024));

    // A missing file is reported by open() itself, before any piece is asked for.
    QVERIFY(!TextFileDecoder::FileReader(env.filePath(QStringLiteral("none.txt"))).open());
}

void TestTextFileDecoder::fileReaderKeepsEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The reader's pieces are a megabyte of the file.
    constexpr int piece = 1024 * 1024;
    const QByteArray mark("\xEF\xBB\xBF");
    // Exactly one piece of single-byte characters, so whatever is appended begins the second
    // piece.
    const QByteArray as(piece, 'a');
    const QString aText(piece, QLatin1Char('a'));
    QTest::newRow("U+FEFF starts the second piece") << as + mark + "b" << aText + QStringLiteral("\uFEFFb");
    // The three bytes of the mark and piece - 3 letters fill the first piece exactly, so the
    // second mark opens the next one. It is text there and must not be dropped like the first.
    QTest::newRow("U+FEFF starts the second piece of a marked file")
        << mark + as.left(piece - 3) + mark + "b" << aText.left(piece - 3) + QStringLiteral("\uFEFFb");
    // Just one mark is taken off the front; a second one directly behind it is a character of the
    // text.
    QTest::newRow("U+FEFF right after the mark") << mark + mark + "x" << QStringLiteral("\uFEFFx");
    // The first byte of the pair is the last of piece one and the other the first of piece two, so
    // the decoder has to carry its state across.
    QTest::newRow("two bytes across pieces") << as.left(piece - 1) + "\xC3\xA9" << aText.left(piece - 1) + QChar(0xE9);
    // Split two and two. The character becomes a surrogate pair, which must come out whole as
    // well.
    QTest::newRow("four bytes across pieces")
        << as.left(piece - 2) + "\xF0\x9F\x98\x80" << aText.left(piece - 2) + QStringLiteral("\U0001F600");
    // The mark takes 2 bytes and piece / 2 - 1 letters take piece - 2, so U+FEFF again starts the
    // second piece.
    QTest::newRow("U+FEFF starts the second piece of UTF-16")
        << encoded(QStringConverter::Utf16LE, QString(piece / 2 - 1, QLatin1Char('a')) + QStringLiteral("\uFEFFb"),
                   true)
        << QString(piece / 2 - 1, QLatin1Char('a')) + QStringLiteral("\uFEFFb");
}

// The text of the file, character for character, wherever its pieces end.
void TestTextFileDecoder::fileReaderKeepsEveryCharacter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TestEnvironment env;
    // Both ways of decoding are held against a written-out text and not just against each other,
    // so an error they share would still show.
    QCOMPARE(readInPieces(env, bytes), text);
    QCOMPARE(TextFileDecoder::decode(bytes), text);
}

// The list imports' cap, checked before anything is read: a sparse file
// holds no memory.
void TestTextFileDecoder::readBytesHasACap()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("list.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One byte over the cap. Growing a file with resize() writes no data, so the test stays quick
    // despite the size.
    QVERIFY(file.resize(TextFileDecoder::kMaxListFileBytes + 1));
    file.close();

    QByteArray bytes("untouched");
    QCOMPARE(TextFileDecoder::readBytes(path, TextFileDecoder::kMaxListFileBytes, &bytes),
             TextFileDecoder::ReadResult::TooLarge);
    QCOMPARE(bytes, QByteArray("untouched"));
    QStringList lines;
    QCOMPARE(TextFileDecoder::readLines(path, TextFileDecoder::kMaxListFileBytes, &lines),
             TextFileDecoder::ReadResult::TooLarge);

    // Cut back to exactly the cap, which must still be accepted. Only this step really loads that
    // many bytes into memory.
    QVERIFY(QFile::resize(path, TextFileDecoder::kMaxListFileBytes));
    // The grown file reads as zero bytes, and readBytes() hands them over as they are; the refusal
    // of binary content as NotText is checked for readLines() above.
    QCOMPARE(TextFileDecoder::readBytes(path, TextFileDecoder::kMaxListFileBytes, &bytes),
             TextFileDecoder::ReadResult::Read);
    QCOMPARE(bytes.size(), TextFileDecoder::kMaxListFileBytes);
    // A missing file must be told apart from one that is too large, as the caller gets only this
    // result to go by.
    QCOMPARE(TextFileDecoder::readBytes(env.filePath(QStringLiteral("none.csv")), 10, &bytes),
             TextFileDecoder::ReadResult::Unreadable);
}

QTEST_GUILESS_MAIN(TestTextFileDecoder)
#include "tst_textfiledecoder.moc"
