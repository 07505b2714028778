#pragma once
// What the update tests share: one application, release keys made with the signing tool,
// a settings file of the test's own pointing the update check at a loopback HTTPS server.

#include "https_server.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "support/offscreen_app.h"
#include "update/update_site.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace update_test {

// A key pair made by quillmark-sign, which also signs the files the server publishes.
class ReleaseKeys {
public:
    static const ReleaseKeys& get() {
        static const ReleaseKeys keys;
        return keys;
    }

    QString publicKey; // base64
    QString error;

    // Signs `data` as the release tool does; the 64 signature bytes.
    QByteArray sign(const QByteArray& data) const {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("file%1").arg(++n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return {};
        f.close();
        if (tool({"sign", secretKey(), path}).isEmpty())
            return {};
        QFile sig(path + ".sig");
        return sig.open(QIODevice::ReadOnly) ? sig.readAll() : QByteArray();
    }

    QString secretKey() const { return m_dir.filePath("release.key"); }

    // Runs the signing tool; its output, or "" when it failed.
    static QString tool(const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        p.start(QStringLiteral(QUILLMARK_SIGN), args);
        const bool done = p.waitForFinished(30000);
        if (exitCode)
            *exitCode = done ? p.exitCode() : -1;
        if (!done || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    ReleaseKeys() {
        const QString out = tool({"keygen", secretKey()});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("UPDATE_KEY\\): (\\S+)")).match(out);
        if (m.hasMatch())
            publicKey = m.captured(1);
        else
            error = QStringLiteral("quillmark-sign keygen: ") + out;
    }
    QTemporaryDir m_dir;
};

// Waits, handling events, until `done` holds or `ms` have passed.
inline bool waitUntil(const std::function<bool()>& done, int ms = 15000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// One application for the whole test program.
inline void ensureApplication() {
    testing_support::ensureWidgetApplication("test_update");
}

class UpdateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(TestPki::get().error, QString());
        ASSERT_EQ(ReleaseKeys::get().error, QString());
        store = std::make_unique<SettingsStore>(dir.filePath("gxname.conf"));
        server = std::make_unique<HttpsServer>();
        pointAt(server->address());
    }

    // Points the store's update entries at `address`, trusting the test authority and the
    // test's release key.
    void pointAt(const QString& address) {
        using namespace settings::entries;
        settings::write(*store, kUpdateUrl, address);
        settings::write(*store, kUpdateKey, ReleaseKeys::get().publicKey);
        settings::write(*store, kUpdateCa, TestPki::get().caPath);
        store->sync();
    }

    update::Site site() const { return update::siteFromStore(*store); }

    // Publishes a version file.
    void publishVersion(const QByteArray& text) {
        server->serve(QString::fromLatin1(update::kVersionPath), text);
    }
    // Publishes a release and its signature (a `signature` of its own when given).
    void publishRelease(const QByteArray& data, const Route& how = {},
                        std::optional<QByteArray> signature = std::nullopt) {
        Route route = how;
        route.body = data;
        server->serve("/" + update::packageName(), route);
        server->serve("/" + update::packageName() + ".sig",
                      signature.value_or(ReleaseKeys::get().sign(data)));
    }

    // A release of `size` bytes that is not all alike.
    static QByteArray release(int size) {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 7919) >> 3);
        return data;
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<HttpsServer> server;
};

} // namespace update_test
