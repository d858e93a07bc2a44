// Runs the fuzz target named first on the command line once over each file
// named after it, and over every file of each folder named there; for the
// regression runs on the seeds in a build without libFuzzer. Every target is
// linked in, its entry points renamed after it (fuzz/CMakeLists.txt).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define CORVADINE_FUZZ_TARGET(name)                                                                          \
    extern "C" int CorvadineFuzz_##name(const uint8_t* data, size_t size);                                   \
    extern "C" __attribute__((weak)) int CorvadineFuzzInit_##name(int* argc, char*** argv);
#include "FuzzTargets.inc"
#undef CORVADINE_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv);
};

#define CORVADINE_FUZZ_TARGET(name) {#name, CorvadineFuzz_##name, CorvadineFuzzInit_##name},
const Target Targets[] = {
#include "FuzzTargets.inc"
};
#undef CORVADINE_FUZZ_TARGET

// The entry point of the chosen target.
int (*TestOneInput)(const uint8_t* data, size_t size) = nullptr;

bool RunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const Target* target = nullptr;
    for (const Target& candidate : Targets)
        if (argc > 1 && std::strcmp(argv[1], candidate.name) == 0) target = &candidate;
    if (!target) {
        std::fprintf(stderr, "usage: %s TARGET FILE|FOLDER...\ntargets:", argv[0]);
        for (const Target& candidate : Targets)
            std::fprintf(stderr, " %s", candidate.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The target sees the command line it would have as a program of its own.
    argv[1] = argv[0];
    --argc;
    ++argv;
    TestOneInput = target->testOneInput;
    if (target->initialize) target->initialize(&argc, &argv);
    int runs = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (!entry.is_regular_file()) continue;
                ok &= RunFile(entry.path());
                ++runs;
            }
        } else {
            ok &= RunFile(arg);
            ++runs;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    // A run over nothing is a mistake in the seeds, not a pass.
    return ok && runs > 0 ? 0 : 1;
}
