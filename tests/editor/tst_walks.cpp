#include "EveryControlTable.h"

#include <QtTest>

#include <algorithm>
#include <optional>
#include <random>
#include <set>

// Walks over the record editor: seeded sequences of user actions on the
// controls the form shows at each moment (values typed, picked, chosen,
// ticked, pasted; a frequency into another band and back; polarisations;
// powers in the window's unit; Update; Undo; fields pasted from another
// record), then OK. After every Update and at OK three views agree: the form
// as it showed, the record reopened, and the record reopened after the
// station file is saved and loaded.
//
// The batch form walks too, over three records: each record ends with what
// it held except the controls the form showed as changed, and a record that
// ends with what it held is neither stamped nor counted.
//
// A fixed set of seeds runs by default. CORVADINE_WALK_SEED=n runs that seed
// alone, CORVADINE_WALKS=n the seeds 1 to n. A failing walk is shortened to
// the fewest steps that still fail the same way, and prints its seed and
// those steps.

using namespace EveryControl;

namespace {

// --- the walks ---

enum class Command { Set, Update, Undo, Paste };

struct Action {
    Command command = Command::Set;
    Step step = {};
};

struct Walk {
    quint32 seed = 0;
    // The edited record, or the three records of the batch form (Kinds()).
    std::vector<int> records;
    int powerUnit = 0;
    // A record whose changed fields are copied (Ctrl+J) before the walk, and
    // the changes made there; none when copyFrom is negative.
    int copyFrom = -1;
    QList<Step> copied;
    std::vector<Action> actions;
};

struct Failure {
    QString where; // the command after which the views disagree
    QStringList lines;
    // Two failures are the same when they come at the same command and
    // their first difference is in the same value of the same control.
    QString Signature() const {
        return where.section(u' ', 0, 0) + u'|' +
               (lines.isEmpty() ? QString() : lines.first().section(u':', 0, 0));
    }
};

QString WayText(Way way) {
    switch (way) {
    case Way::Type:
        return QStringLiteral("type into");
    case Way::Memo:
        return QStringLiteral("type at the end of");
    case Way::Pick:
        return QStringLiteral("pick in");
    case Way::Choose:
        return QStringLiteral("choose in");
    case Way::Tick:
        return QStringLiteral("tick");
    case Way::Option:
        return QStringLiteral("click");
    case Way::Date:
        return QStringLiteral("tick or step the date of");
    case Way::Colour:
        return QStringLiteral("choose a colour in");
    case Way::Pattern:
        return QStringLiteral("paste a pattern into");
    case Way::Channel:
        return QStringLiteral("enter a channel in");
    case Way::GridReference:
        return QStringLiteral("enter a grid reference in");
    case Way::PlanReference:
        return QStringLiteral("enter a plan reference in");
    case Way::Skip:
        break;
    }
    return QString();
}

QString Describe(const Step& step) {
    QString text = WayText(Entries().at(step.name).way) + u' ' + Id(step.name, step.index);
    if (!step.value.isEmpty()) text += QStringLiteral(" \"%1\"").arg(step.value);
    return text;
}

QString Describe(const Action& action) {
    switch (action.command) {
    case Command::Update:
        return QStringLiteral("Update");
    case Command::Undo:
        return QStringLiteral("Undo");
    case Command::Paste:
        return QStringLiteral("Ctrl+L (paste the copied fields)");
    case Command::Set:
        break;
    }
    return Describe(action.step);
}

QString Describe(const Walk& walk, bool batch) {
    QStringList records;
    for (int r : walk.records)
        records << QStringLiteral("\"%1\"").arg(QLatin1String(Kinds()[std::size_t(r)].name));
    QStringList lines{QStringLiteral("seed %1: %2 %3, power in %4")
                          .arg(walk.seed)
                          .arg(batch ? QStringLiteral("batch form over") : QStringLiteral("record"),
                               records.join(QStringLiteral(", ")),
                               walk.powerUnit > 0 ? QStringLiteral("dBW") : QStringLiteral("dBkW"))};
    if (walk.copyFrom >= 0) {
        QStringList steps;
        for (const Step& step : walk.copied)
            steps << Describe(step);
        lines << QStringLiteral("  first, on \"%1\": %2, Ctrl+J, Cancel")
                     .arg(QLatin1String(Kinds()[std::size_t(walk.copyFrom)].name),
                          steps.join(QStringLiteral(", ")));
    }
    for (std::size_t i = 0; i < walk.actions.size(); ++i)
        lines << QStringLiteral("  %1. %2").arg(i + 1).arg(Describe(walk.actions[i]));
    lines << QStringLiteral("  then OK");
    return lines.join(u'\n');
}

// The window's power unit for one walk.
class PowerUnit {
public:
    explicit PowerUnit(int unit) { g_PowerUnitIndex = unit; }
    ~PowerUnit() { g_PowerUnitIndex = 0; }
    PowerUnit(const PowerUnit&) = delete;
    PowerUnit& operator=(const PowerUnit&) = delete;
};

// A form that loads records without being shown: the record reopened.
std::unique_ptr<frmRecord>& Viewer() {
    static std::unique_ptr<frmRecord> viewer;
    return viewer;
}

// The colour of a coordination box: the country's state.
QString StateOf(const QLineEdit* box) {
    const QColor colour = box->palette().color(QPalette::Base);
    if (colour == QColor(255, 0, 0)) return QStringLiteral("rejected");
    if (colour == QColor(255, 128, 64)) return QStringLiteral("pending");
    if (colour == QColor(0, 255, 0)) return QStringLiteral("coordinated");
    return colour.name();
}

// The view with the state of every coordinated country beside its code.
View TakeStates(const cRecordForm& f) {
    View view = Take(f);
    QStringList states;
    for (const QLineEdit* box : f.txtCoordination)
        if (!box->text().trimmed().isEmpty()) states << box->text().left(3).trimmed() + u':' + StateOf(box);
    view.values[QStringLiteral("txtCoordination States")] = states.join(u' ');
    return view;
}

View Reopened(const cBCStation& station, int listIndex) {
    cRecordForm& f = Viewer()->Form();
    f.LoadRecord(station, listIndex);
    return TakeStates(f);
}

// What the operational box shows for a record's own flag.
QString OperationalShown(int operational) {
    return QString::number(operational == 0 ? 0 : operational == 1 ? 1 : 2);
}

QString Value(const View& v, const QString& key) {
    const auto it = v.values.find(key);
    return it == v.values.end() ? QString() : it->second;
}

// --- the single editor ---

// What the walk has done since the form was last loaded.
struct Progress {
    std::set<int> typedHeights;
    bool heightsAtLoad = false; // the form showed a height at the load
    bool planes = false;        // a plane power or a polarisation was given
    bool total = false;         // a total was typed
    void Loaded(const View& v) {
        typedHeights.clear();
        planes = false;
        total = false;
        heightsAtLoad = false;
        for (int i = 0; i < 36; ++i)
            heightsAtLoad = heightsAtLoad ||
                            !Value(v, Id(QStringLiteral("txtEffHgt"), i) + QStringLiteral(" Text")).isEmpty();
    }
};

// The view without the height boxes the user left on a record that held no
// heights: a typed height becomes the record's maximum, which the load shows
// in every unset box.
View Comparable(const View& v, const Progress& progress) {
    if (progress.heightsAtLoad) return v;
    View comparable = v;
    for (auto it = comparable.values.begin(); it != comparable.values.end();) {
        const QString id = it->first.section(u' ', 0, 0);
        const bool height = id.startsWith(QLatin1String("txtEffHgt("));
        if (height && !progress.typedHeights.count(id.section(u'(', 1).chopped(1).toInt()))
            it = comparable.values.erase(it);
        else
            ++it;
    }
    return comparable;
}

// The ids of the controls a view shows greyed: the form does not write them,
// so a value typed there and then greyed is not the record's.
QSet<QString> Greyed(const View& v) {
    QSet<QString> ids;
    for (const auto& [key, value] : v.values)
        if (key.endsWith(QLatin1String(" Enabled")) && value == QLatin1String("False"))
            ids.insert(key.section(u' ', 0, 0));
    return ids;
}

// The view without the values of the greyed controls (their state stays).
View WithoutValues(const View& v, const QSet<QString>& ids) {
    View kept = v;
    for (auto it = kept.values.begin(); it != kept.values.end();)
        if (ids.contains(it->first.section(u' ', 0, 0)) && !it->first.endsWith(QLatin1String(" Enabled")))
            it = kept.values.erase(it);
        else
            ++it;
    return kept;
}

// Chooses the steps of a walk from what the form shows.
class Walker {
protected:
    Walker(Walk& walk, std::mt19937* generator) : m_Walk(walk), m_Generator(generator) {}

