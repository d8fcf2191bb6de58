// What the scripts build: scripts/run the program alone, scripts/test every
// test with what the tests start, scripts/bench the benchmarks, and what CI
// runs: the tests, then every benchmark on small files. The scripts run in a
// copy of the checkout with stand-ins for cmake, dbus-run-session and the
// programs (one benchmark of the build runs as itself where a row says so);
// the build's own targets are read from ninja without building.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/usr/bin/env bash\n" + body) < 0)
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The output of a command, or an empty text when it failed.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The programs a build target links, named as "bin/<name>".
QSet<QString> programsOf(const QString &target)
{
    const QString commands =
        run(QStringLiteral(POLLWICK_MAKE_PROGRAM), {QStringLiteral("-C"), QStringLiteral(POLLWICK_BUILD_DIR),
                                                    QStringLiteral("-t"), QStringLiteral("commands"), target});
    QSet<QString> programs;
    static const QRegularExpression output(QStringLiteral(" -o (bin/[^ ]+)"));
    for (auto it = output.globalMatch(commands); it.hasNext();)
        programs.insert(it.next().captured(1));
    return programs;
}

} // namespace

class TestScripts : public QObject
{
    Q_OBJECT

private slots:
    void builds_data();
    void builds();
    void targetsHoldWhatTheyRun();
};

void TestScripts::builds_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("faulty");       // a program that misbehaves
    QTest::addColumn<QByteArray>("fault");     // how
    QTest::addColumn<QStringList>("expected"); // how the stand-ins' calls begin, in order
    QTest::addColumn<QString>("said");         // a line of the output, when the script fails
    QTest::addColumn<bool>("realBenchmark");   // bench_compare_dialogs of the build runs itself

    const QStringList tests{QStringLiteral("cmake --build build --target pollwick_tests"),
                            QStringLiteral("cmake --build build-asan --target tst_checkrun"),
                            QStringLiteral("dbus-run-session")};
    // The older-layout file comes from the shell; the benchmarks that read a
    // given file run on it after the others.
    const QStringList benchmarks{QStringLiteral("cmake --build build --target pollwick_benchmarks"),
                                 QStringLiteral("make_rank_fixture"),
                                 QStringLiteral("sqlite3 -batch -bail"),
                                 QStringLiteral("bench_chart_queries --file"),
                                 QStringLiteral("bench_example"),
                                 QStringLiteral("bench_startup"),
                                 QStringLiteral("bench_first_open --file"),
                                 QStringLiteral("bench_chart_queries --file"),
                                 QStringLiteral("bench_startup --file")};
    // Small files: the shared one by its size, the others by the switch.
    const QStringList quickBenchmarks{QStringLiteral("cmake --build build --target pollwick_benchmarks"),
                                      QStringLiteral("make_rank_fixture"),
                                      QStringLiteral("sqlite3 -batch -bail"),
                                      QStringLiteral("bench_chart_queries --quick --file"),
                                      QStringLiteral("bench_example --quick"),
                                      QStringLiteral("bench_startup --quick"),
                                      QStringLiteral("bench_first_open --quick --file"),
                                      QStringLiteral("bench_chart_queries --quick --file"),
                                      QStringLiteral("bench_startup --quick --file")};

    const QByteArray fails("exit 3\n");
    QTest::newRow("run") << "scripts/run" << QStringList{QStringLiteral("-nosplash")} << QString() << QByteArray()
                         << QStringList{QStringLiteral("cmake --build build --target pollwick"),
                                        QStringLiteral("pollwick -nosplash")}
                         << QString() << false;
    QTest::newRow("test") << "scripts/test" << QStringList() << QString() << QByteArray() << tests << QString()
                          << false;
    QTest::newRow("bench") << "scripts/bench" << QStringList() << QString() << QByteArray() << benchmarks << QString()
                           << false;
    QTest::newRow("bench quick") << "scripts/bench" << QStringList{QStringLiteral("--quick")} << QString()
                                 << QByteArray() << quickBenchmarks << QString() << false;
    // The others still run; the one that failed is named, and so is one that
    // would never end.
    QTest::newRow("bench with a failure") << "scripts/bench" << QStringList() << "bench_example" << fails << benchmarks
                                          << "FAILED: bench_example (exit status 3)" << false;
    QTest::newRow("bench with a hang") << "scripts/bench" << QStringList{QStringLiteral("--quick")} << "bench_example"
                                       << QByteArray("sleep 60\n") << quickBenchmarks
                                       << "FAILED: bench_example has not ended within 3 s and was stopped" << false;
    // A benchmark whose comparison with the shell fails ends at that first
    // call, failed, and is named.
    QStringList comparing = quickBenchmarks;
    comparing.insert(comparing.indexOf(QStringLiteral("bench_example --quick")),
                     QStringLiteral("sqlite3 -batch -bail"));
    QTest::newRow("bench whose shell fails")
        << "scripts/bench" << QStringList{QStringLiteral("--quick")} << "sqlite3" << fails << comparing
        << "FAILED: bench_compare_dialogs (exit status 1)" << true;
    QTest::newRow("ci") << ".ci/run" << QStringList() << QString() << QByteArray() << tests + quickBenchmarks
                        << QString() << false;
    QTest::newRow("ci with a failing test")
        << ".ci/run" << QStringList() << "dbus-run-session" << fails << tests + quickBenchmarks << QString() << false;
}

