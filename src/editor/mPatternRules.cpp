/*
 * Carries one antenna pattern per plane (0 is H, 1 is V) from its source to the 36 losses that are
 * written. Loaded fills a plane from the envelope or the record, ListEdited and Pasted make it the
 * user's, and Saved hands it back to the record. From steers the rest: UsersOwn, Untaken and the
 * checks of the typed lines report nothing unless it is Source::User. Given keeps what the record
 * or the rule supplied, as the measure of whether an edit differs. Written yields the losses,
 * which Changed compares with the record's, while Problem words what is wrong with the plane.
 */
#include "editor/mPatternRules.h"

#include "editor/mLinkedFields.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "model/mItuEnvelope.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mPatternRules {

using mDraftValue::Source;

namespace {

constexpr int kBearings = 36;

cAntennaPattern PatternOf(const Points& points) {
    cAntennaPattern pattern;
    pattern.setElements(points);
    return pattern;
}

// Zero losses at every bearing are no pattern, as the record holds them.
QList<double> Normalised(QList<double> losses) {
    // Without this, 36 zero losses and 36 unset ones would compare as different patterns in
    // Changed and PolarisationChosen. An empty list passes the test too, and filling it changes
    // nothing.
    if (std::all_of(losses.begin(), losses.end(), [](double loss) { return loss == 0; }))
        losses.fill(UnsetValue);
    return losses;
}

} // namespace

QString PlaneTitle(int plane) {
    return plane == 0 ? QStringLiteral("HRP H") : QStringLiteral("HRP V");
}

QList<double> HeldPattern(const cBCStation& record, int plane) {
    QList<double> losses;
    for (int i = 0; i < kBearings; ++i)
        losses << (plane == 0 ? record.HRPH(i) : record.HRPV(i));
    return Normalised(losses);
}

bool HoldsPattern(const QList<double>& losses) {
    return std::any_of(losses.begin(), losses.end(), [](double loss) { return loss > UnsetValue; });
}

Points EnvelopePoints(double gain, double beamWidth, double frequency) {
    // An empty result makes Loaded fall back to the losses of the record.
    Points points;
    // Below the first side lobe the envelope gives no pattern.
    if (!mItuEnvelope::Applies(gain, beamWidth, frequency) ||
        gain < mItuEnvelope::FirstSideLobeGain(beamWidth))
        return points;
    for (int i = 0; i < 360; ++i) {
        // The envelope is the same on both sides of the beam: 200 degrees counts as 160 off axis,
        // and 180 is the largest angle asked for.
        const double offAxis = i < 180 ? i : 360 - i;
        // The loss is the gain less the envelope: a gain of 40 and an envelope of 15 give a loss
        // of 25. An angle without an envelope value gets no point.
        if (const std::optional<double> envelope =
                mItuEnvelope::F699Envelope(gain, beamWidth, frequency, offAxis))
            points.append({double(i), gain - *envelope});
    }
    return points;
}

Plane Blank(int plane) {
    Plane blank;
    blank.Title = PlaneTitle(plane);
    return blank;
}

Plane Loaded(const cBCStation& record, int plane) {
    Plane loaded = Blank(plane);
    const int polarisation = record.Polarisation();
    // The envelope goes before the record's own losses, but only in a plane that the polarisation
    // uses; mixed polarisation uses both.
    if (record.AntennaBeamWidth() > 0 &&
        (polarisation == bcpMixed || polarisation == (plane == 0 ? bcpHorizontal : bcpVertical))) {
        loaded.Shown = EnvelopePoints(record.AntennaGain(), record.AntennaBeamWidth(), record.Frequency());
        if (!loaded.Shown.isEmpty()) {
            const double azimuth = record.AntennaAzimuth();
            // The points stay relative to the beam and the azimuth goes into Direction alone. An
            // azimuth that is unset or not finite counts as 0.
            loaded.Direction = azimuth > cAntennaPattern::NoValue && std::isfinite(azimuth) ? azimuth : 0;
            loaded.Title = QStringLiteral("F.699-7");
            loaded.From = Source::Rule;
            loaded.Given = loaded.Shown;
            return loaded;
        }
    }
    // The record reads a zero loss where it holds none.
    for (int i = 0; i < kBearings; ++i)
        if (const double loss = plane == 0 ? record.HRPH(i) : record.HRPV(i); loss > UnsetValue)
            loaded.Shown.append({i * 10.0, loss});
    // HeldPattern is normalised, so a record with nothing but zero losses still shows its points
    // here but counts as Source::Rule.
    loaded.From = HoldsPattern(HeldPattern(record, plane)) ? Source::Record : Source::Rule;
    loaded.Given = loaded.Shown;
    return loaded;
}

