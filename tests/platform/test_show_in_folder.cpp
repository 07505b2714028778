// Showing a file in the file manager, over a private D-Bus daemon with a stand-in file
// manager, and the fallback of opening the folder when no file manager answers.

#include "platform/show_in_folder.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace {

// Runs the event loop until `done` holds or `ms` milliseconds have passed.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Receives the URLs the desktop would have opened.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// A file manager that remembers what it was asked to show.
class FakeFileManager : public QDBusVirtualObject {
public:
    QList<QStringList> shown;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.freedesktop.FileManager1") ||
            message.member() != QLatin1String("ShowItems"))
            return false;
        shown.append(message.arguments().value(0).toStringList());
        connection.send(message.createReply());
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

// A session bus of our own, so the test neither needs nor disturbs the desktop's. It has
// no service folders: nothing is started on demand.
class PrivateBus {
public:
    explicit PrivateBus(const QString& folder) {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        const QString config = folder + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <auth>EXTERNAL</auth>
  <listen>unix:dir=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                       .arg(folder)
                       .toUtf8());
        file.close();
        process.start(daemon, {QStringLiteral("--config-file=") + config,
                               QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!process.waitForStarted(5000))
            return;
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine() && timer.elapsed() < 5000)
            process.waitForReadyRead(100);
        address = QString::fromUtf8(process.readLine()).trimmed();
    }
    ~PrivateBus() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QString address;

private:
    QProcess process;
};

class ShowInFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_show_in_folder";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QGuiApplication(argc, argv);
        busFolder = new QTemporaryDir;
        bus = new PrivateBus(busFolder->path());
        // Before the first use of the session bus, so the program under test talks to
        // ours (or, without dbus-daemon, to none) and never to a real desktop.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address.isEmpty()
                                                ? QByteArray("unix:path=/nonexistent/bus")
                                                : bus->address.toUtf8());
        recorder = new UrlRecorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), recorder, "open");
    }
    static void TearDownTestSuite() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        delete recorder;
        delete bus;
        delete busFolder;
    }
    void SetUp() override {
        recorder->opened.clear();
        ASSERT_TRUE(files.isValid());
        // A name that must reach the file manager intact: blanks, '#', '%' and non-ASCII.
        file = files.filePath(QStringLiteral("bar code #1 100% été.png"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    static inline QTemporaryDir* busFolder = nullptr;
    static inline PrivateBus* bus = nullptr;
    static inline UrlRecorder* recorder = nullptr;
    QTemporaryDir files;
    QString file;
};

} // namespace

TEST_F(ShowInFolder, FileManagerShowsTheFileSelected) {
    if (bus->address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection service =
        QDBusConnection::connectToBus(bus->address, QStringLiteral("file-manager"));
    ASSERT_TRUE(service.isConnected());
    FakeFileManager manager;
    ASSERT_TRUE(
        service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    platform::showInFolder(file);
    ASSERT_TRUE(waitFor([&] { return !manager.shown.isEmpty(); }));
    EXPECT_EQ(manager.shown.first(),
              QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(QUrl(manager.shown.first().value(0)).toLocalFile(), file);
    // The answer came: the folder is not opened as well.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(recorder->opened.isEmpty());

    service.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

TEST_F(ShowInFolder, WithoutFileManagerTheFolderOpens) {
    if (bus->address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    platform::showInFolder(file);
    ASSERT_TRUE(waitFor([] { return !recorder->opened.isEmpty(); }));
    EXPECT_EQ(recorder->opened, QList<QUrl>{QUrl::fromLocalFile(files.path())});
}

TEST_F(ShowInFolder, WithoutBusTheFolderOpensAtOnce) {
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    ASSERT_FALSE(none.isConnected());
    platform::showInFolder(file, none);
    EXPECT_EQ(recorder->opened, QList<QUrl>{QUrl::fromLocalFile(files.path())});
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

#include "test_show_in_folder.moc"
