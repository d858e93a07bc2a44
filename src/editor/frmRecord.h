#pragma once

#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class IAssignmentList;
class cBCStation;
class cBCStations;
class cRecordForm;
class QComboBox;
class QKeyEvent;
class QMouseEvent;
class frmMap;
class QLineEdit;
class QPushButton;

// The record editor: one modal window that edits one record of the list in
// place. The controls, the control table, the load, the write and the checks
// live in cRecordForm; this window arranges the controls and routes their
// events. Every handler runs inside a guard: no failure leaves it.
class frmRecord : public QDialog {
    Q_OBJECT
public:
    explicit frmRecord(QWidget* parent = nullptr);
    ~frmRecord() override;

    // Opens the editor on the list's current row: loads that row's record and,
    // when the window is hidden, shows it modally until it is hidden again.
    // Nothing happens without a current row.
    void ShowEdit(cBCStations& Stations, IAssignmentList* lvAssignments);

    cRecordForm& Form() const { return *m_Form; }
    // The record being edited; null when none.
    const std::shared_ptr<cBCStation>& Station() const { return m_Station; }

    // Commands of the four buttons.
    void cmdSave_Click();
    void cmdOK_Click();
    void cmdUndo_Click();
    void cmdCancel_Click();
    // The double click on the grid reference box: asks for a reference and
    // moves the position boxes to it.
    void txtNGR_DblClick();

    // How the window is shown modally: by default exec(). Tests install a
    // runner that returns at once; nullptr restores the default.
    using DisplayRunner = std::function<void(frmRecord&)>;
    static void SetDisplayRunner(DisplayRunner runner);

    // The move buttons: member 0 moves by record, member 1 by duplicate.
    void cmdNext_Click(int index);
    void cmdPrevious_Click(int index);
    // Asks for a station index and shows that record (Ctrl+F).
    void FindByIndex();
    // The special-copy buffer (Ctrl+J, Ctrl+K); empty before the first copy.
    const QString& CopiedFields() const { return m_CopiedFields; }
    // The colour dialog of the swatch: by default QColorDialog; nothing
    // when the user cancels. Tests install a chooser; nullptr restores it.
    using ColourChooser = std::function<std::optional<QColor>(const QColor& initial)>;
    static void SetColourChooser(ColourChooser chooser);

    // --- Batch update, effective heights and map position ---
    // Shows the blank form "Edit fields to be updated"; after OK writes every
    // control whose value differs from the blank form into each record whose
    // list row is highlighted, in collection order. Gives the number of
    // records whose fields changed (only those are stamped): 0 after Cancel,
    // the close box or an unchanged form.
    int BatchUpdate(cBCStations& Stations, IAssignmentList* lvAssignments);
    // "Get ITU heights": the 36 effective heights of the form's position.
    void cmdHeff_Click();
    // "Show Map...": the form as a record on the map; a picked point goes
    // into the position boxes.
    void cmdMap_Click();
    // The map window Show Map uses; without one the editor keeps its own.
    std::function<frmMap*()> MapWindowProvider;

protected:
    void reject() override;
    // OK on the batch form closes it only when every filled field can be
    // written; otherwise the user is told which and the form stays open.
    void done(int r) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void Wire();
    // Loads m_Station; shows the window when it is hidden.
    void LoadRecord(int listIndex);
    // Validates and writes a changed form; false (with a beep) when invalid.
    // Loads the shown record again after a write, on the same page with the
    // focus where it was.
    void ReloadShownRecord();
    bool SaveRecord();
    void Guarded(const std::function<void()>& handler);
    void LostFocus(QLineEdit* box);
    // Runs the leave handling of the focused control as a Tab out of it
    // would, the focus staying where it is (Enter, Alt+O, a move key).
    void FinishFocusedControl();
    // Before a move away from the shown record: a changed form asks whether
    // to save (false when the save is refused), discard or stay (false).
    bool LeaveChangedForm();
    // The button whose mnemonic the key is (Update and OK), or null.
    QPushButton* MnemonicButton(const QKeyEvent& event) const;
    // Shows the window modally (or through the test runner).
    void RunModal();

    struct BatchBlank;
    struct BatchCopy;
    void ShowBlankBatchForm();
    std::optional<BatchCopy> EditedBatchCopy() const;
    bool AcceptBatchForm();
    // Why OK would leave highlighted records as the single editor cannot
    // save them, one line a rule with the count of records; empty when it
    // would not. Keeps the batch's copy and the records it changes.
    QStringList RecordProblems();
    // A plan reference on the batch form: false, with the reason, when no
    // highlighted record has matches; after an entry, the user is told how
    // many records without matches keep their own.
    bool BatchReferenceTaken();
    void TellBatchReferenceLeftOut();
    // A coordinate of the batch form emptied whole: its boxes lose the red
    // of a refused OK.
    void RepaintBatchPosition();
    // Get ITU heights on the batch form: true when a whole position is typed
    // in it (every box, N or S, E or W); otherwise says so and gives false.
    bool BatchPositionTyped();
    frmMap* MapWindow();
    // The value of each control of the blank batch form, by table row.
    std::shared_ptr<BatchBlank> m_BatchBlank;
    frmMap* m_OwnMap = nullptr;

