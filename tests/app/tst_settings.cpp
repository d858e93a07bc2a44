/*
 * Checks that the settings store gives defaults, survives a save and a load, and keeps working
 * when single keys are unusable. The plain cases fill a store or raw QSettings keys, run Save or
 * Load, and compare either the loaded fields or the stored text. The window cases go through the
 * fixture: they start the main window on prepared keys, change it, and look again after a restart,
 * a quit or a reset. Every case works on the same default QSettings location, so init empties it
 * before each case and each data row.
 */
#include "TestSupport.h"
#include "WindowFixture.h"

#include "app/AssignmentListModel.h"
#include "app/cSettingsStore.h"
#include "app/frmMain.h"
#include "model/mCountries.h"
#include "model/mGlobals.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTableView>
#include <QtTest>

namespace {

// The default layout handed to Load, and the base for the layouts the cases save: titles T0 to T2,
// orders 1 to 3, each 120 wide. The remembered width starts at 0, so a value other than 0 after a
// load was derived from the store.
QList<cSettingsStore::Column> ThreeColumns() {
    QList<cSettingsStore::Column> columns;
    const char* keys[] = {"IND", "NME", "FRQ"};
    for (int n = 0; n < 3; ++n)
        columns << cSettingsStore::Column{QLatin1String(keys[n]), QStringLiteral("T%1").arg(n), n + 1, 120,
                                          0};
    return columns;
}

// Builds a new store on each call, so a result can only come from the given settings and the
// default columns, not from fields left in the store that was saved.
cSettingsStore Loaded(QSettings& settings, const QList<cSettingsStore::Column>& columns = ThreeColumns()) {
    cSettingsStore store;
    store.Load(settings, columns);
    return store;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole class. The country table is filled here because init, which runs
    // again and again, does not fill it.
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }
    // Qt Test calls this before each test function and again before each data row, so globals or
    // keys set by one row do not reach the next one.
    void init() {
        TestSupport::ResetGlobals();
        QSettings().clear();
    }

    // An empty store: every key takes its default and nothing is reported.
    void firstStartTakesDefaults() {
        QSettings settings;
        const cSettingsStore store = Loaded(settings);
        // Without a stored version nothing counts as changed, so a first start is not taken for an
        // update.
        QVERIFY(!store.VersionChanged());
        QVERIFY(store.Problems().isEmpty());
        QCOMPARE(store.File(QStringLiteral("AtdiMdbFile")),
                 QStringLiteral("C:\\ATDI\\ICS telecom\\ICSTel2K2.mdb"));
        QCOMPARE(store.File(QStringLiteral("Ge84PlnFile")),
                 QStringLiteral("C:\\Br_soft\\GE84PLN\\database\\Ge84.mdb"));
        QCOMPARE(store.File(QStringLiteral("BrificFile")),
                 QStringLiteral("C:\\Br_soft\\TERRASYS\\TERRAQ\\Data\\TERRABASEBETA.MDB"));
        // Unlike the three paths above, this file has no default, and an empty path comes back.
        QCOMPARE(store.File(QStringLiteral("CorvadineFile")), QString());
        QCOMPARE(store.FontName, QStringLiteral("Lucida Console"));
        QCOMPARE(store.FontSize, 9.0);
        QCOMPARE(store.CountryFilter, QStringList{QStringLiteral("*")});
        QCOMPARE(store.KmlIconTransparency, 255);
        // -9999 lies outside the range of latitudes, so the default cannot be mistaken for a real
        // filter position.
        QCOMPARE(store.FilterLatitude, -9999.0);
        QCOMPARE(store.ChoiceValues.value(QStringLiteral("BandIndex")), 4);
        QCOMPARE(store.ChoiceValues.value(QStringLiteral("PatternPrecisionDecimalPlaces")), 1);
        // One option that defaults to off and one that defaults to on: reading every missing key
        // as false would fail on the second.
        QCOMPARE(store.OptionValues.value(QStringLiteral("GreyBackground")), false);
        QCOMPARE(store.OptionValues.value(QStringLiteral("TechRegUseNGR")), true);
        QCOMPARE(store.ItuEffectiveHeightServer, QStringLiteral("http://www.itu.int"));
        // Only the start of the connection string is fixed here; what follows may change without
        // breaking the test.
        QVERIFY(store.AtdiSqlConnection.startsWith(
            QStringLiteral("Provider=SQLNCLI10.1;Integrated Security=SSPI;")));
        // With no stored layout the columns passed to Load come back field for field, including
        // the remembered width of 0.
        QCOMPARE(store.Columns, ThreeColumns());

        // The window starts on the same empty settings. Its recent files list then shows the
        // single caption "none", and the report stays empty because no version text is due.
        WindowFixture window;
        QCOMPARE(window->MRUList().Captions(), QStringList{QStringLiteral("none")});
        QVERIFY(window->rtxReport()->toPlainText().isEmpty());
        // QFont::family() gives the family that was asked for, not the one the system resolves, so
        // this holds on systems that lack the font.
        QVERIFY(window->lvAssignments()->font().family().startsWith(QStringLiteral("Lucida Console")));
    }