void Follow(Plane& plane, const Plane& loaded) {
    if (UsersOwn(plane)) return;
    // The assignment below overwrites the whole plane, so the note of a dropped edit is saved
    // first and put back after it.
    const QString dropped = plane.DroppedBy;
    plane = loaded;
    plane.DroppedBy = dropped;
}

void ListEdited(Plane& plane, const QString& text, bool interpolate, int lossDecimalPlaces) {
    const QString filtered = cAntennaPattern::FilterEditText(text);
    plane.From = Source::User;
    // Written prefers Held to the points, so a paste left there would hide the list typed after
    // it.
    plane.Held.reset();
    plane.DroppedBy.clear();
    plane.Interpolate = interpolate;
    plane.List = filtered;
    // When the text cannot be parsed, Shown keeps its earlier points while List keeps the new
    // text; Untaken detects that state.
    if (const std::optional<Points> points = cAntennaPattern::ParseEditText(filtered)) {
        cAntennaPattern ordered = PatternOf(*points);
        ordered.OrderElements();
        // The lists are compared as text at the displayed precision. A given loss of 3.14 listed
        // with one decimal reads back as 3.1; the texts agree, so the unrounded Given is taken and
        // UsersOwn sees no changed points. The points are ordered first, so that the order of the
        // typed lines does not count.
        plane.Shown = cAntennaPattern::EditText(ordered.Elements(), lossDecimalPlaces) ==
                              cAntennaPattern::EditText(plane.Given, lossDecimalPlaces)
                          ? plane.Given
                          : ordered.Elements();
    } else if (filtered.trimmed().isEmpty()) {
        plane.Shown.clear();
        plane.List.clear();
    }
}

void Pasted(Plane& draft, int plane, const QList<double>& losses, const Plane& without) {
    // What the record or the rule gave the plane stays: a list emptied since
    // is an edit where the record holds a pattern.
    const Points given = draft.Given;
    // A paste without a single known loss shows the plane of `without`, yet its own losses still
    // go into Held and are what Written returns.
    draft = HoldsPattern(losses) ? Blank(plane) : without;
    draft.Given = given;
    if (HoldsPattern(losses))
        for (int i = 0; i < int(losses.size()); ++i)
            if (losses[i] > UnsetValue) draft.Shown.append({i * 10.0, losses[i]});
    draft.From = Source::User;
    // Written returns these losses as they are, so a bearing left unset in the paste is not filled
    // from its neighbours. Held also makes UsersOwn true by itself.
    draft.Held = losses;
    draft.List.clear();
    draft.DroppedBy.clear();
    draft.Interpolate = false;
}

void Saved(Plane& plane) {
    if (plane.From != Source::User) return;
    plane.From = Source::Record;
    plane.Held.reset();
    plane.DroppedBy.clear();
    // The saved points become the new measure, so a later edit that ends on the same points is no
    // change.
    plane.Given = plane.Shown;
}

bool Keeps(int pickerItem, int plane) {
    // Picker item 1 keeps plane 0 only, item 2 keeps plane 1 only, and other items keep both.
    const mLinkedFields::PatternPlots plots = mLinkedFields::PatternPlotsFor(pickerItem);
    return plane == 0 ? plots.hrphEnabled : plots.hrpvEnabled;
}

Plane Shown(const Plane& draft, int plane, int pickerItem) {
    if (Keeps(pickerItem, plane)) return draft;
    Plane none;
    none.DroppedBy = draft.DroppedBy;
    return none;
}

bool PolarisationChosen(Planes& planes, int pickerItem, const QString& name, const Planes& dropped) {
    bool any = false;
    for (int p = 0; p < 2; ++p) {
        Plane& plane = planes[std::size_t(p)];
        if (Keeps(pickerItem, p) || plane.From != Source::User) continue;
        const Plane& replacement = dropped[std::size_t(p)];
        // This has to be judged before the plane is overwritten. An edit that gives the same
        // losses as its replacement is not reported as dropped, but text that was never taken is,
        // since Written cannot show it.
        const bool loses = Untaken(plane) || Normalised(Written(plane)) != Normalised(Written(replacement));
        plane = replacement;
        plane.DroppedBy = loses ? name : QString();
        any = any || loses;
    }
    return any;
}

