#pragma once
// Opening addresses outside the program: web pages in the browser, "mailto:" addresses in
// the mail program, saved files in the file manager. Tests hand the windows a
// recording stand-in (tests/support) instead of the desktop's.

#include <QStringList>
#include <QUrl>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address: the desktop's default handler, then xdg-open, then a browser
    // found on the system. The address always travels as one argument, never through a
    // command interpreter. False when every attempt failed.
    virtual bool openWebPage(const QUrl& url) = 0;
    // Opens a "mailto:" address with the desktop's handler, then xdg-open.
    virtual bool openMail(const QUrl& url) = 0;
    // Shows a saved file in the file manager (see platform::showInFolder).
    virtual void showInFolder(const QString& filePath) = 0;
    // Starts a downloaded release whose signature has been checked: on Linux the desktop's
    // package installer opens the package (xdg-open), on Windows the installer runs. False
    // when it could not be started.
    virtual bool startInstaller(const QString& filePath) = 0;
};

class DesktopShell final : public Shell {
public:
    bool openWebPage(const QUrl& url) override;
    bool openMail(const QUrl& url) override;
    void showInFolder(const QString& filePath) override;
    bool startInstaller(const QString& filePath) override;
};

} // namespace platform