    // A value for a control, or empty for the table's own.
    QString ValueFor(const cRecordForm& f, const QString& name, bool batch) {
        std::mt19937& g = *m_Generator;
        const auto pick = [&g](const QStringList& items, const QString& not_) {
            QStringList others = items;
            others.removeAll(not_);
            return others[int(g() % others.size())];
        };
        if (name == QLatin1String("txtFrequency") && g() % 3 != 0)
            return pick({QStringLiteral("98.000"), QStringLiteral("225.648"), QStringLiteral("586.000"),
                         QStringLiteral("87.500"), QStringLiteral("108.100")},
                        f.txtFrequency->text());
        if (name == QLatin1String("txtPolarisation"))
            return pick({QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Mixed")},
                        f.txtPolarisation->text());
        if (name == QLatin1String("txtERPH") || name == QLatin1String("txtERPV") ||
            name == QLatin1String("txtTotalERP")) {
            const double power = -10 + int(g() % 400) / 10.0 + (g_PowerUnitIndex > 0 ? 30 : 0);
            // Now and then more decimals than the box shows.
            return g() % 4 == 0 ? QString::number(power + 0.05, 'f', 2) : QString::number(power, 'f', 1);
        }
        if (name == QLatin1String("txtEffHgt")) return QString::number(40 + g() % 900);
        if (batch && name == QLatin1String("txtLatNS"))
            return g() % 2 ? QStringLiteral("N") : QStringLiteral("S");
        if (batch && name == QLatin1String("txtLonEW"))
            return g() % 2 ? QStringLiteral("E") : QStringLiteral("W");
        if (name == QLatin1String("txtChannel"))
            return pick({QStringLiteral("12C"), QStringLiteral("11A"), QStringLiteral("5A"),
                         QStringLiteral("21"), QStringLiteral("39")},
                        QString());
        if (name == QLatin1String("txtFrequencyPlanMasterRecord"))
            return QString::number(1 + g() % Kinds().size());
        if (Entries().at(name).way == Way::Choose) {
            const auto* combo = static_cast<const QComboBox*>(Control(f, name, -1));
            QStringList codes;
            for (int i = 0; i < combo->count(); ++i)
                codes << mPickLists::ItemCode(combo->itemText(i));
            codes.removeAll(QString());
            codes.removeAll(mPickLists::GetComboCode(combo));
            return codes.isEmpty() ? QString() : codes[int(g() % codes.size())];
        }
        return QString();
    }

    // A control the form shows, one member of an array, with its value;
    // the band, the polarisation and the powers come up more often.
    Step ChooseStep(const cRecordForm& f, bool batch) {
        std::mt19937& g = *m_Generator;
        std::vector<Step> steps;
        for (const auto& [name, entry] : Entries()) {
            if (entry.way == Way::Skip) continue;
            std::vector<int> shown;
            for (int index : Members(name))
                if (NotShownReason(f, name, index).isEmpty()) shown.push_back(index);
            if (shown.empty()) continue;
            // The batch form takes a coordinate whole (see BatchWalk::Choose):
            // its boxes alone come up seldom.
            const bool position = kLatitude.contains(name) || kLongitude.contains(name);
            const int weight =
                batch && position && name != QLatin1String("txtNGR") ? (g() % 10 == 0 ? 1 : 0)
                : name == QLatin1String("txtFrequency") || name == QLatin1String("txtPolarisation") ? 3
                : name.startsWith(QLatin1String("txtERP")) || name == QLatin1String("txtTotalERP") ||
                        name == QLatin1String("txtEffHgt") || name == QLatin1String("txtChannel")
                    ? 2
                    : 1;
            for (int w = 0; w < weight; ++w)
                steps.push_back({name, shown[g() % shown.size()]});
        }
        Step step = steps[g() % steps.size()];
        step.value = ValueFor(f, step.name, batch);
        return step;
    }

    Walk& m_Walk;
    std::mt19937* m_Generator;
};

class SingleWalk : Walker {
public:
    SingleWalk(Walk& walk, std::mt19937* generator) : Walker(walk, generator) {}

