#pragma once

#include "editor/mCoordinationRules.h"
#include "editor/mHeightRules.h"
#include "editor/mPatternRules.h"
#include "editor/mPowerRules.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AntennaPlot;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;
class cBCStation;
class ctlDatePicker;
namespace mFieldSnapshot {
struct Line;
}

// The controls of the record editor and the table that joins each of them to
// the record field it shows: how the load formats the field and how the
// write converts the control back. The load, the write and the field
// snapshot walk that table; the window (frmRecord) only arranges the
// controls and routes their events here, so everything below runs without
// showing a window.
//
// A write changes only the fields whose controls show something other than
// what the last load or write left in them: every other field keeps its
// stored value exactly.
class cRecordForm {
public:
    enum class Kind { Text, Memo, Combo, Check, Option, Date, Colour, Plot };

    // One row of the control table.
    struct ControlRow {
        QString Name; // the control's name (the array's name for an array member)
        int Index;    // the member's index in its control array; -1 for none
        Kind ControlKind;
        QWidget* Control;
        QString Field; // the record field; rows of one field are written together
        std::function<void(const cBCStation&)> Load; // null: set by a rule of the load
        std::function<void(cBCStation&)> Write;      // null: not written
        // The text a number box shows for a record (null for other rows).
        std::function<QString(const cBCStation&)> Text = nullptr;
    };

    // One value of the field snapshot: a control's property as text.
    struct ControlValue {
        QString Name;
        int Index;
        QString Property; // "Text", "Value" or "BackColor"
        QString Value;
        bool operator==(const ControlValue&) const = default;
    };

    // Creates every control as a child of `owner`, with its name as objectName
    // (array members also carry their index in the property "Index").
    explicit cRecordForm(QWidget* owner);
    ~cRecordForm();
    cRecordForm(const cRecordForm&) = delete;
    cRecordForm& operator=(const cRecordForm&) = delete;

    const std::vector<ControlRow>& Rows() const { return m_Rows; }
    // The values of a row's control: one, or two for a plot ("Value", "Text").
    static QList<ControlValue> Values(const ControlRow& row);
    // The values of every row in table order.
    QList<ControlValue> Snapshot() const;

    // Puts every control into its blank or undecided state; text boxes keep
    // their texts.
    void ClearForm();
    // Fills the controls from the record, runs the checks and takes the
    // load snapshot. The caption is "Editing list record with index " and
    // the index when listIndex is 0 or more (else unchanged). A failure ends
    // the load there; the form is then not written until the next load.
    void LoadRecord(const cBCStation& station, int listIndex);
    bool LoadComplete() const { return m_LoadComplete; }
    const QString& Caption() const { return m_Caption; }
    // True when a control that shows a record field differs from the last
    // load or write (pickers, display boxes and edit marks do not count).
    bool Changed() const;
    // The record fields whose controls changed since the last load or write;
    // a plot counts only when one of its points changed.
    QSet<QString> ChangedFields() const;
    // Writes the fields whose controls changed into the record and stamps it
    // (LastModifiedDate, LastModifiedBy, the "Last modified" box). Nothing,
    // and no stamp, when no field changed or the last load stopped
    // part-way. True when it wrote.
    bool FormToStation(cBCStation& station);
    // Writes each field of the form once, in table order: those in `only`,
    // or every field when it is null. A write that fails ends the writing,
    // unless `keepGoing`, when that field keeps the record's value.
    void WriteFields(cBCStation& station, const QSet<QString>* only, bool keepGoing) const;
    // The load snapshot becomes the present form.
    void TakeLoadedSnapshot();

