#pragma once
// Files the program is given to open, by its command line, the desktop or a later start:
// which window takes each, and what is said about a file that none can take.

#include <QString>
#include <QStringList>

namespace open_files {

enum class Kind {
    Document,       // ".cba", a barcode document: the main window
    DataSheet,      // ".tab": the data sheet window
    SettingsBackup, // ".sav": restored into the settings dialog
    Unknown,
};

// By the file name's extension, in any letter case.
Kind kindOf(const QString& path);

// What `quillmark --help` prints.
QString usage();

// For the program's arguments: the text to print and end with (--help or -h: the usage;
// --version or -v: the version), or "" to start the program. Nothing of this needs a
// display.
QString informationAsked(const QStringList& arguments);

// The program's arguments as absolute paths; relative ones are taken in `workingFolder`.
QStringList filesFromArguments(const QStringList& arguments, const QString& workingFolder);

// Why `path` cannot be opened at all (it is missing, a folder, or unreadable), in the words
// the data sheet uses for such a file; empty when it can be read.
QString unreadableReason(const QString& path);

// What is said about a file that none of the program's windows opens.
QString unknownKindMessage(const QString& path);

} // namespace open_files
