#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

// A "Vm...:" figure of /proc/self/status in bytes, 0 when unknown.
inline long long ProcessStatusBytes(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long long kb = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0)
            kb = std::atoll(line + length);
    std::fclose(f);
    return kb * 1024;
}

// Peak resident memory of this process in bytes.
inline long long PeakMemoryBytes() {
    return ProcessStatusBytes("VmHWM:");
}

// Current resident memory of this process in bytes.
inline long long ResidentMemoryBytes() {
    return ProcessStatusBytes("VmRSS:");
}

// Reads a buffer larger than the processor's caches, so that the next timed
// run finds the data it works on in main memory, as a command run now and
// then does. Call with timing paused.
inline void EvictCaches() {
    static std::vector<char> buffer(std::size_t(256) << 20, 1);
    long sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        sum += buffer[i]++;
    benchmark::DoNotOptimize(sum);
}