    // Every key written reads back as it was, also under a comma-decimal locale.
    void roundTripOfEveryKey_data() {
        // A number formatted through the German locale would read 51,4875 instead of 51.4875.
        // Commas also separate the entries of stored lists, so such a value would be ambiguous as
        // well as unreadable elsewhere.
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
    }
    void roundTripOfEveryKey() {
        QFETCH(QString, locale);
        // Held until the end of the function, so that Save and Load both run under the tested
        // locale.
        TestSupport::LocaleGuard guard{QLocale(locale)};
        cSettingsStore written;
        int n = 0;
        // Each path is different, ending in file,1.x, file,2.x and so on, so two keys that got
        // mixed up would show. The comma checks that a path is not split like a list.
        for (const QString& key : cSettingsStore::FileKeys())
            written.Files.insert(key, QStringLiteral("/data/%1/file,%2.x").arg(key).arg(++n));
        written.Files.insert(QStringLiteral("VertexFile"), QStringLiteral("/data/vertex.csv"));
        written.VertexAdministration = QStringLiteral("G");
        written.KmlIcon = QStringLiteral("/icons/pin.png");
        written.KmlIconTransparency = 128;
        written.AtdiSqlConnection = QStringLiteral("Provider=SQLOLEDB;Data Source=srv;User ID=me");
        written.Administration = QStringLiteral("F");
        written.Email = QStringLiteral("planner@example.org");
        written.FontName = QStringLiteral("DejaVu Sans Mono");
        written.FontSize = 10.5;
        written.CountryFilter = QStringList{QStringLiteral("G"), QStringLiteral("F")};
        written.DistanceFilter = 150;
        written.FilterLatitude = 51.4875;
        written.FilterLongitude = -0.125;
        // Count - 1 is the highest index a choice can hold: one with five entries is stored as 4.
        // This tries the upper edge of the range check, which must still accept it.
        for (const cSettingsStore::Choice& choice : cSettingsStore::Choices())
            written.ChoiceValues.insert(QLatin1String(choice.Key), choice.Count - 1);
        // Each option is set to the opposite of its default. A key that Save or Load forgot would
        // come back as the default and fail the comparison below.
        for (const cSettingsStore::Option& option : cSettingsStore::Options())
            written.OptionValues.insert(QLatin1String(option.Key), !option.Default);
        written.ItuEffectiveHeightServer = QStringLiteral("http://127.0.0.1:8080");
        written.Columns = ThreeColumns();
        // The first and third columns swap their order numbers while the list itself stays as it
        // is. The order is thus a field of its own, and loading must not rearrange the list by it.
        written.Columns[0].Order = 3;
        written.Columns[2].Order = 1;
        // The titles of all columns share one comma-separated value, so a comma inside a title
        // must be kept apart from the separators. The backslash makes sure that whatever marks
        // such a comma does not damage the text.
        written.Columns[1].Title = QStringLiteral("Name, site \\ alias");
        written.Columns[1].Width = 200;
        QSettings settings;
        written.Save(settings);

        const cSettingsStore read = Loaded(settings);
        QVERIFY2(read.Problems().isEmpty(), qPrintable(read.Problems().join(u' ')));
        for (const QString& key : cSettingsStore::FileKeys()) {
            // The keys that are never written keep their default.
            const QString expected = cSettingsStore::IsReadOnlyFileKey(key) ? QString() : written.File(key);
            QCOMPARE(read.File(key), expected);
        }
        QCOMPARE(read.File(QStringLiteral("VertexFile")), written.File(QStringLiteral("VertexFile")));
        QCOMPARE(read.VertexAdministration, written.VertexAdministration);
        QCOMPARE(read.KmlIcon, written.KmlIcon);
        QCOMPARE(read.KmlIconTransparency, 128);
        QCOMPARE(read.AtdiSqlConnection, written.AtdiSqlConnection);
        QCOMPARE(read.Administration, written.Administration);
        QCOMPARE(read.Email, written.Email);
        QCOMPARE(read.FontName, written.FontName);
        QCOMPARE(read.FontSize, 10.5);
        QCOMPARE(read.CountryFilter, written.CountryFilter);
        QCOMPARE(read.DistanceFilter, 150);
        QCOMPARE(read.FilterLatitude, 51.4875);
        QCOMPARE(read.FilterLongitude, -0.125);
        // Comparing the whole maps also catches a choice that was added or lost, which a loop over
        // the known keys could miss.
        QCOMPARE(read.ChoiceValues, written.ChoiceValues);
        // An option not marked as Written was flipped in memory only, so Save left it out and the
        // load gives its default again.
        for (const cSettingsStore::Option& option : cSettingsStore::Options())
            QCOMPARE(read.OptionValues.value(QLatin1String(option.Key)),
                     option.Written ? !option.Default : option.Default);
        QCOMPARE(read.ItuEffectiveHeightServer, written.ItuEffectiveHeightServer);
        QCOMPARE(read.Columns[1].Title, QStringLiteral("Name, site \\ alias"));
        QCOMPARE(read.Columns[0].Order, 3);
        QCOMPARE(read.Columns[2].Order, 1);
        QCOMPARE(read.Columns[1].Width, 200);
        // The remembered width was saved as 0, so Load derives it: a visible column gets its own
        // width negated. A positive value would mean a hidden column.
        QCOMPARE(read.Columns[1].RememberedWidth, -200);
        // The raw text is checked too, since a decimal comma written by Save and accepted by Load
        // would cancel out in the comparisons above.
        QCOMPARE(settings.value(QStringLiteral("Settings/FilterLatitude")).toString(),
                 QStringLiteral("51.4875"));
    }

