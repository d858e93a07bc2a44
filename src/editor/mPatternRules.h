#pragma once

#include "controls/antenna_plot/cAntennaPattern.h"
#include "editor/mDraftValue.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class cBCStation;

// The rules of a record's two antenna patterns (plane 0 H, 1 V) as the record
// editor's draft holds them: what the load shows, what an edit of a plot's
// list gives, what a polarisation does to each plane, what OK writes and
// what it refuses. No widgets: the form runs these on its draft and the plots
// only show the result. Losses are dB below the maximum at the bearings 0,
// 10, ..., 350 degrees; UnsetValue is none.
namespace mPatternRules {

using Points = QList<cAntennaPattern::Point>;

// One plane of the draft. From says what the plot shows: the record's
// pattern (Record), the user's (User: drawn, typed, pasted, or an emptied
// list) or what a rule draws (Rule: the reference envelope, or the flat plot
// of a plane without a pattern). OK writes a plane the user gave alone.
struct Plane {
    Points Shown;         // the points the plot shows, in angle order; empty: none
    double Direction = 0; // degrees the plot turns them by (the envelope's azimuth)
    QString Title;        // "HRP H", "HRP V", "F.699-7"
    mDraftValue::Source From = mDraftValue::Source::Record;
    QString List;                      // the user's list as typed; empty: the list shows the points
    std::optional<QList<double>> Held; // 36 losses a paste gave (all unset: none), written as they are
    bool Interpolate = false;          // the losses between points are read on the line between them
    QString DroppedBy; // the polarisation whose choice dropped the user's pattern; empty: none
    Points Given;      // the points the record or a rule last gave the plane
    bool operator==(const Plane&) const = default;
};
using Planes = std::array<Plane, 2>;

// "HRP H" or "HRP V".
QString PlaneTitle(int plane);
// The 36 losses a record holds in a plane: unset everywhere for none (a
// plane of zero losses at every bearing holds none).
QList<double> HeldPattern(const cBCStation& record, int plane);
// True when a loss is held at some bearing.
bool HoldsPattern(const QList<double>& losses);
// The points of the ITU-R F.699-7 envelope, one a degree, for an antenna of
// gain (dBi) and beam width (degrees) at a frequency (MHz); none where the
// envelope does not apply or the gain is below its first side lobe.
Points EnvelopePoints(double gain, double beamWidth, double frequency);

// A plane without a pattern as the batch form starts it.
Plane Blank(int plane);
// What the load shows for a record: the envelope where the record has an
// antenna beam width, its polarisation keeps the plane and the envelope
// draws; else the record's pattern, or the flat plot of zero losses where
// it holds none.
Plane Loaded(const cBCStation& record, int plane);
// A plane that holds no pattern of the user's (UsersOwn) takes what the
// load shows for the record as OK would write it.
void Follow(Plane& plane, const Plane& loaded);

// The plot's list changed by the user (text as the list shows it, lines by
// LF): two lines or more with a point are the pattern; an emptied list is
// none; anything else (a single line, lines without a point) stays as typed
// while the plot keeps what it drew. Points the list writes as it writes
// the given ones (with `lossDecimalPlaces`) are the given ones, in full.
void ListEdited(Plane& plane, const QString& text, bool interpolate, int lossDecimalPlaces);
// A paste gave the plane the source record's losses. A source without a
// pattern shows what the form shows for the plane without one (`without`).
void Pasted(Plane& draft, int plane, const QList<double>& losses, const Plane& without);
// OK wrote the plane: it is the record's.
void Saved(Plane& plane);

// True when the polarisation picker's item (-1 none) keeps the plane.
bool Keeps(int pickerItem, int plane);
// What the plot of a plane shows under the picker's item: the draft's
// plane, or nothing for a plane it leaves out. An item passed on the way
// changes no plane.
Plane Shown(const Plane& draft, int plane, int pickerItem);
// A polarisation chosen (picked, pasted, or the picker closed on an item):
// the user's pattern of each plane it leaves out is dropped for `dropped`
// (what the form then shows for the plane); where that loses something of
// the user's, the plane notes the choice by name. True when a plane dropped
// the user's pattern.
bool PolarisationChosen(Planes& planes, int pickerItem, const QString& name, const Planes& dropped);
// The plot's title and tooltip: they say when a choice dropped the user's
// pattern (`batch`: the records keep theirs).
QString ShownTitle(const Plane& plane);
QString DroppedNote(const Plane& shown, int plane, bool batch);

// The losses OK writes for a plane: those a paste gave, else the plot's at
// the 36 bearings (unset where it gives none).
QList<double> Written(const Plane& plane);
// The list shows text the plot does not take (a single line, or lines
// without a point).
bool Untaken(const Plane& plane);
// The user entered something in the plane's list (the batch form writes it).
bool Entered(const Plane& plane);
// The plane holds a pattern of the user's: pasted, or edited to other points
// than the record or the rule gave it, or a list the plot does not take. A
// list edited back to the given points (a blank typed after the last) is
// none: it follows the record as a plane the user did not draw.
bool UsersOwn(const Plane& plane);
// The user's plane changes the record, whose pattern is `recordPattern`
// (HeldPattern): a list the plot does not take, a single point, or losses
// other than the record's.
bool Changed(const Plane& plane, const QList<double>& recordPattern);
// The losses a pattern holds: 0 dB is its maximum (a negative loss is a
// gain above it), and the station file keeps whole dB in two digits.
constexpr double kLeastLoss = 0;
constexpr double kMostLoss = 99;

// The bearings at which a plane of two points or more gives no loss.
QList<int> Gaps(const Plane& plane);
// The bearings of a plane of two points or more that no point of its own
// gives: the plot fills them from a neighbour.
QList<int> Unlisted(const Plane& plane);
// The lines of the user's list that hold no angle and loss (a field that is
// no number, a single field, an angle the plot refuses, text after the
// loss): their numbers from 1. Blank lines are none.
QList<int> UnreadLines(const Plane& plane);
// The lines of the user's list that give a point OK cannot write: its
// bearing a line before it gives, or it lies at 360° or beyond. A line
// UnreadLines names is not among them.
QList<cAntennaPattern::EditLine> RepeatedBearings(const Plane& plane);
// The points whose loss lies outside kLeastLoss to kMostLoss.
QList<cAntennaPattern::Point> OutOfRange(const Plane& plane);
// Why OK refuses a plane ("H pattern: ...", one line a reason), or empty: a
// single point or a list the plot does not take (ending with what an
// emptied list does, `emptied`); else the lines it cannot read, the lines
// of a repeated bearing, the bearings without a loss of their own, and the
// losses out of range.
QString Problem(const Plane& plane, const QString& name, const QString& emptied);

// The copy's values of a plane as the plot shows it: the losses at the 36
// bearings ("[l0;...;l350]", empty without a pattern) and the list's text
// (lines by LF).
QString ValueText(const Plane& shown, int lossDecimalPlaces);
QString ListText(const Plane& shown, int lossDecimalPlaces);

} // namespace mPatternRules