    // Runs the walk; with a generator it chooses `count` actions as it goes
    // and records those that ran. Gives the first failure.
    std::optional<Failure> Run(int count) {
        Fixture e;
        cRecordForm& f = e.form();
        // Both forms start from the same record, so that a walk does what it
        // does whichever walk ran before it.
        f.LoadRecord(*e.stations.ItemPointer(1), 1);
        Viewer()->Form().LoadRecord(*e.stations.ItemPointer(1), 1);
        if (m_Generator) Prepare();
        const PowerUnit unit(m_Walk.powerUnit);
        if (m_Generator && m_Walk.copyFrom >= 0) ChooseCopied(e);
        if (m_Walk.copyFrom >= 0) {
            e.Open(e.stations, *e.list, m_Walk.copyFrom);
            for (const Step& step : m_Walk.copied) {
                QString why;
                if (NotShownReason(f, step.name, step.index).isEmpty())
                    SetNewValue(e, step.name, step.index, why, step.value);
            }
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &e.window, Qt::Key_J, Qt::ControlModifier);
            e.window.cmdCancel_Click();
        }
        const int record = m_Walk.records.front();
        e.Open(e.stations, *e.list, record);
        m_Key = e.stations.ItemPointer(record + 1)->Key();
        m_Written = e.stations.Item(m_Key).StationToString(false);
        m_Progress.Loaded(TakeStates(f));

