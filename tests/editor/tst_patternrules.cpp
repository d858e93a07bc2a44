#include "TestSupport.h"
#include "editor/mPatternRules.h"
#include "model/cBCStation.h"

#include <QtTest>

namespace {

using mDraftValue::Source;
using mPatternRules::Plane;
using mPatternRules::Planes;

// The stored losses of the record's planes: H 3 x bearing index mod 11,
// V 5 x bearing index mod 13.
double StoredLoss(int plane, int i) {
    return plane == 0 ? (i * 3) % 11 : (i * 5) % 13;
}

int PolarisationOf(QChar letter) {
    return letter == u'H' ? bcpHorizontal : letter == u'V' ? bcpVertical : bcpMixed;
}

// "M patterns envelope": the polarisation letter, then "patterns" (both
// planes stored), "envelope" (an antenna of 6 dBi and 60 degrees turned to
// 120 degrees at 225.648 MHz, where the envelope applies), "fm" (the same
// antenna at 98.5 MHz, where it does not) or "narrow" (10 dBi and 10 degrees
// at 225.648 MHz: the gain lies below the envelope's first side lobe).
void Build(cBCStation& s, const QString& text) {
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    s.setPolarisation(PolarisationOf(parts.value(0).front()));
    if (parts.contains(QStringLiteral("patterns")))
        for (int i = 0; i < 36; ++i) {
            s.setHRPH(i, StoredLoss(0, i));
            s.setHRPV(i, StoredLoss(1, i));
        }
    if (parts.contains(QStringLiteral("envelope")) || parts.contains(QStringLiteral("fm"))) {
        s.setAntennaBeamWidth(60);
        s.setAntennaGain(6);
        s.setAntennaAzimuth(120);
        s.setFrequency(parts.contains(QStringLiteral("fm")) ? 98.5 : 225.648);
    }
    if (parts.contains(QStringLiteral("narrow"))) {
        s.setAntennaBeamWidth(10);
        s.setAntennaGain(10);
        s.setFrequency(225.648);
    }
}

// A list as the user types it: "whole" 36 lines of loss 7 x index mod 9,
// "stored" the record's H pattern, "empty" nothing, else the text with "/"
// for a line break.
QString ListOf(const QString& word) {
    QStringList lines;
    if (word == u"whole" || word == u"stored")
        for (int i = 0; i < 36; ++i)
            lines << QStringLiteral("%1 %2").arg(i * 10).arg(word == u"whole" ? (i * 7) % 9
                                                                              : StoredLoss(0, i));
    else if (word != u"empty")
        return QString(word).replace(u'/', u'\n').replace(u'_', u' ');
    return lines.join(u'\n');
}

// "H user 36 HRP H changed refused one": where the plane came from, the
// points the plot shows and its title; for a plane of the user's, whether
// it changes the record and why OK refuses it; the choice that dropped an
// edit. "H hidden" for a plane the picker's item leaves out.
QString Describe(const Planes& planes, int item, const cBCStation& record) {
    QStringList out;
    for (int p = 0; p < 2; ++p) {
        const Plane shown = mPatternRules::Shown(planes[std::size_t(p)], p, item);
        const Plane& plane = planes[std::size_t(p)];
        QString text = p == 0 ? QStringLiteral("H") : QStringLiteral("V");
        if (!mPatternRules::Keeps(item, p)) {
            text += QStringLiteral(" hidden");
        } else {
            text += plane.From == Source::User   ? QStringLiteral(" user")
                    : plane.From == Source::Rule ? QStringLiteral(" rule")
                                                 : QStringLiteral(" record");
            text += QStringLiteral(" %1 %2").arg(shown.Shown.size()).arg(shown.Title);
            if (mPatternRules::Untaken(plane)) text += QStringLiteral(" untaken");
            if (mPatternRules::Changed(plane, mPatternRules::HeldPattern(record, p))) {
                text += QStringLiteral(" changed");
                const QString problem = mPatternRules::Problem(plane, QStringLiteral("H"), QString());
                if (problem.contains(QStringLiteral("single point"))) text += QStringLiteral(" refused one");
                if (problem.contains(QStringLiteral("no loss at"))) text += QStringLiteral(" refused gaps");
            }
        }
        if (!plane.DroppedBy.isEmpty()) text += QStringLiteral(" dropped by ") + plane.DroppedBy;
        out << text;
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

// The rules of the draft's patterns over a table of records and edits: the
// load, the plot's list, a paste, the polarisation items passed and chosen,
// and the checks OK runs; no window.
class TestPatternRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::InitTestEnvironment(); }

    void rules_data() {
        QTest::addColumn<QString>("record"); // "batch": the batch form's blank planes over a mixed record
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("expected");
        // The load.
        QTest::newRow("stored patterns") << "M patterns"
                                         << ""
                                         << "H record 36 HRP H | V record 36 HRP V";
        QTest::newRow("no pattern: the flat plot") << "M"
                                                   << ""
                                                   << "H rule 36 HRP H | V rule 36 HRP V";
        QTest::newRow("the envelope over stored patterns") << "M patterns envelope"
                                                           << ""
                                                           << "H rule 360 F.699-7 | V rule 360 F.699-7";
        QTest::newRow("the envelope in the plane the polarisation keeps") << "H patterns envelope"
                                                                          << ""
                                                                          << "H rule 360 F.699-7 | V hidden";
        QTest::newRow("no envelope outside its bands") << "M patterns fm"
                                                       << ""
                                                       << "H record 36 HRP H | V record 36 HRP V";
        QTest::newRow("no envelope below its first side lobe") << "M patterns narrow"
                                                               << ""
                                                               << "H record 36 HRP H | V record 36 HRP V";
        // The plot's list.
        QTest::newRow("one line over a stored pattern")
            << "M patterns"
            << "H list 0_3"
            << "H user 36 HRP H untaken changed refused one | V record 36 HRP V";
        QTest::newRow("one line over the flat plot")
            << "M"
            << "H list 0_3"
            << "H user 36 HRP H untaken changed refused one | V rule 36 HRP V";
        QTest::newRow("a point and Enter") << "M patterns"
                                           << "H list 90_10/"
                                           << "H user 1 HRP H changed refused one | V record 36 HRP V";
        QTest::newRow("two lines of angles alone")
            << "M patterns"
            << "H list 0/10"
            << "H user 36 HRP H untaken changed refused one | V record 36 HRP V";
        QTest::newRow("three points leave gaps") << "M patterns"
                                                 << "H list 90_10/180_20/270_10"
                                                 << "H user 3 HRP H changed refused gaps | V record 36 HRP V";
        QTest::newRow("a whole pattern") << "M patterns"
                                         << "H list whole"
                                         << "H user 36 HRP H changed | V record 36 HRP V";
        QTest::newRow("the stored pattern typed again") << "M patterns"
                                                        << "H list stored"
                                                        << "H user 36 HRP H | V record 36 HRP V";
        QTest::newRow("a blank typed after the envelope's last point")
            << "M patterns envelope"
            << "H list given+"
            << "H user 360 F.699-7 | V rule 360 F.699-7";
        QTest::newRow("an emptied list removes the pattern") << "M patterns"
                                                             << "H list empty"
                                                             << "H user 0 HRP H changed | V record 36 HRP V";
        QTest::newRow("an emptied list over none") << "M"
                                                   << "H list empty"
                                                   << "H user 0 HRP H | V rule 36 HRP V";
        // A paste of the source's stored pattern.
        QTest::newRow("the target's own pattern pasted") << "M patterns"
                                                         << "H paste stored"
                                                         << "H user 36 HRP H | V record 36 HRP V";
        QTest::newRow("one line typed over a pasted pattern equal to the own")
            << "M patterns"
            << "H paste stored; H list 0_3"
            << "H user 36 HRP H untaken changed refused one | V record 36 HRP V";
        QTest::newRow("a pasted pattern's list emptied") << "M patterns"
                                                         << "H paste stored; H list empty"
                                                         << "H user 0 HRP H changed | V record 36 HRP V";
        QTest::newRow("none pasted over a stored pattern") << "M patterns"
                                                           << "H paste none"
                                                           << "H user 36 HRP H changed | V record 36 HRP V";
        QTest::newRow("none pasted where the envelope draws")
            << "M patterns envelope"
            << "H paste none"
            << "H user 360 F.699-7 changed | V rule 360 F.699-7";
        // Items passed on the way hide a plane; the draft keeps it.
        QTest::newRow("Vertical passed") << "M patterns"
                                         << "H list whole; item V"
                                         << "H hidden | V record 36 HRP V";
        QTest::newRow("Vertical passed back to Mixed") << "M patterns"
                                                       << "H list whole; item V; item M"
                                                       << "H user 36 HRP H changed | V record 36 HRP V";
        QTest::newRow("batch: Vertical passed back to Mixed")
            << "batch"
            << "H list 90_10; item V; item M"
            << "H user 0 HRP H untaken changed refused one | V record 0 HRP V";
        // The polarisation chosen drops the user's pattern of a plane it
        // leaves out, and says so where something is lost.
        QTest::newRow("Vertical chosen") << "M patterns"
                                         << "H list whole; choose V"
                                         << "H hidden dropped by Vertical | V record 36 HRP V";
        QTest::newRow("Vertical chosen, then Mixed")
            << "M patterns"
            << "H list whole; choose V; choose M"
            << "H record 36 HRP H dropped by Vertical | V record 36 HRP V";
        QTest::newRow("emptied, Vertical chosen, then Horizontal")
            << "M patterns"
            << "H list empty; choose V; choose H"
            << "H record 36 HRP H dropped by Vertical | V hidden";
        QTest::newRow("the stored pattern typed, Vertical chosen, then Mixed")
            << "M patterns"
            << "H list stored; choose V; choose M"
            << "H record 36 HRP H | V record 36 HRP V";
        QTest::newRow("Horizontal chosen keeps the H edit") << "M patterns"
                                                            << "H list whole; choose H"
                                                            << "H user 36 HRP H changed | V hidden";
        QTest::newRow("a pasted pattern, Vertical chosen, then Mixed")
            << "M patterns"
            << "H paste none; choose V; choose M"
            << "H record 36 HRP H dropped by Vertical | V record 36 HRP V";
        QTest::newRow("batch: Vertical chosen, then Mixed")
            << "batch"
            << "H list whole; choose V; choose M"
            << "H record 0 HRP H dropped by Vertical | V record 0 HRP V";
        QTest::newRow("batch: one line, Vertical chosen, then Mixed")
            << "batch"
            << "H list 90_10; choose V; choose M"
            << "H record 0 HRP H dropped by Vertical | V record 0 HRP V";
        QTest::newRow("batch: an emptied list loses nothing")
            << "batch"
            << "H list whole; H list empty; choose V; choose M"
            << "H record 0 HRP H | V record 0 HRP V";
        // A plane the user did not draw follows the record: the envelope of
        // the new polarisation.
        QTest::newRow("Mixed brings the envelope to V") << "H patterns envelope"
                                                        << "choose M"
                                                        << "H rule 360 F.699-7 | V rule 360 F.699-7";
        QTest::newRow("Horizontal, then Mixed: V follows the envelope")
            << "M patterns envelope"
            << "H list whole; choose H; choose M"
            << "H user 36 F.699-7 changed | V rule 360 F.699-7";
    }

    void rules() {
        QFETCH(QString, record);
        QFETCH(QString, edits);
        QFETCH(QString, expected);
        const bool batch = record == u"batch";
        cBCStation s;
        Build(s, batch ? QStringLiteral("M") : record);
        Planes planes = batch ? Planes{mPatternRules::Blank(0), mPatternRules::Blank(1)}
                              : Planes{mPatternRules::Loaded(s, 0), mPatternRules::Loaded(s, 1)};
        // The picker's items are the polarisation codes.
        int item = s.Polarisation();
        for (const QString& edit : edits.split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = edit.trimmed().split(u' ');
            const int p = parts[0] == u"V" ? 1 : 0;
            Plane& plane = planes[std::size_t(p)];
            if (parts[1] == u"list") {
                // "given+": the list as the plot shows it, a blank typed after the last point.
                const QString text =
                    parts[2] == u"given+" ? mPatternRules::ListText(plane, 0) + u' ' : ListOf(parts[2]);
                mPatternRules::ListEdited(plane, text, false, 0);
            } else if (parts[1] == u"paste") {
                const std::unique_ptr<cBCStation> without = s.Clone();
                for (int i = 0; i < 36; ++i)
                    p == 0 ? without->setHRPH(i, UnsetValue) : without->setHRPV(i, UnsetValue);
                mPatternRules::Pasted(plane, p,
                                      parts[2] == u"none" ? QList<double>(36, UnsetValue)
                                                          : mPatternRules::HeldPattern(s, p),
                                      mPatternRules::Loaded(*without, p));
            } else if (parts[0] == u"item") {
                item = PolarisationOf(parts[1].front());
            } else if (parts[0] == u"choose") {
                item = PolarisationOf(parts[1].front());
                // What the form shows for a plane it drops: the record's, as
                // OK would write it with the new polarisation.
                s.setPolarisation(item);
                const Planes dropped = batch
                                           ? Planes{mPatternRules::Blank(0), mPatternRules::Blank(1)}
                                           : Planes{mPatternRules::Loaded(s, 0), mPatternRules::Loaded(s, 1)};
                mPatternRules::PolarisationChosen(planes, item, s.PolarisationToString(), dropped);
                if (!batch)
                    for (std::size_t q = 0; q < 2; ++q)
                        mPatternRules::Follow(planes[q], dropped[q]);
            }
        }
        QCOMPARE(Describe(planes, item, s), expected);
    }

    // The losses OK writes: the plot's at the 36 bearings, the nearest point
    // or on the line between two, unset where the plot gives none; a pasted
    // pattern as the source holds it.
    void written_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("interpolate");
        QTest::addColumn<QString>("expected"); // at 0, 40, 50, 90 and 350 degrees
        QTest::newRow("nearest point") << "0 0/90 6/180 12/270 6/350 0" << false << "0 0 6 6 0";
        QTest::newRow("between the points") << "0 0/90 6/180 12/270 6/350 0" << true << "0 2.667 3.333 6 0";
        QTest::newRow("none beyond the last point") << "0 0/40 3" << false << "0 3 -9999 -9999 -9999";
        QTest::newRow("an emptied list") << "empty" << false << "-9999 -9999 -9999 -9999 -9999";
    }