    // --- field checks ---
    // Paints the box; true for a number in [minimum, maximum]. A refused
    // text stays as typed; a number in range is rewritten with `format`
    // where `rewrite`. Degree, minute and second boxes take whole numbers
    // only; text after the number fails.
    bool CheckRange(QLineEdit* box, double minimum, double maximum, const QString& format,
                    bool rewrite = true);
    // The checks of the power boxes and of the whole form; each failing box
    // adds its caption and reason to `problems` when given.
    bool ValidateERP(QStringList* problems = nullptr);
    bool ValidateForm(QStringList* problems = nullptr);

private:
    // Adds "caption: reason" to `problems` when given.
    void AddProblem(QStringList* problems, const QWidget* box, const QString& reason) const;
    // The steps of ValidateForm. Each paints the boxes it judges, adds a line
    // for each refusal to `problems` when given, and is false when it refuses.
    // With a power changed, the total is the sum of the shown planes, or the
    // lone plane's power.
    bool ValidateTotalPower(const QSet<QString>& changed, QStringList* problems);
    // Paints each position box's advice; where `judge`, the empty ones are
    // refused together and returned.
    QList<const QLineEdit*> ValidatePositionWhole(bool judge, QStringList* problems);
    // The position is whole or none; the boxes of the range table in range.
    bool ValidateRanges(QStringList* problems);
    // The site name and polarisation are given; every typed box passes.
    bool ValidateTypedBoxes(QStringList* problems);
    // The record as OK would write it breaks no rule the loaded one kept.
    bool ValidateRecordRules(const QSet<QString>& changed, QStringList* problems) const;

public:
    // The caption of a box in the window ("Site altitude (m)").
    QString FieldCaption(const QWidget* box) const;
    // A box of the range table lost the focus (the power boxes and the site
    // name have their own handlers).
    void RangeBoxLostFocus(QLineEdit* box);
    void PlaneLostFocus(bool horizontal);
    void TotalLostFocus();
    void SiteNameLostFocus();
    // The range and format of a box of the range table; false for another box.
    bool RangeOf(const QLineEdit* box, double& minimum, double& maximum, QString& format) const;
    // CheckRange of a box of the range table with its own range and format.
    bool CheckBox(QLineEdit* box, bool rewrite = false);

    // --- behaviours the load runs and the window routes ---
    void FrequencyChanged();
    // The channel of the frequency and bandwidth boxes, in the channel box.
    void ShowChannel();
    void UpdateServiceFrames();
    void PolarisationBehaviour();
    void UpdateStatusOptions();
    void TypeClicked(int index);
    void StatusClicked(int index);
    void UpdateDeleteColour();
    void TabSwitch(int tab);
    void UpdateGridReference();
    // Boxes that show what the record derives from other boxes follow them:
    // the aeronautical defaults (from the total and the apertures) and the
    // custom flags, which the record keeps only in the FM band. A box the
    // user changed keeps what was typed; a followed box counts as unchanged.
    void FollowDerivedBoxes();
    // Reads a grid reference into the position boxes; false, with nothing
    // changed, for a text that does not read whole as a reference.
    bool GridReferenceToPosition(const QString& reference);
    // A position the form fills in (a grid reference, a map pick) goes into
    // the draft whole, as the user's, and the boxes show it. False on a form
    // without a draft (the batch form), whose boxes take texts.
    bool FillPosition(double latitude, double longitude);
    // A value the form fills into a number box (a channel, the default
    // bandwidth, a heights request) goes into the draft as the user's, read
    // from `text` in full, and the box shows the draft. A text refused as
    // typed stays in the box, refused: false. The batch form's box takes
    // the text.
    bool FillNumber(QLineEdit* box, const QString& text);
    // A number, position, power or height box holds an edit: its text is
    // not the text the form shows for the draft's value (ShownText), however
    // it got there. A box that shows a rule's value (derived, a fill from the
    // total, the maximum) follows the same rule: its shown text is no edit.
    bool HoldsEdit(const QLineEdit* box) const;
    // The text the form shows in a number, position, power or height box for
    // the draft's value; for a derived value, the rule's as last shown.
    QString ShownText(const QLineEdit* box) const;
    // The value a power or height box's text gives (dBkW, metres; another
    // number box: its text's number): the draft's in full where it shows
    // the draft's text; a value the box showed earlier in this visit
    // (loaded, pasted, filled, typed) where it shows the text shown for it;
    // else the text's number. None for a text that is no number. `loaded`:
    // the power is the record's as loaded or last written.
    std::optional<double> ValueOf(const QLineEdit* box, bool* loaded = nullptr) const;
    // The user gave the draft's present value in a number, position, power
    // or height box (typed and committed, pasted, filled at the user's
    // word), and no rule moved it since: what Ctrl+J carries of the box.
    // MarkGiven notes the draft's value of the box as the user's.
    bool GivenNow(const QWidget* box) const;
    void MarkGiven(QWidget* box);
    // What the plan reference box shows for a record's plan reference: the
    // target's index, or "N/A" without one or without matches.
    static QString PlanReferenceText(const cBCStation& station, const QString& reference);
    // Paints the seven display boxes in the button-face colour.
    void PaintDisplayBoxes();
    // A control the form shows, and so writes: not disabled (the LEGBAC boxes
    // outside their band, the custom flags outside the FM band, the plane
    // power and the plot the polarisation excludes) and not in a service
    // frame the frequency hides. The pages of the tab strip are shown:
    // another tab covers them only until it is picked again.
    bool IsShown(const QWidget* control) const;
    // A box whose edits go into the draft as it is left (a power, a height,
    // a number box of its own or a position box).
    bool IsDraftBox(const QWidget* box) const;
    // Every box holding a text the draft has not taken commits it: the
    // value as typed, in full. A text that is no number, or out of range,
    // stays in its box, painted, and OK refuses it.
    void CommitEdits();
    // Commits one number box of its own or one position box; false where
    // its text is refused.
    bool CommitBox(QLineEdit* box);

