/*
 * Tests the code history kept in the numbered slots "1", "2", … of a real settings file. Adding
 * puts a code in slot 1 and moves the rest down one, refuses duplicates that differ only in case
 * or outer spaces, and keeps at most 100 slots. Removing moves later slots up one. The last test
 * checks that a sample folder is copied only when its target does not exist.
 */
#include "app/code_history.h"
#include "platform/known_folders.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A real settings file in a temporary folder.
struct History : ::testing::Test {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("gxname.conf")};

    // Adds the highest number first, so each add pushes the earlier ones down and code1 ends in
    // slot 1, codeN in slot N.
    void fill(int count) {
        for (int i = count; i >= 1; --i)
            code_history::add(store, QStringLiteral("code%1").arg(i));
    }
};

} // namespace

TEST_F(History, AddsAtTheTopIgnoringCaseAndSpacesOfDuplicates) {
    EXPECT_TRUE(code_history::add(store, "abc123"));
    EXPECT_TRUE(code_history::add(store, "XYZ"));
    // "ABC123" and "  xyz " match earlier entries once case and outer spaces are ignored, so add
    // returns false and the order does not change. Blank and empty codes are refused too.
    EXPECT_FALSE(code_history::add(store, "ABC123"));
    EXPECT_FALSE(code_history::add(store, "  xyz "));
    EXPECT_FALSE(code_history::add(store, "   "));
    EXPECT_FALSE(code_history::add(store, ""));
    EXPECT_EQ(code_history::load(store), QStringList({"XYZ", "abc123"}));
    EXPECT_EQ(store.get("1"), "XYZ");
    EXPECT_EQ(store.get("2"), "abc123");
}

TEST_F(History, TheHundredAndFirstCodeDropsTheOldest) {
    fill(100); // code1 in slot 1 ... code100 in slot 100
    EXPECT_EQ(store.get("100"), "code100");
    // With all 100 slots full, the new code takes slot 1, each entry moves down one, and code100
    // is dropped rather than written to slot 101.
    EXPECT_TRUE(code_history::add(store, "newest"));
    const QStringList codes = code_history::load(store);
    ASSERT_EQ(codes.size(), 100);
    EXPECT_EQ(codes.first(), "newest");
    EXPECT_EQ(codes.last(), "code99");
    EXPECT_FALSE(codes.contains("code100"));
    EXPECT_FALSE(store.contains("101"));
}

TEST_F(History, RemovalClosesTheGap) {
    fill(5);
    // code4 and code5 move up into slots 3 and 4, and the slot left over at the end is deleted
    // rather than kept empty.
    code_history::remove(store, "code3");
    EXPECT_EQ(code_history::load(store), QStringList({"code1", "code2", "code4", "code5"}));
    EXPECT_EQ(store.get("3"), "code4");
    EXPECT_EQ(store.get("4"), "code5");
    // Slot 5 moved down and was deleted; the slots written empty by earlier adds stay.
    EXPECT_FALSE(store.contains("5"));
    // "CODE1" differs from "code1" in case, so nothing is removed.
    code_history::remove(store, "CODE1"); // case counts
    EXPECT_EQ(store.get("1"), "code1");
}

TEST_F(History, RemovingTheOnlyEntryDeletesSlotOne) {
    code_history::add(store, "only");
    code_history::remove(store, "only");
    EXPECT_FALSE(store.contains("1"));
    EXPECT_TRUE(code_history::load(store).isEmpty());
}

// Slot 3 holds an empty value and slots 2, 4, 5 and 6 are missing; loading passes over both and
// keeps the order of the slots.
TEST_F(History, EmptySlotsAreSkippedWhenLoading) {
    store.save("1", "a");
    store.save("3", "");
    store.save("7", "b");
    EXPECT_EQ(code_history::load(store), QStringList({"a", "b"}));
}

TEST(SampleFolders, CopiedOnlyWhenMissing) {
    QTemporaryDir dir;
    const QString source = dir.filePath("app/Examples");
    QDir().mkpath(source + "/sub");
    QFile f(source + "/sub/a.cba");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EAN13|123456789012||\r\n");
    f.close();

    const QString target = dir.filePath("user/Quillmark/Examples");
    // Returns true because it copied; the whole tree arrives, including the nested sub/a.cba.
    EXPECT_TRUE(platform::copyFolderIfMissing(source, target));
    EXPECT_TRUE(QFile::exists(target + "/sub/a.cba"));

    // An existing folder, even empty, is left as it is.
    const QString empty = dir.filePath("user/Quillmark/DataSheet");
    QDir().mkpath(empty);
    EXPECT_FALSE(platform::copyFolderIfMissing(source, empty));
    EXPECT_TRUE(QDir(empty).isEmpty());

    // A missing source copies nothing and creates nothing.
    const QString nowhere = dir.filePath("user/Quillmark/Other");
    EXPECT_FALSE(platform::copyFolderIfMissing(dir.filePath("app/Missing"), nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}
