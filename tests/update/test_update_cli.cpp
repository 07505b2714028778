#include "update_fixture.h"

#include "support/processes.h"
#include "update/network.h"

#include <QDir>

using namespace update_test;
using testing_support::runCli;

namespace {

class UpdateCliTest : public UpdateTest {
protected:
    // The command asks the system whether a network is available, as the window does.
    void SetUp() override {
        UpdateTest::SetUp();
        if (!update::systemNetworkAvailable())
            GTEST_SKIP() << "the system reports no network connection";
    }

    testing_support::CliOutcome cli(const QStringList& args) {
        store->sync();
        return runCli(QStringLiteral(QUILLMARK_CLI), QStringList{"update"} + args, dir.path());
    }
};

} // namespace

TEST_F(UpdateCliTest, CheckPrintsThePublishedVersionAndWhetherItIsNewer) {
    struct Row {
        const char* published;
        const char* out;
    };
    static const Row rows[] = {
        {"1.11", "1.11\nnewer\n"},          {"1.11\r\n", "1.11\nnewer\n"},
        {"1.10", "1.10\nnot newer\n"},      {"1.9", "1.9\nnewer\n"},
        {"1\x1b[2J", "1?[2J\nnot newer\n"}, // a server's control characters stay off the terminal
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.published);
        publishVersion(r.published);
        const auto outcome = cli({"check"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, r.out);
    }
}

TEST_F(UpdateCliTest, CheckSaysWhyItCouldNot) {
    const QString address = server->address();
    struct Row {
        QString url;
        const char* reason; // a part of the one-line reason
    };
    const Row rows[] = {
        {QString(address).replace("https:", "http:"), "not an https: address"},
        {address + "/nothing-here", "cannot read"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url.toStdString());
        pointAt(r.url);
        const auto outcome = cli({"check"});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_TRUE(outcome.err.startsWith("update: ")) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(r.reason)) << outcome.err.toStdString();
    }
    pointAt(address);
    server->stop();
    EXPECT_EQ(cli({"check"}).exitCode, 1);
    EXPECT_EQ(cli({"verify"}).exitCode, 1);
}

TEST_F(UpdateCliTest, DownloadSavesOnlyAVerifiedRelease) {
    const QByteArray data = release(30000);
    const QString folder = dir.filePath("new folder");
    publishRelease(data);
    auto outcome = cli({"download", folder});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const QString path = folder + "/" + update::packageName();
    EXPECT_EQ(outcome.out, path.toUtf8() + "\n");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), data);
    saved.close();

    QByteArray tampered = data;
    tampered[10] = char(tampered[10] ^ 0x40);
    publishRelease(tampered, {}, ReleaseKeys::get().sign(data));
    const QString other = dir.filePath("other");
    outcome = cli({"download", other});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_TRUE(outcome.err.contains("signature")) << outcome.err.toStdString();
    EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden), QStringList());
}
