/*
 * Checks that runIsolated hands back the bytes a reader delivers, and no value when the reader
 * crashes, exits with a failure code, runs past its time limit or delivers more than its byte
 * limit.
 */
#include "datasheet/import/isolated_read.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <csignal>
#include <cstring>
#include <thread>

using namespace datasheet::import;

// A reader that crashes, hangs or floods the pipe costs the file, never the program.
TEST(IsolatedRead, ACrashOrAHangOfTheReaderIsAnUnreadableFile) {
    const auto sends = [](const char* text) {
        return [text](const Deliver& deliver) { deliver(text, std::strlen(text)); };
    };
    const std::optional<QByteArray> fine = runIsolated(sends("cells"), 5000, 1024);
    ASSERT_TRUE(fine.has_value());
    EXPECT_EQ(*fine, "cells");

#ifdef Q_OS_UNIX
    const auto crashes = [](const Deliver& deliver) {
        deliver("half", 4);
        std::raise(SIGSEGV);
    };
    EXPECT_FALSE(runIsolated(crashes, 5000, 1024).has_value());

    const auto fails = [](const Deliver&) { std::_Exit(3); };
    EXPECT_FALSE(runIsolated(fails, 5000, 1024).has_value());

    QElapsedTimer clock;
    clock.start();
    const auto hangs = [](const Deliver&) { std::this_thread::sleep_for(std::chrono::hours(1)); };
    EXPECT_FALSE(runIsolated(hangs, 300, 1024).has_value());
    // The elapsed bound shows the hung reader is cut off near its 300 ms limit rather than awaited
    // for the hour.
    EXPECT_LT(clock.elapsed(), 5000);
#endif

    const auto floods = [](const Deliver& deliver) {
        const QByteArray block(4096, 'x');
        // The loop ends only when deliver returns false, so the reader stops once its output
        // passes the limit.
        while (deliver(block.constData(), block.size())) {
        }
    };
    EXPECT_FALSE(runIsolated(floods, 5000, 100000).has_value());
}
