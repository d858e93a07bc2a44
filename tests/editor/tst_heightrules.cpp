/*
 * Checks the rules that keep a station's 36 bearing heights and their maximum in step while they
 * are edited. Record turns a short text into a station, Loaded turns the station into Heights,
 * Typed and Emptied apply the edits of the row in order, and Text writes the result back as one
 * line to compare. The expected strings therefore depend on the form that DraftText gives a number
 * as well as on the rules. One further test covers a paste over the whole table.
 */
#include "DraftText.h"
#include "TestSupport.h"
#include "editor/mHeightRules.h"
#include "model/cBCStation.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using mDraftValue::Number;
using mDraftValue::Source;
using mHeightRules::Heights;

// "0=100 9=109 max=118": heights at bearings (index of 10 degrees) and the
// stored maximum.
std::unique_ptr<cBCStation> Record(const QString& text) {
    auto record = std::make_unique<cBCStation>();
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0);
        const double value = part.section(u'=', 1).toDouble();
        if (key == u"max")
            record->setEffHgtMax(value);
        else
            record->setEffHgt(key.toInt(), value);
    }
    return record;
}

// The bearings with a height of their own, those emptied ("5=-u"), and the
// maximum.
QString Text(const Heights& h) {
    QStringList parts;
    for (int i = 0; i < 36; ++i) {
        // A bearing is listed if it has a height or if its height no longer comes from the record.
        // A bearing that the record left empty is skipped, which keeps "0=100 max=100" from
        // listing 35 more entries.
        const Number& own = h.Own[std::size_t(i)];
        if (own.Known() || own.From != Source::Record) parts << QString::number(i) + u'=' + DraftText(own);
    }
    parts << QStringLiteral("max=") + DraftText(h.Maximum);
    return parts.join(u' ');
}

} // namespace

