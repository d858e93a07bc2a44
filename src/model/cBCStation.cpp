#include "model/cBCStation.h"

#include "model/mString.h"

#include <array>

namespace {

bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

const std::array<const char*, 4> kPolarisationTexts = {"", "Horizontal", "Vertical", "Mixed"};
const std::array<const char*, 4> kPolarisationChars = {" ", "H", "V", "M"};
const std::array<const char*, 4> kTypeTexts = {"In-use", "Licensed", "International", "Undefined"};
const std::array<const char*, 10> kStatusTexts = {"On-air",    "Planned and coordinated",
                                                  "Planned but not coordinated",
                                                  "Suppressed", "Temporary", "Published", "Recorded",
                                                  "Notified",  "Other",     "Unknown"};
const std::array<const char*, 10> kStatusChars = {"O", "C", "I", "S", "T", "P", "R", "N", "U", "U"};
const std::array<const char*, 14> kContentTexts = {
    "BBC Radio 1",  "BBC Radio 2", "BBC Radio 3", "BBC Radio 4",        "BBC Local",
    "BBC Cymru",    "BBC Nan Gaidheal", "Isle of Man", "BBC Scotland", "BBC Ulster",
    "BBC Wales",    "Classic FM",  "Community Radio", "Independent Local Radio"};

struct SourceEntry {
    const char* text;
    int colour;
};
// Codes -1 to 13.
const std::array<SourceEntry, 15> kSources = {{{"Undefined", 0},
                                               {"User defined", 0},
                                               {"ATDI Station2", 255},
                                               {"EBU LEGBAC binary", 65535},
                                               {"StatList", 16776960},
                                               {"LEGBAC ASCII", 16512},
                                               {"TechReg licensed", 49151},
                                               {"TechReg commissioned", 49151},
                                               {"TechReg RTPG", 49151},
                                               {"SBS", 16711935},
                                               {"BRIFIC", 65280},
                                               {"eNotice", 65280},
                                               {"Wiesbaden 95", 4227327},
                                               {"Chester 97", 16711680},
                                               {"LS Telcom CHIRplus_BC", 255}}};

template <std::size_t N>
QString Lookup(const std::array<const char*, N>& table, int code, const char* otherwise = "") {
    if (code >= 0 && code < int(N))
        return QString::fromLatin1(table[std::size_t(code)]);
    return QString::fromLatin1(otherwise);
}

} // namespace

QString cBCStation::UpdateCodeToString() const {
    if (SameText(m_UpdateCode, QStringLiteral("A")))
        return QStringLiteral("Addition");
    if (SameText(m_UpdateCode, QStringLiteral("M")))
        return QStringLiteral("Modification");
    if (SameText(m_UpdateCode, QStringLiteral("S")))
        return QStringLiteral("Suppression");
    return QString();
}

QString cBCStation::PLANAPDXToString() const {
    if (SameText(m_PLANAPDX, QStringLiteral("1")))
        return QStringLiteral("GE84 Plan");
    if (SameText(m_PLANAPDX, QStringLiteral("2")))
        return QStringLiteral("Appendix 11");
    return QString();
}

int cBCStation::StringToPolarisation(const QString& sPolarisation) {
    for (const char* t : {"Horizontal", "H"})
        if (SameText(sPolarisation, QLatin1String(t)))
            return bcpHorizontal;
    for (const char* t : {"Vertical", "V"})
        if (SameText(sPolarisation, QLatin1String(t)))
            return bcpVertical;
    for (const char* t : {"Mixed", "M", "C"})
        if (SameText(sPolarisation, QLatin1String(t)))
            return bcpMixed;
    return bcpNone;
}

QString cBCStation::PolarisationToString(int index) const {
    return Lookup(kPolarisationTexts, index < 0 ? m_Polarisation : index);
}

QString cBCStation::PolarisationToChar() const {
    return Lookup(kPolarisationChars, m_Polarisation, " ");
}

QString cBCStation::TypeToString(int index) const {
    return Lookup(kTypeTexts, index < 0 ? m_RecordType : index);
}

QString cBCStation::StatusToString(int index) const {
    return Lookup(kStatusTexts, index < 0 ? m_AssignmentStatus : index);
}

QString cBCStation::StatusToChar(int index) const {
    return Lookup(kStatusChars, index < 0 ? m_AssignmentStatus : index, "U");
}

void cBCStation::NameToContent() {
    m_Content = -1;
    for (int i = 0; i < int(kContentTexts.size()); ++i) {
        if (SameText(m_StationName, QLatin1String(kContentTexts[std::size_t(i)]))) {
            m_Content = i;
            return;
        }
    }
}

QString cBCStation::ContentToString(int index) const {
    return Lookup(kContentTexts, index < 0 ? m_Content : index);
}

QString cBCStation::GetDataSourceString(int index) const {
    const int code = index < 0 ? m_Source : index;
    if (code >= -1 && code <= 13)
        return QString::fromLatin1(kSources[std::size_t(code + 1)].text);
    return QStringLiteral("Unrecognised (%1)").arg(code);
}

int cBCStation::GetDataSourceColour(int index) const {
    const int code = index < 0 ? m_Source : index;
    if (m_Colour != int(UnsetValue))
        return m_Colour;
    if (code >= 1 && code <= 13)
        return kSources[std::size_t(code + 1)].colour;
    return 0;
}

void cBCStation::CreateUUID() {
    m_UUID = mString::NewUUIDString(QStringLiteral("{}-"));
}
