/*
 * Drives a LEGBAC analysis from choosing stations to opening results. The first tests call the
 * selection functions with stations at known distances; later ones run Analyse on a temporary
 * programs folder in which shell scripts act as the two analysis programs, and the last goes
 * through the window. Analyse deletes old files, writes the FM file, then for each selected kind
 * writes its station file and runs its program, and opens results only at the end. Recorder
 * collects its texts, ScriptedUserInterface the files opened. Settings are shared by the tests, so
 * cleanup empties them after each one.
 */
#include "ScriptedUserInterface.h"
#include "TestSupport.h"

#include "aero/cAEStations.h"
#include "aero/frmLegbac.h"
#include "aero/mLegbacAssessment.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

// In metres. The row at exactly 100 km comes out right only if this equals the radius used by the
// isolating functions.
constexpr double kEarthRadius = 6371000.0;

// An FM assignment with every value the input file needs.
std::shared_ptr<cBCStation> FmStation(double latitude, double longitude, double frequency = 98.5) {
    auto s = std::make_shared<cBCStation>();
    s->setAdministration(QStringLiteral("G"));
    s->setSiteName(QStringLiteral("WREXHAM"));
    s->setLatitude(latitude);
    s->setLongitude(longitude);
    s->setFrequency(frequency);
    s->setTotalERP(10);
    s->setERPH(7);
    s->setPolarisation(3);
    s->setSiteAltitude(250);
    s->setAntennaHeight(45);
    s->setApertures(2.0);
    return s;
}

std::shared_ptr<cAEStation> AeroStation(int type, double latitude, double longitude) {
    auto s = std::make_shared<cAEStation>();
    s->setRecordType(type);
    s->setOperational(1);
    s->setAdministration(QStringLiteral("G"));
    s->setSiteName(type == cAEStation::TypeILS ? QStringLiteral("HEATHROW 27L") : QStringLiteral("DETLING"));
    s->setFrequency(type == cAEStation::TypeILS ? 110.3 : 114.3);
    s->setLatitude(latitude);
    s->setLongitude(longitude);
    s->setSiteAltitude(80);
    s->setAzimuth(272);
    return s;
}

// The longitude on the equator whose chord from 0°E is `km`.
double LongitudeAt(double km) {
    // A chord c spans the angle 2 * asin(c / 2R). For 100 km that is 2 * asin(100000 / 12742000),
    // about 0.8993 degrees. The arc over the same angle is about a metre longer, so working with
    // arc length would spoil the row that tests exactly 100 km.
    return 2.0 * std::asin(km * 1000.0 / (2.0 * kEarthRadius)) * 180.0 / M_PI;
}

