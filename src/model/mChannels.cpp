/*
 * Maps frequencies to channel names and back through three fixed tables and one formula for UHF
 * numbers. Frequency2Channel picks the band from the frequency and then the table from the
 * bandwidth, while Channel2Frequency needs only the name, because no name occurs in two tables.
 */
#include "model/mChannels.h"

#include <QRegularExpression>
#include <cmath>

namespace mChannels {

namespace {

struct Channel {
    const char* name;
    double centre;
};

// Band I and III channels of 7 MHz; the window is the centre +-3.5 MHz.
const Channel kSevenMHz[] = {{"E1", 43.5},  {"E2", 50.5},   {"E3", 57.5},   {"E4", 64.5},
                             {"E5", 177.5}, {"E6", 184.5},  {"E7", 191.5},  {"E8", 198.5},
                             {"E9", 205.5}, {"E10", 212.5}, {"E11", 219.5}, {"E12", 226.5}};

// Band III channels of 8 MHz; the window is the centre +-4 MHz.
const Channel kEightMHz[] = {{"D", 178}, {"E", 186}, {"F", 194}, {"G", 202},
                             {"H", 210}, {"I", 218}, {"J", 226}};

// The Band III T-DAB block raster.
const Channel kBlocks[] = {
    {"5A", 174.928},  {"5B", 176.640},  {"5C", 178.352},  {"5D", 180.064},  {"6A", 181.936},
    {"6B", 183.648},  {"6C", 185.360},  {"6D", 187.072},  {"7A", 188.928},  {"7B", 190.640},
    {"7C", 192.352},  {"7D", 194.064},  {"8A", 195.936},  {"8B", 197.648},  {"8C", 199.360},
    {"8D", 201.072},  {"9A", 202.928},  {"9B", 204.640},  {"9C", 206.352},  {"9D", 208.064},
    {"10A", 209.936}, {"10B", 211.648}, {"10C", 213.360}, {"10D", 215.072}, {"11A", 216.928},
    {"11B", 218.640}, {"11C", 220.352}, {"11D", 222.064}, {"12A", 223.936}, {"12B", 225.648},
    {"12C", 227.360}, {"12D", 229.072}, {"13A", 230.784}, {"13B", 232.496}, {"13C", 234.208},
    {"13D", 235.776}, {"13E", 237.488}, {"13F", 239.200}};

// Name of the channel whose open window (centre +- half) holds f.
template <size_t N> QString ByWindow(const Channel (&table)[N], double half, double f) {
    // The edges belong to no channel: E1 ends and E2 begins at 47 MHz, so exactly 47 gives an
    // empty name.
    for (const Channel& c : table)
        if (f > c.centre - half && f < c.centre + half) return QString::fromLatin1(c.name);
    return QString();
}

// Leaves centre untouched when the name is not in the table.
template <size_t N> bool Find(const Channel (&table)[N], const QString& name, double& centre) {
    for (const Channel& c : table)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            centre = c.centre;
            return true;
        }
    return false;
}

} // namespace

QString Frequency2Channel(double frequency, double bandwidth) {
    const double f = frequency;
    if (f > 40 && f < 68) return bandwidth == 7000 ? ByWindow(kSevenMHz, 3.5, f) : QString();
    if (f > 174 && f < 240) {
        if (bandwidth <= 1536) {
            // Neighbouring blocks lie more than 1.5 MHz apart, so at most one centre is within 0.1
            // MHz.
            for (const Channel& c : kBlocks)
                if (std::fabs(c.centre - f) < 0.1) return QString::fromLatin1(c.name);
            return QString();
        }
        if (bandwidth == 7000) return ByWindow(kSevenMHz, 3.5, f);
        return ByWindow(kEightMHz, 4, f);
    }
    // Rounds to the nearest 8 MHz step from channel 21 at 474 MHz: 477.9 gives 21 and 478 gives
    // 22. The band limits keep the result between 21 and 82.
    if (f > 470 && f < 962) return QString::number(qint64(std::floor((f - 474) / 8 + 21 + 0.5)));
    return QString();
}

double Channel2Frequency(const QString& channel, bool* isUhfNumber) {
    static const QRegularExpression plainNumber(QStringLiteral("^[0-9]+(\\.[0-9]*)?$|^\\.[0-9]+$"));
    if (isUhfNumber) *isUhfNumber = false;
    if (channel.isEmpty()) return 0;
    // Block names such as "5A" begin with a digit but fail this pattern, as do signs and
    // exponents, and go on to the tables.
    if (plainNumber.match(channel).hasMatch()) {
        if (isUhfNumber) *isUhfNumber = true;
        // The inverse of the UHF formula: "69" gives 48 * 8 + 474 = 858. Fractions are kept, so
        // "21.5" gives 478.
        return (channel.toDouble() - 21) * 8 + 474;
    }
    double centre = 0;
    if (Find(kBlocks, channel, centre) || Find(kSevenMHz, channel, centre) ||
        Find(kEightMHz, channel, centre))
        return centre;
    return 0;
}

} // namespace mChannels