    // --- edit marks and the field snapshot ---
    // The edit mark of a control ("Tag" = "True").
    static void SetEdited(QWidget* control);
    // A check box's value: 0 unticked, 1 ticked, 2 undecided.
    static int TriState(const QCheckBox* box);
    static bool IsEdited(const QWidget* control);
    // What Ctrl+J follows: the edit mark, or for a number, position, power
    // or height box what the user gave it (GivenNow).
    bool Marked(const QWidget* control) const;
    // The table's control that holds a widget (itself or an ancestor); null
    // for a widget of no row (buttons, labels, frames).
    QWidget* ControlOf(QWidget* widget) const;
    // The snapshot text of every control, or of the controls marked edited
    // whose field differs from the record as loaded (or that hold a text
    // refused as typed) together with `focus`, the control the user's focus
    // rests in, in the snapshot's control order. A coordinate goes whole;
    // the grid box carries nothing of its own. Each control's value is
    // followed by what the record holds where the control shows something
    // else (a derived value, a number rounded by its box, an envelope drawn
    // over a stored pattern): the record as OK would write it.
    QString CopyFields(bool all, const QWidget* focus = nullptr);
    // Applies a snapshot as program changes of the controls, so their change
    // and click handling runs; every control given a value is marked edited.
    // A field the snapshot says the record does not hold is left unset, and
    // one it holds in full gets that value while its box shows what the
    // paste left. Where the record then breaks a rule that it kept, a
    // message names each rule (PasteBreaksRulesMessage).
    void PasteFields(const QString& text);
    static constexpr const char* PasteBreaksRulesMessage =
        "The pasted fields leave this record as the editor cannot save it:";
    // What a paste that changes the deletion mark says.
    static constexpr const char* PasteMarksForDeletionMessage =
        "The pasted fields mark this record for deletion.";
    static constexpr const char* PasteUnmarksForDeletionMessage =
        "The pasted fields take this record's mark for deletion off.";
    // The deletion mark differs from the record's as loaded (always on a
    // form without a record).
    bool DeleteMarkChanged() const;
    // Paints yellow the controls that differ from a snapshot.
    void HighlightChangedFields(const QString& text);

