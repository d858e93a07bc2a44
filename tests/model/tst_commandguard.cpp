/*
 * Checks how mCommandGuard::Run wraps a named command: what it restores and reports after a
 * failure, and that it leaves a successful command alone. Run receives just the name and the work,
 * so the list it repairs is reached through the services object, whose List each test sets first.
 * The name also has to reach failures caught deeper down, which is tested with a bulk command
 * inside a guarded one. The last test covers how a menu caption becomes such a name.
 */
#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"

#include "model/mBulkCommand.h"
#include "model/mCommandGuard.h"
#include "platform/AppError.h"

#include <QGuiApplication>
#include <QtTest>

#include <stdexcept>

class TestCommandGuard : public QObject {
    Q_OBJECT

private slots:
    void failures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reported");
        QTest::newRow("AppError") << 0 << "Hide: Overflow";
        QTest::newRow("std::exception") << 1 << "Hide: bad index";
        QTest::newRow("anything else") << 2 << "Hide: Unexpected failure";
    }
    // A failure midway: the pointer comes back, sorting is on again as it
    // was, the counts are refreshed and the failure is shown with the name.
    void failures() {
        QFETCH(int, kind);
        QFETCH(QString, reported);
        cBCStations stations;
        RecordingAssignmentList list(stations);
        RecordingMainServices services;
        services.List = &list;

        const bool finished = mCommandGuard::Run(QStringLiteral("Hide"), [&] {
            // Qt keeps override cursors on a stack. Two are pushed so that restoring a single one
            // would leave the wait cursor showing and fail the check below.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // Leaves the list as a command would that switched sorting off and failed before
            // switching it on again.
            list.SetSorted(false);
            if (kind == 0) throw AppError::Overflow();
            if (kind == 1) throw std::out_of_range("bad index");
            throw 42;
        });

        QVERIFY(!finished);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(list.Sorted());
        QVERIFY(list.Calls.contains(QStringLiteral("UpdateStatusCounts")));
        QCOMPARE(services.Errors, QStringList{reported});
        QCOMPARE(services.Status, reported);
    }

    // A list that was not sorted before the command stays so.
    void sortingAsBefore() {
        cBCStations stations;
        RecordingAssignmentList list(stations);
        // Set directly rather than through SetSorted, so the log holds no call from the setup.
        list.SortedOn = false;
        RecordingMainServices services;
        services.List = &list;
        QVERIFY(!mCommandGuard::Run(QStringLiteral("Sort"), [] { throw AppError::InvalidArgument(); }));
        QVERIFY(!list.Sorted());
        // The final state is not enough: sorting must not be switched on even for a moment.
        QVERIFY(!list.Calls.contains(QStringLiteral("SetSorted(true)")));
    }

    void finishedCommandUntouched() {
        cBCStations stations;
        RecordingAssignmentList list(stations);
        RecordingMainServices services;
        services.List = &list;
        int runs = 0;
        QVERIFY(mCommandGuard::Run(QStringLiteral("Find"), [&] { ++runs; }));
        QCOMPARE(runs, 1);
        // After success the guard makes no calls on the list, not even to refresh the counts.
        QVERIFY(list.Calls.isEmpty());
        QVERIFY(services.Errors.isEmpty());
    }

    // A failure that the bulk-command frame inside a command catches is
    // shown with the command's name too.
    void bulkFailureNamed() {
        cBCStations stations;
        RecordingAssignmentList list(stations);
        RecordingMainServices services;
        services.List = &list;
        // Run returns true here because RunBulkCommand catches the exception itself, so the guard
        // sees a command that finished. The failure is still reported once, with the prefix, and
        // the current name is empty again afterwards.
        QVERIFY(mCommandGuard::Run(QStringLiteral("Delete"), [&] {
            mBulkCommand::RunBulkCommand(list, [] { throw AppError::Overflow(); });
        }));
        QCOMPARE(services.Errors, QStringList{"Delete: Overflow"});
        QCOMPARE(mCommandGuard::CurrentCommand(), QString());
    }

    // Without a list or any services installed nothing fails in turn.
    void withoutServices() {
        QVERIFY(!mCommandGuard::Run(QStringLiteral("Map key"), [] { throw AppError::Overflow(); }));
    }

    void captionName_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        // A single ampersand is dropped and a doubled one becomes one; dots at the end go however
        // many there are, as do trailing blanks.
        QTest::newRow("accelerator and dots") << "&Save..."
                                              << "Save";
        QTest::newRow("accelerator inside") << "un&checked"
                                            << "unchecked";
        QTest::newRow("four dots") << "&Version history...."
                                   << "Version history";
        QTest::newRow("doubled ampersand") << "Fish && chips"
                                           << "Fish & chips";
        QTest::newRow("trailing blank") << "&show simple station icon "
                                        << "show simple station icon";
    }
    void captionName() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(mCommandGuard::CaptionName(caption), name);
    }
};

// Override cursors need a GUI application, so the guiless main would not do.
QTEST_MAIN(TestCommandGuard)
#include "tst_commandguard.moc"
