#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The TVD1 record shared by Chester 97 DVB-T and UK Planning Model files: one
// line of 799 single-byte (Windows-1252) characters in 42 fixed fields, no
// separators. Numeric fields are right-aligned decimal text with "."; text
// fields are left-aligned and padded with blanks; dates are DDMMYYYY or
// blanks. The field checks fail with AppError code -2147221504 and a two-line
// description; the formatters never fail.
namespace mTvd1Record {

// A field: its first column (from 1) and its width.
struct Field {
    int Column;
    int Width;
};

class TvdRecord {
public:
    static constexpr qsizetype Length = 799;

    static constexpr Field RecordTag{1, 4};
    static constexpr Field Administration{5, 3};
    static constexpr Field AdministrationReference{8, 9};
    static constexpr Field AssignmentID{18, 9};
    static constexpr Field Status{27, 1};
    static constexpr Field InUseDate{28, 8};
    static constexpr Field Country{36, 3};
    static constexpr Field SiteName{39, 20};
    static constexpr Field Latitude{59, 7};
    static constexpr Field Longitude{66, 8};
    static constexpr Field SiteAltitude{74, 5};
    static constexpr Field Spare79{79, 2};
    static constexpr Field Spare81{81, 1};
    static constexpr Field Channel{82, 3};
    static constexpr Field Frequency{89, 9};
    static constexpr Field ErpH{107, 5};
    static constexpr Field ErpV{112, 5};
    static constexpr Field SfnId{117, 5};
    static constexpr Field LaunchDelay{122, 6};
    static constexpr Field Polarisation{145, 1};
    static constexpr Field AntennaHeight{146, 3};
    static constexpr Field Directivity{149, 1};
    static constexpr Field HrpH{150, 72};
    static constexpr Field HrpV{222, 72};
    static constexpr Field Elevation1{294, 4};
    static constexpr Field Elevation2{300, 4};
    static constexpr Field EffHgtMax{307, 5};
    static constexpr Field EffHgt{312, 180};
    static constexpr Field StationName{497, 5};
    static constexpr Field ModifiedDate{502, 8};
    static constexpr Field EmissionDesignator{510, 9};
    static constexpr Field Comments{519, 249};
    // Element i (0-35) of the two patterns (2 columns) and of the heights (5).
    static constexpr Field HrpHElement(int i) { return {150 + 2 * i, 2}; }
    static constexpr Field HrpVElement(int i) { return {222 + 2 * i, 2}; }
    static constexpr Field EffHgtElement(int i) { return {312 + 5 * i, 5}; }

    // 799 blanks.
    TvdRecord();
    // The first 799 bytes of a line; a shorter line is padded with blanks.
    explicit TvdRecord(QByteArrayView line);

    // The field's characters as they stand.
    QString Text(Field field) const;
    // The field's text up to its first NUL, blanks trimmed.
    QString FieldText(Field field) const;
    // True when the field holds blanks only.
    bool IsBlank(Field field) const;
    // The numeric value of the field (FixedValue of its text).
    double Value(Field field) const;
    // Stores the text: its leftmost characters when longer than the field,
    // padded with blanks when shorter. Characters are Windows-1252.
    void Set(Field field, QStringView text);

    const QByteArray& Bytes() const { return m_Bytes; }

private:
    QByteArrayView Raw(Field field) const;
    QByteArray m_Bytes;
};

// The lines of a file's bytes: a line ends at CR LF, at a CR alone or at an
// LF alone; a line end at the very end adds no empty line.
QList<QByteArrayView> SplitLines(QByteArrayView bytes);

// Every character of code 0-31, 128-191 or 255 becomes a blank; the length
// stays. Characters without a Windows-1252 code stay as they are.
QString SanitiseText(const QString& text);
// The same on single bytes.
void SanitiseBytes(QByteArray& bytes);

// The number of a fixed numeric text: blanks, tabs and line feeds are
// skipped, the leading number is read ("." decimal sign, 0 when none) and it
// is negative exactly when the text holds a "-" anywhere ("7-3" gives -7).
double FixedValue(QStringView value);
// A blank value gives blanks of the field's width; otherwise FixedValue of
// the value in its shortest decimal form or, with decimals above 0, with
// that many decimals (halves away from zero), right-aligned in the field's
// width. A longer text comes back whole.
QString FormatFixedNumber(const QString& value, Field field, int decimals);
// The first field-width characters of the text, padded with blanks; an
// empty text gives blanks.
QString FormatFixedText(const QString& text, Field field);
// DDMMYYYY as DD/MM/YYYY; nothing is checked. An empty text stays empty.
QString ExpandDate(const QString& text);

// Every character that is neither a digit nor S, N, E or W becomes "0";
// fails unless exactly one of those letters is present.
QString CheckCoordinateField(const QString& value);
// The value unchanged; fails for a value that is not blank and holds neither
// "N" nor "O".
QString CheckStatusField(const QString& value);
// The value unchanged; fails for a value without "H", "V" or "M".
QString CheckPolarisationField(const QString& value);
// The frequency with three decimals right-aligned in the field; fails for a
// blank, negative or non-numeric value and outside 170-862 MHz (after the
// rounding to three decimals).
QString CheckFrequencyField(const QString& value, Field field);

// The code of the failures of the field checks.
inline constexpr long kCheckFailure = -2147221504L;

} // namespace mTvd1Record
