/*
 * Reads two Access samples through cConnection and cRecordset and holds the values against the CSV
 * that mdb-export prints for the same tables. MdbExport runs the tool and ParseCsv splits its
 * output into cells, which readsLikeMdbExport walks in step with the record set. The remaining
 * tests check stored dates at the far ends of the calendar, text comparison without regard to
 * case, and the error raised by attempts to write. initTestCase has to run first, since it sets
 * the folder that Sample builds its paths from.
 */
#include "TestSupport.h"
#include "platform/DbError.h"
#include "platform/cConnection.h"
#include "platform/cRecordset.h"
#include "tst_dbfixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// Reading Access files through mdbtools, checked against mdb-export on the
// two public samples, and the refusal to write them.
class tst_dbaccess : public QObject {
    Q_OBJECT

private:
    // An empty text alone can't tell Null from an empty string; quoted does. A bare empty field is
    // Null, while "" in the CSV is a text of length zero.
    struct Cell {
        QString text;
        bool quoted = false;
    };

    QString m_Folder;

    QString Sample(const QString& name) const { return m_Folder + u'/' + name; }

    static QString AccessText(const QString& path) {
        return QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=") + path;
    }

    // mdb-export's CSV: text quoted (quotes doubled), numbers and dates bare,
    // Null as an empty bare field; line breaks may stand inside quotes.
    static QList<QList<Cell>> ParseCsv(const QString& csv) {
        // One pass with a single state, inQuotes. A row is added only at a line break outside
        // quotes, so the last row has to end with one too. Commas and line breaks inside quotes go
        // into the cell like other characters.
        QList<QList<Cell>> rows;
        QList<Cell> row;
        Cell cell;
        bool inQuotes = false;
        for (qsizetype i = 0; i < csv.size(); ++i) {
            const QChar c = csv[i];
            if (inQuotes) {
                // The doubled quote is tested before the closing one, or the first of the pair
                // would end the text. "a""b" gives a"b, with i moved past the second quote.
                if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                    cell.text += u'"';
                    ++i;
                } else if (c == u'"') {
                    inQuotes = false;
                } else {
                    cell.text += c;
                }
            } else if (c == u'"') {
                inQuotes = true;
                cell.quoted = true;
            } else if (c == u',') {
                row.append(cell);
                cell = Cell();
            } else if (c == u'\n') {
                row.append(cell);
                rows.append(row);
                row.clear();
                cell = Cell();
            } else {
                cell.text += c;
            }
        }
        return rows;
    }

    static QList<QList<Cell>> MdbExport(const QString& file, const QString& table) {
        QProcess p;
        // Both format options get the same pattern, so date cells can be compared with one
        // toString format in readsLikeMdbExport.
        p.start(QStringLiteral("mdb-export"),
                {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                 QStringLiteral("%Y-%m-%d %H:%M:%S"), file, table});
        // A timeout, a failed start or a non-zero exit gives an empty list, which the row count
        // check of the caller then reports.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
        return ParseCsv(QString::fromUtf8(p.readAllStandardOutput()));
    }

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        m_Folder = DbFixture::AccessSamplesFolder();
        // A skip in initTestCase skips the whole class, so machines without the samples don't
        // report failures.
        if (!QFileInfo(m_Folder).isDir())
            QSKIP(qPrintable(QStringLiteral("Access samples not found at %1").arg(m_Folder)));
    }

    void readsLikeMdbExport_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        // The number is the count of data rows, without the CSV's header line.
        QTest::newRow("Jet 4 mdb") << "DateTest.mdb"
                                   << "DateTest" << 6;
        QTest::newRow("ACE accdb") << "ASample.accdb"
                                   << "Asset Items" << 65;
    }
    void readsLikeMdbExport() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, rows);
        if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
            QSKIP("mdb-export is not installed (scripts/setup installs mdbtools)");
        const QList<QList<Cell>> expected = MdbExport(Sample(file), table);
        // The header line makes one row more than the table holds: 6 records give 7 CSV rows.
        QCOMPARE(expected.size(), rows + 1);

        cConnection cn;
        cn.Open(AccessText(Sample(file)));
        QCOMPARE(cn.State(), int(cConnection::adStateOpen));
        QVERIFY(cn.IsReadOnly());
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(table), cn);
        QCOMPARE(rs.RecordCount(), long(rows));
        QStringList header;
        for (const Cell& c : expected[0])
            header << c.text;
        QCOMPARE(rs.FieldNames(), header);

        int dates = 0;
        // r starts at 1 because row 0 is the header. Neither side sorts, so the walk relies on
        // both giving the rows in the same order.
        for (int r = 1; r <= rows; ++r) {
            QVERIFY(!rs.Eof());
            const QList<Cell>& want = expected[r];
            QCOMPARE(want.size(), rs.FieldCount());
            for (int c = 0; c < want.size(); ++c) {
                const QVariant v = rs.Value(c);
                const QString where = QStringLiteral("row %1, %2").arg(r).arg(header[c]);
                if (cRecordset::IsNull(v)) {
                    // Null has to be an empty bare field. An empty quoted one would mean that an
                    // empty text was read as Null.
                    QVERIFY2(want[c].text.isEmpty() && !want[c].quoted, qPrintable(where));
                } else if (v.typeId() == QMetaType::QDateTime) {
                    // mdb-export writes day 00 for dates it cannot convert; those
                    // are checked in extremeDates.
                    if (want[c].text.contains(QStringLiteral("-00 "))) continue;
                    QCOMPARE(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), want[c].text);
                    ++dates;
                } else if (v.typeId() == QMetaType::QString) {
                    QVERIFY2(want[c].quoted, qPrintable(where));
                    QCOMPARE(v.toString(), want[c].text);
                } else {
                    bool ok = false;
                    const double d = want[c].text.toDouble(&ok);
                    QVERIFY2(ok, qPrintable(where));
                    QCOMPARE(v.toDouble(), d);
                }
            }
            rs.MoveNext();
        }
        QVERIFY(rs.Eof());
        // Guards against a run in which no date was compared, for instance because the date cells
        // were all passed over.
        QVERIFY(dates > 0);
    }

    void extremeDates() {
        // Day counts from 30 December 1899 as stored in the file: 2958101,
        // -728, 2 and -463126 days.
        cConnection cn;
        cn.Open(AccessText(Sample(QStringLiteral("DateTest.mdb"))));
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [DateTest] ORDER BY [IDCol]"), cn);
        // Each filter replaces the one before and puts the record set on the matching row.
        rs.setFilter(QStringLiteral("[IDCol] = 2"));
        QCOMPARE(rs.Value(QStringLiteral("LongTextCol")).toString(), QStringLiteral("Year 9999"));
        QCOMPARE(rs.Value(QStringLiteral("DateTimeCol")).toDateTime(),
                 QDateTime(QDate(9999, 1, 1), QTime(0, 0)));
        rs.setFilter(QStringLiteral("[IDCol] = 3"));
        // 365 days of 1898 and 363 days of 1899 up to 30 December make the 728 days before the
        // zero day.
        QCOMPARE(rs.Value(QStringLiteral("DateTimeCol")).toDate(), QDate(1898, 1, 1));
        QCOMPARE(rs.Value(QStringLiteral("TimeCol")).toDate(), QDate(1900, 1, 1));
        rs.setFilter(QStringLiteral("[IDCol] = 4"));
        // QDate counts the Gregorian calendar backwards beyond its introduction, and the expected
        // day is meant in that count.
        QCOMPARE(rs.Value(QStringLiteral("DateTimeCol")).toDate(), QDate(632, 1, 1));
    }

    void comparesTextLikeAccess() {
        // Access compares text without regard to case, in statements and filters.
        cConnection cn;
        cn.Open(AccessText(Sample(QStringLiteral("ASample.accdb"))));
        cRecordset all;
        all.Open(QStringLiteral("SELECT * FROM [Asset Items]"), cn);
        long sales = 0;
        while (!all.Eof()) {
            // This comparison is case sensitive, so the later counts agree only while the sample
            // spells this owner in one way. The field name is given in lower case here and as
            // [Owner] in the statement.
            sales += all.Value(QStringLiteral("owner")).toString() == QLatin1String("Sales");
            all.MoveNext();
        }
        // Without at least one match the comparisons below would hold for 0 = 0 and prove nothing.
        QVERIFY(sales > 0);
        cRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Asset Items] WHERE [Owner] = 'SALES'"), cn);
        QCOMPARE(rs.RecordCount(), sales);
        // The record set stands at its end after the loop. The filter still has to search from the
        // first row.
        all.setFilter(QStringLiteral("[owner] = 'sales'"));
        QCOMPARE(all.RecordCount(), sales);
    }

    void refusesWriting_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("mdb") << "DateTest.mdb";
        QTest::newRow("accdb") << "ASample.accdb";
    }
    void refusesWriting() {
        QFETCH(QString, file);
        const QString table = file.endsWith(QLatin1String(".mdb")) ? QStringLiteral("[DateTest]")
                                                                   : QStringLiteral("[Asset Items]");
        cConnection cn;
        cn.Open(AccessText(Sample(file)));
        cRecordset rs;
        // Optimistic locking asks for a record set that can be changed, so the refusal has to come
        // from the Access connection and not from a read-only lock.
        rs.Open(QStringLiteral("SELECT * FROM ") + table, cn, cRecordset::adOpenStatic,
                cRecordset::adLockOptimistic);
        const long before = rs.RecordCount();
        // Two writes go through the open record set and two run as statements through a second
        // one, as Open also executes statements that return no rows.
        const std::function<void()> writes[] = {
            [&] { rs.AddNew(); },
            [&] { rs.setValue(rs.FieldName(1), QStringLiteral("x")); },
            [&] {
                cRecordset other;
                other.Open(QStringLiteral("DELETE * FROM ") + table, cn);
            },
            [&] {
                cRecordset other;
                other.Open(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET [x] = 1"), cn);
            },
        };
        for (const auto& write : writes) {
            try {
                write();
                QFAIL("no failure");
            } catch (const DbError& e) {
                // The four writes have to fail with the same number, and with a text that names
                // SQLite.
                QCOMPARE(e.Number(), DbError::NotUpdatable);
                QVERIFY(e.Description().contains(QLatin1String("SQLite")));
            }
        }
        QCOMPARE(rs.RecordCount(), before);
        // A refused AddNew or setValue must not leave a half-begun row or change behind.
        QVERIFY(!rs.EditPending());
    }
};

QTEST_GUILESS_MAIN(tst_dbaccess)
#include "tst_dbaccess.moc"
