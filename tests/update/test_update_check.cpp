#include "update_fixture.h"

#include "update/download.h"
#include "update/signature.h"
#include "update/version_check.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace update_test;

namespace {

bool noNetwork() {
    return false;
}
bool network() {
    return true;
}

} // namespace

TEST(UpdateSite, EntriesThatCanAndCannotBeUsed) {
    ensureApplication();
    struct Row {
        const char* address;
        const char* key;        // "" for the built-in key
        const char* versionUrl; // "" when refused
    };
    static const char* otherKey = "a2tra2tra2tra2tra2tra2tra2tra2tra2tra2tra2s="; // 32 bytes
    static const Row rows[] = {
        /* 0 */ {"https://mirror.example.com", "",
                 "https://mirror.example.com/lanc/barcode/version.txt"},
        /* 1 */
        {"https://mirror.example.com/releases/", "",
         "https://mirror.example.com/releases/lanc/barcode/version.txt"},
        /* 2 */ {"HTTPS://127.0.0.1:8443", "", "https://127.0.0.1:8443/lanc/barcode/version.txt"},
        /* 3 */ {"http://mirror.example.com", "", ""},
        /* 4 */ {"ftp://mirror.example.com", "", ""},
        /* 5 */ {"", "", ""}, // an empty entry points nowhere: nothing is fetched
        /* 6 */ {"mirror.example.com", "", ""},
        /* 7 */ {"https://", "", ""},
        /* 8 */ {"https://user:secret@mirror.example.com", "", ""},
        /* 9 */ {"https://mirror.example.com/?redirect=http://x", "", ""},
        /* 10 */ {"https://mirror.example.com", "not base64!", ""},
        /* 11 */ {"https://mirror.example.com", "AAAA", ""}, // 3 bytes
                                                             /* 12 */
        {"https://mirror.example.com", otherKey,
         "https://mirror.example.com/lanc/barcode/version.txt"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.address);
        SCOPED_TRACE(r.key);
        const update::Site site =
            update::makeSite(QString::fromLatin1(r.address), QString::fromLatin1(r.key), "");
        EXPECT_EQ(site.usable(), *r.versionUrl != '\0') << site.problem.toStdString();
        if (!site.usable())
            continue;
        EXPECT_EQ(site.versionUrl().toString(), r.versionUrl);
        EXPECT_EQ(site.publicKey,
                  *r.key ? QByteArray::fromBase64(r.key) : update::releasePublicKey());
    }
    const update::Site mirror = update::makeSite("https://mirror.example.com/releases", "", "");
    EXPECT_EQ(mirror.packageUrl().toString(),
              "https://mirror.example.com/releases/" + update::packageName());
    EXPECT_EQ(mirror.signatureUrl().toString(), mirror.packageUrl().toString() + ".sig");

    // A certificate file that is missing or holds no certificate is a problem too, never a
    // reason to trust less.
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.pem"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a certificate");
    junk.close();
    for (const QString& ca : {dir.filePath("missing.pem"), junk.fileName()})
        EXPECT_FALSE(update::makeSite("https://mirror.example.com", "", ca).usable());
    EXPECT_TRUE(update::makeSite("https://mirror.example.com", "", TestPki::get().caPath).usable());
}

TEST(UpdateSite, MissingEntriesMeanTheMakersSite) {
    ensureApplication();
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("gxname.conf"));
    const update::Site site = update::siteFromStore(store);
    ASSERT_TRUE(site.usable());
    EXPECT_EQ(site.base.toString(), QString::fromLatin1(product::kSite));
    EXPECT_EQ(site.publicKey, update::releasePublicKey());
    EXPECT_TRUE(site.extraRoots.isEmpty());
}

class BackgroundCheckTest : public UpdateTest {
protected:
    // Runs the check at start against the server; whether it announced a newer version.
    // Null when it did not start at all.
    std::optional<bool> runCheck(const update::NetworkAvailable& available = network) {
        auto* check = update::BackgroundCheck::start(site(), available, "1.10", nullptr);
        if (!check)
            return std::nullopt;
        QSignalSpy found(check, &update::BackgroundCheck::newerVersionFound);
        QSignalSpy finished(check, &update::BackgroundCheck::finished);
        EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        return found.count() == 1;
    }
};

TEST_F(BackgroundCheckTest, AnnouncesOnlyAGreaterPublishedVersion) {
    struct Row {
        const char* published; // nullptr: no version file
        bool newer;
    };
    static const Row rows[] = {
        {"1.11", true}, {"1.9", true},   {"2", true}, {"1.11\r\n", true}, {"1.10", false},
        {"1.1", false}, {"1.05", false}, {"", false}, {"garbage", false}, {nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.published ? r.published : "(no file)");
        if (r.published)
            publishVersion(r.published);
        else
            server->remove(QString::fromLatin1(update::kVersionPath));
        EXPECT_EQ(runCheck(), std::optional<bool>(r.newer));
    }
    EXPECT_EQ(server->requests().size(), std::size(rows));
}

