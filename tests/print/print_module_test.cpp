// The print module as the first print finds it: a module that is missing, empty, no module at
// all, or cut short (the first 4 KB of it, as an interrupted copy or a full disk leaves a file) is
// refused with the reason, and the program goes on; the whole module loads.
#include "TestEnv.h"
#include "platform/ui/PrintSupport.h"

#include <QFile>
#include <cstdlib>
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

}  // namespace
