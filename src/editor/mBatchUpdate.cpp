#include "editor/mBatchUpdate.h"

#include "editor/mFormNumbers.h"
#include "editor/mLinkedFields.h"
#include "model/cBCStation.h"
#include "model/cCoordinatedCountry.h"
#include "model/mConvert.h"
#include "model/mMaths.h"

#include <QLineEdit>

#include <cmath>
#include <memory>

namespace mBatchUpdate {

std::optional<double> BatchPosition(const QString& degrees, const QString& minutes, const QString& seconds,
                                    const QString& hemisphere) {
    if (degrees.trimmed().isEmpty()) return std::nullopt;
    const double value = mConvert::LeadingNumber(degrees) + mConvert::LeadingNumber(minutes) / 60 +
                         mConvert::LeadingNumber(seconds) / 3600;
    const bool negative = hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W");
    return negative ? -value : value;
}

void SetCoordinatedCountries(cBCStation& station, const QStringList& boxTexts) {
    // Codes compared trimmed and without regard to case: "F" and "F  " are one country.
    const auto same = [](const QString& a, const QString& b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    QStringList entered;
    for (const QString& text : boxTexts) {
        const QString code = text.left(3).trimmed();
        if (code.isEmpty()) continue;
        bool twice = false;
        for (const QString& e : entered)
            twice = twice || same(e, code);
        if (!twice) entered << code;
    }
    if (entered.isEmpty()) return;

    cCoordinatedCountries& countries = station.CoordinatedCountries();
    std::vector<std::shared_ptr<cCoordinatedCountry>> before;
    for (const cCoordinatedCountry& country : countries)
        before.push_back(country.Clone());
    countries.Clear();
    std::vector<bool> placed(std::size_t(entered.size()), false);
    const auto add = [&countries](std::shared_ptr<cCoordinatedCountry> country, const QString& key) {
        // A key already present (the same country twice in the record) is
        // kept once.
        if (countries.InCollection(key)) return;
        countries.Add(std::move(country), key);
    };
    for (std::shared_ptr<cCoordinatedCountry>& country : before) {
        qsizetype match = -1;
        for (qsizetype e = 0; e < entered.size() && match < 0; ++e)
            if (same(entered[e], country->Country())) match = e;
        if (match < 0) {
            const QString key = country->Key();
            add(std::move(country), key);
            continue;
        }
        // An entered country the record has: stored unpadded, with its state.
        country->setCountry(entered[match]);
        placed[std::size_t(match)] = true;
        add(std::move(country), entered[match]);
    }
    for (qsizetype e = 0; e < entered.size(); ++e) {
        if (placed[std::size_t(e)]) continue;
        auto country = std::make_shared<cCoordinatedCountry>();
        country->setCountry(entered[e]);
        add(std::move(country), entered[e]);
    }
}

void SetTotalERP(cBCStation& station, double total) {
    const double h = station.ERPH();
    const double v = station.ERPV();
    const bool hasH = h > UnsetValue;
    const bool hasV = v > UnsetValue;
    switch (station.Polarisation()) {
    case bcpHorizontal:
        station.setERPH(total);
        break;
    case bcpVertical:
        station.setERPV(total);
        break;
    default:
        if (hasH && hasV) {
            // Both planes move by the same amount: their ratio stays.
            if (const std::optional<double> sum = mMaths::PowerSum(h, v)) {
                station.setERPH(h + total - *sum);
                station.setERPV(v + total - *sum);
            }
        } else if (hasH) {
            station.setERPH(total);
        } else if (hasV) {
            station.setERPV(total);
        }
        break;
    }
    station.setTotalERP(total);
}

void UpdateTotalERP(cBCStation& station) {
    // The sum of the planes the polarisation keeps.
    const bool h = KeepsPlane(station, true) && station.ERPH() > UnsetValue;
    const bool v = KeepsPlane(station, false) && station.ERPV() > UnsetValue;
    station.setTotalERP(UnsetValue);
    if (h && v)
        station.setTotalERP(mMaths::PowerSum(station.ERPH(), station.ERPV()).value_or(UnsetValue));
    else if (h || v)
        station.setTotalERP(h ? station.ERPH() : station.ERPV());
    station.TotalERP();
}

void FillPlanesFromTotal(cBCStation& station) {
    if (station.Polarisation() != bcpMixed || station.ERPH() > UnsetValue || station.ERPV() > UnsetValue)
        return;
    const double total = station.Clone()->TotalERP();
    if (!(total > UnsetValue)) return;
    station.setERPH(total - 3.0);
    station.setERPV(total - 3.0);
}

void DropExcludedPlane(cBCStation& station) {
    const bool h = KeepsPlane(station, true);
    const bool v = KeepsPlane(station, false);
    if (!h) station.setERPH(UnsetValue);
    if (!v) station.setERPV(UnsetValue);
    for (int i = 0; i < 36; ++i) {
        if (!h) station.setHRPH(i, UnsetValue);
        if (!v) station.setHRPV(i, UnsetValue);
    }
}

bool KeepsPlane(const cBCStation& station, bool horizontal) {
    return station.Polarisation() != (horizontal ? bcpVertical : bcpHorizontal);
}

bool ReadsCustomFlags(const cBCStation& station) {
    return mLinkedFields::InFmBand(station.Frequency());
}

void SetEffHgts(cBCStation& station, const std::vector<std::pair<int, double>>& heights) {
    if (heights.empty()) return;
    // The heights not given keep what the editor shows for them: an unset
    // height shows the maximum.
    const double maximum = station.EffHgtMax();
    if (maximum > UnsetValue)
        for (int i = 0; i < 36; ++i)
            if (!(station.EffHgt(i) > UnsetValue)) station.setEffHgt(i, maximum);
    for (const auto& [index, height] : heights)
        station.setEffHgt(index, height);
    station.ComputeEffHgtMax();
}

void UpdateEffHgtMax(cBCStation& station) {
    if (station.ContainsEffHgtArray()) station.ComputeEffHgtMax();
}

QString JudgeNumberBox(QLineEdit* box, double minimum, double maximum) {
    const mFormNumbers::Reading r = mFormNumbers::Read(box->text());
    QString problem;
    // A number too large to hold (1e999) is no number.
    if (!r.HasNumber || r.Trailing || !std::isfinite(r.Value))
        problem = QStringLiteral("the value should be a number");
    else if (r.Value < minimum || r.Value > maximum)
        problem = QStringLiteral("the value should be between ") + mConvert::GeneralNumber(minimum) +
                  QStringLiteral(" and ") + mConvert::GeneralNumber(maximum);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, problem.isEmpty() ? QColor(Qt::white) : QColor(255, 0, 0));
    box->setPalette(p);
    return problem;
}

} // namespace mBatchUpdate