    void written() {
        QFETCH(QString, list);
        QFETCH(bool, interpolate);
        QFETCH(QString, expected);
        Plane plane = mPatternRules::Blank(0);
        mPatternRules::ListEdited(plane, ListOf(list).replace(u'_', u' '), interpolate, 0);
        const QList<double> losses = mPatternRules::Written(plane);
        QCOMPARE(losses.size(), 36);
        QStringList at;
        for (int bearing : {0, 4, 5, 9, 35})
            at << QString::number(std::round(losses[bearing] * 1000) / 1000);
        QCOMPARE(at.join(u' '), expected);
    }

    // Why OK refuses the user's list over a stored pattern (3 dB at 50
    // degrees), as the single editor refuses a changed plane: a line it
    // cannot read, a bearing left without a point of its own, a loss out of
    // range. A stored loss out of range stays until the list is edited.
    void problems_data() {
        QTest::addColumn<double>("held50"); // the record's loss at 50 degrees
        // "lineNN TEXT": the stored list with its line at NN degrees replaced
        // ("_" a blank, "/" a line break); "removed50": without its line at 50
        // degrees; "stored" and more lines; else the list alone.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        const QString noLoss =
            QStringLiteral("H pattern: no loss at %1. A pattern is kept only with a loss at "
                           "every 10° from 0° to 350°.");
        const QString unread =
            QStringLiteral("H pattern: line 6 \"%1\" cannot be read as an angle and a loss. "
                           "Write each line as an angle, a blank and a loss, or remove the "
                           "line.");
        const QString range = QStringLiteral("H pattern: %1: enter a loss between 0 and 99 dB (0 dB is the "
                                             "pattern's maximum; the station file keeps two digits).");
        QTest::newRow("the stored list") << 3.0 << "stored"
                                         << "";
        QTest::newRow("the 50° line removed") << 3.0 << "removed50" << noLoss.arg("50°");
        QTest::newRow("the 50° line removed, its neighbour's loss equal")
            << 1.0 << "removed50" << noLoss.arg("50°");
        QTest::newRow("letters over the 50° line") << 3.0 << "line50 abc" << noLoss.arg("50°");
        QTest::newRow("an angle alone") << 3.0 << "line50 50" << unread.arg("50") + u'\n' + noLoss.arg("50°");
        QTest::newRow("a minus alone") << 3.0 << "line50 -" << unread.arg("-") + u'\n' + noLoss.arg("50°");
        QTest::newRow("a loss that is no number") << 3.0 << "line50 50_-" << unread.arg("50 -");
        QTest::newRow("two points in a number") << 3.0 << "line50 50_3.2.1" << unread.arg("50 3.2.1");
        QTest::newRow("a blank before the angle")
            << 3.0 << "line50 _50_3" << unread.arg("50 3") + u'\n' + noLoss.arg("0°, 50°");
        QTest::newRow("a number after the loss") << 3.0 << "line50 50_3_4" << unread.arg("50 3 4");
        QTest::newRow("an angle the plot refuses")
            << 3.0 << "line50 800_3" << unread.arg("800 3") + u'\n' + noLoss.arg("50°");
        // A bearing given again, or one at 360° and beyond, is named by its line.
        QTest::newRow("a second line for 0°")
            << 3.0 << "line50 0_5"
            << QStringLiteral("H pattern: line 6 \"0 5\" repeats the bearing of line 1 \"0 0\": give each "
                              "bearing one line.\n") +
                   noLoss.arg("50°");
        QTest::newRow("-10° beside 350°")
            << 3.0 << "stored/-10_4"
            << "H pattern: line 37 \"-10 4\" repeats the bearing of line 36 \"350 6\" (-10° is 350°): give "
               "each bearing one line.";
        QTest::newRow("360° for 0°")
            << 3.0 << "line00 360_0"
            << "H pattern: line 1 \"360 0\" lies at 360° or beyond (360° is 0°): give "
               "its bearing below 360°.";
        QTest::newRow("a blank after the loss") << 3.0 << "line50 50_4_"
                                                << "";
        QTest::newRow("a blank line at the end") << 3.0 << "stored/"
                                                 << "";
        QTest::newRow("a loss of 150 dB") << 3.0 << "line50 50_150" << range.arg("150 dB at 50°");
        QTest::newRow("a loss of -5 dB") << 3.0 << "line50 50_-5" << range.arg("-5 dB at 50°");
        QTest::newRow("99 dB") << 3.0 << "line50 50_99"
                               << "";
        QTest::newRow("99.5 dB") << 3.0 << "line50 50_99.5" << range.arg("99.5 dB at 50°");
        QTest::newRow("0 dB") << 3.0 << "line50 50_0"
                              << "";
        QTest::newRow("pasted text") << 3.0 << "line50 50_tel._52127206915" << unread.arg("50 . 52127206915");
        QTest::newRow("pasted digits")
            << 3.0 << "line50 50_x52127206915" << range.arg("52127206915 dB at 50°");
        QTest::newRow("a point between the bearings out of range")
            << 3.0 << "stored/55_100" << range.arg("100 dB at 55°");
        QTest::newRow("three points span the bearings")
            << 3.0 << "0_1/180_5/350_2" << noLoss.arg("10°-170°, 190°-340°");
        QTest::newRow("a stored 150 dB, untouched") << 150.0 << "stored"
                                                    << "";
        QTest::newRow("a stored 150 dB, another line edited")
            << 150.0 << "line60 60_9" << range.arg("150 dB at 50°");
        QTest::newRow("a stored 150 dB edited to 15") << 150.0 << "line50 50_15"
                                                      << "";
    }

