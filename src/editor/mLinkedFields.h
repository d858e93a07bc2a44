#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class cBCStations;

// How one field of the record editor follows another. The window calls these
// from its change, click and leave handlers and applies the results to its
// controls; nothing here writes into the record being edited.
namespace mLinkedFields {

// --- frequency ---

enum class ServiceFrame { PlanSpecificGE06D = 0, Legbac = 1, PlanSpecific = 2 };
struct ServiceFrameChoice {
    ServiceFrame frame = ServiceFrame::PlanSpecific;
    // Enabled (white) or disabled (button face) state of the three LEGBAC
    // boxes; none leaves them as they are.
    std::optional<bool> legbacBoxesEnabled;
};
// The frame for a frequency in MHz (bounds included): 87.5-108 LEGBAC,
// 174-240 and 470-862 GE06D, anything else plan specific.
ServiceFrameChoice ServiceFrameFor(double frequency);
// True for a frequency of the FM band, 87.5-108 MHz (bounds included): the
// only band in which a record reads its aeronautical values and custom flags.
bool InFmBand(double frequency);

// The default bandwidth in kHz of a frequency's band: 300 for 87.5-108 MHz,
// 1536 for 174-240, 8000 for 470-860; none elsewhere.
std::optional<double> DefaultBandwidth(double frequency);
// The bandwidth box's text after the frequency box is left: none (keep the
// box) when the box already holds a bandwidth above 0, else the band's
// default, or outside the bands the record's own bandwidth ("0" for none).
std::optional<QString> BandwidthAfterFrequency(double bandwidthBox, double frequency, double recordBandwidth);

// What a channel entered in the channel dialog puts into the form.
struct ChannelEntry {
    QString frequencyText;                // the channel's centre frequency, shortest decimal text
    QString channelText;                  // the answer as typed
    std::optional<QString> bandwidthText; // a new bandwidth box text, or none
};
// The form's change for a channel name: none for an empty answer or a name
// without a frequency of the channel tables (a numeric name is a UHF channel
// only when its frequency has that channel number, so "12" or "99" is
// nothing). When the box is empty (not above 0) or holds the default of the
// old frequency's band, it takes the new channel's default: 8000 for a UHF
// number, else the default of the new frequency's band.
std::optional<ChannelEntry> EnterChannel(const QString& answer, double oldFrequency, double bandwidthBox);

// --- plan reference ---

inline constexpr const char* UserDefinedCompatibility = "User defined";
// The plan reference for an answer of the plan reference dialog: the answer
// when it is the index of a record of the collection ("7" for the key
// "ID:7"), none otherwise (blank, "007", " 7", letters, a missing record).
std::optional<QString> PlanReference(const QString& answer, const cBCStations& stations);

// --- record type, status and the operational flag ---

inline constexpr int StatusCount = 10;
inline constexpr int TypeInUse = 0;
inline constexpr int TypeLicensed = 1;
inline constexpr int TypeInternational = 2;
inline constexpr int TypeUndefined = 3;
inline constexpr int StatusOnAir = 0;
inline constexpr int StatusUnknown = 9;
// The status a click on a record type selects.
inline constexpr int StatusAfterTypeClick = StatusUnknown;

struct StatusOptions {
    std::array<bool, StatusCount> enabled{};
    std::array<bool, StatusCount> marked{}; // options that get the edit mark
};
// The status options for a record type (-1: none selected): "In-use" and
// "Licensed" disable 2, 5, 6 and 7, the others enable all ten. Under
// "In-use", "Licensed" and "International" an option that was disabled and
// becomes enabled is marked edited.
StatusOptions StatusOptionsFor(int recordType, const std::array<bool, StatusCount>& enabledBefore);

// Check values of the operational box: 0 clear, 1 ticked.
// Ticked only for the status "On-air (operational)".
int OperationalForStatus(int status);
// Ticked when the in-use date picker holds a date.
int OperationalForInUseDate(bool hasDate);
// The operational box (0 clear, 1 ticked, 2 partial) after the in-use date
// changed from `hadDate` to `hasDate`: none, the box keeping its state,
// where one date replaced another. A date given where there was none
// ticks it and one taken away clears it; where that puts back the presence
// of a date the record had at the load, the box takes back its state of the
// load (`loadedOperational`).
std::optional<int> OperationalAfterInUseDate(bool hadDate, bool hasDate, bool loadedHasDate,
                                             int loadedOperational);

// --- polarisation ---

struct PowerBoxes {
    bool erphEnabled = true;
    bool erpvEnabled = true;
    bool clearErph = false;
    bool clearErpv = false;
};
// The power boxes for the polarisation code of the polarisation box's text:
// horizontal (1) disables and empties the V box, vertical (2) the H box.
PowerBoxes PowerBoxesFor(int polarisationCode);

struct PatternPlots {
    bool hrphEnabled = true;
    bool hrpvEnabled = true;
    bool resetHrph = false;
    bool resetHrpv = false;
};
// The pattern plots for the picker's selected item (-1: none): item 1
// disables and resets the V plot, item 2 the H plot.
PatternPlots PatternPlotsFor(int selectedItem);

// --- pickers over text boxes ---

enum class PickerKind {
    WholeText,   // polarisation and hemispheres: items compared and written whole
    CountryCode, // administration and country: first three characters, code written unpadded
    Coordination // coordinated countries: first three characters, item written
};
// The item a picker selects when its box gets the focus: the last item
// whose compared part, trimmed, equals the box's; -1 when none does.
int PickerSelection(PickerKind kind, const QStringList& items, const QString& boxText);
// The box's new text when the picker is left: none unless the user chose an
// item (a picker left without a choice writes nothing) and the written text
// differs from the box's. The box is then marked edited.
std::optional<QString> PickerWriteBack(PickerKind kind, bool chosen, const QString& pickerText,
                                       const QString& boxText);

} // namespace mLinkedFields
