/*
 * Checks the small helpers used by the analysis commands: a stable sort of rows on one field, a
 * sort of prefixed number texts, and the reading of a radius answer. Each test takes its input and
 * expected result from a data table.
 */
#include "analysis/mSortHelpers.h"

#include <QtTest>

class tst_SortHelpers : public QObject {
    Q_OBJECT

private slots:
    // Ascending on the field, texts without regard to case, equal keys in
    // their first order.
    void sort2DArray_data() {
        QTest::addColumn<QVariantList>("keys");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("numbers") << QVariantList{12.0, 7, 30.5, -1} << QList<int>{3, 1, 0, 2};
        QTest::newRow("equal numbers stay") << QVariantList{5.0, 3.0, 5.0, 3.0} << QList<int>{1, 3, 0, 2};
        QTest::newRow("texts ignore case") << QVariantList{"b", "A", "B", "a"} << QList<int>{1, 3, 0, 2};
        // As text "10" would come before "9"; numeric keys must be compared by value.
        QTest::newRow("numbers by value, not text") << QVariantList{10.0, 9.0} << QList<int>{1, 0};
    }
    void sort2DArray() {
        QFETCH(QVariantList, keys);
        QFETCH(QList<int>, order);
        // Field 0 keeps the original position and field 1 the key, so the positions read back
        // after sorting show where each row went.
        std::vector<QVariantList> entries;
        for (int i = 0; i < keys.size(); ++i)
            entries.push_back({i, keys[i]});
        mSortHelpers::Sort2DArray(entries, 1);
        QList<int> sorted;
        for (const QVariantList& entry : entries)
            sorted << entry[0].toInt();
        QCOMPARE(sorted, order);
    }

    void sortCollection_data() {
        // The prefix is skipped whatever its case and the rest compared as a number. Thus 88.10
        // and 88.1 are equal and keep their order, and the texts themselves stay unchanged.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("by value, prefix any case")
            << QStringList{"F:98.5", "f:100", "F:88.1"} << QStringList{"F:88.1", "F:98.5", "f:100"};
        QTest::newRow("equal values keep their order")
            << QStringList{"F:90", "F:88.10", "F:88.1"} << QStringList{"F:88.10", "F:88.1", "F:90"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void sortCollection() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, sorted);
        mSortHelpers::SortCollection(items, "F:");
        QCOMPARE(items, sorted);
    }

    void readRadius_data() {
        // The whole answer must be a number apart from blanks around it, so "50km" is refused
        // rather than read as 50. An accepted value is rounded, 250.6 to 251.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("radius");
        QTest::newRow("half up") << "49.5" << 50.0;
        QTest::newRow("below half") << "12.4" << 12.0;
        QTest::newRow("blanks around") << " 250.6 " << 251.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("comma") << "49,5" << -1.0;
        QTest::newRow("leading number only") << "50km" << -1.0;
        QTest::newRow("text") << "fifty" << -1.0;
    }
    void readRadius() {
        QFETCH(QString, answer);
        QFETCH(double, radius);
        // A refused answer is an empty optional, shown here as -1, which no accepted row expects.
        QCOMPARE(mSortHelpers::ReadRadius(answer).value_or(-1), radius);
    }
};

QTEST_GUILESS_MAIN(tst_SortHelpers)
#include "tst_sorthelpers.moc"
