#pragma once
// A small file system of the test's own that can be filled to the last byte: what every
// save must survive. A save over a good file on a full disk has to report the failure and
// leave the old file byte for byte as it was, with no temporary file left behind.
//
// Mounting needs the right to mount (tests run as root in CI); where it is missing the
// disk says why, and the test skips with that reason:
//
//     testing_support::FullDisk disk;
//     if (!disk.isMounted())
//         GTEST_SKIP() << disk.skipReason();
//     ASSERT_TRUE(disk.put("sheet.pdf", oldBytes));
//     ASSERT_TRUE(disk.fill());          // or disk.fill(4096): a few kB left
//     ... save to disk.filePath("sheet.pdf"), expect the failure reported ...
//     EXPECT_EQ(disk.unchanged("sheet.pdf", oldBytes), "");

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace testing_support {

class FullDisk {
public:
    // Mounts a tmpfs of `bytes` on a temporary folder.
    explicit FullDisk(qint64 bytes = 256 * 1024);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Writes a file on the disk while there is room.
    bool put(const QString& name, const QByteArray& bytes);
    // Fills every byte left with a filler file, then gives `leave` bytes back (whole pages
    // of 4 kB): a disk that fills in the middle of a write rather than at its first byte.
    // False when the disk did not become full.
    bool fill(qint64 leave = 0);
    // Removes the filler again.
    void drain();
    // Makes the disk read-only, as a folder the user may not write to is even for root.
    bool makeReadOnly();

    // "" when `name` holds exactly `bytes` and the disk holds nothing but `name`, the files
    // put there and the filler (no temporary file left over); else what differs.
    std::string unchanged(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
    QStringList m_files; // put there by the test
};

// The files that `path` holds, sorted, hidden ones too.
QStringList filesIn(const QString& path);

} // namespace testing_support