    // The record as OK would write it now: the record of the last load or
    // write with the form's changed fields written in. Null before a load.
    std::unique_ptr<cBCStation> ScratchRecord() const;
    // What the plots showed before a polarisation was chosen.
    struct PlanesBefore {
        std::array<bool, 2> PlotsAsLoaded{}; // H, V: the draft's plane is none of the user's
    };
    PlanesBefore PlanesBeforePolarisation() const;
    // After the polarisation box took a new text (a pick): the draft's
    // powers follow the power rules, and the boxes show them.
    void PolarisationChosen(const PlanesBefore& before);
    // The draft's powers (dBkW, full precision) and those of the record as
    // loaded or last written.
    const mPowerRules::Powers& Powers() const { return m_Powers; }
    // After the polarisation's handling redrew the plots: the chosen
    // polarisation drops the user's pattern of each plane it leaves out
    // (mPatternRules::PolarisationChosen), and a record with an antenna beam
    // width shows the envelope of the new polarisation in the plots the user
    // did not draw.
    void FollowEnvelopes(const PlanesBefore& before);
    // Judges a number box outside the range table (site altitude, the
    // aeronautical values, the heights), a text box and an editable code box
    // against what the station file can hold; only a shown box changed since
    // the load is judged (a code box first takes the item its text names).
    // Paints it and returns false with the reason in its tooltip; a box not
    // judged or passing loses the red of an earlier refusal.
    // `asTyped`: a number box of its own is judged also where it shows the
    // draft (a pasted value).
    bool JudgeTypedBox(QWidget* box, bool asTyped = false);
    // Why the station file (Windows-1252) cannot hold a text: the characters
    // it has no code for, and a double quote, which it writes as two
    // apostrophes (kept so in the remarks: `quoteAsApostrophes`); empty when
    // it can.
    static QString StationFileProblem(const QString& text, bool quoteAsApostrophes = false);
    // Paints a coordination box with the state the record will give its
    // country (white on the batch form and for an empty box).
    void PaintCoordinationBox(int box);
    // Why a country picked for a coordination box cannot go there (it is
    // listed in another box); empty when it can.
    QString CoordinationRefusal(int box, const QString& code) const;
    // A pick in a coordination box (the picker's item or a typed code) goes
    // into the draft, which the box then shows; a country from beyond the
    // boxes moves into it.
    void CoordinationPicked(int box, const QString& text);
    // What a paste says of the fields it leaves out because this record
    // does not show them (another service's codes, the aeronautical values
    // of a TV record), one a line.
    static constexpr const char* PasteLeavesOutMessage =
        "The pasted fields leave out what this record does not show; it keeps its own:";
    // A message that names the countries a paste of some coordination
    // boxes took off the record's list, one a line.
    static constexpr const char* PasteDropsCountriesMessage =
        "The pasted coordination boxes take these countries off the record's list:";
    // A message that names the fields a paste emptied, whatever their kind,
    // one a line.
    static constexpr const char* PasteEmptiesMessage = "The pasted fields empty these fields of the record:";
    // Its part that names the fields the paste changed through their links
    // (the status after a type, Operational after a status or an in-use
    // date), after a blank line where both are said.
    static constexpr const char* PasteChangesLinkedMessage =
        "The pasted fields change these linked fields of the record:";

    // A plan reference entered since the load: written with the form.
    std::optional<QString> PlanReferenceEntry;

    bool Blank = false;     // the blank form, no record loaded
    bool BatchMode = false; // a batch update is under way

    // For its lifetime the blank form counts as a record's form: the range
    // checks judge its boxes instead of passing them.
    class Judged {
    public:
        explicit Judged(cRecordForm& f) : m_Form(f), m_Blank(f.Blank) { f.Blank = false; }
        ~Judged() { m_Form.Blank = m_Blank; }
        Judged(const Judged&) = delete;
        Judged& operator=(const Judged&) = delete;

    private:
        cRecordForm& m_Form;
        bool m_Blank;
    };

    // The controls.
    QLineEdit *txtSiteName, *txtStationName, *txtLicenceNumber, *txtAdministrationReference, *txtAssignmentID,
        *txtAllotmentID, *txtSFNID, *txtEmissionDesignator, *txtAuxiliary, *txtFrequency, *txtBandwidth,
        *txtChannel, *txtLatDeg, *txtLatMin, *txtLatSec, *txtLatNS, *txtLonDeg, *txtLonMin, *txtLonSec,
        *txtLonEW, *txtNGR, *txtSiteAltitude, *txtAntennaHeight, *txtPolarisation, *txtTotalERP, *txtERPH,
        *txtERPV, *txtVRPMax, *txtApertures, *txtA1Suppression, *txtLastModified, *txtDuplicates,
        *txtNumDuplicates, *txtFrequencyPlanMasterRecord;
    std::array<QLineEdit*, 2> txtAdminCountry;
    std::array<QLineEdit*, 36> txtEffHgt;
    std::array<QLineEdit*, 20> txtCoordination;
    QPlainTextEdit *txtComments, *txtImportSource;
    QComboBox *cmbContent, *cmbPolarisation, *cmbLatNS, *cmbLonEW, *cmbAdminCountry, *cmbCoordination,
        *cmbSystem, *cmbSpectrumMask, *cmbRN, *cmbRPC, *cmbPlanEntry, *cmbAssignmentCode;
    QCheckBox *chkOperational, *chkDelete, *chkClearedBroadcaster, *chkClearedAeronautical;
    std::array<QRadioButton*, 4> optType;
    std::array<QRadioButton*, 10> optStatus;
    ctlDatePicker *dtEntry, *dtInUse;
    QFrame *picColour, *picPicColour, *picDtEntry, *picDtInUse;
    AntennaPlot *plotHRPH, *plotHRPV;
    QLabel *lblTotalPower, *lblHVPower;
    std::array<QPushButton*, 2> cmdPrevious, cmdNext;
    QPushButton *cmdSave, *cmdUndo, *cmdOK, *cmdCancel, *cmdMap, *cmdHeff;
    std::array<QGroupBox*, 3> fraService;
    QGroupBox *fraEffHgt, *fraCoordCountries, *fraType, *fraStatus, *fraCustomFlags;
    QTabBar* TabStrip;

