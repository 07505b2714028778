#pragma once
// MiseAjour, the update window: "Download now" fetches the new release with a progress bar;
// once its signature has been checked the release is started and the program ends, so that
// the release can replace it. "Close" closes the window without stopping a download.
// Also the click on the main window's "new version available".

#include "update/network.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class SettingsStore;

namespace platform {
class Dialogs;
class ProgramLink;
class Shell;
} // namespace platform

namespace update {

struct DownloadResult;

class MiseAjour : public QDialog {
    Q_OBJECT
public:
    // Opened over the main window of `link`. The release is fetched from the site the store
    // names and saved into `folder`; `shell` starts it.
    MiseAjour(platform::ProgramLink& link, SettingsStore& store, platform::Dialogs& dialogs,
              platform::Shell& shell, const QString& folder);

    QPushButton* ButtonTelecharger = nullptr; // "Download now"
    QPushButton* ButtonFermer = nullptr;      // "Close"
    QLabel* LabelPourcentage = nullptr;       // "0 %"
    QProgressBar* ProgressBar1 = nullptr;

    void ButtonTelecharger_Click();
    void ButtonFermer_Click();

    QString folder() const { return m_folder; }

private:
    void MiseAjour_Load();
    void Download_ProgressChanged(int percent);

    platform::ProgramLink& m_link;
    SettingsStore& m_store;
    platform::Dialogs& m_dialogs;
    platform::Shell& m_shell;
    QString m_folder;
};

// The click on "new version available": asks the site again (when a network is available)
// and, when a newer version than `own` is still published, asks the user, then opens the
// update window modally. Nothing happens when the site cannot be reached.
void offerNewVersion(platform::ProgramLink& link, SettingsStore& store, platform::Dialogs& dialogs,
                     platform::Shell& shell, const NetworkAvailable& networkAvailable,
                     const QString& own, const QString& folder);

} // namespace update
