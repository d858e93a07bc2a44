#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// "Get ITU heights" of the record editor, free of widgets. The window fills
// a HeightsForm from its boxes, calls Fetch, and either shows the message of
// the outcome or writes the 36 height texts and, into an empty site altitude
// box, the site altitude text.
namespace mEditorHeights {

// The form boxes the request is built from, as their texts.
struct HeightsForm {
    QString latDeg, latMin, latSec, latNS;
    QString lonDeg, lonMin, lonSec, lonEW;
    QString antennaHeight;
    QString administration;
};

inline constexpr const char* MessageTitle = "Effective heights";
inline constexpr const char* NoAntennaHeightMessage = "Please add an antenna height";
inline constexpr const char* ContactFailedMessage = "Problem contacting ITU website";
inline constexpr const char* InvalidFormatMessage = "Invalid format from ITU website";

// A box's text in a whole-number pattern ("00", "000"): a numeric text
// becomes the rounded whole number with leading zeros, any other text stays.
QString FormatBox(const QString& text, QStringView pattern);
// The request's address: the ITU server of the shared setting, the service
// page, and LON, LAT, HGT, ADM, SIT, EAH and ok, every value percent-encoded.
// LON is "-" for "W" and the longitude boxes as 000, 00, 00; LAT "-" for
// "S" and the latitude boxes as 00, 00, 00.
QUrl RequestUrl(const HeightsForm& form);

struct Outcome {
    enum class Kind { NoAntennaHeight, ContactFailed, InvalidFormat, Heights };
    Kind kind = Kind::InvalidFormat;
    QStringList heightTexts;             // Heights: 36 texts, whole metres, azimuth 0 to 350
    std::optional<QString> siteAltitude; // Heights: the reply's site altitude, when it has one
    // The message to show, empty for Heights.
    QString Message() const;
};

// Reads a reply with the station's own reader (cBCStation::ReadItuHeightsReply):
// heights only when each of the 36 slots of 10 degrees gets exactly one
// value and every height is a finite number in its plausible range;
// otherwise InvalidFormat and nothing to write. The site altitude is judged
// so too, but only when the site altitude box (its text given) is empty, as
// only then is it written; for a filled box it is neither judged nor given.
Outcome ReadReply(const QByteArray& reply, const QString& siteAltitudeBox);
// Asks the service for the form's position; the reply stays in memory and
// is read as ReadReply does. NoAntennaHeight, without a request, when the
// antenna height box is blank.
Outcome Fetch(const HeightsForm& form, const QString& siteAltitudeBox, int timeoutMs);
// The site altitude box's new text: the reply's altitude when the box is
// empty and the reply was valid, else none.
std::optional<QString> SiteAltitudeText(const Outcome& outcome, const QString& siteAltitudeBox);

} // namespace mEditorHeights