// The rules of the heights and their maximum, over a table of records and
// edits; no window.
class TestHeightRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void rules_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("edits"); // "type 4 120", "empty 0", separated by ";"
        QTest::addColumn<QString>("expected");
        QTest::newRow("as loaded") << "0=100 max=100"
                                   << ""
                                   << "0=100 max=100";
        // Typing one height turns every bearing that only showed the maximum into one with a
        // height of its own: 2 to 8 take 118u, while 0, 9 and 18 keep their loaded values without
        // the mark.
        QTest::newRow("a height over bearings that show the maximum")
            << "0=100 9=109 18=118 max=118"
            << "type 1 90"
            << "0=100 1=90u 2=118u 3=118u 4=118u 5=118u 6=118u 7=118u 8=118u 9=109 10=118u 11=118u 12=118u "
               "13=118u 14=118u 15=118u 16=118u 17=118u 18=118 19=118u 20=118u 21=118u 22=118u 23=118u "
               "24=118u 25=118u 26=118u 27=118u 28=118u 29=118u 30=118u 31=118u 32=118u 33=118u 34=118u "
               "35=118u max=118u";
        QTest::newRow("a bearing's own height typed again is no edit") << "0=100 9=109 18=118 max=118"
                                                                       << "type 18 118"
                                                                       << "0=100 9=109 18=118 max=118";
        // The remaining heights are 100 and 109, yet the maximum stays 118: emptying a box does
        // not recompute a maximum that came from the record.
        QTest::newRow("emptied: the bearing shows the record's maximum") << "0=100 9=109 18=118 max=118"
                                                                         << "empty 18"
                                                                         << "0=100 9=109 18=-u max=118";
        QTest::newRow("a maximum alone, one box emptied: it shows the maximum") << "max=250"
                                                                                << "empty 3"
                                                                                << "3=-u max=250";
        QTest::newRow("every box emptied: no maximum")
            << "0=100 max=100"
            << "empty 0; empty 1; empty 2; empty 3; empty 4; empty 5; empty 6; empty 7; empty 8; empty 9; "
               "empty 10; empty 11; empty 12; empty 13; empty 14; empty 15; empty 16; empty 17; empty 18; "
               "empty 19; empty 20; empty 21; empty 22; empty 23; empty 24; empty 25; empty 26; empty 27; "
               "empty 28; empty 29; empty 30; empty 31; empty 32; empty 33; empty 34; empty 35"
            << "0=-u 1=-u 2=-u 3=-u 4=-u 5=-u 6=-u 7=-u 8=-u 9=-u 10=-u 11=-u 12=-u 13=-u 14=-u 15=-u 16=-u "
               "17=-u 18=-u 19=-u 20=-u 21=-u 22=-u 23=-u 24=-u 25=-u 26=-u 27=-u 28=-u 29=-u 30=-u 31=-u "
               "32=-u 33=-u 34=-u 35=-u max=-u";
        // 287 is the highest height left, and the stored 290 is kept over it.
        QTest::newRow("a stored maximum above the heights stays") << "0=254 1=287 max=290"
                                                                  << "empty 0"
                                                                  << "0=-u 1=287 max=290";
        // Typing 100 over the 460 of bearing 35 makes the maximum a computed one, 450 from bearing
        // 34. Emptying 34 then lowers it to the 440 of bearing 33, unlike the rows where the
        // record's maximum stays.
        QTest::newRow("after a typed height the maximum follows")
            << "0=100 1=120 2=130 3=140 4=150 5=160 6=170 7=180 8=190 9=200 10=210 11=220 12=230 13=240 "
               "14=250 15=260 16=270 17=280 18=290 19=300 20=310 21=320 22=330 23=340 24=350 25=360 26=370 "
               "27=380 28=390 29=400 30=410 31=420 32=430 33=440 34=450 35=460 max=460"
            << "type 35 100; empty 34"
            << "0=100 1=120 2=130 3=140 4=150 5=160 6=170 7=180 8=190 9=200 10=210 11=220 12=230 13=240 "
               "14=250 15=260 16=270 17=280 18=290 19=300 20=310 21=320 22=330 23=340 24=350 25=360 26=370 "
               "27=380 28=390 29=400 30=410 31=420 32=430 33=440 34=-u 35=100u max=440u";
    }

    void rules() {
        QFETCH(QString, record);
        QFETCH(QString, edits);
        QFETCH(QString, expected);
        // The temporary station is destroyed at the end of this statement, so Heights must not
        // refer back to it.
        Heights heights = mHeightRules::Loaded(*Record(record));
        for (const QString& edit : edits.split(u';', Qt::SkipEmptyParts)) {
            // Edits are split at ";" alone, so the blank after it has to be trimmed or parts[0]
            // would be empty and the edit would be taken for an "empty".
            const QStringList parts = edit.trimmed().split(u' ');
            if (parts[0] == u"type")
                mHeightRules::Typed(heights, parts[1].toInt(), parts[2].toDouble());
            else
                mHeightRules::Emptied(heights, parts[1].toInt());
        }
        QCOMPARE(Text(heights), expected);
    }

    // A paste of every bearing gives the target the source's heights and
    // maximum, the maximum above the heights too.
    void pastedWhole() {
        Heights heights = mHeightRules::Loaded(*Record(QStringLiteral("0=100 max=100")));
        std::array<std::optional<double>, 36> own{};
        own[0] = 254;
        own[9] = 287;
        // The highest pasted height is 287, so a maximum of 290 shows that the pasted maximum is
        // taken as given. Bearing 5 has no height in the paste and shows that 290.
        mHeightRules::PastedWhole(heights, own, 290.0);
        QCOMPARE(mHeightRules::Shown(heights, 0), 254.0);
        QCOMPARE(mHeightRules::Shown(heights, 5), 290.0);
        QCOMPARE(heights.Maximum.Value, 290.0);
        // No heights and no maximum in the paste clear the 290 of the paste before it.
        mHeightRules::PastedWhole(heights, {}, std::nullopt);
        QVERIFY(!heights.Maximum.Known());
    }
};

// The test class is declared in a .cpp file, so its moc output is included right after this line;
// without it the link fails.
QTEST_MAIN(TestHeightRules)
#include "tst_heightrules.moc"