    // Why the changed patterns of the form cannot be written, one line a
    // plot; empty when they can (mPatternRules::Problem).
    QStringList PatternProblems() const;

    // --- the draft's patterns (0 H, 1 V; mPatternRules) ---
    const mPatternRules::Plane& Pattern(int plane) const { return m_Patterns[std::size_t(plane)]; }
    // The plots show the draft's planes as the polarisation picker's item
    // keeps them.
    void ShowPatterns();

    // The colour swatch's colour (BGR); negative for none, which the swatch
    // shows hatched, apart from any colour.
    int ColourValue() const;
    void setColourValue(int bgr);
    // A colour as the record keeps it (BGR) and back.
    static QColor BgrColour(int bgr);
    static int BgrValue(const QColor& colour);

private:
    void CreateControls(QWidget* owner);
    void FillPickLists();
    void BuildRows();
    void AddRow(const QString& name, int index, Kind kind, QWidget* control, const QString& field,
                std::function<void(const cBCStation&)> load, std::function<void(cBCStation&)> write);
    void LoadSteps(const cBCStation& station, int listIndex);
    // The power boxes show the draft's powers, rounded for display; the
    // text a power box shows for them (0 H, 1 V, 2 total).
    // A box holding a text that is no number keeps it (unless not
    // `keepRefused`, as at a load).
    void ShowPowers(bool keepRefused = true);
    // A text that is no number (an empty one is none), refused as typed,
    // and a box holding one.
    static bool IsNoNumber(const QString& text);
    static bool HoldsNoNumber(const QLineEdit* box);
    QString PowerText(int box) const;
    QString PowerText(const mPowerRules::Powers& powers, int box) const;
    // The draft's powers with the polarisation the box shows and the edit of
    // a power box not yet taken in.
    mPowerRules::Powers CurrentPowers() const;
    // The value a power box's text gives (dBkW), in full; none for a text
    // that is no number.
    std::optional<double> TypedPower(const QString& text) const;
    std::optional<double> TypedPower(const QLineEdit* box) const;
    // Why a power box's text cannot be written (empty when it can): no
    // number, or outside the range.
    QString PowerProblem(const QString& text) const;
    // Paints a power box by its text as it stands; true when it passes.
    bool JudgePower(QLineEdit* box);
    // The power box's index (0 H, 1 V, 2 total); -1 for another control.
    int PowerIndex(const QWidget* box) const;
    // The values the power and height boxes show join those shown earlier
    // in this visit.
    void HoldValues();
    std::array<std::vector<double>, 3> m_HeldPowers;
    // The powers the boxes showed in this visit, the latest last.
    std::vector<mPowerRules::Powers> m_HeldPowerStates;
    // The heights the boxes showed in this visit, the latest last.
    std::vector<mHeightRules::Heights> m_HeldHeightStates;
    // Powers brought back to the record's are the record's again; `planes`:
    // judged by the planes alone (the total follows them).
    void BackToLoadedPowers(bool planes);
    // Boxes brought back to the texts they showed for powers of this visit
    // (or `taken`, a box whose edit the draft took in, brought back to its
    // text, the others then showing theirs) give those powers back whole,
    // fills included.
    bool BackToHeldPowers(const QLineEdit* taken = nullptr);
    // The power a field gets from the draft where OK writes it.
    double WrittenPower(const QString& field, const cBCStation& station) const;
    static bool IsPowerField(const QString& field);
    // A text that is a finite number and nothing else.
    static bool IsPlainNumber(const QString& text);
    // The sign a hemisphere box's text gives: 1 for the positive letter,
    // -1 for the negative one (blanks around it aside), 0 for any other text.
    // Every reader of the boxes and OK's check read them so.
    static int HemisphereSign(const QString& text, const QString& positive, const QString& negative);
    // The record's own power of a plane (0 H, 1 V).
    double OwnPower(int plane) const;
    // The pasted lines of a number box: its text, the record's value in full,
    // or none held.
    struct PastedNumber {
        std::optional<QString> Text;
        std::optional<double> Held;
        bool Derived = false;
    };
    void PastePowers(int polarisation, bool polarisationChanged, const std::array<PastedNumber, 3>& pasted);
    // What a paste carries, read from its lines before the form takes it
    // together: the powers, the heights, the countries, the record's values
    // of derived and rounded boxes, and the patterns.
    struct PastedFields {
        std::array<PastedNumber, 3> Powers;
        std::map<int, PastedNumber> Heights;
        std::optional<double> HeightMaximum;
        std::map<int, mCoordinationRules::PastedBox> Coordination;
        QList<mCoordinationRules::Country> Beyond;
        // Per field of the number boxes: the source's value in full (the
        // user's), or none of its own (the rule's, for a derived box).
        std::map<QString, mDraftValue::Number> Numbers;
        // The rows of number boxes given a text.
        std::set<std::size_t> NumberTexts;
        // Per plot: the pattern the source holds (unset losses: none).
        std::array<std::optional<QList<double>>, 2> Patterns;
        std::array<bool, 2> Plots{};
        // The list pasted into a plot the polarisation hid at its line: it
        // goes in once the pasted polarisation shows the plot.
        std::array<std::optional<QString>, 2> HiddenPlotLists;
        bool Type = false; // a type was pasted
        // Rows the record does not show that the paste would have changed.
        std::set<std::size_t> LeftOut;
        // The rows of record fields the paste's lines name, and the values
        // of every row before the paste (taken where the paste is said).
        std::set<std::size_t> Named;
        std::vector<QList<ControlValue>> Before;
    };
    // Takes one pasted line: into `pasted` where the form takes it with the
    // others, else into its control at once.
    void ReadPastedLine(PastedFields& pasted, const mFieldSnapshot::Line& line, bool loaded);
    // A line of a power or height box; false for another box.
    bool ReadNumberLine(PastedFields& pasted, const ControlRow& row, const mFieldSnapshot::Line& line);
    // A line that says what the source holds ("Derived", "Held ...").
    void ReadRecordLine(PastedFields& pasted, const ControlRow& row, const mFieldSnapshot::Line& line);
    // The pasted height boxes, and the source's maximum where the paste
    // carries every box.
    void PasteHeights(const std::map<int, PastedNumber>& pasted, std::optional<double> maximum);
    // Why the record as OK would write it cannot be saved, one line a rule
    // it breaks that `before` kept.
    QStringList BrokenRuleLines(const cBCStation& before) const;
    void PatternRule(const cBCStation& station);
    void CoordinationRule(const cBCStation& station);
    void DuplicatesRule(const cBCStation& station);
    void WriteCoordinatedCountries(cBCStation& station) const;
    // A marked row changed its field's value since the load (`changed` is
    // ChangedFields()), or its box holds a text refused as typed.
    bool RowChanged(std::size_t i, const QSet<QString>& changed) const;
    // Writes the changed fields as OK does, without the stamp.
    void WriteChanged(cBCStation& station, QSet<QString> changed, bool keepGoing) const;
    void SetOptionSelected(QRadioButton* const* options, int count, int index);
    void Stamp(cBCStation& station);
    const ControlRow* FindRow(const QString& name, int index) const;
    // --- the coordinated countries ---
    // The draft's countries, and those of the record as loaded or last
    // written.
    mCoordinationRules::Countries m_Countries, m_LoadedCountries;
    // The draft's countries with the text of a box not yet taken in (a box
    // whose text is not what the draft shows holds an edit: its text names
    // the country, as a pick does).
    mCoordinationRules::Countries CurrentCountries() const;
    // A box shows the draft's country: its text, its tooltip and its state.
    void ShowCoordinationBox(int box);
    // Applies the pasted coordination lines: per box its text and its
    // country, and the countries beyond the boxes.
    void PasteCoordination(const std::map<int, mCoordinationRules::PastedBox>& boxes,
                           const QList<mCoordinationRules::Country>& beyond, bool allFields);
    // The frame says how many countries the record holds beyond the boxes.
    void ShowCountriesBeyond();
    bool PasteLine(const ControlRow& row, const QString& property, const QString& value);
    // A read-only box that shows what the record or the list gives.
    static bool IsDisplayBox(const QWidget* control);
    // True when every box holds nothing but blanks.
    static bool AllEmpty(std::initializer_list<const QLineEdit*> boxes);
    // The eight position boxes are empty: the form shows no position.
    bool NoPositionShown() const;
    // A position is whole or none: an empty position box beside filled ones
    // is painted red with what to do (`refused`), or loses that paint.
    void PaintPositionAdvice(QLineEdit* box, bool refused);
    // The boxes that show a value of the record's own or, without one, what
    // the record derives: the aeronautical values, the plane powers (filled
    // from the total) and the heights (shown from the maximum).
    bool IsOwnOrDerived(const QWidget* control) const;
    bool HoldsOwn(const QWidget* control, const cBCStation& station) const;
    void UnsetOwn(const QWidget* control, cBCStation& station) const;
    // The number boxes, and the record's value of the field a box shows, in
    // record units (dBkW, degrees): none where the record holds none.
    bool IsNumberBox(const QWidget* control) const;
    // A number box that alone shows its field.
    bool IsSingleNumberBox(const QWidget* control) const;
    std::optional<double> HeldNumber(const QWidget* control, const cBCStation& station) const;
    void SetHeldNumber(const QWidget* control, cBCStation& station, std::optional<double> value) const;
    // The line a copy adds to a row's lines to say what the record holds
    // where its control shows something else ("Derived", "Held ..."); empty
    // where the control shows the field as the record holds it.
    QString RecordLineValue(const ControlRow& row, const cBCStation& scratch) const;
    // Tells the user which rules of a saved record a paste broke.
    void SayBrokenRules(const cBCStation& before) const;
    // Tells the user which fields the paste's lines emptied (a text, a code,
    // a date, a number, a height, a pattern) and which fields their links
    // changed. A copy of every control (Ctrl+K) makes the record the
    // source's, and says nothing of them.
    void SayEmptiedFields(const PastedFields& pasted, const cBCStation& before) const;
    // A row's field holds a value: as `record` holds it and `values` (the
    // row's control) show it. An empty box that alone shows its number holds
    // none, whatever the record keeps for it.
    bool RowHoldsValue(const ControlRow& row, const cBCStation& record,
                       const QList<ControlValue>& values) const;
    // A power or aeronautical box shows what a rule gives its field (a
    // plane filled from the total, a derived value): no field emptied.
    bool ShowsRuleValue(const ControlRow& row) const;
    // The caption a paste's message gives a row's field.
    QString PastedFieldCaption(const ControlRow& row) const;
    bool CarriesEveryControl(const QString& text) const;
    double PowerOffset() const;