        std::vector<Action> ran;
        const std::vector<Action> planned = m_Walk.actions;
        const int steps = m_Generator ? count : int(planned.size());
        int updates = 0;
        std::optional<Failure> failure;
        for (int i = 0; i < steps && !failure; ++i) {
            const Action action = m_Generator ? Choose(e) : planned[std::size_t(i)];
            switch (action.command) {
            case Command::Set: {
                if (!NotShownReason(f, action.step.name, action.step.index).isEmpty()) continue;
                QString why;
                if (!SetNewValue(e, action.step.name, action.step.index, why, action.step.value)) continue;
                Note(action.step);
                break;
            }
            case Command::Update:
                failure = Update(e, ++updates);
                break;
            case Command::Undo:
                QTest::mouseClick(f.cmdUndo, Qt::LeftButton);
                failure = Undone(e);
                break;
            case Command::Paste: {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : &e.window, Qt::Key_L, Qt::ControlModifier);
                m_Progress.planes = true;
                // A pasted total counts as typed.
                m_Progress.total =
                    m_Progress.total || e.window.CopiedFields().contains(QLatin1String("txtTotalERP"));
                break;
            }
            }
            ran.push_back(action);
        }
        m_Walk.actions = ran;
        if (!failure) failure = Ok(e);
        return failure;
    }

private:
    // Chooses the record, the power unit and the record whose changed
    // fields are copied first.
    void Prepare() {
        std::mt19937& g = *m_Generator;
        const int kinds = int(Kinds().size());
        m_Walk.records = {int(g() % kinds)};
        m_Walk.powerUnit = g() % 3 == 0 ? 1 : 0;
        if (g() % 4 == 0) m_Walk.copyFrom = (m_Walk.records.front() + 1 + int(g() % (kinds - 1))) % kinds;
    }

    // The changes made on that record before the copy.
    void ChooseCopied(Fixture& e) {
        e.Open(e.stations, *e.list, m_Walk.copyFrom);
        const int changes = 1 + int((*m_Generator)() % 2);
        for (int i = 0; i < changes; ++i)
            m_Walk.copied << ChooseStep(e.form(), false);
        e.window.cmdCancel_Click();
    }

    Action Choose(Fixture& e) {
        std::mt19937& g = *m_Generator;
        const int roll = int(g() % 100);
        if (roll < 15) return {Command::Update};
        if (roll < 20) return {Command::Undo};
        if (roll < 25 && m_Walk.copyFrom >= 0) return {Command::Paste};
        return {Command::Set, ChooseStep(e.form(), false)};
    }

    void Note(const Step& step) {
        if (step.name == QLatin1String("txtEffHgt")) m_Progress.typedHeights.insert(step.index);
        if (step.name == QLatin1String("txtERPH") || step.name == QLatin1String("txtERPV") ||
            step.name == QLatin1String("txtPolarisation"))
            m_Progress.planes = true;
        if (step.name == QLatin1String("txtTotalERP")) m_Progress.total = true;
    }

    int Row(Fixture& e) const { return e.list->RowOfKey(m_Key); }

    // The three views agree: the form as it showed (and, after Update, as it
    // shows), the record reopened, and the record after a save and a load.
    QStringList Agree(Fixture& e, const View& before, const View* after) {
        const cBCStation& station = e.stations.Item(m_Key);
        const View reopened = Reopened(station, Row(e) + 1);
        QStringList lines;
        if (Viewer()->Form().Changed())
            lines << QStringLiteral("reopened: OK would write %1")
                         .arg(QStringList(Viewer()->Form().ChangedFields().values()).join(u' '));
        QTemporaryDir dir;
        cBCStations loaded;
        loaded.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
        const View fromFile = Reopened(loaded.Item(m_Key), Row(e) + 1);
        if (Viewer()->Form().Changed())
            lines << QStringLiteral("from the file: OK would write %1")
                         .arg(QStringList(Viewer()->Form().ChangedFields().values()).join(u' '));

        QSet<QString> greyed = Greyed(before);
        // A record with an antenna beam width shows the reference envelope
        // over a pattern written to it (a rule of the load).
        if (station.AntennaBeamWidth() > 0)
            greyed << QStringLiteral("plotHRPH") << QStringLiteral("plotHRPV");
        const View form = WithoutValues(Comparable(before, m_Progress), greyed);
        lines << Differences(form, WithoutValues(Comparable(reopened, m_Progress), greyed), "form",
                             "reopened") +
                     Differences(form, WithoutValues(Comparable(fromFile, m_Progress), greyed), "form",
                                 "from the file") +
                     Differences(reopened, fromFile, "reopened", "from the file");
        if (after) lines << Differences(*after, reopened, "form after Update", "reopened");
        for (const QString& id : reopened.red - before.red)
            lines << id + QStringLiteral(": red on reopening");
        const QString operational = OperationalShown(station.Operational());
        if (Value(before, QStringLiteral("chkOperational Value")) != operational)
            lines << QStringLiteral("chkOperational Value: form \"%1\", the record's Operational %2")
                         .arg(Value(before, QStringLiteral("chkOperational Value")))
                         .arg(station.Operational());
        if (m_Progress.planes && !m_Progress.total && !TotalDisagrees(reopened).isEmpty())
            lines << QStringLiteral("txtTotalERP Text: reopened ") + TotalDisagrees(reopened);
        return lines;
    }

