#pragma once

#include <QString>

// Television and T-DAB channel names and their centre frequencies. Frequencies
// are MHz, bandwidths kHz; names are compared without regard to letter case.
namespace mChannels {

// Channel name of a frequency and bandwidth: E1 to E4 (Band I, 7000 kHz only),
// the T-DAB blocks 5A to 13F (Band III, 1536 kHz or less), E5 to E12 (Band
// III, 7000 kHz), D to J (Band III, other bandwidths) or a UHF number (470 to
// 962 MHz). Empty when the pair has none.
QString Frequency2Channel(double frequency, double bandwidth);

// Centre frequency in MHz of a channel name; 0 when the name is not known.
// A plain decimal number is a UHF channel with no range check; isUhfNumber
// tells the caller so.
double Channel2Frequency(const QString& channel, bool* isUhfNumber = nullptr);

} // namespace mChannels
