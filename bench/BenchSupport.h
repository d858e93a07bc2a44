#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