QString ShownTitle(const Plane& plane) {
    if (plane.Title.isEmpty() || plane.DroppedBy.isEmpty()) return plane.Title;
    return plane.Title + QStringLiteral(" (edit dropped)");
}

QString DroppedNote(const Plane& shown, int plane, bool batch) {
    if (shown.DroppedBy.isEmpty()) return QString();
    const QString letter = plane == 0 ? QStringLiteral("H") : QStringLiteral("V");
    // The arg call with two texts fills both marks in one pass, so a percent sign in the chosen
    // name is not read as a mark.
    return QStringLiteral("Your %1 pattern was dropped when %2 was chosen, which leaves the %1 plane out. ")
               .arg(letter, shown.DroppedBy) +
           (batch ? QStringLiteral("The records keep their own %1 patterns.").arg(letter)
                  : QStringLiteral("The plot shows what the record gives the %1 plane.").arg(letter));
}

QList<double> Written(const Plane& plane) {
    if (plane.Held) return *plane.Held;
    const cAntennaPattern pattern = PatternOf(plane.Shown);
    QList<double> losses;
    for (int i = 0; i < kBearings; ++i) {
        const double loss = pattern.GetLoss(i * 10, plane.Interpolate);
        // The pattern marks a missing loss with NoValue and the record with UnsetValue, so one is
        // exchanged for the other.
        losses << (loss > cAntennaPattern::NoValue ? loss : UnsetValue);
    }
    return losses;
}

bool Untaken(const Plane& plane) {
    return plane.From == Source::User && !plane.List.trimmed().isEmpty() &&
           !cAntennaPattern::ParseEditText(plane.List);
}

bool Entered(const Plane& plane) {
    // Unlike UsersOwn, this does not compare with Given: a user's plane with any text or points
    // counts, even if it equals what was loaded.
    return plane.From == Source::User && (!plane.List.trimmed().isEmpty() || !plane.Shown.isEmpty());
}

bool UsersOwn(const Plane& plane) {
    // Source::User alone is not enough, because ListEdited sets it even when the list comes back
    // with the points it had. Unread or repeated lines count by themselves, since they may leave
    // the points unchanged.
    return plane.From == Source::User &&
           (plane.Held || Untaken(plane) || plane.Shown != plane.Given || !UnreadLines(plane).isEmpty() ||
            !RepeatedBearings(plane).isEmpty());
}

bool Changed(const Plane& plane, const QList<double>& recordPattern) {
    if (!UsersOwn(plane)) return false;
    // A line the plot cannot read, a bearing it fills from a neighbour, or a
    // loss out of range is the user's even where the losses at the bearings
    // come out as the record's.
    return Untaken(plane) || plane.Shown.size() == 1 || !UnreadLines(plane).isEmpty() ||
           !RepeatedBearings(plane).isEmpty() || !Unlisted(plane).isEmpty() || !OutOfRange(plane).isEmpty() ||
           Normalised(Written(plane)) != Normalised(recordPattern);
}

QList<int> Gaps(const Plane& plane) {
    QList<int> gaps;
    // An empty plane is a valid way to hold no pattern, and Problem reports a single point with
    // its own message, so neither has gaps.
    if (plane.Shown.size() < 2) return gaps;
    const cAntennaPattern pattern = PatternOf(plane.Shown);
    for (int azimuth = 0; azimuth < 360; azimuth += 10)
        if (!(pattern.GetLoss(azimuth, plane.Interpolate) > UnsetValue)) gaps << azimuth;
    return gaps;
}

