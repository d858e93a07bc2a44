#include "analysis/mBrificReport.h"

#include "analysis/cFrequencyGrid.h"
#include "analysis/mMatching.h"
#include "model/IAssignmentList.h"
#include "model/cBCStation.h"
#include "model/cBCStations.h"
#include "model/mConvert.h"
#include "model/mFile.h"

#include <QLocale>

namespace mBrificReport {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

struct Counts {
    qint32 A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0;
};

QString IndexText(const cBCStation& s) {
    const std::optional<qint32> number = KeyIndexNumber(s.Key());
    return number ? QString::number(*number) : QString();
}

// One result line: source, target (or none), frequency, separation, comment
// and the last field.
void AppendLine(QString& body, const cBCStation& source, cBCStation* target, double frequency,
                const QString& separation, const QString& comment, const QString& last = QString()) {
    body += kLineEnd;
    body += IndexText(source) + u'\t' + source.SiteName() + u'\t';
    body +=
        (target ? IndexText(*target) : QString()) + u'\t' + (target ? target->SiteName() : QString()) + u'\t';
    body += mConvert::FormatNumber(frequency, u"0.000") + u'\t' + separation + u'\t' + comment;
    if (!last.isNull()) body += u'\t' + last;
}

QString Metres(cBCStation& from, cBCStation& to) {
    return mConvert::FormatNumber(from.ComputeSeparation(to), u"0");
}

// The record a plan master text names by the number it begins with (sign
// left out); nullptr when the text holds no number or the record is missing.
cBCStation* PlanMaster(const cStationLookup& lookup, const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) rest = rest.mid(1);
    if (rest.isEmpty() || !rest.front().isDigit()) return nullptr;
    const double value = mConvert::LeadingNumber(rest);
    if (!(value < 2147483647.0)) return nullptr;
    return lookup.Find(mConvert::ToLong(value));
}

} // namespace

QString BrificAnalysisReport(cBCStations& stations, IAssignmentList& list, bool errorsOnly,
                             const QString& fileName, const QDateTime& now) {
    const cStationLookup lookup(stations);
    const QString header = QStringLiteral("Analysis of: ") + mFile::GetFileName(fileName) +
                           QStringLiteral(" at: ") + QLocale().toString(now, QLocale::ShortFormat);
    list.SetReportText(header);
    QString body =
        kLineEnd + QStringLiteral("Source UID\tSource name\tTarget UID\tTarget name\tFrequency (MHz)\t"
                                  "Separation (m)\tComment\tBRIFIC assignment ID");
    const bool full = !errorsOnly;
    Counts n;
    for (int position = 0; position < lookup.Count(); ++position) {
        cBCStation& X = lookup.At(position);
        const bool brific = X.Source() == sdsBRIFIC;
        const bool suppressed = X.AssignmentStatus() == basSuppressed;
        const cDuplicateItem& references = X.DuplicateReferences();
        if (brific && X.AssignmentStatus() == basRecorded) {
            if (references.Count() > 0) {
                for (int i = 0; i < references.Count(); ++i) {
                    cBCStation* R = lookup.Find(references.GetItem(i).toInt());
                    if (!R) continue; // a reference to a record that is gone
                    if (R->AssignmentStatus() != basSuppressed) {
                        if (full)
                            AppendLine(body, X, R, X.Frequency(), Metres(X, *R),
                                       QStringLiteral("BRIFIC record compatible with Other (location only)"));
                        ++n.B;
                    } else if (full) {
                        AppendLine(body, X, R, X.Frequency(), Metres(X, *R),
                                   QStringLiteral("BRIFIC record compatible with suppressed Other (location "
                                                  "only) - record suppressed"));
                    }
                }
                ++n.A;
            } else {
                ++n.C;
                if (full)
                    AppendLine(body, X, nullptr, X.Frequency(), QString(),
                               QStringLiteral("BRIFIC record not referred by Other"));
            }
        } else if (brific) {
            ++n.D;
            if (full)
                AppendLine(body, X, nullptr, X.Frequency(), QString(),
                           QStringLiteral("BRIFIC record in the special section"));
        } else if (suppressed) {
            if (full)
                AppendLine(body, X, nullptr, X.Frequency(), QString(),
                           QStringLiteral("suppressed Other record"));
            ++n.E;
        } else if (references.Count() == 0) {
            if (full)
                AppendLine(body, X, nullptr, X.Frequency(), QString(),
                           QStringLiteral("Other record with no BRIFIC reference"));
            ++n.F;
        } else if (!X.FrequencyPlanMasterRecord().isEmpty()) {
            const QString& field = X.FrequencyPlanMasterRecord();
            cBCStation* M = PlanMaster(lookup, field);
            if (!M) {
                // Never name an unrelated record: the reference is an error.
                AppendLine(body, X, nullptr, X.Frequency(), QString(),
                           QStringLiteral("Other record with a BRIFIC reference to a missing record - ") +
                               field);
                ++n.H;
            } else if (field.trimmed().startsWith(u'-')) {
                const QString& text = X.FrequencyPlanMasterCompatibility();
                const QString comment =
                    text.startsWith(mMatching::NotTestedPrefix)
                        ? QStringLiteral("Other record not tested against BRIFIC - ") + text
                        : QStringLiteral("Other record not compatible with BRIFIC - ") + text;
                AppendLine(body, X, M, X.Frequency(), Metres(X, *M), comment, M->AssignmentID());
                ++n.H;
            } else {
                if (full)
                    AppendLine(body, X, M, X.Frequency(), Metres(X, *M),
                               QStringLiteral("Other record compatible with BRIFIC"), M->AssignmentID());
                ++n.G;
            }
        }
    }
    if (full) {
        const auto line = [&](qint32 value, const char* text) {
            body += kLineEnd + QString::number(value) + QLatin1String(text);
        };
        body += kLineEnd + QStringLiteral("Analysis source:");
        line(n.C + n.D + n.A, " BRIFIC records");
        line(n.F + n.G + n.H + n.E, " <Other> records");
        body += kLineEnd + QStringLiteral("Results summary:");
        line(n.A, " BRIFIC records that are recorded in the plan that are referenced by <Other>");
        line(n.B,
             " References from <Other> records that are not suppressed to BRIFIC records that are recorded "
             "in the plan");
        line(n.G, " <Other> records that have a compatible BRIFIC reference");
        line(n.H, " <Other> records that have an incompatible BRIFIC reference");
        line(n.C, " BRIFIC records that are recorded in the plan unreferenced by <Other>");
        line(n.F, " <Other> records that are not suppressed and have no reference in BRIFIC");
        line(n.D, " BRIFIC records that are published in the special sections");
        line(n.E, " <Other> records that are suppressed");
        body += kLineEnd +
                QStringLiteral("n.b. duplicate search distance criteria may cause too few or unintended "
                               "references");
    }
    list.AppendReportText(body);
    list.SetStatusText(QStringLiteral("Analysed %1 records").arg(stations.Count()));
    return header + body;
}

} // namespace mBrificReport