    // Keys read but never written survive a save unchanged.
    void unwrittenKeysSurvive() {
        QSettings settings;
        settings.setValue(QStringLiteral("Files/OfcomFile"), QStringLiteral("/x/ofcom.mdb"));
        settings.setValue(QStringLiteral("Settings/TechRegUseNGR"), QStringLiteral("False"));
        cSettingsStore store = Loaded(settings);
        // The change exists only in memory. After Save the settings must still hold the path set
        // at the start, not this one.
        store.Files.insert(QStringLiteral("OfcomFile"), QStringLiteral("/changed"));
        store.Save(settings);
        QCOMPARE(settings.value(QStringLiteral("Files/OfcomFile")).toString(),
                 QStringLiteral("/x/ofcom.mdb"));
        QCOMPARE(settings.value(QStringLiteral("Settings/TechRegUseNGR")).toString(),
                 QStringLiteral("False"));
    }

    // A password inside the connection string never reaches the store.
    void passwordNotStored() {
        cSettingsStore store;
        store.AtdiSqlConnection =
            QStringLiteral("Provider=SQLOLEDB;Data Source=srv;User ID=me;Password=secret");
        QSettings settings;
        store.Save(settings);
        const QString stored = settings.value(QStringLiteral("Settings/AtdiSqlConnection")).toString();
        // Both checks are needed: dropping the whole connection string would satisfy the first,
        // but the user name has to stay.
        QVERIFY(!stored.contains(QStringLiteral("secret")));
        QVERIFY(stored.contains(QStringLiteral("User ID=me")));
    }

