// The user's store, in a test of its own: where QSettings puts the user's files is decided
// once per process, so the configuration folder is pointed at a temporary one first.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(UserStore, IsGxnameConfInTheUsersConfigFolder) {
    QTemporaryDir config;
    ASSERT_TRUE(qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path())));
    const QString expected = config.filePath(QStringLiteral("gxname.conf"));
    {
        SettingsStore store;
        EXPECT_EQ(store.location(), expected);
        store.save(QStringLiteral("ESPT"), QStringLiteral("1,3"));
    }
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[nor]\nESPT=\"1,3\"\n"));
}