    QWidget* m_Owner;
    std::vector<ControlRow> m_Rows;
    // The values of each row (table order) at the last load or write.
    std::vector<QList<ControlValue>> m_Loaded;
    bool m_LoadComplete = false;
    QString m_Caption;
    // The record as the last load or write left it: derived boxes show what
    // the load gives for it with the form's changed fields written in.
    std::unique_ptr<cBCStation> m_Record;
    // The draft's numbers of the fields the number boxes show alone (the
    // position, frequency, bandwidth, site altitude, antenna height and the
    // aeronautical values), where the user gave one in full (a paste) or
    // left the record's own to the rule that derives it; a field without
    // an entry is the record's. A box whose text is not what the draft
    // shows holds a typed edit, which the box writes.
    std::map<QString, mDraftValue::Number> m_Numbers;
    // The value the partial state of the operational box writes, where a
    // paste gave one (the source's own beside 0 and 1).
    std::optional<int> m_PartialOperational;
    // The draft's number of a field while its boxes show it; null where
    // the field is the record's or a box holds a text the draft lacks.
    const mDraftValue::Number* ShownNumber(const QString& field) const;
    // The draft's value of a number field in full (none where it holds
    // none), and whether a rule gives it.
    std::optional<double> DraftNumber(const QString& field, bool* derived = nullptr) const;
    // The boxes of a field that hold an edit, taken before the draft changes.
    std::set<const QLineEdit*> EditedBoxes(const QString& field) const;
    // The boxes of a number field show the draft's value, but those in
    // `keep` (edits taken before the draft changed: typed, or refused).
    void ShowNumber(const QString& field, const std::set<const QLineEdit*>& keep);
    // The text of a number field's box for the record as loaded or last written.
    QString RecordText(const ControlRow& row) const;
    // A field shows a rule's value: the record derives it and no one gave one.
    bool ShowsRule(const ControlRow& row) const;
    // A box of a number field holds a text the draft lacks.
    bool HoldsTypedText(const QString& field) const;
    // The rows of a number field's boxes.
    std::vector<const ControlRow*> NumberRows(const QString& field) const;
    // A coordinate's value with one of its boxes' parts as typed; the other
    // parts keep the draft's value in full. None where the draft holds no
    // coordinate and the boxes give none.
    std::optional<double> CoordinateWith(const ControlRow& row, double typed) const;
    // The hemisphere the user sees for a coordinate: 1 for N or E, -1 for S
    // or W, 0 for none. A value the user brought to 0 keeps its letter in
    // the sign of its zero.
    int ShownHemisphere(const QString& field) const;
    // Why a coordinate cannot be written (beyond 90 or 180 degrees); empty
    // where it can.
    static QString CoordinateRangeProblem(const QString& field, double value);
    // What a position box's text gives its coordinate: a value (`value`), a
    // refusal (the box keeps the text, painted), or nothing yet (the other
    // boxes give no coordinate).
    enum class TypedPart { Value, Refused, Waits };
    TypedPart ReadCoordinatePart(QLineEdit* box, const ControlRow& row, std::optional<double>& value);
    // Why the part typed into a position box takes its coordinate out of
    // range; empty where it does not, or for another box.
    QString TypedCoordinateProblem(const QLineEdit* box) const;
    // No part box of the coordinate holds a typed number outside its own
    // range: only then is the coordinate judged against its limit.
    bool PartsInTheirBoxes(const QString& field) const;
    // A state of a number field: the draft's entry, or none (the record's
    // own, or what the record derives).
    using NumberState = std::optional<mDraftValue::Number>;
    // The states a number field held in this visit, the latest last.
    std::map<QString, std::vector<NumberState>> m_HeldNumbers;
    void HoldNumber(const QString& field);
    // The state of this visit whose texts the field's boxes show (the latest
    // first, then the record's); none where they show another.
    std::optional<NumberState> EarlierNumber(const QString& field) const;
    // The text a box of a number field shows for a state of it.
    QString StateText(const ControlRow& row, const NumberState& state) const;
    // The text each aeronautical box showed when the form last put the
    // record's or the rule's value there (it follows the frequency and the
    // total).
    std::map<const QWidget*, QString> m_FollowedTexts;
    // The draft's value of a box as the user gave it (GivenNow).
    std::map<const QWidget*, mDraftValue::Number> m_Given;
    mDraftValue::Number DraftOf(const QWidget* box) const;
    // The text a number box shows for a value of its field.
    QString NumberText(const ControlRow& row, std::optional<double> value) const;
    // The text a number box shows for the draft.
    QString DraftText(const ControlRow& row) const;
    // The draft takes the pasted numbers; the boxes of a derived one show
    // what the record derives.
    void PasteNumbers(const std::map<QString, mDraftValue::Number>& numbers);
    void PastedCoordinates(PastedFields& pasted) const;
    // The draft's powers, and those the last load or write gave.
    mPowerRules::Powers m_Powers, m_LoadedPowers;
    // The row index of a control in the table.
    std::size_t RowIndex(const QWidget* control) const;
    // The draft's heights and maximum, and those the last load or write gave.
    mHeightRules::Heights m_Heights, m_LoadedHeights;
    // The text a height box shows for the draft; the heights with the edit
    // of a box not yet taken in.
    QString HeightText(int bearing) const;
    mHeightRules::Heights CurrentHeights() const;
    // The height boxes show the draft, but those in `keep` (edits taken
    // before the draft changed) and those that hold a text that is no number.
    void ShowHeights(const std::set<const QLineEdit*>& keep);
    std::set<const QLineEdit*> EditedHeights() const;
    // The bearing of a height box; -1 for another control.
    int HeightIndex(const QWidget* control) const;
    // A height box was left: its edit goes to the draft.
    void HeightLostFocus(int bearing);
    // The draft's patterns (H, V), and the plot of each: it shows the
    // draft's plane as the polarisation picker's item keeps it; the copy's
    // lines of a plot read the draft.
    mPatternRules::Planes m_Patterns{mPatternRules::Blank(0), mPatternRules::Blank(1)};
    void ShowPattern(int plane);
    QList<ControlValue> PatternValues(const ControlRow& row) const;
    // The user changed a plot's list (typed, pasted, drawn, loaded from a
    // file): the draft's plane takes it. The plots' change signals reach the
    // form while it lives (the context of their connections).
    void PatternEdited(const AntennaPlot* plot);
    std::unique_ptr<QObject> m_PatternEdits;
};
