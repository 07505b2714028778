// The one file writer and links: written through as a user expects, except where another
// user could redirect the write or the link never reaches a file.

#include "platform/atomic_file.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <csignal>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool link(const QString& target, const QString& path) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

QString linkTarget(const QString& path) {
    return QFileInfo(path).symLinkTarget();
}

} // namespace

// Links the user made: the write goes to the file the link names, and the link stays.
TEST(AtomicFile, WritesThroughOrdinaryLinks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("docs"));
    const QString real = dir.filePath("docs/label.cba");
    ASSERT_TRUE(put(real, "old"));
    const struct {
        const char* name;
        QString target;
    } rows[] = {
        {"absolute", real},
        {"relative", "docs/label.cba"},
        {"chain", dir.filePath("absolute")}, // a link to the link above
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.filePath(r.name);
        ASSERT_TRUE(link(r.target, path));
        const QByteArray bytes = QByteArray("new through ") + r.name;
        const platform::FileWriteResult written = platform::writeFileAtomically(path, bytes);
        ASSERT_TRUE(written.ok) << written.errorText.toStdString();
        EXPECT_EQ(contents(real), bytes);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
    }

    // A link to a file not yet there creates that file.
    const QString dangling = dir.filePath("dangling");
    ASSERT_TRUE(link("docs/new.cba", dangling));
    ASSERT_TRUE(platform::writeFileAtomically(dangling, "fresh").ok);
    EXPECT_EQ(contents(dir.filePath("docs/new.cba")), "fresh");
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
}

// A link that leads back to itself is refused and left as it was.
TEST(AtomicFile, RefusesLinkLoops) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString self = dir.filePath("self");
    const QString a = dir.filePath("a");
    const QString b = dir.filePath("b");
    ASSERT_TRUE(link(self, self));
    ASSERT_TRUE(link(b, a));
    ASSERT_TRUE(link("a", b));
    for (const QString& path : {self, a, b}) {
        SCOPED_TRACE(path.toStdString());
        const platform::FileWriteResult written = platform::writeFileAtomically(path, "x");
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.errorText, path + " is a link that never reaches a file.");
        EXPECT_NE(written.errorNumber, 0);
    }
    EXPECT_EQ(linkTarget(self), self);
    EXPECT_EQ(linkTarget(a), b);
    EXPECT_EQ(linkTarget(b), a);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}

// In a shared sticky folder such as /tmp, a link planted by another user is not followed
// (the kernel's own rule for such folders), even at the end of a chain that starts
// elsewhere; the user's own link there is.
TEST(AtomicFile, RefusesAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root, as CI has";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath("victim.txt");
    ASSERT_TRUE(put(victim, "precious"));

    const uid_t other = 65534; // nobody
    const QString planted = shared + "/label.png";
    ASSERT_TRUE(link(victim, planted));
    ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), other, other), 0);
    const QString mine = dir.filePath("mine.png"); // an innocent link to the planted one
    ASSERT_TRUE(link(planted, mine));

    for (const QString& path : {planted, mine}) {
        SCOPED_TRACE(path.toStdString());
        const platform::FileWriteResult written = platform::writeFileAtomically(path, "stolen");
        EXPECT_FALSE(written.ok);
        EXPECT_EQ(written.errorText,
                  path + " is a link owned by another user in a shared folder; it was not "
                         "followed.");
    }
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_EQ(linkTarget(planted), victim);

    // The same link owned by the user who writes is followed.
    const QString own = shared + "/own.png";
    ASSERT_TRUE(link(victim, own));
    ASSERT_TRUE(platform::writeFileAtomically(own, "mine").ok);
    EXPECT_EQ(contents(victim), "mine");

    // Outside a shared folder another user's link is followed as any other.
    const QString plain = dir.filePath("plain.png");
    ASSERT_TRUE(link(victim, plain));
    ASSERT_EQ(::lchown(QFile::encodeName(plain).constData(), other, other), 0);
    ASSERT_TRUE(platform::writeFileAtomically(plain, "plain").ok);
    EXPECT_EQ(contents(victim), "plain");
}

