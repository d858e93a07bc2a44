/*
 * Works out what one form field becomes when another changes. The functions keep no state: they
 * take the present values and return flags, a choice or a text, and the caller applies it.
 * BandwidthAfterFrequency and EnterChannel share DefaultBandwidth, so both judge a band alike.
 */
#include "editor/mLinkedFields.h"

#include "model/cBCStations.h"
#include "model/mChannels.h"
#include "model/mConvert.h"

#include <algorithm>

namespace mLinkedFields {

namespace {

bool InRange(double value, double low, double high) {
    return value >= low && value <= high;
}

QString ComparedPart(PickerKind kind, const QString& text) {
    // The cut comes before the trim: an item "F   France" becomes "F  " and then "F", which
    // matches a box holding "F".
    return (kind == PickerKind::WholeText ? text : text.left(3)).trimmed();
}

bool AllDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

ServiceFrameChoice ServiceFrameFor(double frequency) {
    if (InRange(frequency, 87.5, 108)) return {ServiceFrame::Legbac, true};
    // This frame reaches 862 MHz but DefaultBandwidth stops at 860, so 861 MHz gets the frame and
    // no default bandwidth.
    if (InRange(frequency, 174, 240) || InRange(frequency, 470, 862))
        return {ServiceFrame::PlanSpecificGE06D, false};
    return {ServiceFrame::PlanSpecific, std::nullopt};
}

bool InFmBand(double frequency) {
    return InRange(frequency, 87.5, 108);
}

std::optional<double> DefaultBandwidth(double frequency) {
    if (InRange(frequency, 87.5, 108)) return 300;
    if (InRange(frequency, 174, 240)) return 1536;
    if (InRange(frequency, 470, 860)) return 8000;
    return std::nullopt;
}

std::optional<QString> BandwidthAfterFrequency(double bandwidthBox, double frequency,
                                               double recordBandwidth) {
    if (bandwidthBox > 0) return std::nullopt;
    const double bandwidth = DefaultBandwidth(frequency).value_or(recordBandwidth);
    return mConvert::FormatNumber(bandwidth, u"0");
}

std::optional<ChannelEntry> EnterChannel(const QString& answer, double oldFrequency, double bandwidthBox) {
    if (answer.isEmpty()) return std::nullopt;
    bool uhfNumber = false;
    const double frequency = mChannels::Channel2Frequency(answer, &uhfNumber);
    // The negated test refuses NaN as well as 0 and negative results.
    if (!(frequency > 0)) return std::nullopt;
    if (uhfNumber) {
        // Only a number that names the UHF channel at that frequency.
        const QString channel = mChannels::Frequency2Channel(frequency, 8000);
        // An empty text converts to 0 and would match an answer that also converts to 0, so it is
        // tested first.
        if (channel.isEmpty() || channel.toDouble() != answer.toDouble()) return std::nullopt;
    }

    ChannelEntry entry{mConvert::GeneralNumber(frequency), answer, std::nullopt};
    const std::optional<double> oldDefault = DefaultBandwidth(oldFrequency);
    // A box showing 300 at 98 MHz holds that band's default and becomes 8000 for a UHF number; a
    // box showing 200 was set apart from the default and stays.
    const bool boxFollowsBand = !(bandwidthBox > 0) || (oldDefault && bandwidthBox == *oldDefault);
    const std::optional<double> newDefault =
        uhfNumber ? std::optional<double>(8000) : DefaultBandwidth(frequency);
    if (boxFollowsBand && newDefault && *newDefault != bandwidthBox)
        entry.bandwidthText = mConvert::FormatNumber(*newDefault, u"0");
    return entry;
}

std::optional<QString> PlanReference(const QString& answer, const cBCStations& stations) {
    if (!AllDigits(answer) || !stations.InCollection(QStringLiteral("ID:") + answer)) return std::nullopt;
    return answer;
}

StatusOptions StatusOptionsFor(int recordType, const std::array<bool, StatusCount>& enabledBefore) {
    StatusOptions options;
    options.enabled.fill(true);
    if (recordType == TypeInUse || recordType == TypeLicensed) {
        for (int status : {2, 5, 6, 7})
            options.enabled[std::size_t(status)] = false;
    }
    const bool marks =
        recordType == TypeInUse || recordType == TypeLicensed || recordType == TypeInternational;
    // Going from "In-use" to "International" marks 2, 5, 6 and 7. Going from "In-use" to
    // "Licensed" marks nothing, since the same four stay disabled.
    for (std::size_t i = 0; i < options.enabled.size(); ++i)
        options.marked[i] = marks && options.enabled[i] && !enabledBefore[i];
    return options;
}

int OperationalForStatus(int status) {
    return status == StatusOnAir ? 1 : 0;
}

int OperationalForInUseDate(bool hasDate) {
    return hasDate ? 1 : 0;
}

std::optional<int> OperationalAfterInUseDate(bool hadDate, bool hasDate, bool loadedHasDate,
                                             int loadedOperational) {
    if (hadDate == hasDate) return std::nullopt;
    // For a record loaded with a date and a partial box (2), removing the date gives 0 and
    // entering one again gives 2, not 1.
    if (hasDate == loadedHasDate) return loadedOperational;
    return OperationalForInUseDate(hasDate);
}

PowerBoxes PowerBoxesFor(int polarisationCode) {
    PowerBoxes boxes;
    // Codes other than 1 and 2 keep both boxes enabled and clear neither.
    if (polarisationCode == 1) {
        boxes.erpvEnabled = false;
        boxes.clearErpv = true;
    } else if (polarisationCode == 2) {
        boxes.erphEnabled = false;
        boxes.clearErph = true;
    }
    return boxes;
}

PatternPlots PatternPlotsFor(int selectedItem) {
    PatternPlots plots;
    if (selectedItem == 1) {
        plots.hrpvEnabled = false;
        plots.resetHrpv = true;
    } else if (selectedItem == 2) {
        plots.hrphEnabled = false;
        plots.resetHrph = true;
    }
    return plots;
}

int PickerSelection(PickerKind kind, const QStringList& items, const QString& boxText) {
    const QString box = ComparedPart(kind, boxText);
    // The loop has no early exit, so a later match replaces an earlier one. An empty box can match
    // an item whose compared part is blank.
    int selected = -1;
    for (int i = 0; i < items.size(); ++i)
        if (ComparedPart(kind, items[i]) == box) selected = i;
    return selected;
}

std::optional<QString> PickerWriteBack(PickerKind kind, bool chosen, const QString& pickerText,
                                       const QString& boxText) {
    if (!chosen) return std::nullopt;
    // A country is stored by its code alone, without the blanks that pad
    // a short code in the item.
    const QString written = kind == PickerKind::CountryCode ? pickerText.left(3).trimmed() : pickerText;
    // The box text is compared untrimmed, so a box holding "F " is still rewritten when the
    // country code "F" is chosen.
    if (written == boxText) return std::nullopt;
    return written;
}

} // namespace mLinkedFields