    // Hidden columns are stored with the negated remembered width.
    void columnWidths_data() {
        // The four rows follow one rule. Save writes the width if it is not 0, otherwise the
        // negated remembered width: 0 and 1800 give -1800, while 0 and -90 give 90. Load takes a
        // positive number as the width and a negative one as hidden with width 0, and in both
        // cases remembers the stored number negated. A column dragged to zero therefore comes back
        // visible at 90, but one hidden in the chooser stays hidden.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("loadedWidth");
        QTest::addColumn<int>("loadedTag");
        QTest::newRow("visible") << 150 << -120 << "150" << 150 << -150;
        QTest::newRow("hidden in the chooser") << 0 << 1800 << "-1800" << 0 << 1800;
        QTest::newRow("dragged to zero after a load") << 0 << -90 << "90" << 90 << -90;
        QTest::newRow("dragged to zero, no layout") << 0 << 0 << "0" << 0 << 0;
    }
    void columnWidths() {
        QFETCH(int, width);
        QFETCH(int, tag);
        QFETCH(QString, stored);
        QFETCH(int, loadedWidth);
        QFETCH(int, loadedTag);
        cSettingsStore store;
        store.Columns = ThreeColumns();
        // Only the middle column varies. Its neighbours keep 120, so the stored text also shows
        // that the entry stands in the right place, as in 120,-1800,120.
        store.Columns[1].Width = width;
        store.Columns[1].RememberedWidth = tag;
        QSettings settings;
        store.Save(settings);
        QCOMPARE(settings.value(QStringLiteral("Settings/ColumnWidth")).toString(),
                 QStringLiteral("120,%1,120").arg(stored));
        // The default columns passed in here are 120 wide, so a loaded width of 0 can only come
        // from the stored entry.
        const cSettingsStore read = Loaded(settings);
        QCOMPARE(read.Columns[1].Width, loadedWidth);
        QCOMPARE(read.Columns[1].RememberedWidth, loadedTag);
    }

    // Through the window: a hidden column comes back hidden, with its width remembered.
    void windowKeepsColumnLayout() {
        WindowFixture fixture;
        {
            // The braces end the use of these references before Restart, which returns the window
            // to work with from then on.
            frmMain& window = *fixture;
            QHeaderView* header = window.lvAssignments()->horizontalHeader();
            // The size must be read before the section is hidden, because QHeaderView reports 0
            // for a hidden section. The positive tag is what marks the column as hidden with a
            // width to return to.
            window.setColumnTag(5, header->sectionSize(5));
            header->hideSection(5);
            // moveSection works on visual positions, so the logical column 2 is translated first.
            // The column keeps its logical number 2 after the move, which the check after the
            // restart relies on.
            header->moveSection(header->visualIndex(2), 0);
            window.MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->trigger();
            // setChecked emits toggled but not triggered, so the setting has to follow the checked
            // state and not just a click in the menu.
            window.MenuItem(QStringLiteral("mnuGreybackdrop"))->setChecked(true);
        }
        frmMain& window = fixture.Restart();
        QHeaderView* header = window.lvAssignments()->horizontalHeader();
        QVERIFY(header->isSectionHidden(5));
        // The positive tag of 120 is the width the column had before it was hidden. In the
        // settings the same column reads -120.
        QCOMPARE(window.ColumnTag(5), 120);
        QCOMPARE(header->visualIndex(2), 0);
        QCOMPARE(g_PowerUnitIndex, 1);
        QVERIFY(window.MenuItem(QStringLiteral("mnuPowerUnitsValue"), 1)->isChecked());
        QVERIFY(g_GreyBackdrop);
        QCOMPARE(QSettings().value(QStringLiteral("Settings/ColumnWidth")).toString().split(u',')[5],
                 QStringLiteral("-120"));
    }

