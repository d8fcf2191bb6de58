// A program killed while it saves check results keeps every save it had
// committed, in a file that stays sound: a helper saves through the main
// window and is killed with SIGKILL at moments drawn from a fixed seed.

#include "model/SqlDb.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

constexpr quint32 kSeed = 20240701;
constexpr int kRounds = 20;

struct Save
{
    qint64 id;
    QString time;
};

} // namespace

class TestStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsEveryCommittedSave();
};

void TestStoreCrash::killedWhileSavingKeepsEveryCommittedSave()
{
    RankDbFixture fixture;
    QVERIFY(RankFixtureGenerator({2, 5, 2, 2, 0, 0}).write(fixture.db()->database()));
    // The helper has the file to itself.
    SqlDb::destroyInstance();

    // Its own temporary folders stay inside this test's, which goes at the end.
    const QString temp = fixture.env().filePath(QStringLiteral("helper-tmp"));
    QVERIFY(QDir().mkpath(temp));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TMPDIR"), temp);

    qInfo("seed %u", kSeed);
    QRandomGenerator random(kSeed);
    QList<Save> saves;
    for (int round = 0; round < kRounds; ++round) {
        // Killed after this many saves have been seen, and a moment more.
        const int after = random.bounded(1, 400);
        const int moreMs = random.bounded(0, 8);

        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pollwick_store_helper"),
                     {fixture.path()});
        QVERIFY2(helper.waitForStarted(10000), qPrintable(helper.errorString()));
        QByteArray output;
        int seen = 0;
        while (seen < after) {
            QVERIFY2(helper.waitForReadyRead(30000), qPrintable(QString::fromUtf8(helper.readAllStandardError())));
            output += helper.readAllStandardOutput();
            seen = int(output.count('\n')) - 1;
        }
        helper.waitForReadyRead(moreMs);
        helper.kill();
        QVERIFY(helper.waitForFinished(10000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        output += helper.readAllStandardOutput();

        // Complete lines only: the last one may have been cut by the kill.
        const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
        QCOMPARE(lines.value(0), QByteArray("ready"));
        for (int i = 1; i < lines.size(); ++i) {
            const int space = int(lines.at(i).indexOf(' '));
            saves.append({lines.at(i).left(space).toLongLong(), QString::fromUtf8(lines.at(i).mid(space + 1))});
        }
    }

    fixture.reopen();
    QCOMPARE(fixture.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QVERIFY(saves.size() >= kRounds);
    for (const Save &save : std::as_const(saves)) {
        QCOMPARE(fixture.value(QStringLiteral("SELECT nup_time FROM engines WHERE id = ?"), {save.id}).toString(),
                 save.time);
    }
}

QTEST_MAIN(TestStoreCrash)
#include "tst_storecrash.moc"
