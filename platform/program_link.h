#pragma once
// What every window the main window opens may ask of the program through it: an owner for
// its dialogs, the help, a web page, a mail to support, a status message, and the end of
// the program. The main window implements this interface; the update and about windows
// get a ProgramLink& and never include the main window's header.

#include <QString>

class QWidget;

namespace platform {

class ProgramLink {
public:
    virtual ~ProgramLink() = default;

    // The main window itself, as owner of dialogs and message boxes.
    virtual QWidget* mainWindow() = 0;

    // Shows `text` in the main window's status bar for a while (a print sent, for example).
    virtual void showStatusMessage(const QString& text) = 0;

    // Opens the help on a topic path ("html/Tableaux.htm"), or on its contents when the
    // path is empty. Never blocks, never reports a failure.
    virtual void openHelp(const QString& topic) = 0;

    // Opens a web address in the user's browser, trying the ways the main window knows;
    // failures are silent.
    virtual void LancerPageWeb3(const QString& address) = 0;
    // Opens a new mail to support in the user's mail program, the program's version in it.
    virtual void Contact() = 0;
    // Ends the program as closing the main window does (asking only about data sheet rows
    // not saved yet), so that an update just started can replace it.
    virtual void endForInstaller() = 0;
};

} // namespace platform