void TestScripts::builds()
{
    QFETCH(QString, script);
    QFETCH(QStringList, arguments);
    QFETCH(QString, faulty);
    QFETCH(QByteArray, fault);
    QFETCH(QStringList, expected);
    QFETCH(QString, said);
    QFETCH(bool, realBenchmark);

    QTemporaryDir checkout;
    QVERIFY(checkout.isValid());
    const QString log = checkout.filePath(QStringLiteral("log"));
    for (const char *name : {"scripts/run", "scripts/test", "scripts/bench", "scripts/build", ".ci/run"}) {
        const QString copy = checkout.filePath(QLatin1String(name));
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        QVERIFY(QFile::copy(QStringLiteral(POLLWICK_SOURCE_DIR "/") + QLatin1String(name), copy));
    }
    QVERIFY(writeScript(checkout.filePath(QStringLiteral("scripts/deps")), "exit 0\n"));
    // Configured trees, and the programs the scripts start.
    for (const char *tree : {"build", "build-asan"}) {
        QVERIFY(QDir().mkpath(checkout.filePath(QLatin1String(tree))));
        QFile ninjaFile(checkout.filePath(QLatin1String(tree) + QStringLiteral("/build.ninja")));
        QVERIFY(ninjaFile.open(QIODevice::WriteOnly));
    }
    // One line per call: the program's name and its arguments.
    const QByteArray logLine("echo \"$(basename \"$0\") $(echo \"$*\" | tr '\\n' ' ')\" >> \"$STUB_LOG\"\n");
    const auto standIn = [&](const QString &path) {
        return writeScript(path, QFileInfo(path).fileName() == faulty ? logLine + fault : logLine);
    };
    for (const char *program :
         {"pollwick", "make_rank_fixture", "bench_example", "bench_chart_queries", "bench_first_open", "bench_startup"})
        QVERIFY(standIn(checkout.filePath(QStringLiteral("build/bin/") + QLatin1String(program))));
    for (const char *program : {"cmake", "dbus-run-session", "sqlite3"})
        QVERIFY(standIn(checkout.filePath(QStringLiteral("stand-ins/") + QLatin1String(program))));
    if (realBenchmark)
        QVERIFY(QFile::link(QStringLiteral(POLLWICK_COMPARE_BENCHMARK),
                            checkout.filePath(QStringLiteral("build/bin/bench_compare_dialogs"))));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), checkout.filePath(QStringLiteral("stand-ins")) + QLatin1Char(':') +
                                                   qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("STUB_LOG"), log);
    // Where the scripts make their temporary folders, to see that none is left.
    const QString temporary = checkout.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    // Seconds a benchmark may take: few for a stand-in, more for a real one
    // on small files.
    environment.insert(QStringLiteral("POLLWICK_BENCH_LIMIT"),
                       realBenchmark ? QStringLiteral("40") : QStringLiteral("3"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), QStringList{checkout.filePath(script)} + arguments);
    QVERIFY(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAll());
    QVERIFY2(faulty.isEmpty() ? process.exitCode() == 0 : process.exitCode() != 0, qPrintable(output));
    if (!said.isEmpty())
        QVERIFY2(output.split(QLatin1Char('\n')).contains(said), qPrintable(output));
    const QStringList left = QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i) == expected.at(i) || lines.at(i).startsWith(expected.at(i) + QLatin1Char(' ')),
                 qPrintable(lines.at(i)));
}

// Each script's target holds what the script runs: the program target nothing
// but the program, the tests' target every test CTest knows, the benchmarks'
// target every benchmark.
void TestScripts::targetsHoldWhatTheyRun()
{
    if (QStringLiteral(POLLWICK_GENERATOR) != QLatin1String("Ninja"))
        QSKIP("reads the targets from ninja");

    QCOMPARE(programsOf(QStringLiteral("pollwick")), QSet<QString>{QStringLiteral("bin/pollwick")});

    const QSet<QString> tests = programsOf(QStringLiteral("pollwick_tests"));
    const QJsonDocument listed = QJsonDocument::fromJson(
        run(QStringLiteral(POLLWICK_CTEST),
            {QStringLiteral("--test-dir"), QStringLiteral(POLLWICK_BUILD_DIR), QStringLiteral("--show-only=json-v1")})
            .toUtf8());
    const QJsonArray known = listed.object().value(QStringLiteral("tests")).toArray();
    QVERIFY(known.size() > 1);
    for (const QJsonValue &test : known) {
        const QString program = test.toObject().value(QStringLiteral("command")).toArray().first().toString();
        QVERIFY2(tests.contains(QStringLiteral("bin/") + QFileInfo(program).fileName()), qPrintable(program));
    }
    // What the tests start.
    QVERIFY(tests.contains(QStringLiteral("bin/pollwick")));
    QVERIFY(tests.contains(QStringLiteral("bin/pollwick_store_helper")));

    const QSet<QString> benchmarks = programsOf(QStringLiteral("pollwick_benchmarks"));
    const QString targets = run(QStringLiteral(POLLWICK_MAKE_PROGRAM),
                                {QStringLiteral("-C"), QStringLiteral(POLLWICK_BUILD_DIR), QStringLiteral("-t"),
                                 QStringLiteral("targets"), QStringLiteral("all")});
    static const QRegularExpression program(QStringLiteral("^(bin/(bench_[^:]+|make_rank_fixture)): CXX_EXECUTABLE"),
                                            QRegularExpression::MultilineOption);
    int found = 0;
    for (auto it = program.globalMatch(targets); it.hasNext(); ++found) {
        const QString name = it.next().captured(1);
        QVERIFY2(benchmarks.contains(name), qPrintable(name));
    }
    QVERIFY(found > 1);
    for (const QString &name : benchmarks)
        QVERIFY2(!name.startsWith(QLatin1String("bin/tst_")), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestScripts)
#include "tst_scripts.moc"
