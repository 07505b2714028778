// The main window's help commands: "&Help Contents", "&FAQ" and the toolbar's Help button,
// and the help that the windows it drives open through it.

#include "app/main_window.h"

#include "help/ui/help.h"

#include <QAction>
#include <QApplication>

void Form1::connectHelp() {
    const struct {
        QAction* action;
        const char* topic;
    } commands[] = {
        {HelpContentsToolStripMenuItem, ""}, // the guide's contents
        {FAQToolStripMenuItem, "html/FAQ.htm"},
        {ToolStripHelp, "html/PriseEnMainRapide.htm"},
    };
    for (const auto& c : commands) {
        c.action->setEnabled(true);
        connect(c.action, &QAction::triggered, this,
                [this, topic = QString::fromUtf8(c.topic)] { openHelp(topic); });
    }
}

// The help is owned by the window that asked for it: a modal dialog (the settings dialog,
// the series generator) is the active modal window, and owning the help window keeps that
// window usable while the dialog is open; otherwise the main window owns it.
void Form1::openHelp(const QString& topic) {
    QWidget* owner = QApplication::activeModalWidget();
    help::showHelp(owner ? owner : this, topic, m_appFolder);
}
