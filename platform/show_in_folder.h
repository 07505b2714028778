#pragma once
// Showing a saved file in the desktop's file manager.

#include <QString>

class QDBusConnection;

namespace platform {

// Opens the file manager on the folder of `filePath` with the file selected, through the
// freedesktop file manager interface (org.freedesktop.FileManager1.ShowItems) on the
// session bus. When no file manager answers there, the folder is opened with the
// desktop's default handler instead. Returns at once: the answer is handled by the event
// loop. The path travels as a file URL argument, never through a command line.
void showInFolder(const QString& filePath);

// The same on a given bus.
void showInFolder(const QString& filePath, const QDBusConnection& bus);

} // namespace platform