    void problems() {
        QFETCH(double, held50);
        QFETCH(QString, list);
        QFETCH(QString, expected);
        cBCStation s;
        Build(s, QStringLiteral("M patterns"));
        s.setHRPH(5, held50);
        Plane plane = mPatternRules::Loaded(s, 0);
        QStringList lines = mPatternRules::ListText(plane, 0).split(u'\n');
        QString text;
        if (list == u"removed50") {
            lines.removeAt(5);
            text = lines.join(u'\n');
        } else if (list.startsWith(QStringLiteral("line"))) {
            lines[list.mid(4, 2).toInt() / 10] = ListOf(list.mid(7));
            text = lines.join(u'\n');
        } else if (list.startsWith(QStringLiteral("stored"))) {
            text = lines.join(u'\n') + ListOf(list.mid(6));
        } else {
            text = ListOf(list);
        }
        mPatternRules::ListEdited(plane, text, false, 0);
        const QString problem =
            mPatternRules::Changed(plane, mPatternRules::HeldPattern(s, 0))
                ? mPatternRules::Problem(plane, QStringLiteral("H"), QStringLiteral("remove the pattern"))
                : QString();
        QCOMPARE(problem, expected);
    }

    // A paste gives the source's losses as it holds them: one out of range
    // is refused, naming its bearing.
    void pastedLossOutOfRange() {
        QList<double> losses(36, 4);
        losses[9] = 150;
        Plane plane = mPatternRules::Blank(0);
        mPatternRules::Pasted(plane, 0, losses, mPatternRules::Blank(0));
        QVERIFY(mPatternRules::Changed(plane, QList<double>(36, UnsetValue)));
        QCOMPARE(mPatternRules::Problem(plane, QStringLiteral("H"), QString()),
                 QStringLiteral("H pattern: 150 dB at 90°: enter a loss between 0 and 99 dB (0 dB is the "
                                "pattern's maximum; the station file keeps two digits)."));
    }

