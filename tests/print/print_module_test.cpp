// The print module as the first print finds it: a module that is missing, empty, no module at
// all, or cut short (the first 4 KB of it, as an interrupted copy or a full disk leaves a file) is
// refused with the reason, and the program goes on; the whole module loads. The child
// process of such a test keeps its folders inside those of the test program.
#include "TestEnv.h"
#include "platform/ui/PrintSupport.h"

#include <QFile>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PrintModule, AModuleCutShortIsRefusedAndTheProgramLives)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QFile module(QStringLiteral(ZELTAN_PRINT_MODULE_PATH));
    ASSERT_TRUE(module.open(QIODevice::ReadOnly));
    const QByteArray whole = module.readAll();
    ASSERT_GT(whole.size(), 2 * 4096);
    const QString dir = testenv::FreshDir(QStringLiteral("print-module"));
    const struct {
        const char* name;
        QByteArray bytes;
        bool loads;
    } cases[] = {
        {"cut", whole.left(4096), false},
        {"cut-before-the-last-byte", whole.left(whole.size() - 1), false},
        {"empty", QByteArray(), false},
        {"foreign", QByteArray("#!/bin/sh\nexit 0\n"), false},
        {"missing", QByteArray(), false},
        {"whole", whole, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir + QStringLiteral("/") + QLatin1String(c.name) + QStringLiteral(".so");
        if (std::string_view(c.name) != "missing") {
            QFile copy(path);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            ASSERT_EQ(copy.write(c.bytes), c.bytes.size());
        }
        // In a process of its own: a module that brings the loader down ends only that process.
        EXPECT_EXIT(
            {
                QString problem;
                const PrintSupport* support = LoadPrintSupport(path, &problem);
                const bool told = support ? problem.isEmpty() : problem.startsWith(QLatin1String("The print support"));
                std::_Exit(told ? (support ? 10 : 20) : 1);
            },
            ::testing::ExitedWithCode(c.loads ? 10 : 20), "");
    }
}

// A pattern of what the child writes: a path below `folder`.
std::string Below(const QString& folder)
{
    std::string pattern = "^";
    for (const char c : folder.toStdString() + "/") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '/')
            pattern += c;
        else if (c == '^' || c == ']' || c == '\\')
            pattern += std::string("\\") + c;
        else
            pattern += std::string("[") + c + "]";
    }
    return pattern;
}

// The child of a death test runs this program again and ends without removing its folders: they
// lie inside this program's own, which is removed when it ends, and not beside it in the system's
// temporary folder, where each run of the test above left six.
TEST(PrintModule, TheChildOfADeathTestKeepsItsFoldersInsideThoseOfTheTestProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "%s\n", qPrintable(testenv::FreshDir(QStringLiteral("child"))));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), Below(testenv::Root()));
}

}  // namespace
