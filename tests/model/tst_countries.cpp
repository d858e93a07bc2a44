/*
 * Pins down the content and order of the country table g_Countries and shows that a
 * cCoordinatedCountries catalogue can be built from it. The table is global and is filled once in
 * initTestCase, after which the tests read it by row number. Column 0 holds the code and column 1
 * the name. Inserting, removing or moving a row shifts the numbers that rows, runsAreAlphabetical
 * and catalogue rely on.
 */
#include "TestSupport.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include <QSet>
#include <QtTest>

// The ITU country table: 265 rows, row 0 empty, two alphabetical runs with
// SWE out of order at row 149; no-break spaces before parentheses.

class TestCountries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
    }

    void shape() {
        QCOMPARE(g_Countries.size(), std::size_t(265));
        QCOMPARE(g_Countries[0][0], QString());
        QCOMPARE(g_Countries[0][1], QString());
        // The set drops repeated codes, so a size of 264 proves that the codes of rows 1 to 264
        // all differ. The catalogue test uses them as keys.
        QSet<QString> codes;
        for (std::size_t i = 1; i < g_Countries.size(); ++i) {
            QVERIFY(!g_Countries[i][0].isEmpty());
            QVERIFY(!g_Countries[i][1].isEmpty());
            codes.insert(g_Countries[i][0]);
        }
        QCOMPARE(codes.size(), 264);
        // A fill that appended to the existing rows would leave more than 265 here.
        mCountries::FillCountries(); // filling again gives the same table
        QCOMPARE(g_Countries.size(), std::size_t(265));
    }

    // Qt Test runs rows() once for each entry. The sample covers both ends of the two runs, the
    // neighbours of SWE, and names with accents, dashes or no-break spaces, where a wrong text
    // encoding would show.
    void rows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "AFG"
                               << "Afghanistan";
        // Names with characters outside ASCII are given as UTF-16 with escapes, so the expected
        // text doesn't depend on the encoding of the source file, and a no-break space stays
        // visible to the reader.
        QTest::newRow("B") << 14 << "B" << QString::fromUtf16(u"Brazil\u00A0(Federative Republic of)");
        QTest::newRow("D") << 50 << "D" << QString::fromUtf16(u"Germany\u00A0(Federal Republic of)");
        QTest::newRow("G") << 65 << "G"
                           << "United Kingdom of Great Britain and Northern Ireland";
        QTest::newRow("CTI") << 44 << "CTI" << QString::fromUtf16(u"C\u00F4te d'Ivoire\u00A0(Republic of)");
        QTest::newRow("RUS") << 148 << "RUS"
                             << "Russian Federation";
        QTest::newRow("SWE") << 149 << "SWE"
                             << "Sweden";
        QTest::newRow("SDN") << 150 << "SDN" << QString::fromUtf16(u"Sudan\u00A0(Republic of the)");
        QTest::newRow("STP") << 162 << "STP"
                             << QString::fromUtf16(
                                    u"S\u00E3o Tom\u00E9 and Pr\u00EDncipe\u00A0(Democratic Republic of)");
        QTest::newRow("ZWE") << 193 << "ZWE" << QString::fromUtf16(u"Zimbabwe\u00A0(Republic of)");
        QTest::newRow("ABW") << 194 << "ABW"
                             << "Aruba";
        QTest::newRow("AMS") << 197 << "AMS"
                             << QString::fromUtf16(u"Saint Paul\u00A0and\u00A0Amsterdam Islands");
        QTest::newRow("CG7") << 206 << "CG7"
                             << "CUB(Guantanamo) (7)";
        QTest::newRow("GCA") << 216 << "GCA"
                             << QString::fromUtf16(u"United Kingdom\u00A0(Non-metropolitan) \u2013 Region 1");
        QTest::newRow("GCC") << 217 << "GCC" << QString::fromUtf16(u"United Kingdom\u00A0\u2013 Region 3");
        QTest::newRow("ICO") << 227 << "ICO"
                             << "Cocos (Keeling) Islands";
        QTest::newRow("REU") << 249 << "REU"
                             << QString::fromUtf16(u"R\u00E9union\u00A0(French Department of)");
        QTest::newRow("last") << 264 << "XWB"
                              << "West Bank";
    }
    void rows() {
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(g_Countries[std::size_t(row)][0], code);
        QCOMPARE(g_Countries[std::size_t(row)][1], name);
    }

    // Outside CG7 and ICO, the blank before every "(" is a no-break space.
    void noBreakSpaces() {
        // CG7 and ICO must have no no-break space at all. For the other rows an ordinary blank
        // before a parenthesis is an error, reported with the row's code.
        for (std::size_t i = 1; i < g_Countries.size(); ++i) {
            const QString& code = g_Countries[i][0];
            const QString& name = g_Countries[i][1];
            if (code == u"CG7" || code == u"ICO")
                QVERIFY(!name.contains(QChar(0xA0)));
            else
                QVERIFY2(!name.contains(QStringLiteral(" (")), qPrintable(code));
        }
    }

    void runsAreAlphabetical() {
        // Row i is compared with the row before it, so the loop begins at 2. The strict comparison
        // also rejects equal neighbours. A code that is the beginning of another sorts first, as B
        // does before longer codes starting with B.
        for (std::size_t i = 2; i <= 193; ++i) {
            // Row 150 would fail, since SWE sorts after SDN. Both comparisons that involve row 149
            // are left out, and RUS is compared directly with SDN after the loop.
            if (i == 149 || i == 150) continue; // SWE stands between RUS and SDN
            QVERIFY2(g_Countries[i - 1][0] < g_Countries[i][0], qPrintable(g_Countries[i][0]));
        }
        QVERIFY(g_Countries[148][0] < g_Countries[150][0]);
        // The second run begins at row 194 with ABW, which sorts before ZWE in row 193, so that
        // pair is not compared.
        for (std::size_t i = 195; i <= 264; ++i)
            QVERIFY2(g_Countries[i - 1][0] < g_Countries[i][0], qPrintable(g_Countries[i][0]));
    }

    // The catalogue built from rows 1 to 264 under their codes.
    void catalogue() {
        cCoordinatedCountries catalogue;
        for (std::size_t i = 1; i < g_Countries.size(); ++i) {
            auto item = std::make_shared<cCoordinatedCountry>();
            item->setCountry(g_Countries[i][0]);
            // The key is handed over separately from the country code set on the item; both come
            // from column 0.
            catalogue.Add(item, g_Countries[i][0]);
        }
        QCOMPARE(catalogue.Count(), 264);
        QVERIFY(catalogue.InCollection(QStringLiteral("SWE")));
        QVERIFY(catalogue.InCollection(QStringLiteral("B")));
        QVERIFY(catalogue.InCollection(QStringLiteral("XWB")));
        QVERIFY(!catalogue.InCollection(QString()));
        QVERIFY(!catalogue.InCollection(QStringLiteral("XYZ")));
        // Items are numbered from 1 in the order they were added. As row 0 was left out, the item
        // number equals the table row, and 149 is SWE again.
        QCOMPARE(catalogue.Item(149).Country(), QStringLiteral("SWE"));
    }
};

QTEST_GUILESS_MAIN(TestCountries)
#include "tst_countries.moc"
