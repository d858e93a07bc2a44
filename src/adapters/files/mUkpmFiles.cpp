/*
 * Reads planning records of fixed length into stations. ImportUkpmFile runs the whole import
 * inside a cImportFrame, splits the file into lines and hands each line of the right length to
 * ReadRecord, which fills a new station field by field. Powers, patterns, dates and status go
 * through the readers shared with mChesterFiles. The antenna pattern file is loaded last, once the
 * frame has accepted the station. The frame's step number is set ahead of the work it stands for,
 * so a failure is tied to the right step.
 */
#include "adapters/files/mUkpmFiles.h"

#include "adapters/files/cImportFrame.h"
#include "adapters/files/mChesterFiles.h"
#include "adapters/files/mChirPlusFiles.h"
#include "adapters/files/mTvd1Record.h"
#include "model/cBCStation.h"
#include "model/mConvert.h"
#include "platform/AppError.h"

namespace mUkpmFiles {

using mTvd1Record::Field;
using mTvd1Record::TvdRecord;

namespace {

const QString kFormatName = QStringLiteral("UKPM file");

// Step numbers for the shared mChesterFiles readers, which take them from the caller so that they
// fit this reader's own numbering.
constexpr mChesterFiles::TvdSteps kSteps{300, 370, 500, 520, 660, 720, 770, 830, 1160};

// These places overlap fields of TvdRecord with another meaning: columns 519 to 799 hold grid
// reference, pattern file and comments, so TvdRecord::Comments must not be read from these
// records.
constexpr Field kAssignmentId{1, 2};
constexpr Field kAuxiliary1{19, 2};
constexpr Field kAuxiliary2{21, 2};
constexpr Field kChannelCode{82, 2};
constexpr Field kGridReference{519, 10};
constexpr Field kPatternFile{565, 48};
constexpr Field kComments{613, 187};

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

void ReadRecord(const TvdRecord& r, cBCStation& s, cImportFrame& f) {
    f.Step(160);
    s.setSiteName(f.SharedText(r.FieldText(TvdRecord::SiteName)));
    f.Step(170);
    s.setStationName(f.SharedText(r.FieldText(TvdRecord::StationName)));
    f.Step(180);
    // Takes the two columns untrimmed, since ChannelCodeFrequency tells the kinds of code apart by
    // character position.
    s.setFrequency(ChannelCodeFrequency(s, r.Text(kChannelCode), &f));

    const mChesterFiles::PatternMarks marks = mChesterFiles::ReadPowersAndPatterns(r, s, f, kSteps);
    f.Step(690);
    const QString grid = r.FieldText(kGridReference);
    // A grid reference wins: the latitude and longitude fields are read only when it is blank.
    if (!grid.isEmpty()) {
        f.Step(700);
        s.UpdatePositionFromAlphanumericGrid(grid);
    } else {
        mChesterFiles::ReadPosition(r, s, f, kSteps);
    }
    mChesterFiles::WarnInconsistencies(r, s, f, marks, kSteps);

    f.Step(1070);
    s.setSiteAltitude(mChesterFiles::KnownValue(r, TvdRecord::SiteAltitude));
    f.Step(1080);
    s.setAntennaHeight(mChesterFiles::KnownValue(r, TvdRecord::AntennaHeight));
    f.Step(1090);
    // Keeps the larger of the two angles; a blank field counts as 0.
    s.setAntennaElevation(std::max(r.Value(TvdRecord::Elevation1), r.Value(TvdRecord::Elevation2)));
    f.Step(1110);
    s.setLaunchDelay(r.Value(TvdRecord::LaunchDelay));
    f.Step(1120);
    s.setSFNID(f.SharedText(r.FieldText(TvdRecord::SfnId)));
    f.Step(1130);
    // The country code also serves as the administration; the record's own Administration field is
    // not read.
    const QString country = f.SharedText(r.FieldText(TvdRecord::Country));
    s.setCountry(country);
    s.setAdministration(country);
    f.Step(1140);
    s.setAssignmentID(r.FieldText(kAssignmentId));
    f.Step(1150);
    s.setAdministrationReference(r.FieldText(TvdRecord::AdministrationReference));
    mChesterFiles::ReadDatesAndStatus(r, s, f, kSteps);

    f.Step(1190);
    s.setAntennaPatternFile(f.SharedText(r.FieldText(kPatternFile)));
    f.Step(1200);
    s.setComments(r.FieldText(kComments));
    f.Step(1205);
    // The parts stay untrimmed, so each keeps its place: 2, 2, 2 and 1 characters with three bars
    // make 10.
    s.setAuxiliaryString(r.Text(kAuxiliary1) + u'|' + r.Text(kAuxiliary2) + u'|' +
                         r.Text(TvdRecord::Spare79) + u'|' + r.Text(TvdRecord::Spare81));
}

} // namespace

double ChannelCodeFrequency(cBCStation& station, const QString& code, cImportFrame* frame) {
    const auto step = [frame](int number) {
        if (frame) frame->Step(number);
    };
    step(190);
    // The order of the tests matters: "21" must be taken as a UHF number before the digit test
    // below can treat its "2" as part of a T-DAB block.
    if (mConvert::IsNumeric(code)) return station.Channel2Frequency(code);
    step(210);
    const QChar first = code.isEmpty() ? QChar() : code.at(0);
    if (IsDigit(first)) {
        step(220);
        // Blocks 10 to 12 are stored without their leading 1: "2F" becomes "12F", while "5A" is
        // passed on unchanged.
        const bool tensBlock = first == u'0' || first == u'1' || first == u'2';
        return station.Channel2Frequency(tensBlock ? u'1' + code : code);
    }
    step(270);
    const QChar second = code.size() > 1 ? code.at(1) : QChar();
    if (!IsDigit(second)) throw AppError::TypeMismatch();
    const int letter = int(first.toUpper().unicode()) - int(u'A');
    // Counts in tenths of a MHz and divides once: "K3" gives 870 + 100 + 3 = 973, so 97.3 MHz.
    return (870 + 10 * letter + (second.unicode() - u'0')) / 10.0;
}

bool ImportUkpmFile(const QString& FileName, bool) {
    cImportFrame frame(kFormatName, FileName, kSourceUkpm, false);
    return frame.Run([&](cImportFrame& f) {
        f.Step(10);
        const QByteArray bytes = f.ReadFile();
        f.Step(60);
        if (bytes.isEmpty()) throw AppError(62, QStringLiteral("Input past end of file"));
        for (const QByteArrayView line : mTvd1Record::SplitLines(bytes)) {
            f.Step(70);
            // With this test the padding and cutting in TvdRecord never come into play here.
            if (line.size() != TvdRecord::Length) continue;
            f.Step(80);
            auto station = f.NewStation();
            f.Step(110);
            station->setRecordType(srtInternational);
            f.Step(150);
            f.ShowProgress(f.ValidCount());
            const TvdRecord record(line);
            ReadRecord(record, *station, f);
            f.Step(1210);
            // A station that is not added gets no pattern loaded.
            if (!f.Add(station)) continue;
            f.Step(1230);
            mChirPlusFiles::LoadAntennaPattern(FileName, *station);
        }
        f.Step(1270);
    });
}

} // namespace mUkpmFiles
