// The main window's update check and about window: the check at the end of loading,
// "new version available" in the status bar and the update window it opens, "&About", and
// ending the program for an update.

#include "app/main_window.h"
#include "app/main_window_parts.h"

#include "update/download.h"
#include "update/network.h"
#include "update/ui/about_box.h"
#include "update/ui/mise_a_jour.h"
#include "update/update_site.h"
#include "update/version_check.h"

#include "platform/dialogs.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

using namespace main_window;

namespace {

// Turns a left click on a label into a call.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick)
        : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

void Form1::connectUpdate() {
    // Shown as a link: underlined, with the hand cursor.
    QFont font = ToolStripNewVersionDispo->font();
    font.setUnderline(true);
    ToolStripNewVersionDispo->setFont(font);
    ToolStripNewVersionDispo->setCursor(Qt::PointingHandCursor);
    setTip(ToolStripNewVersionDispo, QStringLiteral("Télécharger la dernière version"));
    ToolStripNewVersionDispo->installEventFilter(
        new ClickFilter(ToolStripNewVersionDispo, [this] { ToolStripNewVersionDispo_Click(); }));

    AboutToolStripMenuItem->setEnabled(true);
    connect(AboutToolStripMenuItem, &QAction::triggered, this,
            &Form1::AboutToolStripMenuItem_Click);
}

// Runs once, at the end of loading. Nothing is asked when the site the settings name cannot
// be used or the system reports no network; every failure is silent; the link, once
// shown, stays for the rest of the run.
void Form1::Verif_VersionDisponible_asynchroneNEW() {
    update::BackgroundCheck* check = update::BackgroundCheck::start(
        update::siteFromStore(m_store), update::systemNetworkAvailable, VERSION_COURANTE, this);
    if (check) {
        connect(check, &update::BackgroundCheck::newerVersionFound, this,
                [this] { ToolStripNewVersionDispo->setVisible(true); });
    }
}

void Form1::ToolStripNewVersionDispo_Click() {
    update::offerNewVersion(*this, m_store, m_dialogs, m_shell, update::systemNetworkAvailable,
                            VERSION_COURANTE, update::downloadFolder());
}

void Form1::AboutToolStripMenuItem_Click() {
    update::AboutBox about(*this, m_dialogs, m_appFolder);
    m_dialogs.exec(about);
}

// Closing remembers title, comment and symbology and closes the other windows; quitting
// ends the program's event loops, a modal window's included (it does nothing outside the
// program's own loop, as in tests).
void Form1::endForInstaller() {
    // As any close, it asks about data sheet rows not saved yet; Cancel keeps the program.
    if (close())
        QCoreApplication::quit();
}
