// Part of the tests' precompiled header, after Qt Test: QTEST_MAIN,
// QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN register the test class of
// tst_<topic>.cpp under <topic> instead of defining main(). The program's main
// (TopicMain.cpp) runs the one topic named first on its command line, set up
// as Qt's own main would have set it up.
#pragma once

#include <QtTest/QtTest>

namespace TestTopics {

using Runner = int (*)(int argc, char* argv[]);

// Adds the topic of the source file (__FILE__, .../tst_<topic>.cpp).
bool Register(const char* file, Runner run);

} // namespace TestTopics

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN

// The body of Qt's QTEST_MAIN_WRAPPER, as a registered function.
#define CORVADINE_TEST_TOPIC_MAIN(TestObject, ...)                                                           \
    namespace {                                                                                              \
    int RunTestTopic(int argc, char* argv[]) {                                                               \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] const bool TestTopicRegistered = TestTopics::Register(__FILE__, RunTestTopic);          \
    }

#define QTEST_APPLESS_MAIN(TestObject) CORVADINE_TEST_TOPIC_MAIN(TestObject)
#define QTEST_MAIN(TestObject) CORVADINE_TEST_TOPIC_MAIN(TestObject, QTEST_MAIN_SETUP())
#define QTEST_GUILESS_MAIN(TestObject)                                                                       \
    CORVADINE_TEST_TOPIC_MAIN(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