TEST_F(BackgroundCheckTest, AsksNothingWithoutANetworkOrWithAnAddressItRefuses) {
    publishVersion("9.9");
    EXPECT_EQ(runCheck(noNetwork), std::nullopt);
    // The same server by plain http, and an entry that names nothing.
    for (const QString& address :
         {QString(server->address()).replace("https:", "http:"), QString()}) {
        pointAt(address);
        EXPECT_EQ(runCheck(), std::nullopt);
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(BackgroundCheckTest, AServerWithAWrongCertificateIsNotBelieved) {
    for (const QSslCertificate& certificate :
         {TestPki::get().untrusted, TestPki::get().wrongName}) {
        HttpsServer impostor(certificate);
        impostor.serve(QString::fromLatin1(update::kVersionPath), "9.9");
        pointAt(impostor.address());
        EXPECT_EQ(runCheck(), std::optional<bool>(false));
        const update::VersionReply reply = update::readVersion(site());
        EXPECT_FALSE(reply.ok);
        EXPECT_TRUE(impostor.requests().isEmpty()); // no request got past the handshake
    }
    // Without the test authority the good server is a stranger too.
    publishVersion("9.9");
    pointAt(server->address());
    settings::write(*store, settings::entries::kUpdateCa, QString());
    EXPECT_EQ(runCheck(), std::optional<bool>(false));
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(UpdateTest, ForegroundCheckAsksAgainAndSaysNoWhenTheServerIsGone) {
    publishVersion("1.11");
    EXPECT_TRUE(update::NouvelleVersionDisponible(site(), network, "1.10"));
    EXPECT_EQ(update::LireDerniereVersion(site()), "1.11");
    EXPECT_FALSE(update::NouvelleVersionDisponible(site(), noNetwork, "1.10"));
    EXPECT_EQ(server->requests().size(), 2);

    server->stop();
    EXPECT_FALSE(update::NouvelleVersionDisponible(site(), network, "1.10"));
    EXPECT_EQ(update::LireDerniereVersion(site()), QString());
}

TEST_F(UpdateTest, ForegroundCheckGivesUpOnAServerThatDoesNotAnswer) {
    Route slow{200, "1.11", 1, 60000}; // one byte a minute
    server->serve(QString::fromLatin1(update::kVersionPath), slow);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(update::NouvelleVersionDisponible(site(), network, "1.10"));
    EXPECT_LT(clock.elapsed(), update::kForegroundLimitMs + 5000);
}

TEST_F(UpdateTest, AVersionFileTooLongIsNotOne) {
    publishVersion("1.11" + QByteArray(4096, ' '));
    EXPECT_FALSE(update::readVersion(site()).ok);
}

class DownloadTest : public UpdateTest {
protected:
    struct Outcome {
        update::DownloadResult result;
        QList<int> progress;
    };

    Outcome download(const update::DownloadLimits& limits = {}) {
        update::Download d(site(), folder());
        d.setLimits(limits);
        Outcome out;
        bool done = false;
        QObject::connect(&d, &update::Download::progress, [&](int p) { out.progress.append(p); });
        QObject::connect(&d, &update::Download::finished, [&](const update::DownloadResult& r) {
            out.result = r;
            done = true;
        });
        d.start();
        EXPECT_TRUE(waitUntil([&] { return done; }, 30000));
        return out;
    }

    QString folder() const { return dir.filePath("downloads"); }
    QString target() const { return folder() + "/" + update::packageName(); }
};

TEST_F(DownloadTest, AVerifiedReleaseIsSavedWithProgressToTheEnd) {
    const QByteArray data = release(200000);
    publishRelease(data, Route{200, {}, 10000, 40}); // progress is reported every 100 ms at most
    const Outcome out = download();
    ASSERT_TRUE(out.result.ok) << out.result.error.toStdString();
    EXPECT_EQ(out.result.path, target());
    QFile saved(target());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), data);
    ASSERT_GE(out.progress.size(), 3);
    EXPECT_EQ(out.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
}

TEST_F(DownloadTest, AReleaseThatDoesNotVerifyLeavesNoFile) {
    const QByteArray data = release(50000);
    QByteArray tampered = data;
    tampered[1234] = char(tampered[1234] ^ 1);
    const QByteArray goodSignature = ReleaseKeys::get().sign(data);
    struct Row {
        const char* what;
        std::function<void()> publish;
    };
    const Row rows[] = {
        {"tampered release", [&] { publishRelease(tampered, {}, goodSignature); }},
        {"no signature",
         [&] {
             publishRelease(data);
             server->remove("/" + update::packageName() + ".sig");
         }},
        {"signature cut short", [&] { publishRelease(data, {}, goodSignature.left(63)); }},
        {"signature of another key",
         [&] {
             publishRelease(data);
             settings::write(*store, settings::entries::kUpdateKey,
                             QString::fromLatin1(update::releasePublicKey().toBase64()));
         }},
        {"no release",
         [&] {
             publishRelease(data);
             server->remove("/" + update::packageName());
         }},
        {"server error",
         [&] {
             publishRelease(data, Route{500, {}});
         }},
        {"release sent to an http: address",
         [&] {
             QByteArray plain = server->address().toLatin1().replace("https:", "http:");
             publishRelease(data, Route{302, {}, 0, 0, plain + "/elsewhere.deb"});
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        pointAt(server->address());
        QDir(folder()).removeRecursively();
        r.publish();
        const Outcome out = download();
        EXPECT_FALSE(out.result.ok);
        EXPECT_FALSE(out.result.error.isEmpty());
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // A server whose certificate is not the site's gets no request past the handshake, even
    // offering a release that would verify.
    for (const QSslCertificate& certificate :
         {TestPki::get().untrusted, TestPki::get().wrongName}) {
        HttpsServer impostor(certificate);
        impostor.serve("/" + update::packageName(), data);
        impostor.serve("/" + update::packageName() + ".sig", goodSignature);
        pointAt(impostor.address());
        QDir(folder()).removeRecursively();
        EXPECT_FALSE(download().result.ok);
        EXPECT_TRUE(impostor.requests().isEmpty());
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    pointAt(server->address());
    // A file that was there stays as it was.
    ASSERT_TRUE(QDir().mkpath(folder()));
    QFile earlier(target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    publishRelease(tampered, {}, goodSignature);
    EXPECT_FALSE(download().result.ok);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}

// The release is streamed to the disk under limits: a server that trickles it (never
// silent long enough to stall) is given up once the download runs below its minimum rate,
// and one that sends more than the largest release is stopped; either says why and leaves
// nothing, not even the folder it made. The same release within the limits is saved.
TEST_F(DownloadTest, SlowOrOversizedReleasesAreGivenUp) {
    const QByteArray data = release(100000);
    const struct {
        const char* what;
        Route route;
        update::DownloadLimits limits;
        const char* error; // "" when saved
    } rows[] = {
        {"trickle",
         Route{200, {}, 1, 20},
         {update::kMaxPackageBytes, 60000, 10000, 300},
         "The server sends too slowly (less than 10000 bytes a second)"},
        {"oversized",
         Route{200, {}, 10000, 10},
         {50000, 60000, 10000, 300},
         "The reply is larger than expected"},
        {"within", Route{200, {}, 10000, 10}, {100000, 60000, 10000, 300}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        QDir(folder()).removeRecursively();
        publishRelease(data, r.route);
        const Outcome out = download(r.limits);
        EXPECT_EQ(out.result.error.toStdString(), r.error);
        EXPECT_EQ(out.result.ok, *r.error == 0);
        if (out.result.ok) {
            QFile saved(target());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), data);
        } else {
            EXPECT_FALSE(QFileInfo::exists(folder()));
        }
    }
}

TEST_F(DownloadTest, ChecksAndDownloadsStoppedHalfWayLeaveNothing) {
    server->serve(QString::fromLatin1(update::kVersionPath), Route{200, "9.9", 1, 5000});
    publishRelease(release(100000), Route{200, {}, 5000, 50});
    QPointer<update::BackgroundCheck> check = update::BackgroundCheck::start(
        site(), [] { return true; }, "1.10", nullptr);
    ASSERT_NE(check, nullptr);
    {
        update::Download d(site(), folder());
        int percent = -1;
        QObject::connect(&d, &update::Download::progress, [&](int p) { percent = p; });
        d.start();
        ASSERT_TRUE(waitUntil([&] { return percent > 0; }));
        ASSERT_TRUE(check); // still waiting for its slow version file
        delete check;       // the program closing while both run
    }
    QTest::qWait(300);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The release tool's other two commands, as the release steps use them: the public key of
// the secret key file, and a check of signed files that fails for an altered one.
TEST(ReleaseTool, PublicKeyAndVerify) {
    const ReleaseKeys& keys = ReleaseKeys::get();
    ASSERT_EQ(keys.error, "");
    EXPECT_TRUE(ReleaseKeys::tool({"pubkey", keys.secretKey()}).contains(keys.publicKey));

    QTemporaryDir dir;
    const QString path = dir.filePath("quillmark_amd64.deb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a release");
    f.close();
    ASSERT_NE(ReleaseKeys::tool({"sign", keys.secretKey(), path}), "");
    int status = -1;
    EXPECT_EQ(ReleaseKeys::tool({"verify", keys.publicKey, path}, &status),
              path + ": good signature\n");
    EXPECT_EQ(status, 0);

    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("!");
    f.close();
    EXPECT_EQ(ReleaseKeys::tool({"verify", keys.publicKey, path}, &status), "");
    EXPECT_EQ(status, 1);
}