    std::optional<Failure> Update(Fixture& e, int number) {
        cRecordForm& f = e.form();
        // Pressing the button leaves the focused box first.
        f.cmdSave->setFocus(Qt::MouseFocusReason);
        const View before = TakeStates(f);
        const int beeps = e.ui.Beeps;
        const qsizetype messages = e.ui.Messages.size();
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        const QString where = QStringLiteral("Update %1").arg(number);
        if (e.ui.Beeps != beeps || e.ui.Messages.size() != messages) return Refused(e, where, messages);
        const View after = TakeStates(f);
        const QStringList lines = Agree(e, before, &after);
        if (!lines.isEmpty()) return Failure{where, lines};
        m_Progress.Loaded(after);
        m_Written = e.stations.Item(m_Key).StationToString(false);
        return std::nullopt;
    }

    // A form that cannot write what it shows says why and writes nothing;
    // the walk goes on.
    std::optional<Failure> Refused(Fixture& e, const QString& where, qsizetype messages) {
        QStringList lines;
        if (e.ui.Messages.size() == messages) lines << QStringLiteral("refused without a message");
        if (e.stations.Item(m_Key).StationToString(false) != m_Written)
            lines << QStringLiteral("refused: written all the same (") +
                         e.ui.Messages.mid(messages).join(u'|') + u')';
        if (lines.isEmpty()) return std::nullopt;
        return Failure{where, lines};
    }

    // Undo shows the record as it stands.
    std::optional<Failure> Undone(Fixture& e) {
        const View form = TakeStates(e.form());
        const View reopened = Reopened(e.stations.Item(m_Key), Row(e) + 1);
        const QStringList lines = Differences(form, reopened, "form after Undo", "reopened");
        if (!lines.isEmpty()) return Failure{QStringLiteral("Undo"), lines};
        m_Progress.Loaded(form);
        return std::nullopt;
    }

    std::optional<Failure> Ok(Fixture& e) {
        cRecordForm& f = e.form();
        f.cmdOK->setFocus(Qt::MouseFocusReason);
        const View before = TakeStates(f);
        const qsizetype messages = e.ui.Messages.size();
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        if (e.window.isVisible()) {
            std::optional<Failure> failure = Refused(e, QStringLiteral("OK"), messages);
            e.window.cmdCancel_Click();
            return failure;
        }
        const QStringList lines = Agree(e, before, nullptr);
        if (!lines.isEmpty()) return Failure{QStringLiteral("OK"), lines};
        return std::nullopt;
    }

    QString m_Key;
    // The record as the form last wrote or loaded it.
    QString m_Written;
    Progress m_Progress;
};

// --- the batch form ---

bool PropertyKey(const QString& key) {
    return !key.endsWith(QLatin1String(" Enabled")) && !key.endsWith(QLatin1String(" Shown"));
}

// The boxes of one coordinate, which the batch form writes together.
bool SameCoordinate(const QString& a, const QString& b) {
    const auto family = [](const QString& name) {
        return name == QLatin1String("txtNGR") ? 0
               : kLatitude.contains(name)      ? 1
               : kLongitude.contains(name)     ? 2
                                               : 0;
    };
    return family(a) != 0 && family(a) == family(b);
}

class BatchWalk : Walker {
public:
    BatchWalk(Walk& walk, std::mt19937* generator) : Walker(walk, generator) {}

