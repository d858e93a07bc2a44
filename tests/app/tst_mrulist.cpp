/*
 * Checks the list of recently used files: the order of its entries, the captions shown for them,
 * hiding, and storage in the MRUFiles section of a settings file. Adding a path puts it at the
 * top, and captions gain the path where two file names are equal. An unused list holds a "none"
 * placeholder instead of being empty. The storage tests write INI files into one temporary
 * directory shared by the whole class, so a test that runs once per data row deletes its file
 * first.
 */
#include "TestSupport.h"
#include "app/cMRUList.h"
#include "model/mFile.h"

#include <QFile>
#include <QFontMetrics>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The number is the only difference between these paths, so file names stay distinct and captions
// stay plain: 1 gives the caption file1.cvr.
QString FilePath(int n) {
    return QStringLiteral("C:\\Plans\\file%1.cvr").arg(n);
}

// Hidden entries remain in Entries(), so what a user would see has to be filtered by the Visible
// flag.
QStringList VisibleCaptions(const cMRUList& list) {
    QStringList captions;
    for (const cMRUList::Entry& entry : list.Entries())
        if (entry.Visible) captions.append(entry.Caption);
    return captions;
}

} // namespace

class TestMRUList : public QObject {
    Q_OBJECT
private:
    // The directory and the INI files in it are removed when the test object is destroyed.
    QTemporaryDir m_Dir;