    // Linked fields, pickers and keys.
    void WireLinkedFields();
    // True when the key ran an editor command and is consumed.
    bool KeyPressed(QWidget* watched, const QKeyEvent& event);
    void FocusLeft(QWidget* widget);
    void LeavingControl(QWidget* control);
    QComboBox* PickerOf(const QLineEdit* box) const;
    bool IsPicker(const QWidget* widget) const;
    void OpenPicker(QLineEdit* box);
    void WritePickerBack(QComboBox* picker);
    // Esc on a shown picker: it goes without writing, back on the item its
    // box names, and the focus returns to the box.
    void ClosePicker(QComboBox* picker);
    // The user chose an item of a picker (a click, Enter, an arrow key).
    void NoteChoice(QComboBox* picker);
    // A letter or digit typed into a country picker, or its dropped list:
    // picks the item whose code is the code typed, or takes a code the list
    // does not name as typed. False for any other key.
    bool TypeCodeLetter(QComboBox* picker, const QKeyEvent& event);
    // Delete or Backspace in an open picker other than the polarisation's:
    // its box is emptied when the picker is left. False for any other key.
    bool EmptyPicker(QComboBox* picker, const QKeyEvent& event);
    // The combo box of this window whose dropped list holds the widget
    // (the list is a popup window of its own), or null.
    QComboBox* DroppedListOwner(QWidget* widget) const;
    // True when the key runs an editor command from a dropped list: the
    // mnemonics of Update and OK, and the commands that consume their key,
    // except PageUp and PageDown, which page through the list.
    bool CommandInDroppedList(const QKeyEvent& event) const;
    // Closes a dropped list on an item the user moved to with the keys;
    // else it closes without a choice.
    void TakeDroppedItem(QComboBox* combo);
    void FocusBeside(QWidget* box, bool forward);
    void DefaultBandwidth();
    // The bandwidth box holds a text the user typed that gives no bandwidth
    // (no number, or none above 0): it stays as typed, refused.
    bool BandwidthTypedGivesNone() const;
    void txtChannel_Click();
    void txtFrequencyPlanMasterRecord_DblClick();
    void picColour_Click();
    void dtInUse_Click();
    void MoveRecord(bool next);
    void MoveDuplicate(bool next);
    // A move: a changed form is saved, discarded or kept first (the user
    // answers); then `target` gives the row in the list as it stands after
    // the save. Selects that row, shows its record and, after a duplicate
    // move or a find, paints what differs from the record shown before.
    // False when the form stays.
    bool MoveTo(const std::function<std::optional<int>()>& target, bool highlight);
    // The shown record's row, else the list's current row; -1 for none.
    int ShownRow() const;
    // A box the form fills: written, marked edited and checked again.
    // A fill that follows no change of the user's (`usersChange` false) is
    // not marked.
    void WriteFilled(QLineEdit* box, const QString& text, bool usersChange = true);

    std::unique_ptr<cRecordForm> m_Form;
    std::shared_ptr<cBCStation> m_Station;
    cBCStations* m_Stations = nullptr;
    IAssignmentList* m_lvAssignments = nullptr;
    QString m_PreviousFields;
    QString m_CopiedFields;
    // The box a shown picker serves, and whether the user chose an item.
    QLineEdit* m_PickerBox = nullptr;
    bool m_PickerChosen = false;
    // The code typed into a country picker, the time of its last letter,
    // and whether the picker takes it as typed (no item names it).
    QString m_TypedCode;
    QElapsedTimer m_TypedCodeTime;
    bool m_CodeTakenAsTyped = false;
    // The box a picker closed by Esc returned the focus to: it opens no picker then.
    QLineEdit* m_ClosedPickerBox = nullptr;
    // A control the form gave the focus (the widget that had it was hidden
    // or disabled) and the user has not touched since: Ctrl+J does not take
    // it as the user's. A click, a choice or a change of its value ends the
    // note.
    void NoteFocusIn(QWidget* widget);
    void TouchedControl(QWidget* widget);
    // The user changed a control's value: it is marked, and touched.
    void UserChanged(QWidget* control);
    QPointer<QWidget> m_GivenControl;
    bool m_FocusLeftGone = false;
};