QList<int> Unlisted(const Plane& plane) {
    QList<int> unlisted;
    if (plane.Shown.size() < 2) return unlisted;
    // Gaps asks the pattern, which may fill 10 degrees from points at 0 and 20. This table records
    // only bearings that have a point of their own, so 10 is still named.
    std::array<bool, kBearings> listed{};
    for (const cAntennaPattern::Point& point : plane.Shown) {
        if (!std::isfinite(point.Angle)) continue;
        // The two fmod calls bring any finite angle into 0 to below 360: -10 becomes 350 and 370
        // becomes 10. The outer one turns a sum of exactly 360 into 0, which keeps the index below
        // 36.
        const double angle = std::fmod(std::fmod(point.Angle, 360) + 360, 360);
        if (angle == std::floor(angle) && int(angle) % 10 == 0) listed[std::size_t(angle / 10)] = true;
    }
    for (int i = 0; i < kBearings; ++i)
        if (!listed[std::size_t(i)]) unlisted << i * 10;
    return unlisted;
}

QList<int> UnreadLines(const Plane& plane) {
    QList<int> unread;
    if (plane.From != Source::User || plane.List.isEmpty()) return unread;
    const QList<QStringView> lines = QStringView(plane.List).split(u'\n');
    for (int n = 0; n < int(lines.size()); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r')) line.chop(1);
        // Blank lines are skipped but still counted, so the numbers match the lines the user sees
        // and Problem can look them up with n - 1.
        if (line.trimmed().isEmpty()) continue;
        // The plot reads the first field as the angle and the second as the
        // loss; a blank typed after the loss is no text.
        const QList<QStringView> fields = line.split(u'\t');
        const auto number = [](QStringView field) { return cAntennaPattern::ReadField(field).IsNumber(); };
        // The size test must stay first: it guards fields[1] and the start of the range at the
        // third field.
        const bool read = fields.size() >= 2 && number(fields[0]) && number(fields[1]) &&
                          cAntennaPattern::AcceptableAngle(cAntennaPattern::ReadField(fields[0]).Value) &&
                          std::all_of(fields.begin() + 2, fields.end(),
                                      [](QStringView field) { return field.trimmed().isEmpty(); });
        if (!read) unread << n + 1;
    }
    return unread;
}

QList<cAntennaPattern::EditLine> RepeatedBearings(const Plane& plane) {
    QList<cAntennaPattern::EditLine> repeated;
    if (plane.From != Source::User || plane.List.isEmpty()) return repeated;
    // A line named as unread is not named again.
    const QList<int> unread = UnreadLines(plane);
    // A line at 360 degrees or more is listed even when it repeats no other line.
    for (const cAntennaPattern::EditLine& line : cAntennaPattern::EditLines(plane.List))
        if ((line.Repeats > 0 || line.Read.Angle >= 360) && !unread.contains(line.Number)) repeated << line;
    return repeated;
}

QList<cAntennaPattern::Point> OutOfRange(const Plane& plane) {
    QList<cAntennaPattern::Point> out;
    // Both bounds are allowed values, and the negated test also catches a NaN loss.
    for (const cAntennaPattern::Point& point : plane.Shown)
        if (!(point.Loss >= kLeastLoss && point.Loss <= kMostLoss)) out << point;
    return out;
}

