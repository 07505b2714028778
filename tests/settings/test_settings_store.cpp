/*
 * Checks SettingsStore against a file of its own in a temporary folder: texts saved by one store
 * read back unchanged from a fresh one, missing keys give the default, removals last across
 * stores, and a hand-written file is read only through its "nor" group. The StoreFile fixture
 * gives each test a new folder, the file path in it and the raw bytes written there.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

class StoreFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Nothing exists at this path until a store writes it.
    QString path() const { return dir.filePath(QStringLiteral("gxname.conf")); }
    QByteArray fileText() const {
        QFile f(path());
        // Empty when the file is missing or cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Whatever is saved comes back as the same text from a fresh store on the same file.
TEST_F(StoreFile, EntriesRoundTripExactly) {
    struct Row {
        const char* name;
        const char* text;
    };
    // The texts hold commas, quotes, semicolons, backslashes, a leading @ that QSettings reads as
    // an encoded value, line breaks, tabs and an empty text.
    static const Row rows[] = {
        /* 0 */ {"ESPT", "1,3"}, // one text, never a list
        /* 1 */ {"COM", "a, b,c"},
        /* 2 */ {"TIT", "say \"hi\"; twice"},
        /* 3 */ {"1", "A12|34|"},
        /* 4 */ {"100", "  leading and trailing  "},
        /* 5 */ {"ESPV-NEW", "50"},
        /* 6 */ {"IM", "Imprimante \xc3\xa9tiquettes \xe2\x82\xac"},
        /* 7 */ {"CHEX", "C:\\Users\\me\\Quillmark\\Examples"},
        /* 8 */ {"2", "@Variant(x)"},
        /* 9 */ {"3", "line\r\nbreak=\t#;"},
        /* 10 */ {"4", ""}, // an empty slot exists
        /* 11 */ {"COUC", "-16777216"},
    };
    {
        SettingsStore store(path());
        for (const Row& r : rows)
            store.save(q(r.name), q(r.text));
        // Forces the write while the store still exists, so the checks below see the file's bytes.
        store.sync();
    }
    EXPECT_TRUE(fileText().startsWith("[nor]")) << fileText().constData();
    SettingsStore store(path());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(store.contains(q(r.name)));
        // A default that no row uses shows the text came from the file, the empty one in row 10
        // included.
        EXPECT_EQ(store.get(q(r.name), q("default")), q(r.text));
    }
}

TEST_F(StoreFile, MissingEntriesGiveTheDefaultAndRemoveDeletes) {
    SettingsStore store(path());
    EXPECT_EQ(store.get(q("TCB"), q("2")), q("2"));
    EXPECT_EQ(store.get(q("TCB")), QString());
    EXPECT_FALSE(store.contains(q("TCB")));

    store.save(q("ESPV"), q("25"));
    store.save(q("ESPV-NEW"), q("60"));
    store.remove(q("ESPV"));
    store.remove(q("never-there"));
    store.sync();

    SettingsStore again(path());
    EXPECT_FALSE(again.contains(q("ESPV")));
    EXPECT_EQ(again.get(q("ESPV"), q("gone")), q("gone"));
    EXPECT_EQ(again.get(q("ESPV-NEW")), q("60"));
    EXPECT_EQ(again.location(), path());
}

// A file edited by hand may hold texts unquoted: they still read as one text, and other
// sections of the file are not entries.
TEST_F(StoreFile, HandEditedFile) {
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nTCB=4\n\n[nor]\nESPT=1,3\nFONTST=11.25\nCOUC=@Invalid()\n");
    }
    SettingsStore store(path());
    EXPECT_EQ(store.get(q("ESPT")), q("1,3"));
    EXPECT_EQ(store.get(q("FONTST")), q("11.25"));
    // TCB sits under [General], outside the group entries are read from, so the default comes
    // back.
    EXPECT_EQ(store.get(q("TCB"), q("2")), q("2"));
    EXPECT_EQ(store.get(q("COUC"), q("-16777216")), q("-16777216"));
}