// Every writer on a disk that fills: at the first byte, and in the middle of one write call
// (a few kB left: the file takes part of the call and reports no error). The write fails
// with the system's reason, the old file stays byte for byte and no temporary file is
// left; what fits in the room left is still written.
TEST(AtomicFile, FillingDiskKeepsTheOldFile) {
    using Write = std::function<platform::FileWriteResult(const QString&, const QByteArray&)>;
    const struct {
        const char* name;
        Write write;
    } writers[] = {
        {"whole file", platform::writeFileAtomically},
        {"one call on the device", // as a PDF writer streams its pages
         [](const QString& path, const QByteArray& bytes) {
             platform::AtomicFile file(path);
             if (platform::FileWriteResult opened = file.open(); !opened)
                 return opened;
             file.device().write(bytes);
             return file.commit();
         }},
        {"many calls on the device",
         [](const QString& path, const QByteArray& bytes) {
             platform::AtomicFile file(path);
             if (platform::FileWriteResult opened = file.open(); !opened)
                 return opened;
             for (qsizetype at = 0; at < bytes.size(); at += 1000)
                 file.device().write(bytes.mid(at, 1000));
             return file.commit();
         }},
        {"batch",
         [](const QString& path, const QByteArray& bytes) {
             platform::AtomicBatch batch;
             if (platform::FileWriteResult added = batch.add(path, bytes); !added)
                 return added;
             return batch.commit();
         }},
    };
    const QByteArray old = "a file the user wants to keep";
    for (const qint64 leave : {0, 4096}) {
        for (const auto& w : writers) {
            SCOPED_TRACE(std::string(w.name) + ", bytes left: " + std::to_string(leave));
            testing_support::FullDisk disk;
            if (!disk.isMounted())
                GTEST_SKIP() << disk.skipReason().toStdString();
            ASSERT_TRUE(disk.put("file", old));
            ASSERT_TRUE(disk.fill(leave));
            const platform::FileWriteResult written =
                w.write(disk.filePath("file"), QByteArray(64 * 1024, 'x'));
            EXPECT_FALSE(written.ok);
            EXPECT_TRUE(written.errorText.contains("No space left on device"))
                << written.errorText.toStdString();
            EXPECT_NE(written.errorNumber, 0);
            EXPECT_EQ(disk.unchanged("file", old), "");
            if (leave > 0) {
                const QByteArray fits(leave / 2, 'y');
                EXPECT_TRUE(w.write(disk.filePath("file"), fits).ok);
                EXPECT_EQ(disk.unchanged("file", fits), "");
            }
        }
    }
}

// Another user plants a link to the victim's file at the target name in a shared sticky
// folder and removes it again, over and over, while the file is written there again and
// again: whatever the timing, no write goes through the link. Each one either replaces
// the name or refuses the link it found.
TEST(AtomicFile, ALinkPlantedDuringTheWriteIsNeverFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a second user needs root to become one, as CI has";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath("victim.txt");
    ASSERT_TRUE(put(victim, "precious"));
    const QByteArray victimName = QFile::encodeName(victim);
    const QByteArray targetName = QFile::encodeName(shared + "/label.png");

    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // nobody, in a loop bounded in count; it also ends with the test.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        for (int i = 0; i < 5'000'000; ++i) {
            ::symlink(victimName.constData(), targetName.constData());
            ::unlink(targetName.constData());
        }
        ::_exit(0);
    }
    int written = 0;
    int refused = 0;
    for (int i = 0; i < 1000; ++i) {
        ::unlink(targetName.constData()); // the name is free for the other user again
        const platform::FileWriteResult result =
            platform::writeFileAtomically(shared + "/label.png", "label " + QByteArray::number(i));
        if (result.ok) {
            ++written;
        } else {
            ++refused;
            EXPECT_EQ(result.errorNumber, int(QFileDevice::PermissionsError))
                << result.errorText.toStdString();
        }
    }
    ::kill(other, SIGKILL);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_EQ(written + refused, 1000);
    EXPECT_GT(written, 0);
}

// What a batch killed on its way leaves beside its targets (hidden temporary files) is
// removed by the next batch that writes into the folder: only this user's files, named by
// a process that no longer runs. Other hidden files stay.
TEST(AtomicBatch, RemovesWhatAKilledBatchLeft) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const QByteArray dead = QByteArray::number(qint64(gone));
    const QByteArray running = QByteArray::number(qint64(::getppid()));
    const struct {
        QByteArray name;
        bool stays;
    } files[] = {
        {".4006381333931.png~quillmark." + dead + ".17", false},
        {".b.png~quillmark." + dead + ".1", false},
        {".c.png~quillmark." + running + ".2", true}, // its writer still runs
        {".notes.2024.1", true},                      // not ours
        {".d.png~quillmark.x.1", true},
        {".e.png~quillmark." + dead, true},
        {"f.png~quillmark." + dead + ".3", true}, // not hidden
    };
    for (const auto& f : files)
        ASSERT_TRUE(put(dir.filePath(QString::fromLatin1(f.name)), "part"));

    platform::AtomicBatch batch;
    ASSERT_TRUE(batch.add(dir.filePath("new.png"), "image").ok);
    ASSERT_TRUE(batch.commit().ok);
    for (const auto& f : files)
        EXPECT_EQ(QFile::exists(dir.filePath(QString::fromLatin1(f.name))), f.stays)
            << f.name.toStdString();
    EXPECT_EQ(contents(dir.filePath("new.png")), "image");
}
