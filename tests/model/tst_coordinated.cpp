/*
 * Exercises one coordinated country, with its code, status flags and label, and then the
 * collection that holds such items by key and by position. The helpers build items and turn a
 * thrown AppError into its number, so that error cases fit on one line. The collection tests rest
 * on shared rules: positions start at 1, keys ignore case, and Add writes the key into the item it
 * is given. Later tests remove many items and refill, to show that lookups, counts and iteration
 * still agree, and then check that clones share nothing that can be changed through the copy.
 */
#include "TestSupport.h"
#include "platform/AppError.h"
#include "model/cCoordinatedCountries.h"
#include "model/mCountries.h"

#include <QtTest>

// Coordinated countries and the keyed collection behind them. Labels use
// the ITU country table (code padded to three characters, then the name).

namespace {

// The item has a country but a blank key; the key is filled in when a collection accepts the item.
// Shared ownership lets a test keep its own pointer and look at the same object after Add.
std::shared_ptr<cCoordinatedCountry> Country(const QString& code) {
    auto item = std::make_shared<cCoordinatedCountry>();
    item->setCountry(code);
    return item;
}

// Gives 0 when the call throws nothing, so a comparison with a nonzero number also proves that it
// threw. Only AppError is caught; another exception type would leave the helper and fail the test.
long ErrorNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace

class TestCoordinated : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        // The labels test takes its country names from this table, so it has to be filled before
        // that test runs. Qt Test calls initTestCase once, ahead of the other slots.
        mCountries::FillCountries();
    }

    // Two rules decide what is stored. With an equals sign after at least one character,
    // everything before it is kept uncut, so ABCD=P gives ABCD. Otherwise the first three
    // characters are kept, so GERMANY gives GER, which is a cut and not a table lookup. An equals
    // sign in first place does not split the text, and =X stays whole.
    void countrySetter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("F=A") << "F=A"
                             << "F";
        QTest::newRow("HOL") << "HOL"
                             << "HOL";
        QTest::newRow("GERMANY") << "GERMANY"
                                 << "GER";
        QTest::newRow("=X") << "=X"
                            << "=X";
        QTest::newRow("long code before =") << "ABCD=P"
                                            << "ABCD";
        QTest::newRow("empty") << ""
                               << "";
    }
    void countrySetter() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        cCoordinatedCountry item;
        item.setCountry(text);
        QCOMPARE(item.Country(), stored);
    }

    void status_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("rejected");
        QTest::addColumn<QString>("letter");
        QTest::newRow("R") << "R" << false << true << "R";
        QTest::newRow("P") << "P" << true << false << "P";
        QTest::newRow("A") << "A" << false << false << "A";
        // The match is exact: a lower-case letter or a trailing blank is neither R nor P, and
        // other text counts as accepted, with both flags off and the letter A.
        QTest::newRow("lower r") << "r" << false << false << "A";
        QTest::newRow("R with blank") << "R " << false << false << "A";
    }
    void status() {
        QFETCH(QString, status);
        QFETCH(bool, pending);
        QFETCH(bool, rejected);
        QFETCH(QString, letter);
        cCoordinatedCountry item;
        // Both flags start as true so that the test sees SetStatus clear the ones that do not
        // apply. From a fresh item, a version that only sets flags would pass as well.
        item.setCoordinationPending(true);
        item.setCoordinationRejected(true);
        item.SetStatus(status);
        QCOMPARE(item.CoordinationPending(), pending);
        QCOMPARE(item.CoordinationRejected(), rejected);
        QCOMPARE(item.GetStatus(), letter);
    }

    void labels_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("rejected");
        QTest::addColumn<QString>("label");
        // The code is padded to three characters and a blank follows, which puts three blanks
        // between F and the bracket.
        QTest::newRow("F pending") << "F" << true << false << "F   (France) - Coordination pending";
        // When both flags are set the label reports the rejection, not the pending state. The
        // country name contains a no-break space, written as an escape so that the expected text
        // doesn't hang on the encoding of the source.
        QTest::newRow("both flags")
            << "HOL" << true << true
            << QString::fromUtf16(u"HOL (Netherlands\u00A0(Kingdom of the)) - Coordination rejected");
        QTest::newRow("plain") << "SWE" << false << false << "SWE (Sweden)";
        // A code that the table lacks gives an empty label, without even the suffix for the
        // pending flag. The next row shows that the table lookup, unlike the collection's keys,
        // respects case.
        QTest::newRow("not in table") << "XYZ" << true << false << "";
        QTest::newRow("lower case") << "f" << false << false << "";
        // An empty code does find a row, the first one, and its label is three blanks. Callers
        // can't treat an empty code like an unknown one.
        QTest::newRow("empty code is row 0") << "" << false << false << "   ";
    }
    void labels() {
        QFETCH(QString, code);
        QFETCH(bool, pending);
        QFETCH(bool, rejected);
        QFETCH(QString, label);
        cCoordinatedCountry item;
        item.setCountry(code);
        item.setCoordinationPending(pending);
        item.setCoordinationRejected(rejected);
        QCOMPARE(item.GetLabel(), label);
    }

    void collection() {
        cCoordinatedCountries countries;
        auto france = Country(QStringLiteral("F"));
        countries.Add(france, QStringLiteral("F"));
        countries.Add(Country(QStringLiteral("D")), QStringLiteral("D"));
        countries.Add(Country(QStringLiteral("HOL")), QStringLiteral("HOL"));
        QCOMPARE(france->Key(), QStringLiteral("F"));
        QCOMPARE(countries.Count(), 3);
        QCOMPARE(countries.Item(2).Country(), QStringLiteral("D"));
        // Comparing addresses shows that the collection holds the very object passed to Add, and
        // that Item returns a reference to it and not to a copy.
        QCOMPARE(&countries.Item(QStringLiteral("f")), france.get());
        QVERIFY(countries.InCollection(QStringLiteral("f")));
        QVERIFY(countries.InCollection(3));
        QVERIFY(!countries.InCollection(4));
        QVERIFY(!countries.InCollection(0));
        QVERIFY(!countries.InCollection(QStringLiteral("E")));
        QVERIFY(!countries.InCollection(QString()));

        // Keys ignore case, so f collides with the F already present and gives error 457. An
        // unknown key gives error 5 for both Item and Remove, and a position outside the
        // collection gives 9. The count afterwards proves that none of these failures changed the
        // contents.
        QCOMPARE(ErrorNumber([&] { countries.Add(Country(QStringLiteral("F")), QStringLiteral("f")); }),
                 457L);
        QCOMPARE(ErrorNumber([&] { countries.Item(QStringLiteral("E")); }), 5L);
        QCOMPARE(ErrorNumber([&] { countries.Item(4); }), 9L);
        QCOMPARE(ErrorNumber([&] { countries.Remove(QStringLiteral("E")); }), 5L);
        QCOMPARE(countries.Count(), 3);

        // A removal closes the gap: HOL moves from position 3 to 2, and to position 1 once the
        // first item is removed too. A position is therefore valid only until the next removal
        // before it.
        countries.Remove(QStringLiteral("d"));
        QStringList order;
        for (const cCoordinatedCountry& c : countries)
            order << c.Country();
        QCOMPARE(order, QStringList({QStringLiteral("F"), QStringLiteral("HOL")}));
        countries.Remove(1);
        QCOMPARE(countries.Item(1).Country(), QStringLiteral("HOL"));
        countries.Clear();
        QCOMPARE(countries.Count(), 0);
    }

    void blankKeyIsRefused() {
        cCoordinatedCountries countries;
        auto item = Country(QStringLiteral("F"));
        try {
            countries.Add(item, QString());
            QFAIL("a blank key was accepted");
        } catch (const AppError& e) {
            QCOMPARE(e.Description(),
                     QStringLiteral("Can't add CoordinatedCountry because the key is blank"));
        }
        // Add has to check the key before it touches anything, since the refused item must be
        // neither stored nor given a key.
        QCOMPARE(countries.Count(), 0);
        QCOMPARE(item->Key(), QString());
    }

    // Beyond a handful of items lookups go through an index; removals in
    // between must keep keys, positions and order right.
    void largeCollectionWithRemovals() {
        cCoordinatedCountries countries;
        for (int i = 0; i < 300; ++i)
            countries.Add(Country(QStringLiteral("C%1").arg(i)), QStringLiteral("Key%1").arg(i));
        // Takes out Key0, Key3 and so on up to Key297, 100 of the 300 items. Key1 and Key2 become
        // the first two positions, and Key299 is the last.
        for (int i = 0; i < 300; i += 3)
            countries.Remove(QStringLiteral("KEY%1").arg(i));
        QCOMPARE(countries.Count(), 200);
        QCOMPARE(countries.Item(1).Key(), QStringLiteral("Key1"));
        QCOMPARE(countries.Item(200).Key(), QStringLiteral("Key299"));
        QVERIFY(!countries.InCollection(QStringLiteral("key3")));
        QVERIFY(countries.InCollection(QStringLiteral("key4")));
        countries.Remove(2); // Key2
        QVERIFY(!countries.InCollection(QStringLiteral("Key2")));
        // The item was built with country C298, which the setter cut to its first three
        // characters, C29. The key keeps its full length.
        QCOMPARE(countries.Item(QStringLiteral("key298")).Country(), QStringLiteral("C29"));
        // A removed key can be used again, and the new item goes to the end and not to the old
        // place of Key3.
        countries.Add(Country(QStringLiteral("X")), QStringLiteral("Key3"));
        QCOMPARE(countries.Item(countries.Count()).Key(), QStringLiteral("Key3"));
        // Counts by iterating, because the iterator has to pass over removed slots; the result
        // must agree with Count.
        int n = 0;
        for (const cCoordinatedCountry& c : countries) {
            Q_UNUSED(c);
            ++n;
        }
        QCOMPARE(n, countries.Count());
    }

    // Emptying an indexed collection leaves removed slots behind; the next Add
    // must not index them under a blank key.
    void refillAfterEmptyingLargeCollection() {
        cCoordinatedCountries countries;
        for (int i = 0; i < 12; ++i)
            countries.Add(Country(QStringLiteral("C%1").arg(i)), QStringLiteral("Key%1").arg(i));
        for (int i = 0; i < 12; ++i)
            countries.Remove(QStringLiteral("Key%1").arg(i));
        QCOMPARE(countries.Count(), 0);
        countries.Add(Country(QStringLiteral("F")), QStringLiteral("F"));
        QCOMPARE(countries.Count(), 1);
        QVERIFY(!countries.InCollection(QString()));
        // A removed slot must not answer to a blank key. Were one indexed that way, Item would
        // hand out a slot without an item, and Remove could lower the count for something already
        // gone.
        QCOMPARE(ErrorNumber([&] { countries.Item(QString()); }), 5L);
        QCOMPARE(ErrorNumber([&] { countries.Remove(QString()); }), 5L);
        QCOMPARE(countries.Count(), 1);
        QStringList keys;
        for (const cCoordinatedCountry& c : countries)
            keys << c.Key();
        QCOMPARE(keys, QStringList{QStringLiteral("F")});
        QCOMPARE(countries.Item(QStringLiteral("f")).Country(), QStringLiteral("F"));
        countries.Remove(QStringLiteral("F"));
        QCOMPARE(countries.Count(), 0);
    }

    void cloneIsDeep() {
        cCoordinatedCountries countries;
        auto france = Country(QStringLiteral("F"));
        france->SetStatus(QStringLiteral("P"));
        countries.Add(france, QStringLiteral("F"));
        countries.Add(Country(QStringLiteral("D")), QStringLiteral("D"));

        auto copy = countries.Clone();
        QCOMPARE(copy->Count(), 2);
        QCOMPARE(copy->Item(1).Key(), QStringLiteral("F"));
        QVERIFY(copy->Item(1).CoordinationPending());
        QCOMPARE(copy->Item(2).Country(), QStringLiteral("D"));
        // Changes the copy in both ways that matter, inside an item and in the list itself. The
        // original must keep status P and both its items, so Clone has to copy the items and not
        // just the pointers to them.
        copy->Item(QStringLiteral("F")).SetStatus(QStringLiteral("R"));
        copy->Remove(QStringLiteral("D"));
        QCOMPARE(france->GetStatus(), QStringLiteral("P"));
        QCOMPARE(countries.Count(), 2);

        auto single = france->Clone();
        QCOMPARE(single->Key(), QStringLiteral("F"));
        single->setCountry(QStringLiteral("E"));
        QCOMPARE(france->Country(), QStringLiteral("F"));
    }
};

QTEST_GUILESS_MAIN(TestCoordinated)
#include "tst_coordinated.moc"