QString Key(int i) {
    return QStringLiteral("ID:%1").arg(i);
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// A stand-in for an analysis program in `folder`, named as the real one.
void WriteProgram(const QString& folder, const QString& name, const QByteArray& body) {
    const QString path = QDir(folder).filePath(name);
    // The first line makes the system run the file as a shell script, whatever the .exe in its
    // name says.
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    // A newly written file has no execute permission, and without it the program would not start.
    // The permissions already there are kept.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// The stand-ins copy their answers and input file into the result, and note
// that they ran.
const QByteArray kGoodProgram = "kind=${0##*/}; kind=${kind%mainv2.exe}\n"
                                "touch ran-$kind\n"
                                "out=OUTPUT/$(echo $kind | tr a-z A-Z)OUT.txt\n"
                                "cat > $out; cat INPUT/$(echo $kind | tr a-z A-Z)STN.txt >> $out\n"
                                "echo finished";

// A programs folder with both stand-ins and their answer files.
void MakeProgramsFolder(const QString& folder, const QByteArray& ilsBody = kGoodProgram,
                        const QByteArray& vorBody = kGoodProgram) {
    // The good script finds its kind from its own name: ilsmainv2.exe without folder and
    // mainv2.exe is ils, put in capitals for the file names. Its paths are relative, so it works
    // only when started in the programs folder. Standard input goes into the result first, then
    // the station file is appended; the word finished goes to standard output, which ends up in
    // the log file.
    WriteProgram(folder, QStringLiteral("ilsmainv2.exe"), ilsBody);
    WriteProgram(folder, QStringLiteral("vormainv2.exe"), vorBody);
    // The .bat files hold the lines fed to the programs as standard input. Their texts differ, so
    // a result shows whose answers its program was given.
    WriteFile(QDir(folder).filePath(QStringLiteral("ilsmainv2.bat")), "ILS answers\n");
    WriteFile(QDir(folder).filePath(QStringLiteral("vormainv2.bat")), "VOR answers\n");
}

// One broadcast station and one ILS and one VOR station.
struct Stations {
    // Index 0 of aero is the ILS and 1 the VOR; the tests pass these indices, counted from 0, as
    // the selection. All three stations are complete, so the writers leave none out.
    Stations() {
        broadcast.Add(FmStation(51.0, 0.0), Key(0));
        aero.Add(AeroStation(cAEStation::TypeILS, 51.47, -0.46), Key(0));
        aero.Add(AeroStation(cAEStation::TypeVOR, 51.3, 0.6), Key(1));
    }
    cBCStations broadcast;
    cAEStations aero;
};

struct Recorder {
    QStringList status;
    QStringList log;
    // The callbacks capture this, so the Recorder must outlive the run it returns.
    mLegbacAssessment::AnalysisRun Run(const QString& folder, qint32 waitMs = 10000) {
        mLegbacAssessment::AnalysisRun run;
        run.folder = folder;
        run.waitMs = waitMs;
        run.status = [this](const QString& text) { status << text; };
        run.log = [this](const QString& text) { log << text; };
        return run;
    }
};

} // namespace

class TestLegbacAssessment : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }
    // Remembered values would otherwise reach the next test; loadAndRemember, for one, needs the
    // default file name as its first proposal.
    void cleanup() { QSettings().clear(); }

    // Only checked records strictly inside the FM band are handed over,
    // hidden ones included, keyed by their order.
    void checkedFmClones() {
        cBCStations all;
        // Frequency, checked, hidden. 87.5 and 108.0 are checked but lie on the band's edges and
        // drop out, 98.0 is not checked, and 99.0 counts although hidden. That leaves 87.6, 99.0
        // and 107.9.
        const std::tuple<double, bool, bool> records[] = {{87.5, true, false},  {87.6, true, false},
                                                          {98.0, false, false}, {99.0, true, true},
                                                          {107.9, true, false}, {108.0, true, false}};
        int i = 0;
        for (const auto& [frequency, checked, hidden] : records) {
            auto station = FmStation(51, 0, frequency);
            station->setSelected(checked);
            station->setHidden(hidden);
            // The source keys start at ID:10, so the clones' keys ID:0 to ID:2 cannot be copies of
            // them.
            all.Add(station, Key(10 + i++));
        }
        const auto clones = mLegbacAssessment::CheckedFmClones(all);
        QCOMPARE(clones->Count(), 3);
        const double expected[] = {87.6, 99.0, 107.9};
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(clones->Item(j + 1).Key(), Key(j));
            QCOMPARE(clones->Item(j + 1).Frequency(), expected[j]);
            QVERIFY(&clones->Item(j + 1) != &all.Item(Key(11 + j)));
        }
    }

    // Closer than the distance counts; exactly the distance does not.
    void isolateAtTheDistance_data() {
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("selected");
        QTest::newRow("99.9 of 100") << 99.9 << QStringLiteral("100") << true;
        QTest::newRow("100 of 100") << 100.0 << QStringLiteral("100") << false;
        QTest::newRow("100.1 of 100") << 100.1 << QStringLiteral("100") << false;
        // A text without a number gives a limit that not even 1 km is below, so nothing is
        // selected.
        QTest::newRow("not a number") << 1.0 << QStringLiteral("abc") << false;
    }
    void isolateAtTheDistance() {
        QFETCH(double, km);
        QFETCH(QString, distance);
        QFETCH(bool, selected);
        cBCStations broadcast;
        // Both stations lie on the equator, this one at 0 degrees, so their distance is the chord
        // that LongitudeAt was given. The same pair serves both directions.
        broadcast.Add(FmStation(0, 0), Key(0));
        cAEStations aero;
        aero.Add(AeroStation(cAEStation::TypeVOR, 0, LongitudeAt(km)), Key(0));
        const QList<int> expected = selected ? QList<int>{0} : QList<int>{};
        const double d = mConvert::LeadingNumber(distance);
        QCOMPARE(mLegbacAssessment::IsolateAE(broadcast, {0}, aero, d), expected);
        QCOMPARE(mLegbacAssessment::IsolateBC(aero, {0}, broadcast, d), expected);
    }

    // Each way the result is the union over the selected stations; AE
    // isolation passes over stations outside the FM band.
    void isolateTakesTheUnion() {
        cBCStations broadcast;
        broadcast.Add(FmStation(0, 0), Key(0));
        broadcast.Add(FmStation(0, 10), Key(1));
        broadcast.Add(FmStation(0, 20, 108.0), Key(2));
        cAEStations aero;
        // A tenth of a degree on the equator is about 11 km, well inside the 50 km, while the VOR
        // at 5 degrees is over 500 km from its neighbours. So aero 0 is near broadcast 2, aero 1
        // near broadcast 1 and aero 3 near broadcast 0.
        aero.Add(AeroStation(cAEStation::TypeILS, 0, 20.1), Key(0));
        aero.Add(AeroStation(cAEStation::TypeILS, 0, 10.1), Key(1));
        aero.Add(AeroStation(cAEStation::TypeVOR, 0, 5), Key(2));
        aero.Add(AeroStation(cAEStation::TypeVOR, 0, 0.1), Key(3));
        // Broadcast 2 at 108.0 is passed over, so aero 0 stays out. The result is in list order: 1
        // comes before 3, although 3 is the one near the first selected station.
        QCOMPARE(mLegbacAssessment::IsolateAE(broadcast, {0, 1, 2}, aero, 50), (QList<int>{1, 3}));
        // In this direction the band is not looked at, so the station at 108.0 is found.
        QCOMPARE(mLegbacAssessment::IsolateBC(aero, {0, 3}, broadcast, 50), (QList<int>{0, 2}));
    }

    // Isolating before any aeronautical file is loaded, or after the window
    // was closed and opened again, says what to load and selects nothing.
    void isolateWithoutAeroStations() {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("aero.txt")),
                  TestSupport::ReadBytes(TestSupport::DataPath(QStringLiteral("aero/stations.txt"))));
        frmLegbac window;
        // dir is captured by reference, which holds because it is declared before the window and
        // so destroyed after it.
        window.OpenFileDialog = [&dir](const QString&, const QString&, const QString&, const QString&) {
            return std::optional<QString>(dir.filePath(QStringLiteral("aero.txt")));
        };
        auto* lbBroadcast = window.findChild<QListWidget*>(QStringLiteral("lbBroadcast"));
        auto* lbAero = window.findChild<QListWidget*>(QStringLiteral("lbAero"));
        // The second pass uses the same window after its close, when the stations loaded in the
        // first pass must no longer count.
        for (int opening = 0; opening < 2; ++opening) {
            auto broadcast = std::make_unique<cBCStations>();
            broadcast->Add(FmStation(51.47, -0.4), Key(0));
            // The window takes over the collection and the local pointer is empty afterwards, so
            // each opening makes a new one.
            window.SetBroadcastStations(std::move(broadcast));
            lbBroadcast->item(0)->setSelected(true);
            window.cmdIsolateAE_Click();
            QCOMPARE(window.StatusText(1), QStringLiteral("Load AE stations first"));
            window.cmdIsolateBC_Click();
            QCOMPARE(window.StatusText(1), QStringLiteral("Load AE stations first"));
            QCOMPARE(lbBroadcast->selectedItems().size(), 0);

            window.cmdLoadAe_Click();
            QCOMPARE(lbAero->count(), 3);
            lbBroadcast->item(0)->setSelected(true);
            window.cmdIsolateAE_Click();
            // Only the fixture's ILS is a few kilometres from the broadcast station; one VOR is
            // some 900 km away and the bare record lies at 0, 0.
            QCOMPARE(window.StatusText(2), QStringLiteral("1 AE selected"));
            window.show();
            window.close(); // the close box empties both lists
            QCOMPARE(lbAero->count(), 0);
        }
    }

    // A long programs folder leaves the window's size alone; both lists
    // carry a heading.
    void windowKeepsItsSize() {
        frmLegbac window;
        window.SetBroadcastStations(std::make_unique<cBCStations>());
        window.show();
        // Forces the layout now, so that size() gives the settled size and not one from before the
        // layout.
        window.layout()->activate();
        const QSize before = window.size();
        // The folder reaches the label at the next opening, hence the close and the second
        // SetBroadcastStations. The path has 405 characters, 5 for /opt/ and 400 behind it.
        mLegbacAssessment::SetProgramsFolder(QStringLiteral("/opt/") + QString(400, u'x'));
        window.close();
        window.SetBroadcastStations(std::make_unique<cBCStations>());
        window.show();
        window.layout()->activate();
        auto* folder = window.findChild<QLabel*>(QStringLiteral("lblProgramsFolder"));
        // Shows that the long path did reach the label; otherwise the equal size would prove
        // nothing.
        QVERIFY(folder->text().size() > 400);
        QCOMPARE(window.size(), before);
        QStringList headings;
        // A label counts as a heading here if it has a buddy, so labels that only show a text are
        // passed over.
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy()) headings << label->text();
        QCOMPARE(headings, (QStringList{"Aeronautical stations", "Broadcast stations (FM)"}));
        window.close();
    }

    // Loading lists the stations and shows the reader's text; OK keeps the
    // list and remembers the file, which the next load proposes.
    void loadAndRemember() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("aero.txt"));
        WriteFile(path, TestSupport::ReadBytes(TestSupport::DataPath(QStringLiteral("aero/stations.txt"))));
        QStringList proposed;
        const auto dialog = [&](const QString&, const QString& folder, const QString& name, const QString&) {
            // Notes what the window proposes, then answers with the same file whatever that was.
            proposed << QDir(folder).filePath(name);
            return std::optional<QString>(path);
        };
        {
            frmLegbac window;
            window.OpenFileDialog = dialog;
            window.SetBroadcastStations(std::make_unique<cBCStations>());
            window.cmdLoadAe_Click();
            QCOMPARE(window.StatusText(1), QStringLiteral("3 stations loaded"));
            QVERIFY(window.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))
                        ->toPlainText()
                        .contains(QStringLiteral("aero.txt: File contained 3 valid record(s)")));
            auto* lbAero = window.findChild<QListWidget*>(QStringLiteral("lbAero"));
            lbAero->item(1)->setSelected(true);
            // OK keeps the loaded stations in the window, whereas the close box empties the lists.
            window.cmdOK_Click();
            // The next opening keeps the list, with nothing selected.
            window.SetBroadcastStations(std::make_unique<cBCStations>());
            QCOMPARE(lbAero->count(), 3);
            QCOMPARE(lbAero->selectedItems().size(), 0);
        }
        // This is a new window, so its proposal can only come from what was stored outside the
        // first one.
        frmLegbac next;
        next.OpenFileDialog = dialog;
        next.SetBroadcastStations(std::make_unique<cBCStations>());
        next.cmdLoadAe_Click();
        QCOMPARE(proposed.size(), 2);
        QVERIFY(proposed[0].endsWith(QStringLiteral("LEGBAC/INFILES/993AEDAT.TXT")));
        QCOMPARE(proposed[1], path);
    }

    // Beside the application when that can be written, else per user.
    void defaultProgramsFolder() {
        QTemporaryDir dir;
        QCOMPARE(mLegbacAssessment::DefaultProgramsFolder(dir.path(), QStringLiteral("/user")),
                 dir.filePath(QStringLiteral("EBUAERO")));
        const QString file = dir.filePath(QStringLiteral("plain"));
        // Nothing can be created below a plain file, whoever runs the test, so this path forces
        // the per-user folder without touching permissions.
        WriteFile(file, "x");
        QCOMPARE(
            mLegbacAssessment::DefaultProgramsFolder(file + QStringLiteral("/bin"), QStringLiteral("/user")),
            QStringLiteral("/user/EBUAERO"));
    }

    // Both programs run in their folder with their answers and input; the
    // results open through the seam only after both succeeded.
    void analysesBothKinds() {
        QTemporaryDir dir;
        MakeProgramsFolder(dir.path());
        Stations s;
        ScriptedUserInterface ui;
        Recorder recorder;
        QVERIFY(mLegbacAssessment::Analyse(s.aero, {0, 1}, s.broadcast, {0}, recorder.Run(dir.path())));
        QCOMPARE(recorder.status, (QStringList{QStringLiteral("ILS analysis"), QStringLiteral("VOR analysis"),
                                               QStringLiteral("Analysis complete")}));
        // The log gives the order of the steps: the FM file is written once and serves both
        // programs, then each kind has its station file followed by its exit code.
        QCOMPARE(recorder.log, (QStringList{QStringLiteral("FMSTN.txt: File contained 1 valid record(s)"),
                                            QStringLiteral("ILSSTN.txt: File contained 1 valid record(s)"),
                                            QStringLiteral("ilsmainv2.exe: exit code 0"),
                                            QStringLiteral("VORSTN.txt: File contained 1 valid record(s)"),
                                            QStringLiteral("vormainv2.exe: exit code 0")}));
        const QDir folder(dir.path());
        QCOMPARE(ui.Opened, (QStringList{folder.filePath(QStringLiteral("OUTPUT/ILSOUT.txt")),
                                         folder.filePath(QStringLiteral("OUTPUT/VOROUT.txt"))}));
        const QByteArray ilsResult =
            TestSupport::ReadBytes(folder.filePath(QStringLiteral("OUTPUT/ILSOUT.txt")));
        QVERIFY(ilsResult.startsWith("ILS answers\nILS1G  HEATHROW 27L"));
        // This is what the script printed; the result file above is written by the script itself.
        QCOMPARE(TestSupport::ReadBytes(folder.filePath(QStringLiteral("OUTPUT/ILSLOG.txt"))),
                 QByteArray("finished\n"));
        // One FM line: 133 characters and the line feed.
        QCOMPARE(TestSupport::ReadBytes(folder.filePath(QStringLiteral("INPUT/FMSTN.txt"))).size(), 134);
    }

    // With only a VOR selected only the VOR program runs and only its
    // result opens; the earlier run's ILS files are gone.
    void vorOnlyRun() {
        QTemporaryDir dir;
        MakeProgramsFolder(dir.path());
        const QDir folder(dir.path());
        folder.mkpath(QStringLiteral("INPUT"));
        folder.mkpath(QStringLiteral("OUTPUT"));
        // These leftovers show that a run also clears the files of a kind it is not going to
        // analyse.
        WriteFile(folder.filePath(QStringLiteral("INPUT/ILSSTN.txt")), "old");
        WriteFile(folder.filePath(QStringLiteral("OUTPUT/ILSOUT.txt")), "old");
        Stations s;
        ScriptedUserInterface ui;
        Recorder recorder;
        QVERIFY(mLegbacAssessment::Analyse(s.aero, {1}, s.broadcast, {0}, recorder.Run(dir.path())));
        QCOMPARE(ui.Opened, QStringList{folder.filePath(QStringLiteral("OUTPUT/VOROUT.txt"))});
        QVERIFY(!folder.exists(QStringLiteral("ran-ils")));
        QVERIFY(folder.exists(QStringLiteral("ran-vor")));
        QVERIFY(!folder.exists(QStringLiteral("INPUT/ILSSTN.txt")));
        QVERIFY(!folder.exists(QStringLiteral("OUTPUT/ILSOUT.txt")));
        QVERIFY(folder.exists(QStringLiteral("INPUT/VORSTN.txt")));
    }

    // With nothing selected on one side nothing runs, yet the earlier run's
    // files are deleted; other files stay.
    void insufficientDataStillDeletesOldFiles_data() {
        QTest::addColumn<QList<int>>("aeroSelected");
        QTest::addColumn<QList<int>>("broadcastSelected");
        QTest::newRow("no broadcast station") << QList<int>{0, 1} << QList<int>{};
        QTest::newRow("no aeronautical station") << QList<int>{} << QList<int>{0};
    }
    void insufficientDataStillDeletesOldFiles() {
        QFETCH(QList<int>, aeroSelected);
        QFETCH(QList<int>, broadcastSelected);
        QTemporaryDir dir;
        MakeProgramsFolder(dir.path());
        const QDir folder(dir.path());
        folder.mkpath(QStringLiteral("INPUT"));
        folder.mkpath(QStringLiteral("OUTPUT"));
        // vorout.txt must go although its case differs, and ABCDEF.err although it names neither
        // kind; notes.txt below must stay.
        const QStringList old = {QStringLiteral("OUTPUT/ILSLOG.txt"), QStringLiteral("OUTPUT/vorout.txt"),
                                 QStringLiteral("OUTPUT/ABCDEF.err"), QStringLiteral("INPUT/FMSTN.txt")};
        for (const QString& name : old)
            WriteFile(folder.filePath(name), "old");
        WriteFile(folder.filePath(QStringLiteral("OUTPUT/notes.txt")), "keep");
        Stations s;
        ScriptedUserInterface ui;
        Recorder recorder;
        // False means that no analysis was made, not that nothing happened: the old files are gone
        // by then.
        QVERIFY(!mLegbacAssessment::Analyse(s.aero, aeroSelected, s.broadcast, broadcastSelected,
                                            recorder.Run(dir.path())));
        QCOMPARE(recorder.status, QStringList{QStringLiteral("insufficient data selected")});
        for (const QString& name : old)
            QVERIFY2(!folder.exists(name), qPrintable(name));
        QVERIFY(folder.exists(QStringLiteral("OUTPUT/notes.txt")));
        QVERIFY(!folder.exists(QStringLiteral("ran-ils")));
        QVERIFY(ui.Opened.isEmpty());
    }

    // A program that fails, is missing, runs too long or writes no result
    // stops the run with its exit code; nothing is opened and the VOR
    // program does not start.
    void failingProgramStopsTheRun_data() {
        QTest::addColumn<QByteArray>("ilsBody");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit code") << QByteArray("exit 3") << false
                                   << QStringLiteral("ilsmainv2.exe: exit code 3");
        QTest::newRow("missing") << QByteArray() << true
                                 << QStringLiteral("ilsmainv2.exe: not started (exit code -1)");
        // exec turns the shell into the sleep, so stopping the process ends the sleep too;
        // otherwise it could live on as a child. 259 is the exit code reported for a program that
        // was stopped, here after the 300 ms given below.
        QTest::newRow("too long") << QByteArray("exec sleep 30") << false
                                  << QStringLiteral(
                                         "ilsmainv2.exe: did not finish within 0.3 s and was stopped "
                                         "(exit code 259)");
        // Exit code 0 is not enough: the result file must also exist.
        QTest::newRow("no result") << QByteArray("exit 0") << false
                                   << QStringLiteral("ilsmainv2.exe wrote no ILSOUT.txt");
    }
    void failingProgramStopsTheRun() {
        QFETCH(QByteArray, ilsBody);
        QFETCH(bool, missing);
        QFETCH(QString, message);
        QTemporaryDir dir;
        MakeProgramsFolder(dir.path(), ilsBody);
        const QDir folder(dir.path());
        // MakeProgramsFolder has already written the file, so it is removed again to make the
        // start itself fail.
        if (missing) QFile::remove(folder.filePath(QStringLiteral("ilsmainv2.exe")));
        Stations s;
        ScriptedUserInterface ui;
        Recorder recorder;
        QVERIFY(!mLegbacAssessment::Analyse(s.aero, {0, 1}, s.broadcast, {0}, recorder.Run(dir.path(), 300)));
        QVERIFY2(recorder.status.last().startsWith(message), qPrintable(recorder.status.last()));
        QVERIFY(!recorder.status.contains(QStringLiteral("Analysis complete")));
        QVERIFY(ui.Opened.isEmpty());
        QVERIFY(!folder.exists(QStringLiteral("ran-vor")));
        // Log and error files must exist even when the program never started.
        QVERIFY(folder.exists(QStringLiteral("OUTPUT/ILSLOG.txt")));
        QVERIFY(folder.exists(QStringLiteral("OUTPUT/ILSERR.txt")));
    }

    // A writer that fails or leaves a station out stops the run with its
    // message before any program runs.
    void writerProblemStopsTheRun_data() {
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<QString>("message");
        QTest::newRow("station left out") << false
                                          << QStringLiteral("FMSTN.txt: File contained 1 valid record(s); "
                                                            "1 record(s) left out");
        // Here FMSTN.txt is written without trouble and the ILS file fails next, so the message
        // begins with that name.
        QTest::newRow("file cannot be written") << true << QStringLiteral("ILSSTN.txt: ");
    }
    void writerProblemStopsTheRun() {
        QFETCH(bool, unwritable);
        QFETCH(QString, message);
        QTemporaryDir dir;
        MakeProgramsFolder(dir.path());
        const QDir folder(dir.path());
        // A folder in the place of the input file cannot be replaced.
        if (unwritable) folder.mkpath(QStringLiteral("INPUT/ILSSTN.txt"));
        Stations s;
        if (!unwritable) {
            auto incomplete = FmStation(51.1, 0.1);
            // An unset altitude keeps this station out of FMSTN.txt. The good station alone would
            // give a usable file, yet the run must stop.
            incomplete->setSiteAltitude(-9999);
            s.broadcast.Add(incomplete, Key(1));
        }
        ScriptedUserInterface ui;
        Recorder recorder;
        QVERIFY(!mLegbacAssessment::Analyse(s.aero, {0, 1}, s.broadcast, {0, 1}, recorder.Run(dir.path())));
        QVERIFY2(recorder.status.last().startsWith(message), qPrintable(recorder.status.last()));
        QVERIFY(!folder.exists(QStringLiteral("ran-ils")));
        QVERIFY(!folder.exists(QStringLiteral("ran-vor")));
        QVERIFY(ui.Opened.isEmpty());
    }

    // The window runs the analysis in the folder of the setting and shows
    // every writer's text and exit code; Esc stops a program that hangs.
    void windowRunAndCancel() {
        QTemporaryDir dir;
        // The ILS script succeeds at once; the VOR script leaves a mark and then sleeps, so there
        // is something to cancel.
        MakeProgramsFolder(dir.path(), kGoodProgram, "touch started-vor\nexec sleep 30");
        // This has to come before SetBroadcastStations, after which the label must show the
        // folder.
        mLegbacAssessment::SetProgramsFolder(dir.path());
        const QString aeroFile = dir.filePath(QStringLiteral("aero.txt"));
        WriteFile(aeroFile,
                  TestSupport::ReadBytes(TestSupport::DataPath(QStringLiteral("aero/stations.txt"))));
        ScriptedUserInterface ui;
        frmLegbac window;
        window.OpenFileDialog = [&](const QString&, const QString&, const QString&, const QString&) {
            return std::optional<QString>(aeroFile);
        };
        auto broadcast = std::make_unique<cBCStations>();
        broadcast->Add(FmStation(51.0, 0.0), Key(0));
        window.SetBroadcastStations(std::move(broadcast));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblProgramsFolder"))->text() ==
                QDir::toNativeSeparators(dir.path()));
        window.cmdLoadAe_Click();
        auto* lbAero = window.findChild<QListWidget*>(QStringLiteral("lbAero"));
        auto* lbBroadcast = window.findChild<QListWidget*>(QStringLiteral("lbBroadcast"));
        lbAero->selectAll();
        lbBroadcast->selectAll();
        window.show();
        // Esc once the second program is running, however slow the machine.
        QTimer escape;
        const QString started = dir.filePath(QStringLiteral("started-vor"));
        QObject::connect(&escape, &QTimer::timeout, &window, [&] {
            // An Esc before the mark exists could hit the ILS program, and the expected message
            // would differ.
            if (!QFile::exists(started)) return;
            // Stopped first, so that the key is sent only once; a second Esc could arrive when no
            // program is running.
            escape.stop();
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        escape.start(10);
        // This call returns only when the run is over. The timer fires during it, which needs
        // events to be handled while a program runs.
        window.cmdAnalyse_Click();
        // Esc during a run cancels the program and must not close the window.
        QVERIFY(window.isVisible());
        QCOMPARE(window.StatusText(1), QStringLiteral("vormainv2.exe: cancelled (exit code 259)"));
        const QString log = window.findChild<QPlainTextEdit*>(QStringLiteral("txtLog"))->toPlainText();
        QVERIFY(log.contains(QStringLiteral("FMSTN.txt: File contained 1 valid record(s)")));
        QVERIFY(log.contains(QStringLiteral("ilsmainv2.exe: exit code 0")));
        // The ILS result exists by now but stays unopened, because the run as a whole did not
        // succeed.
        QVERIFY(ui.Opened.isEmpty());
        QVERIFY(!window.Running());
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(TestLegbacAssessment)
#include "tst_legbacassessment.moc"
