/*
 * Runs RunBulkCommand around a piece of work that returns or throws, and checks the frame it puts
 * around that work. The recording list logs the frame's calls, and the work adds its own entry to
 * the same log, so one comparison covers the order before and after it. Failure texts are read
 * from the recording services, which are never passed in and so must exist before the call.
 */
#include "RecordingAssignmentList.h"
#include "RecordingMainServices.h"
#include "TestSupport.h"

#include "model/mBulkCommand.h"
#include "platform/AppError.h"

#include <QtTest>

#include <stdexcept>

using mBulkCommand::RunBulkCommand;

class TestBulkCommand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    // The frame around a work that finishes or fails in each way: the same
    // closing calls in every case, the failure's text reported once.
    void frame_data() {
        QTest::addColumn<int>("failure"); // 0 none, 1 AppError, 2 std::exception, 3 anything else
        QTest::addColumn<QString>("reported");
        QTest::newRow("finishes") << 0 << QString();
        QTest::newRow("AppError") << 1 << "Subscript out of range";
        QTest::newRow("std::exception") << 2 << "disk on fire";
        QTest::newRow("other") << 3 << "Unexpected failure";
    }
    void frame() {
        QFETCH(int, failure);
        QFETCH(QString, reported);
        RecordingMainServices services;
        cBCStations stations;
        RecordingAssignmentList list(stations);
        list.SetStatusText(QStringLiteral("before"));
        // Emptied so that the setup's own calls cannot appear in the exact comparison below.
        list.Calls.clear();
        // Both flags start at the opposite of what is expected, so work that never ran fails the
        // checks.
        bool sortedDuringWork = true;
        bool waitingDuringWork = false;
        const bool finished = RunBulkCommand(list, [&] {
            sortedDuringWork = list.Sorted();
            waitingDuringWork = list.Waiting;
            list.Calls << QStringLiteral("work");
            if (failure == 1) throw AppError::SubscriptOutOfRange();
            if (failure == 2) throw std::runtime_error("disk on fire");
            // An int has no message to show, which is why the fixed text is expected.
            if (failure == 3) throw 42;
        });
        QCOMPARE(finished, failure == 0);
        QVERIFY(!sortedDuringWork);
        QVERIFY(waitingDuringWork);
        QCOMPARE(list.Calls, (QStringList{"SetWaitPointer(true)", "SetSorted(false)", "work",
                                          "SetSorted(true)", "UpdateStatusCounts", "SetWaitPointer(false)"}));
        QVERIFY(list.SortedOn);
        QVERIFY(!list.Waiting);
        QCOMPARE(list.CountUpdates, 1);
        if (failure == 0) {
            QVERIFY(services.Statuses.isEmpty());
            QVERIFY(services.Errors.isEmpty());
        } else {
            // One entry in each list: the text goes once to the status and once to the errors.
            QCOMPARE(services.Statuses, QStringList{reported});
            QCOMPARE(services.Errors, QStringList{reported});
        }
    }
};

QTEST_MAIN(TestBulkCommand)
#include "tst_bulkcommand.moc"