    std::optional<Failure> Run(int count) {
        Fixture e;
        cRecordForm& f = e.form();
        f.LoadRecord(*e.stations.ItemPointer(1), 1);
        Viewer()->Form().LoadRecord(*e.stations.ItemPointer(1), 1);
        if (m_Generator) Prepare();
        const PowerUnit unit(m_Walk.powerUnit);
        std::map<int, View> before;
        std::map<int, QString> records;
        for (int r : m_Walk.records) {
            before[r] = Reopened(*e.stations.ItemPointer(r + 1), r + 1);
            records[r] = e.stations.ItemPointer(r + 1)->StationToString(false);
        }
        e.list->SetAllHighlighted(false);
        for (int r : m_Walk.records)
            e.list->SetHighlighted(r, true);

        View blank, shown;
        bool refused = false;
        frmRecord::SetDisplayRunner([&](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
            blank = TakeStates(f);
            std::vector<Action> ran;
            const std::vector<Action> planned = m_Walk.actions;
            const int steps = m_Generator ? count : int(planned.size());
            for (int i = 0; i < steps; ++i) {
                const std::vector<Action> actions =
                    m_Generator ? Choose(f) : std::vector{planned[std::size_t(i)]};
                for (const Action& action : actions) {
                    const Step& step = action.step;
                    QString why;
                    if (NotShownReason(f, step.name, step.index).isEmpty() &&
                        SetNewValue(e, step.name, step.index, why, step.value))
                        ran.push_back(action);
                }
            }
            m_Walk.actions = ran;
            f.cmdOK->setFocus(Qt::MouseFocusReason);
            shown = TakeStates(f);
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
            // A form that cannot write what it shows says so and stays open.
            if (w.isVisible()) {
                refused = true;
                w.cmdCancel_Click();
            }
        });
        const qsizetype messages = e.ui.Messages.size();
        const int counted = e.window.BatchUpdate(e.stations, e.list.get());
        frmRecord::SetDisplayRunner([](frmRecord& w) {
            w.show();
            w.activateWindow();
            QApplication::setActiveWindow(&w);
        });

        QStringList lines;
        const auto unchanged = [&] {
            for (int r : m_Walk.records)
                if (e.stations.ItemPointer(r + 1)->StationToString(false) != records[r])
                    lines << QStringLiteral("record %1: written").arg(r + 1);
            if (counted != 0) lines << QStringLiteral("counted %1").arg(counted);
        };
        if (refused) {
            if (e.ui.Messages.size() == messages) lines << QStringLiteral("refused without a message");
            unchanged();
            if (lines.isEmpty()) return std::nullopt;
            return Failure{QStringLiteral("OK refused"), lines};
        }

        // The controls the form showed as changed.
        std::set<QString> changed;
        for (const auto& [key, value] : shown.values)
            if (PropertyKey(key) && Value(blank, key) != value) changed.insert(key.section(u' ', 0, 0));
        QSet<QString> names;
        for (const QString& id : changed)
            names.insert(id.section(u'(', 0, 0));
        const auto derived = [&names](const QString& key) {
            return std::any_of(names.begin(), names.end(),
                               [&key](const QString& n) { return Derived(key, n); });
        };
        // A changed control shows itself what the form showed, unless
        // another changed control decides it (a coordinate's boxes go
        // together).
        const auto itself = [&](const QString& key) {
            const QString id = key.section(u' ', 0, 0);
            const QString name = ControlName(key);
            // The countries are added to each record's own, in its states.
            if (!PropertyKey(key) || !changed.count(id) || !Entries().at(name).settles.isEmpty() ||
                name == QLatin1String("txtCoordination"))
                return false;
            return std::none_of(names.begin(), names.end(), [&](const QString& other) {
                return other != name && !SameCoordinate(name, other) &&
                       (Entries().at(other).derived.contains(name) ||
                        Entries().at(other).settles.contains(name));
            });
        };
        bool settles = names.contains(kNoMatches);
        bool total = false;
        for (const QString& n : names) {
            settles = settles || !Entries().at(n).settles.isEmpty();
            total = total || n == QLatin1String("txtTotalERP") ||
                    Entries().at(n).derived.contains(QStringLiteral("txtTotalERP"));
        }

        std::map<int, View> reopened;
        int stamped = 0;
        for (int r : m_Walk.records) {
            const cBCStation& station = *e.stations.ItemPointer(r + 1);
            const bool stamp = station.LastModifiedBy() == QLatin1String("HOST\\editor");
            stamped += stamp;
            reopened[r] = Reopened(station, r + 1);
            const View& now = reopened[r];
            const QString where = QStringLiteral("record %1 ").arg(r + 1);
            // A record with an antenna beam width shows the reference envelope
            // over a pattern written to it (a rule of the load).
            const bool envelope = station.AntennaBeamWidth() > 0;
            bool patternWritten = false;
            for (const auto& [key, value] : now.values) {
                if (envelope && ControlName(key).startsWith(QLatin1String("plotHRP")) &&
                    changed.count(key.section(u' ', 0, 0))) {
                    patternWritten = true;
                    continue;
                }
                if (!derived(key)) {
                    if (value != Value(before[r], key))
                        lines << where + QStringLiteral("%1: before \"%2\", reopened \"%3\"")
                                             .arg(key, Value(before[r], key), value);
                    continue;
                }
                if (!itself(key)) continue;
                const QString id = key.section(u' ', 0, 0);
                if (Value(now, id + QStringLiteral(" Enabled")) == QLatin1String("False")) continue;
                const QString expected = ControlName(key) == kNoMatches
                                             ? cRecordForm::PlanReferenceText(station, Value(shown, key))
                                             : Value(shown, key);
                if (value != expected)
                    lines << where + QStringLiteral("%1: batch form \"%2\", reopened \"%3\"")
                                         .arg(key, expected, value);
            }
            // A record keeps its countries and takes those of the form.
            for (const QString& code :
                 Value(shown, QStringLiteral("txtCoordination Codes")).split(u' ', Qt::SkipEmptyParts))
                if (!Value(now, QStringLiteral("txtCoordination Codes")).split(u' ').contains(code))
                    lines << where +
                                 QStringLiteral("txtCoordination Codes: batch form \"%1\", reopened \"%2\"")
                                     .arg(Value(shown, QStringLiteral("txtCoordination Codes")),
                                          Value(now, QStringLiteral("txtCoordination Codes")));
            if (total && !TotalDisagrees(now).isEmpty())
                lines << where + QStringLiteral("txtTotalERP Text: reopened ") + TotalDisagrees(now);
            // A record is stamped exactly when one of its fields changed, and
            // one that shows what it showed holds what it held.
            std::unique_ptr<cBCStation> unstamped = station.Clone();
            unstamped->setLastModifiedBy(QStringLiteral("HOST\\before"));
            unstamped->setLastModifiedDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
            const bool fieldsChanged = unstamped->StationToString(false) != records[r];
            if (stamp != fieldsChanged)
                lines << where + (stamp ? QStringLiteral("stamped: stamped, its fields unchanged")
                                        : QStringLiteral("stamped: its fields changed, not stamped"));
            if (!settles && !patternWritten && stamp &&
                Differences(before[r], now, "before", "reopened").isEmpty())
                lines << where + QStringLiteral("stamped: shows what it showed, but was stamped");
        }
        if (counted != stamped) lines << QStringLiteral("counted: %1, stamped %2").arg(counted).arg(stamped);

        QTemporaryDir dir;
        cBCStations loaded;
        loaded.LoadStations(Saved(e.stations, dir.filePath(QStringLiteral("list.cvr"))), false);
        for (int r : m_Walk.records)
            for (const QString& line :
                 Differences(reopened[r], Reopened(loaded.Item(QStringLiteral("ID:%1").arg(r + 1)), r + 1),
                             "reopened", "from the file"))
                lines << QStringLiteral("record %1 ").arg(r + 1) + line;
        if (lines.isEmpty()) return std::nullopt;
        return Failure{QStringLiteral("OK"), lines};
    }

private:
    // Three records: one that holds heights, often one without a stored
    // total, and any other.
    void Prepare() {
        std::mt19937& g = *m_Generator;
        std::vector<int> heights, noTotal;
        for (int k = 0; k < int(Kinds().size()); ++k) {
            const QLatin1String name(Kinds()[std::size_t(k)].name);
            if (kHeightRecords.contains(name) ||
                name == QLatin1String("band edge with own aeronautical values"))
                heights.push_back(k);
            if (name == QLatin1String("planes without a stored total") ||
                name == QLatin1String("mixed with only a total"))
                noTotal.push_back(k);
        }
        const int kinds = int(Kinds().size());
        std::vector<int> records{heights[g() % heights.size()]};
        const auto add = [&records](int r) {
            if (std::find(records.begin(), records.end(), r) == records.end()) records.push_back(r);
        };
        if (g() % 2) add(noTotal[g() % noTotal.size()]);
        while (records.size() < 3)
            add(int(g() % kinds));
        std::sort(records.begin(), records.end());
        m_Walk.records = records;
        m_Walk.powerUnit = g() % 3 == 0 ? 1 : 0;
    }

