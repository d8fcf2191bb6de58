// What the scripts build: scripts/run the program alone, scripts/test every
// test with what the tests start, scripts/bench the benchmarks. The scripts
// run in a copy of the checkout with stand-ins for cmake, dbus-run-session and
// the programs; the build's own targets are read from ninja without building.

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
    QTest::addColumn<QStringList>("expected"); // how the stand-ins' calls begin, in order

    QTest::newRow("run") << "run"
                         << QStringList{QStringLiteral("cmake --build build --target pollwick"),
                                        QStringLiteral("pollwick -nosplash")};
    QTest::newRow("test") << "test"
                          << QStringList{QStringLiteral("cmake --build build --target pollwick_tests"),
                                         QStringLiteral("cmake --build build-asan --target tst_checkrun"),
                                         QStringLiteral("dbus-run-session")};
    // The older-layout file comes from the shell; the benchmarks that read a
    // given file run on it after the others.
    QTest::newRow("bench") << "bench"
                           << QStringList{QStringLiteral("cmake --build build --target pollwick_benchmarks"),
                                          QStringLiteral("make_rank_fixture"),
                                          QStringLiteral("sqlite3 -batch -bail"),
                                          QStringLiteral("bench_chart_queries --file"),
                                          QStringLiteral("bench_example"),
                                          QStringLiteral("bench_startup"),
                                          QStringLiteral("bench_first_open --file"),
                                          QStringLiteral("bench_chart_queries --file"),
                                          QStringLiteral("bench_startup --file")};
}

void TestScripts::builds()
{
    QFETCH(QString, script);
    QFETCH(QStringList, expected);

    QTemporaryDir checkout;
    QVERIFY(checkout.isValid());
    const QString log = checkout.filePath(QStringLiteral("log"));
    for (const QString &name : {script, QStringLiteral("build")}) {
        QVERIFY(QDir().mkpath(checkout.filePath(QStringLiteral("scripts"))));
        QVERIFY(QFile::copy(QStringLiteral(POLLWICK_SOURCE_DIR "/scripts/") + name,
                            checkout.filePath(QStringLiteral("scripts/") + name)));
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
    for (const char *program :
         {"pollwick", "make_rank_fixture", "bench_example", "bench_chart_queries", "bench_first_open", "bench_startup"})
        QVERIFY(writeScript(checkout.filePath(QStringLiteral("build/bin/") + QLatin1String(program)), logLine));
    for (const char *program : {"cmake", "dbus-run-session", "sqlite3"})
        QVERIFY(writeScript(checkout.filePath(QStringLiteral("stand-ins/") + QLatin1String(program)), logLine));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), checkout.filePath(QStringLiteral("stand-ins")) + QLatin1Char(':') +
                                                   qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("STUB_LOG"), log);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{checkout.filePath(QStringLiteral("scripts/") + script)};
    if (script == QLatin1String("run"))
        arguments << QStringLiteral("-nosplash");
    process.start(QStringLiteral("bash"), arguments);
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());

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
