// The main of an area's test program: `<area>_tests <topic> [QTest arguments]`
// runs the test class of tests/<area>/tst_<topic>.cpp with the remaining
// arguments, one topic per process.

#include "TopicMain.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, TestTopics::Runner>& Topics() {
    static std::map<std::string, TestTopics::Runner> topics;
    return topics;
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s TOPIC [test arguments]\ntopics:", program);
    for (const auto& [name, run] : Topics())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

namespace TestTopics {

bool Register(const char* file, Runner run) {
    std::string topic = file;
    topic.erase(0, topic.find_last_of('/') + 1);
    if (topic.starts_with("tst_")) topic.erase(0, 4);
    if (topic.ends_with(".cpp")) topic.resize(topic.size() - 4);
    return Topics().emplace(topic, run).second;
}

} // namespace TestTopics

int main(int argc, char* argv[]) {
    if (argc < 2) return Usage(argv[0]);
    const auto found = Topics().find(argv[1]);
    if (found == Topics().end()) return Usage(argv[0]);

    // The program name the topic had as a program of its own, <area>_<topic>:
    // the application name (and so QSettings' default store) follows it.
    std::string program = argv[0];
    const std::string suffix = "tests";
    if (program.size() >= suffix.size() &&
        program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0)
        program.replace(program.size() - suffix.size(), suffix.size(), found->first);

    std::vector<char*> args{program.data()};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