    // One control, or the four boxes of a coordinate at once.
    std::vector<Action> Choose(const cRecordForm& f) {
        std::mt19937& g = *m_Generator;
        if (g() % 8 == 0) {
            const bool latitude = g() % 2;
            const auto two = [&g](int below) {
                return QStringLiteral("%1").arg(int(g() % below), 2, 10, QLatin1Char('0'));
            };
            const QString degrees =
                latitude ? two(90) : QStringLiteral("%1").arg(int(g() % 180), 3, 10, QLatin1Char('0'));
            const QString minutes = two(60);
            const QString seconds = two(60);
            const QString hemisphere = latitude ? (g() % 2 ? QStringLiteral("N") : QStringLiteral("S"))
                                                : (g() % 2 ? QStringLiteral("E") : QStringLiteral("W"));
            const QStringList boxes =
                latitude ? QStringList{QStringLiteral("txtLatDeg"), QStringLiteral("txtLatMin"),
                                       QStringLiteral("txtLatSec"), QStringLiteral("txtLatNS")}
                         : QStringList{QStringLiteral("txtLonDeg"), QStringLiteral("txtLonMin"),
                                       QStringLiteral("txtLonSec"), QStringLiteral("txtLonEW")};
            const QStringList values{degrees, minutes, seconds, hemisphere};
            // Now and then without its degrees or its hemisphere, which the
            // form refuses.
            const int left = g() % 10 == 0 ? (g() % 2 ? 0 : 3) : -1;
            std::vector<Action> actions;
            for (int i = 0; i < 4; ++i)
                if (i != left) actions.push_back({Command::Set, {boxes[i], -1, values[i]}});
            return actions;
        }
        return {{Command::Set, ChooseStep(f, true)}};
    }
};

// --- seeds and shortening ---

std::vector<quint32> Seeds(quint32 first, int count, const std::set<quint32>& heldOut) {
    std::vector<quint32> seeds;
    if (const QByteArray one = qgetenv("CORVADINE_WALK_SEED"); !one.isEmpty()) return {one.toUInt()};
    if (const QByteArray many = qgetenv("CORVADINE_WALKS"); !many.isEmpty()) {
        for (quint32 seed = 1; seed <= many.toUInt(); ++seed)
            seeds.push_back(seed);
        return seeds;
    }
    for (quint32 seed = first; seeds.size() < std::size_t(count); ++seed)
        if (!heldOut.count(seed)) seeds.push_back(seed);
    return seeds;
}