QString Problem(const Plane& plane, const QString& name, const QString& emptied) {
    const QString pattern = name + QStringLiteral(" pattern: ");
    // This message is returned alone. For a text that was not taken, Shown still holds the earlier
    // points, and the checks on it below would describe another list than the typed one.
    if (plane.Shown.size() == 1 || Untaken(plane))
        return pattern +
               QStringLiteral("a single point is no pattern. Enter a loss at every 10° from 0° to "
                              "350°, or empty the list to ") +
               emptied + u'.';
    QStringList problems;
    if (const QList<int> unread = UnreadLines(plane); !unread.isEmpty()) {
        const QList<QStringView> lines = QStringView(plane.List).split(u'\n');
        QStringList named;
        for (int n : unread)
            named << QStringLiteral("%1 \"%2\"")
                         .arg(n)
                         .arg(lines[n - 1].trimmed().toString().replace(u'\t', u' '));
        const bool one = unread.size() == 1;
        problems << pattern + (one ? QStringLiteral("line ") : QStringLiteral("lines ")) +
                        named.join(QStringLiteral(", ")) +
                        QStringLiteral(" cannot be read as an angle and a loss. Write each line as an angle, "
                                       "a blank and a loss, or remove ") +
                        (one ? QStringLiteral("the line.") : QStringLiteral("those lines."));
    }
    // A line whose bearing another line gives, or that lies beyond the
    // bearings: one a line, its bearing not said again as one without a loss.
    const QList<QStringView> lines = QStringView(plane.List).split(u'\n');
    const auto quoted = [&lines](int n) {
        return QStringLiteral("line %1 \"%2\"")
            .arg(n)
            .arg(lines[n - 1].trimmed().toString().replace(u'\t', u' '));
    };
    QList<double> said;
    for (const cAntennaPattern::EditLine& line : RepeatedBearings(plane)) {
        const double angle = line.Read.Angle;
        const double bearing = cAntennaPattern::Bearing(angle);
        said << bearing;
        // Only an angle below 0 or from 360 up is spelled out with the bearing it stands for.
        const QString turn = angle >= 360 || angle < 0 ? QStringLiteral(" (%1° is %2°)")
                                                             .arg(mConvert::GeneralNumber(angle))
                                                             .arg(mConvert::GeneralNumber(bearing))
                                                       : QString();
        // A line that both repeats a bearing and lies beyond 360 gets the repeat wording only, so
        // each line is reported once.
        problems << pattern + quoted(line.Number) +
                        (line.Repeats > 0
                             ? QStringLiteral(" repeats the bearing of ") + quoted(line.Repeats) + turn +
                                   QStringLiteral(": give each bearing one line.")
                             : QStringLiteral(" lies at 360° or beyond") + turn +
                                   QStringLiteral(": give its bearing below 360°."));
    }
    // A bearing the plot gives no loss, or fills from a neighbour.
    QList<int> gaps = Gaps(plane) + Unlisted(plane);
    // Gaps and Unlisted can both name a bearing. std::unique removes equal neighbours only, so the
    // sort comes first, and the runs below need ascending order as well.
    std::sort(gaps.begin(), gaps.end());
    gaps.erase(std::unique(gaps.begin(), gaps.end()), gaps.end());
    // Bearings already named with their line are taken out. The gaps are whole degrees, so the
    // comparison as doubles is exact.
    gaps.removeIf([&said](int gap) { return said.contains(double(gap)); });
    if (!gaps.isEmpty()) {
        // Runs of 10-degree steps as "first°-last°".
        QStringList runs;
        // Gaps of 10, 20, 30 and 50 give "10°-30°" and "50°": j stops at the last step of a run
        // and i goes on just behind it.
        for (int i = 0; i < gaps.size();) {
            int j = i;
            while (j + 1 < gaps.size() && gaps[j + 1] == gaps[j] + 10)
                ++j;
            runs << (j > i ? QStringLiteral("%1°-%2°").arg(gaps[i]).arg(gaps[j])
                           : QStringLiteral("%1°").arg(gaps[i]));
            i = j + 1;
        }
        problems << pattern + QStringLiteral("no loss at ") + runs.join(QStringLiteral(", ")) +
                        QStringLiteral(". A pattern is kept only with a loss at every 10° from 0° to 350°.");
    }
    if (const QList<cAntennaPattern::Point> out = OutOfRange(plane); !out.isEmpty()) {
        QStringList named;
        for (const cAntennaPattern::Point& point : out)
            named << mConvert::GeneralNumber(point.Loss) + QStringLiteral(" dB at ") +
                         mConvert::GeneralNumber(point.Angle) + u'°';
        problems << pattern + named.join(QStringLiteral(", ")) + QStringLiteral(": enter a loss between ") +
                        mConvert::GeneralNumber(kLeastLoss) + QStringLiteral(" and ") +
                        mConvert::GeneralNumber(kMostLoss) +
                        QStringLiteral(
                            " dB (0 dB is the pattern's maximum; the station file keeps two digits).");
    }
    // With nothing to report the list is empty, and so is the result.
    return problems.join(u'\n');
}

QString ValueText(const Plane& shown, int lossDecimalPlaces) {
    // The text follows the shown points and not Held, so it can differ from Written after a paste
    // without losses.
    return PatternOf(shown.Shown).value(QStringLiteral(";"), lossDecimalPlaces, shown.Interpolate);
}

QString ListText(const Plane& shown, int lossDecimalPlaces) {
    // Text typed by the user comes back as typed, so lines that could not be read stay there to be
    // corrected. Pasted clears List, and the text is then built from the points.
    return shown.List.isEmpty() ? cAntennaPattern::EditText(shown.Shown, lossDecimalPlaces) : shown.List;
}

} // namespace mPatternRules