    QString IniPath(const QString& name) const { return m_Dir.filePath(name); }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        QVERIFY(m_Dir.isValid());
    }

    void freshListShowsNone() {
        cMRUList list;
        // The placeholder counts as an entry, so Count() is 1 here and still 1 after the first
        // real path. Use IsPlaceholder to tell the two states apart.
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Entries()[0].Caption, QStringLiteral("none"));
        QVERIFY(list.Entries()[0].Path.isEmpty());
        QVERIFY(list.Entries()[0].Visible);
        QVERIFY(list.IsPlaceholder(0));

        // The first path takes the "none" slot.
        list.AddMRUItem(FilePath(1));
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Captions(), QStringList{"file1.cvr"});
        QVERIFY(!list.IsPlaceholder(0));
    }

    void elevenFilesKeepTen() {
        cMRUList list;
        for (int n = 1; n <= 11; ++n)
            list.AddMRUItem(FilePath(n));
        // Eleven additions exceed the limit by one, and the oldest path, file1, is the one
        // dropped. The rest run from file11 down to file2.
        QCOMPARE(list.Count(), cMRUList::MaxEntries);
        QStringList expected;
        for (int n = 11; n >= 2; --n)
            expected.append(FilePath(n));
        QCOMPARE(list.Paths(), expected);
        QCOMPARE(list.FindMRUItem(FilePath(1)), -1);
        QCOMPARE(VisibleCaptions(list).size(), 10);
    }

    // A path the list holds moves to the top; paths are the same file as the
    // file system compares names, so letter case counts on Linux.
    void addingToThreeFiles_data() {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("paths");
        // This is the path of file1 in other letter case. Whether it names the same file depends
        // on the platform, hence the two variants of the row below.
        const QString otherCase = QStringLiteral("c:\\plans\\FILE1.CVR");
        QTest::newRow("held path moves to top")
            << FilePath(1) << QStringList{FilePath(1), FilePath(3), FilePath(2)};
        QTest::newRow("new path goes on top")
            << FilePath(4) << QStringList{FilePath(4), FilePath(3), FilePath(2), FilePath(1)};
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
        // The moved entry takes the spelling that was added last, so the top path is otherCase and
        // not the one held before.
        QTest::newRow("path differing in case moves to top")
            << otherCase << QStringList{otherCase, FilePath(3), FilePath(2)};
#else
        QTest::newRow("path differing in case is another file")
            << otherCase << QStringList{otherCase, FilePath(3), FilePath(2), FilePath(1)};
#endif
    }
    void addingToThreeFiles() {
        QFETCH(QString, added);
        QFETCH(QStringList, paths);
        cMRUList list;
        // Adding 1, 2, 3 leaves the order 3, 2, 1, so file1 is at the bottom before the tested
        // path is added.
        for (int n = 1; n <= 3; ++n)
            list.AddMRUItem(FilePath(n));
        list.AddMRUItem(added);
        QCOMPARE(list.Paths(), paths);
        // The count stays 3 when a held path moves and becomes 4 when the path is new.
        QCOMPARE(list.Count(), paths.size());
        // Names that differ in letter case only are told apart where paths are.
        QCOMPARE(list.Captions()[0], mFile::GetFileName(added));
        QCOMPARE(list.FindMRUItem(added), 0);
    }

    void equalNamesShowTheirPaths() {
        cMRUList list;
        const QString north = QStringLiteral("C:\\North\\plan.cvr");
        const QString south = QStringLiteral("D:/South/plan.cvr");
        list.AddMRUItem(north);
        list.AddMRUItem(QStringLiteral("C:\\North\\other.cvr"));
        list.AddMRUItem(south);
        // The second plan.cvr changes the caption of the first one too, while other.cvr stays
        // plain. The name is recognised after either kind of slash, and each path is shown with
        // its own slashes.
        QCOMPARE(list.Captions(), QStringList({"plan.cvr - (D:/South/plan.cvr)", "other.cvr",
                                               "plan.cvr - (C:\\North\\plan.cvr)"}));

        // A path too long for 500 pixels is compacted with an ellipsis.
        const QString deep = QStringLiteral("E:\\") + QString(120, QLatin1Char('x')) + QStringLiteral("\\") +
                             QString(120, QLatin1Char('y')) + QStringLiteral("\\plan.cvr");
        cMRUList other;
        // The long path goes in first, so that adding north pushes it to index 1 and makes the
        // names collide.
        other.AddMRUItem(deep);
        other.AddMRUItem(north);
        const QString caption = other.Captions()[1];
        // The expected text is computed with the default font at run time, because the number of
        // characters that fit into 500 pixels depends on the font.
        const QString compacted = mFile::CompactPath(deep, QFontMetrics(QFont()), 500);
        QCOMPARE(caption, QStringLiteral("plan.cvr - (") + compacted + QStringLiteral(")"));
        QVERIFY(compacted.contains(QStringLiteral("...")) &&
                compacted.endsWith(QStringLiteral("\\plan.cvr")));
        // The limit covers the compacted path alone. The name and brackets around it in the
        // caption come on top.
        QVERIFY(QFontMetrics(QFont()).horizontalAdvance(compacted) <= 500);
    }

    void moveToTopGivesPlainCaption() {
        // The recent-file open moves its entry without disambiguating again.
        cMRUList list;
        list.AddMRUItem(QStringLiteral("C:\\A\\plan.cvr"));
        list.AddMRUItem(QStringLiteral("C:\\B\\plan.cvr"));
        // After the two additions C:\A\plan.cvr is at index 1. Moving it up gives it the bare file
        // name, while the entry it passes keeps its longer caption.
        list.MoveMRUItemToTop(list.Paths()[1], 1);
        QCOMPARE(list.Captions(), QStringList({"plan.cvr", "plan.cvr - (C:\\B\\plan.cvr)"}));
        QCOMPARE(list.Paths(), QStringList({"C:\\A\\plan.cvr", "C:\\B\\plan.cvr"}));
    }

    void hidingNoneLeavesNothingShown() {
        cMRUList list;
        QVERIFY(list.IsPlaceholder(0));
        list.Hide(0);
        QVERIFY(VisibleCaptions(list).isEmpty());
        // The first path takes over the placeholder's slot, which was hidden just before. It must
        // be shown again, or the new file would stay invisible.
        list.AddMRUItem(FilePath(1));
        QCOMPARE(VisibleCaptions(list), QStringList{"file1.cvr"});
    }

    void removedEntryDoesNotCutTheStoredList() {
        // Removing an entry used to leave a gap in the stored keys, and the
        // entries after the gap were not read back at the next start.
        cMRUList list;
        for (int n = 1; n <= 4; ++n)
            list.AddMRUItem(FilePath(n));
        // Hiding only clears the flag, so the count stays at 4 while three captions are visible.
        list.Hide(1); // file3
        QCOMPARE(VisibleCaptions(list), QStringList({"file4.cvr", "file2.cvr", "file1.cvr"}));
        QCOMPARE(list.Count(), 4);

        list.AddMRUItem(FilePath(5));
        QCOMPARE(VisibleCaptions(list), QStringList({"file5.cvr", "file4.cvr", "file2.cvr", "file1.cvr"}));

        const QString ini = IniPath(QStringLiteral("removed.ini"));
        {
            QSettings settings(ini, QSettings::IniFormat);
            list.SaveMRUList(settings);
        }
        QSettings settings(ini, QSettings::IniFormat);
        cMRUList restored;
        restored.LoadMRUList(settings);
        // The hidden file3 is not stored and the others get consecutive keys. A gap would end the
        // loading early, because reading stops at the first missing key.
        QCOMPARE(restored.Paths(), QStringList({FilePath(5), FilePath(4), FilePath(2), FilePath(1)}));
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("drive and backslashes") << QStringLiteral("C:\\Data\\Plans\\north.cvr");
        QTest::newRow("forward slashes") << QStringLiteral("/home/planner/plans/south.cvr");
        QTest::newRow("network share") << QStringLiteral("\\\\server\\share\\plans\\east.cvr");
        // Commas, semicolons, equals signs and # can have a meaning of their own in an INI file,
        // so they must be escaped or quoted to come back as part of the path.
        QTest::newRow("list and key characters") << QStringLiteral("C:\\Plans, 2017\\a;b=c #1.cvr");
        QTest::newRow("quotes and brackets") << QStringLiteral("C:\\[Plans]\\\"west\" 'x'.cvr");
        // Blanks around an unquoted INI value can be lost in reading, so this path tests that both
        // ends survive.
        QTest::newRow("blanks at the ends") << QStringLiteral(" C:\\Plans\\padded.cvr ");
        // QSettings marks specially encoded values with a leading @, so a plain string that starts
        // with one needs escaping.
        QTest::newRow("at sign first") << QStringLiteral("@plans\\at.cvr");
        QTest::newRow("non-ASCII") << QStringLiteral("C:\\Pl\u00E4ne\\Z\u00FCrich \u2013 \u00E9t\u00E9.cvr");
    }
    void roundTrip() {
        QFETCH(QString, path);
        const QString ini = IniPath(QStringLiteral("roundtrip.ini"));
        // Every data row uses the same file name, so keys left by the row before must not be
        // there.
        QFile::remove(ini);
        cMRUList list;
        list.AddMRUItem(FilePath(1));
        // The tested path is added between two plain ones and so ends up under key 1. Damage to
        // its neighbours would show as well.
        list.AddMRUItem(path);
        list.AddMRUItem(FilePath(2));
        {
            QSettings settings(ini, QSettings::IniFormat);
            list.SaveMRUList(settings);
        }
        QSettings settings(ini, QSettings::IniFormat);
        QCOMPARE(settings.childGroups(), QStringList{"MRUFiles"});
        settings.beginGroup(QStringLiteral("MRUFiles"));
        QCOMPARE(settings.childKeys(), QStringList({"0", "1", "2"}));
        QCOMPARE(settings.value(QStringLiteral("1")).toString(), path);
        settings.endGroup();

        cMRUList restored;
        restored.LoadMRUList(settings);
        // Key 0 holds the newest path, and loading must keep that order. Adding the keys one after
        // another at the top would reverse it.
        QCOMPARE(restored.Paths(), list.Paths());
        QCOMPARE(restored.Captions(), list.Captions());
    }

    void loadStopsAtFirstMissingKey_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all ten") << QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
                                 << QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        // Keys 3 and 4 exist but lie behind the gap, so only the first two paths are read.
        QTest::newRow("gap after 1") << QStringList({"0", "1", "3", "4"}) << QStringList({"0", "1"});
        QTest::newRow("no key 0") << QStringList({"1", "2"}) << QStringList();
        QTest::newRow("empty section") << QStringList() << QStringList();
    }
    void loadStopsAtFirstMissingKey() {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, expected);
        const QString ini = IniPath(QStringLiteral("load.ini"));
        QFile::remove(ini);
        QSettings settings(ini, QSettings::IniFormat);
        // The keys are written directly, since SaveMRUList leaves no gaps. Each key is also the
        // file number, so key 3 holds file3.
        for (const QString& key : keys)
            settings.setValue(QStringLiteral("MRUFiles/") + key, FilePath(key.toInt()));

        cMRUList list;
        list.LoadMRUList(settings);
        // When nothing is read, the list must still show its placeholder, so the caption is
        // compared instead of the paths.
        if (expected.isEmpty()) {
            QCOMPARE(list.Captions(), QStringList{"none"});
            return;
        }
        QStringList paths;
        for (const QString& key : expected)
            paths.append(FilePath(key.toInt()));
        QCOMPARE(list.Paths(), paths);
    }

    void saveReplacesTheSection() {
        const QString ini = IniPath(QStringLiteral("replace.ini"));
        QFile::remove(ini);
        QSettings settings(ini, QSettings::IniFormat);
        // Six old keys are stored before a list of two is saved. If keys 2 to 5 survived, the next
        // load would read them as entries.
        for (int key = 0; key < 6; ++key)
            settings.setValue(QStringLiteral("MRUFiles/%1").arg(key), FilePath(key));
        // A key in another section shows that the save clears MRUFiles only.
        settings.setValue(QStringLiteral("Files/Last"), QStringLiteral("kept"));

        cMRUList list;
        list.AddMRUItem(FilePath(7));
        list.AddMRUItem(FilePath(8));
        list.SaveMRUList(settings);
        settings.beginGroup(QStringLiteral("MRUFiles"));
        QCOMPARE(settings.childKeys(), QStringList({"0", "1"}));
        QCOMPARE(settings.value(QStringLiteral("0")).toString(), FilePath(8));
        settings.endGroup();
        QCOMPARE(settings.value(QStringLiteral("Files/Last")).toString(), QStringLiteral("kept"));

        // An unused list stores nothing.
        cMRUList empty;
        empty.SaveMRUList(settings);
        // The placeholder is not written, and the two keys saved before are cleared, so the whole
        // MRUFiles group disappears.
        QCOMPARE(settings.childGroups(), QStringList{"Files"});
    }
};

QTEST_MAIN(TestMRUList)
#include "tst_mrulist.moc"
