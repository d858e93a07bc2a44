/*
 * Turns the editor's box texts into a request to the ITU server and the reply into texts ready for
 * the form. Fetch drives the path: it checks the antenna height, builds the address with
 * RequestUrl, downloads, and hands the body to ReadReply; a step that fails returns early with its
 * own kind. No state is kept between calls apart from the server setting, which is read again for
 * each request. ReadReply and SiteAltitudeText both test the site altitude box, so they need the
 * same box text.
 */
#include "editor/mEditorHeights.h"

#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "platform/HttpDownloader.h"

#include <QSettings>
#include <QUrlQuery>

namespace mEditorHeights {

namespace {

const QString kServicePath = QStringLiteral("/online/SRTM3/eff.hgt.srtm3");

QUrl ServerUrl() {
    QSettings settings;
    settings.beginGroup(QLatin1String(cBCStation::ItuServerSettingsGroup));
    const QUrl url(settings
                       .value(QLatin1String(cBCStation::ItuServerSettingsKey),
                              QLatin1String(cBCStation::ItuServerDefault))
                       .toString());
    settings.endGroup();
    return url;
}

// The letter read as the form reads it: spaces round it aside.
QString Sign(const QString& hemisphere, QLatin1String negative) {
    // The match is on the upper-case letter; any other text, an empty one included, gives no sign
    // and so counts as north or east.
    return hemisphere.trimmed() == negative ? QStringLiteral("-") : QString();
}

} // namespace

QString FormatBox(const QString& text, QStringView pattern) {
    if (!mConvert::IsNumeric(text)) return text;
    return mConvert::FormatNumber(mConvert::LeadingNumber(text), pattern);
}

QUrl RequestUrl(const HeightsForm& form) {
    // The parts are joined without separators, so the fixed widths keep them apart: W, 3, 7, 5
    // becomes "-0030705".
    const QString lon = Sign(form.lonEW, QLatin1String("W")) + FormatBox(form.lonDeg, u"000") +
                        FormatBox(form.lonMin, u"00") + FormatBox(form.lonSec, u"00");
    const QString lat = Sign(form.latNS, QLatin1String("S")) + FormatBox(form.latDeg, u"00") +
                        FormatBox(form.latMin, u"00") + FormatBox(form.latSec, u"00");
    const std::pair<const char*, QString> items[] = {{"LON", lon},
                                                     {"LAT", lat},
                                                     {"HGT", form.antennaHeight},
                                                     {"ADM", form.administration},
                                                     {"SIT", QStringLiteral("nbm")},
                                                     {"EAH", QStringLiteral("EFFHGT")},
                                                     {"ok", QStringLiteral("Submit")}};
    // QUrlQuery leaves "+" and a few other signs as they are; encoding every
    // value first keeps each one a value.
    QUrlQuery query;
    for (const auto& [key, value] : items)
        query.addQueryItem(QLatin1String(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QUrl url = ServerUrl();
    // A path or query held in the configured address is overwritten here and in the next line.
    url.setPath(kServicePath);
    url.setQuery(query);
    return url;
}

// With no default label, a compiler can warn when a new Kind has no case here.
QString Outcome::Message() const {
    switch (kind) {
    case Kind::NoAntennaHeight:
        return QLatin1String(NoAntennaHeightMessage);
    case Kind::ContactFailed:
        return QLatin1String(ContactFailedMessage);
    case Kind::InvalidFormat:
        return QLatin1String(InvalidFormatMessage);
    case Kind::Heights:
        break;
    }
    return QString();
}

Outcome ReadReply(const QByteArray& reply, const QString& siteAltitudeBox) {
    // The station's own reader judges the reply; a scratch record takes the
    // values. Its site altitude is unset, as the reader wants to write one,
    // only while the box is empty.
    cBCStation scratch;
    // The zero only marks the altitude as set; it does not leave this function, because the box is
    // tested again below.
    if (!siteAltitudeBox.isEmpty()) scratch.setSiteAltitude(0);
    Outcome outcome;
    // The outcome still has its default kind, InvalidFormat, and no texts.
    if (!scratch.ReadItuHeightsReply(reply)) return outcome;
    outcome.kind = Outcome::Kind::Heights;
    // Slot i stands for azimuth 10 * i, so the tenth text belongs to 90 degrees.
    for (int i = 0; i < 36; ++i)
        outcome.heightTexts.append(mConvert::FormatNumber(scratch.EffHgt(i), u"0"));
    if (siteAltitudeBox.isEmpty() && scratch.SiteAltitude() > UnsetValue)
        outcome.siteAltitude = mConvert::GeneralNumber(scratch.SiteAltitude());
    return outcome;
}

Outcome Fetch(const HeightsForm& form, const QString& siteAltitudeBox, int timeoutMs) {
    Outcome outcome;
    if (form.antennaHeight.trimmed().isEmpty()) {
        outcome.kind = Outcome::Kind::NoAntennaHeight;
        return outcome;
    }
    const HttpDownloader::Result reply = HttpDownloader::Get(RequestUrl(form), timeoutMs);
    if (!reply.ok) {
        outcome.kind = Outcome::Kind::ContactFailed;
        return outcome;
    }
    return ReadReply(reply.body, siteAltitudeBox);
}

// The result is also empty when a valid reply had no altitude, so nullopt means leaving the box
// alone. A box of blanks counts as filled.
std::optional<QString> SiteAltitudeText(const Outcome& outcome, const QString& siteAltitudeBox) {
    if (outcome.kind != Outcome::Kind::Heights || !siteAltitudeBox.isEmpty()) return std::nullopt;
    return outcome.siteAltitude;
}

} // namespace mEditorHeights