// Drops actions while the walk still fails the same way: halves, then
// smaller pieces, down to single actions; then the fields copied first.
template <typename Runner> Walk Shorten(const Walk& failing, const Failure& failure, Runner run) {
    Walk best = failing;
    const QString signature = failure.Signature();
    const auto fails = [&](Walk candidate) -> std::optional<Walk> {
        const std::optional<Failure> f = run(candidate);
        if (f && f->Signature() == signature) return candidate;
        return std::nullopt;
    };
    // Drops `candidate`'s actions when the walk still fails without them.
    const auto drop = [&](Walk candidate) {
        if (candidate.actions.size() == best.actions.size() && candidate.copyFrom == best.copyFrom)
            return false;
        const std::optional<Walk> shorter = fails(candidate);
        if (shorter) best = *shorter;
        return bool(shorter);
    };
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (std::size_t piece = std::max<std::size_t>(1, best.actions.size() / 2); piece >= 1; piece /= 2) {
            for (std::size_t start = 0; start < best.actions.size();) {
                Walk candidate = best;
                const auto first = candidate.actions.begin() + std::ptrdiff_t(start);
                candidate.actions.erase(first,
                                        first + std::ptrdiff_t(std::min(piece, best.actions.size() - start)));
                if (drop(candidate))
                    dropped = true;
                else
                    start += piece;
            }
            if (piece == 1) break;
        }
        // The boxes of a coordinate, which the batch form takes only
        // together.
        for (const QStringList& boxes : {kLatitude, kLongitude}) {
            Walk candidate = best;
            std::erase_if(candidate.actions, [&boxes](const Action& a) {
                return a.command == Command::Set && boxes.contains(a.step.name);
            });
            dropped = drop(candidate) || dropped;
        }
        if (best.copyFrom >= 0 && std::none_of(best.actions.begin(), best.actions.end(),
                                               [](const Action& a) { return a.command == Command::Paste; })) {
            Walk candidate = best;
            candidate.copyFrom = -1;
            candidate.copied.clear();
            dropped = drop(candidate) || dropped;
        }
    }
    return best;
}

QString Report(const Walk& generated, const Walk& shortest, const Failure& failure, bool batch) {
    return QStringLiteral("%1 steps, shortened to %2:\n%3\nfails at %4:\n%5")
        .arg(generated.actions.size())
        .arg(shortest.actions.size())
        .arg(Describe(shortest, batch), failure.where, failure.lines.join(u'\n'));
}

// Seeds whose walks fail until the editor is fixed: held out of the
// default set, each one a fault to fix.
const std::set<quint32> kSingleHeldOut{};
const std::set<quint32> kBatchHeldOut{};

} // namespace

class TestWalks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        TestSupport::InitTestEnvironment();
        mCountries::FillCountries();
        g_CurrentUser = QStringLiteral("HOST\\editor");
        g_PowerUnitIndex = 0;
        SharedWindow() = std::make_unique<frmRecord>();
        Viewer() = std::make_unique<frmRecord>();
    }
    void cleanupTestCase() {
        Viewer().reset();
        SharedWindow().reset();
    }

    void singleEditor_data();
    void singleEditor();
    void batchForm_data();
    void batchForm();
};

void TestWalks::singleEditor_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : Seeds(1, 200, kSingleHeldOut))
        QTest::addRow("seed %u", seed) << seed;
}

// A walk on the record editor: after every Update and at OK the form, the
// record reopened and the record from the file agree.
void TestWalks::singleEditor() {
    QFETCH(quint32, seed);
    Walk walk;
    walk.seed = seed;
    std::mt19937 generator(seed);
    const int count = 2 + int(generator() % 11);
    const std::optional<Failure> failure = SingleWalk(walk, &generator).Run(count);
    if (!failure) return;
    const Walk shortest = Shorten(walk, *failure, [](Walk w) { return SingleWalk(w, nullptr).Run(0); });
    Walk replayed = shortest;
    const std::optional<Failure> last = SingleWalk(replayed, nullptr).Run(0);
    QFAIL(qPrintable(Report(walk, replayed, last ? *last : *failure, false)));
}

void TestWalks::batchForm_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : Seeds(1, 100, kBatchHeldOut))
        QTest::addRow("seed %u", seed) << seed;
}

// A walk on the batch form over three records: each record ends with what
// it held but for the controls the form showed as changed; a record that
// ends with what it held is neither stamped nor counted.
void TestWalks::batchForm() {
    QFETCH(quint32, seed);
    Walk walk;
    walk.seed = seed;
    std::mt19937 generator(seed);
    const int count = 2 + int(generator() % 11);
    const std::optional<Failure> failure = BatchWalk(walk, &generator).Run(count);
    if (!failure) return;
    const Walk shortest = Shorten(walk, *failure, [](Walk w) { return BatchWalk(w, nullptr).Run(0); });
    Walk replayed = shortest;
    const std::optional<Failure> last = BatchWalk(replayed, nullptr).Run(0);
    QFAIL(qPrintable(Report(walk, replayed, last ? *last : *failure, true)));
}

QTEST_MAIN(TestWalks)
#include "tst_walks.moc"