    // A key that cannot be used takes its default; the keys after it still load.
    void badKeyAmongGood_data() {
        // Each row spoils one key. An index counts as unusable when it is no number and also when
        // it is a number outside its choice, such as 9 for BandIndex.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("on/off not a boolean") << "Settings/ExtendedErrors"
                                              << "maybe";
        QTest::newRow("index out of range") << "Settings/BandIndex"
                                            << "9";
        QTest::newRow("index not a number") << "Settings/PowerUnitIndex"
                                            << "dBW";
        QTest::newRow("transparency not a number") << "Settings/KmlIconTransparency"
                                                   << "opaque";
        QTest::newRow("font size not a number") << "Settings/FontSize"
                                                << "big";
        QTest::newRow("unknown column key") << "Settings/ColumnKey"
                                            << "IND,XXX,FRQ";
    }
    void badKeyAmongGood() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QSettings settings;
        // The good values go in first and the bad one last, because the row with the unknown
        // column replaces the ColumnKey set here.
        settings.setValue(QStringLiteral("Settings/ColumnKey"), QStringLiteral("IND,NME,FRQ"));
        settings.setValue(QStringLiteral("Settings/ColumnTitle"), QStringLiteral("A,B,C"));
        settings.setValue(QStringLiteral("Settings/Email"), QStringLiteral("a@b.org"));
        settings.setValue(QStringLiteral("Settings/ShowScaleBar"), QStringLiteral("False"));
        settings.setValue(QStringLiteral("Settings/FilterLongitude"), QStringLiteral("2.5"));
        settings.setValue(key, value);
        const cSettingsStore store = Loaded(settings);
        // Problems is a list of strings, so this asks for an entry equal to the full key, not for
        // a message that mentions it.
        QVERIFY(store.Problems().contains(key));
        QCOMPARE(store.Email, QStringLiteral("a@b.org"));
        QCOMPARE(store.OptionValues.value(QStringLiteral("ShowScaleBar")), false);
        QCOMPARE(store.FilterLongitude, 2.5);
        // Even with XXX in the middle of the stored keys, the third title still reaches the third
        // column: one unknown key does not shift or discard the others.
        QCOMPARE(store.Columns[2].Title, QStringLiteral("C"));
        // These defaults hold in every row. Where the row spoils another key, the keys checked
        // here are simply not stored, which must give the same result.
        QCOMPARE(store.KmlIconTransparency, 255);
        QCOMPARE(store.FontSize, 9.0);
        QCOMPARE(store.ChoiceValues.value(QStringLiteral("BandIndex")), 4);
        QCOMPARE(store.ChoiceValues.value(QStringLiteral("PowerUnitIndex")), 0);
        QCOMPARE(store.OptionValues.value(QStringLiteral("ExtendedErrors")), true);
    }

    void versionChange_data() {
        // The running version is 1.5, build 507. A stored 1.4.500 or 1.5.506 differs in minor or
        // build and counts as a change. Without a major number nothing is reported although minor
        // and build differ, as on a first start.
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<QString>("build");
        QTest::addColumn<bool>("shown");
        QTest::newRow("older minor") << "1"
                                     << "4"
                                     << "500" << true;
        QTest::newRow("older build") << "1"
                                     << "5"
                                     << "506" << true;
        QTest::newRow("same version") << "1"
                                      << "5"
                                      << "507" << false;
        QTest::newRow("no major stored") << ""
                                         << "4"
                                         << "1" << false;
    }
    void versionChange() {
        QFETCH(QString, major);
        QFETCH(QString, minor);
        QFETCH(QString, build);
        QFETCH(bool, shown);
        QVariantMap stored{{QStringLiteral("Version/Minor"), minor},
                           {QStringLiteral("Version/Build"), build}};
        // For the row with an empty major the key is left out altogether rather than stored as an
        // empty text.
        if (!major.isEmpty()) stored.insert(QStringLiteral("Version/Major"), major);
        WindowFixture window({}, stored);
        {
            QSettings settings; // the window writes the store only when it quits
            QCOMPARE(Loaded(settings).VersionChanged(), shown);
        }
        // The window shows the version text in the report exactly when the store reports a change,
        // so both checks use the same flag.
        QCOMPARE(window->rtxReport()->toPlainText().startsWith(QStringLiteral("Version ")), shown);
        window.Quit();
        // Quitting writes the running build over the stored one, so the next start finds the same
        // version and shows nothing.
        QCOMPARE(QSettings().value(QStringLiteral("Version/Build")).toString(), QStringLiteral("507"));
    }

    // Resets delete their sections and reload everything else from the store.
    void resets() {
        // The widths 50,0 cover the first two columns only: the first becomes 50 wide and the
        // second, with 0, starts hidden. The other keys spread over the sections that the two
        // resets treat differently.
        WindowFixture fixture({}, {{QStringLiteral("Files/AtdiMdbFile"), QStringLiteral("/x/atdi.mdb")},
                                   {QStringLiteral("Files/LegbacAeroFile"), QStringLiteral("/x/aero.txt")},
                                   {QStringLiteral("Files/CorvadineFile"), QStringLiteral("/x/plan.cvr")},
                                   {QStringLiteral("MRUFiles/0"), QStringLiteral("/x/plan.cvr")},
                                   {QStringLiteral("Settings/Email"), QStringLiteral("a@b.org")},
                                   {QStringLiteral("Settings/ColumnWidth"), QStringLiteral("50,0")}});
        frmMain& window = *fixture;
        QHeaderView* header = window.lvAssignments()->horizontalHeader();
        QVERIFY(header->isSectionHidden(1));
        QCOMPARE(window.CorvadineFile(), QStringLiteral("/x/plan.cvr"));
        QCOMPARE(window.MRUList().Paths().first(), QStringLiteral("/x/plan.cvr"));

        // Index 0 resets the general settings. The column layout returns to its defaults in the
        // open window at once, without a restart, and the e-mail is gone, while the stored file
        // paths stay.
        window.mnuDeleteRegistrySettings_Click(0);
        QVERIFY(!header->isSectionHidden(1));
        QCOMPARE(header->sectionSize(0), 120);
        QCOMPARE(window.Settings().Email, QString());
        QCOMPARE(window.Settings().File(QStringLiteral("AtdiMdbFile")), QStringLiteral("/x/atdi.mdb"));

        // Index 1 resets the file paths. The path that survived the first reset now falls back to
        // its default, and the open plan file and the recent files list end up empty.
        window.mnuDeleteRegistrySettings_Click(1);
        QCOMPARE(window.Settings().File(QStringLiteral("AtdiMdbFile")),
                 QStringLiteral("C:\\ATDI\\ICS telecom\\ICSTel2K2.mdb"));
        QCOMPARE(window.CorvadineFile(), QString());
        // Asks the settings themselves, since a default returned by the store would not show
        // whether the key was really deleted.
        QVERIFY(!QSettings().contains(QStringLiteral("Files/LegbacAeroFile")));
        QCOMPARE(window.MRUList().Captions(), QStringList{QStringLiteral("none")});
    }

    // The country filter is split at every comma, untrimmed.
    void countryFilter() {
        WindowFixture window({}, {{QStringLiteral("Settings/CountryFilter"), QStringLiteral("G,F")}});
        QCOMPARE(g_CountryFilter, (QStringList{QStringLiteral("G"), QStringLiteral("F")}));
        // The panel shows the filter list joined with commas again, so it matches the stored text.
        QCOMPARE(window->PanelText(5), QStringLiteral("G,F"));
    }
};

// The cases open windows, so the main function must create a QApplication, which QTEST_MAIN does
// in a program using widgets. The moc file is included below because the Q_OBJECT class is
// declared in a source file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
