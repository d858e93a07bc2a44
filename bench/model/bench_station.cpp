#include "BenchSupport.h"
#include "model/cBCStation.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// Memory and speed of assignment records. Run: build/bench/bench_model
//
// The records carry what an FM import typically fills: key, names, codes,
// position, heights, powers, polarisation, frequency, identifiers, import
// source (one shared text), UUID, and for every second record a horizontal
// radiation pattern.

namespace {

constexpr int kRecords = 500000;

std::unique_ptr<cBCStation> TypicalRecord(int i, const QString& importSource, const QString& user) {
    auto s = std::make_unique<cBCStation>();
    s->setSiteName(QStringLiteral("Site %1").arg(i));
    s->setStationName(QStringLiteral("Programme %1").arg(i % 40));
    s->setAdministration(QStringLiteral("G"));
    s->setCountry(QStringLiteral("G"));
    s->setFrequency(87.5 + (i % 205) * 0.1);
    s->setLatitude(50 + (i % 1000) * 0.008);
    s->setLongitude(-5 + (i % 777) * 0.01);
    s->setSiteAltitude(120);
    s->setAntennaHeight(45);
    s->setPolarisation(bcpHorizontal);
    s->setERPH(3.5);
    s->TotalERP();
    s->setAssignmentID(QStringLiteral("A%1").arg(100000 + i));
    s->setImportSource(importSource);
    s->setLastModifiedBy(user);
    s->setSource(sdsBRIFIC);
    s->CreateUUID();
    if (i % 2 == 0)
        for (int k = 0; k < 36; ++k)
            s->setHRPH(k, k < 18 ? 0 : 6);
    return s;
}

void BM_StationMemory(benchmark::State& state) {
    const QString importSource =
        QStringLiteral("BRIFIC: 'C:\\Data\\brific.mdb'  dated: 01/01/2020 imported by: "
                       "PLAN01\\planner on: 02/01/2020");
    const QString user = QStringLiteral("PLAN01\\planner");
    for (auto _ : state) {
        std::vector<std::unique_ptr<cBCStation>> records;
        records.reserve(kRecords);
        const long long before = ResidentMemoryBytes();
        for (int i = 0; i < kRecords; ++i)
            records.push_back(TypicalRecord(i, importSource, user));
        const long long after = ResidentMemoryBytes();
        state.counters["bytes_per_record"] = double(after - before) / kRecords;
        state.counters["sizeof_record"] = double(sizeof(cBCStation));
        state.counters["records_per_second"] =
            benchmark::Counter(double(kRecords), benchmark::Counter::kIsIterationInvariantRate);
        state.counters["peak_memory_MB"] = double(PeakMemoryBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_StationMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Separation of every pair of 1000 records: the Earth-centred coordinates are
// computed once per record, not once per pair.
void BM_SeparationPairs(benchmark::State& state) {
    const QString text = QStringLiteral("x");
    std::vector<std::unique_ptr<cBCStation>> records;
    for (int i = 0; i < 1000; ++i)
        records.push_back(TypicalRecord(i, text, text));
    for (auto _ : state) {
        double sum = 0;
        for (auto& a : records)
            for (auto& b : records)
                sum += a->ComputeSeparation(*b);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["pairs_per_second"] = benchmark::Counter(double(records.size() * records.size()),
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SeparationPairs)->Unit(benchmark::kMillisecond);

} // namespace