    void pastedPatternIsWrittenAsHeld() {
        QList<double> losses(36, UnsetValue);
        losses[0] = 1.25;
        losses[18] = 2.5;
        Plane plane = mPatternRules::Blank(1);
        mPatternRules::Pasted(plane, 1, losses, mPatternRules::Blank(1));
        QCOMPARE(mPatternRules::Written(plane), losses);
        QCOMPARE(plane.Shown.size(), 2);
        // Beyond the last point (180 degrees) the plot gives no loss.
        QCOMPARE(mPatternRules::Gaps(plane).size(), 17);
    }

    // The copy reads the plane as the plot shows it: a list the plot does
    // not take goes as typed, a plane the item leaves out gives nothing.
    void copyValues() {
        cBCStation s;
        Build(s, QStringLiteral("M patterns"));
        Plane plane = mPatternRules::Loaded(s, 0);
        QCOMPARE(mPatternRules::ListText(plane, 0).section(u'\n', 1, 1), QStringLiteral("10\t3"));
        QVERIFY(mPatternRules::ValueText(plane, 0).startsWith(QStringLiteral("[0;3;6;")));
        mPatternRules::ListEdited(plane, QStringLiteral("0 3"), false, 0);
        QCOMPARE(mPatternRules::ListText(plane, 0), QStringLiteral("0\t3"));
        QVERIFY(mPatternRules::ValueText(plane, 0).startsWith(QStringLiteral("[0;3;6;")));
        const Plane hidden = mPatternRules::Shown(plane, 0, bcpVertical);
        QCOMPARE(mPatternRules::ListText(hidden, 0), QString());
        QCOMPARE(mPatternRules::ValueText(hidden, 0), QString());
    }
};

QTEST_MAIN(TestPatternRules)
#include "tst_patternrules.moc"
