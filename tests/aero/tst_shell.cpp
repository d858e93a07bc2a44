#include "TestSupport.h"

#include "aero/mShell.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes an executable shell script standing in for an outside program.
QString WriteProgram(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

} // namespace

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The answer file is the standard input; output and error go to their
    // files, relative names taken from the work folder; the exit code comes back.
    void exitCodePassedThrough_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("success") << 0;
        QTest::newRow("failure") << 3;
        QTest::newRow("high") << 200;
    }
    void exitCodePassedThrough() {
        QFETCH(int, code);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("OUTPUT"));
        const QString program =
            WriteProgram(dir.filePath(QStringLiteral("ilsmainv2.exe")),
                         "cat; pwd > where.txt; echo problem >&2; exit " + QByteArray::number(code));
        WriteFile(dir.filePath(QStringLiteral("ilsmainv2.bat")), "answer\n");
        const mShell::Result result = mShell::RunRedirected(
            program, dir.path(), QStringLiteral("ilsmainv2.bat"), QStringLiteral("OUTPUT/ILSLOG.txt"),
            QStringLiteral("OUTPUT/ILSERR.txt"), -1);
        QCOMPARE(result.ExitCode, code);
        QCOMPARE(result.ending, mShell::Ending::Exited);
        QCOMPARE(TestSupport::ReadBytes(dir.filePath(QStringLiteral("OUTPUT/ILSLOG.txt"))),
                 QByteArray("answer\n"));
        QCOMPARE(TestSupport::ReadBytes(dir.filePath(QStringLiteral("OUTPUT/ILSERR.txt"))),
                 QByteArray("problem\n"));
        QCOMPARE(TestSupport::ReadBytes(dir.filePath(QStringLiteral("where.txt"))).trimmed(),
                 QDir(dir.path()).canonicalPath().toUtf8());
    }

    // A program still running when the wait runs out gives 259 and is
    // stopped; the cancel check stops it the same way.
    void stopsALongRun_data() {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<mShell::Ending>("ending");
        QTest::newRow("time limit") << 200 << false << mShell::Ending::TimedOut;
        QTest::newRow("cancelled") << -1 << true << mShell::Ending::Cancelled;
    }
    void stopsALongRun() {
        QFETCH(int, waitMs);
        QFETCH(bool, cancel);
        QFETCH(mShell::Ending, ending);
        QTemporaryDir dir;
        const QString program = WriteProgram(dir.filePath(QStringLiteral("slow")), "exec sleep 30");
        int asked = 0;
        const mShell::CancelCheck check = [&asked, cancel] { return cancel && ++asked >= 2; };
        QElapsedTimer clock;
        clock.start();
        const mShell::Result result = mShell::RunRedirected(
            program, dir.path(), QString(), QStringLiteral("log"), QStringLiteral("err"), waitMs, check);
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(result.ExitCode, mShell::StillActive);
        QCOMPARE(result.ending, ending);
    }

    // Without a limit the wait lasts until the program ends.
    void waitsWithoutLimit() {
        QTemporaryDir dir;
        const QString program = WriteProgram(dir.filePath(QStringLiteral("late")), "exit 7");
        QCOMPARE(mShell::ShellWithRedirection(program, QString(), dir.filePath(QStringLiteral("log")),
                                              dir.filePath(QStringLiteral("err")), -1),
                 7);
    }

    // A program that cannot be run gives -1, and the output and error files
    // are made afresh all the same; a name without a full path is never
    // looked up in the current folder or along PATH.
    void missingProgram_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("inCurrentFolder");
        QTest::newRow("absent") << QStringLiteral("/nonexistent/ilsmainv2.exe") << false;
        QTest::newRow("name in current folder") << QStringLiteral("standin") << true;
        QTest::newRow("relative path") << QStringLiteral("./standin") << true;
        QTest::newRow("name on PATH") << QStringLiteral("sh") << false;
    }
    void missingProgram() {
        QFETCH(QString, program);
        QFETCH(bool, inCurrentFolder);
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("ran"));
        WriteProgram(dir.filePath(QStringLiteral("standin")), "touch '" + marker.toUtf8() + "'");
        const QString previous = QDir::currentPath();
        if (inCurrentFolder) QDir::setCurrent(dir.path());
        const QString log = dir.filePath(QStringLiteral("log"));
        const QString err = dir.filePath(QStringLiteral("err"));
        WriteFile(log, "old output");
        const qint32 code = mShell::ShellWithRedirection(program, QString(), log, err, -1);
        QDir::setCurrent(previous);
        QCOMPARE(code, -1);
        QVERIFY(!QFile::exists(marker));
        QVERIFY(QFile::exists(log));
        QVERIFY(QFile::exists(err));
        QCOMPARE(QFileInfo(log).size(), 0);
    }

    // A program that writes nothing leaves empty files, also in place of
    // older ones.
    void silentProgramLeavesEmptyFiles() {
        QTemporaryDir dir;
        const QString program = WriteProgram(dir.filePath(QStringLiteral("quiet")), "exit 0");
        const QString log = dir.filePath(QStringLiteral("log"));
        const QString err = dir.filePath(QStringLiteral("err"));
        WriteFile(log, "earlier run");
        WriteFile(err, "earlier run");
        QCOMPARE(mShell::ShellWithRedirection(program, QString(), log, err, -1), 0);
        QCOMPARE(QFileInfo(log).size(), 0);
        QCOMPARE(QFileInfo(err).size(), 0);
    }

    // True when the program ended or the time ran out; false when aborted or
    // not started.
    void shellAndWait_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<bool>("abort");
        QTest::addColumn<bool>("expected");
        QTest::newRow("ends") << QByteArray("exit 4") << 0 << false << true;
        QTest::newRow("time runs out") << QByteArray("exec sleep 30") << 1 << false << true;
        QTest::newRow("aborted") << QByteArray("exec sleep 30") << 0 << true << false;
        QTest::newRow("missing") << QByteArray() << 0 << false << false;
    }
    void shellAndWait() {
        QFETCH(QByteArray, body);
        QFETCH(int, timeout);
        QFETCH(bool, abort);
        QFETCH(bool, expected);
        QTemporaryDir dir;
        const QString program = body.isEmpty() ? dir.filePath(QStringLiteral("absent"))
                                               : WriteProgram(dir.filePath(QStringLiteral("p")), body);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(mShell::ShellandWait(program, timeout, [abort] { return abort; }), expected);
        QVERIFY(clock.elapsed() < 10000);
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
