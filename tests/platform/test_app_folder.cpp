#include "platform/app_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// The build tree keeps the data beside the executables; an installation keeps it in
// share/quillmark beside bin/.
TEST(AppFolder, BuildTreeAndInstalledLayouts) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    QDir(root).mkpath("build/bin/Fonts");
    QDir(root).mkpath("prefix/bin");
    QDir(root).mkpath("prefix/share/quillmark/Fonts");
    QDir(root).mkpath("bare/bin");

    EXPECT_EQ(platform::applicationFolderFor(root + "/build/bin"), root + "/build/bin");
    EXPECT_EQ(platform::applicationFolderFor(root + "/prefix/bin"),
              root + "/prefix/share/quillmark");
    EXPECT_EQ(platform::applicationFolderFor(root + "/bare/bin"), root + "/bare/bin");
}
