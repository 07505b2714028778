#pragma once
// Opening the user guide. Every help command and help button of the program comes here
// with a topic path of the guide ("html/Tableaux.htm"), or an empty one for its contents.
// Opening never blocks and never reports a failure: a missing guide or topic shows the
// help window's own "page not found" page.

#include <QString>
#include <QUrl>

class QWidget;

namespace help {

// The collection's file in the application folder; it registers QuillmarkHelp.qch beside
// it.
inline constexpr const char* kCollectionFile = "QuillmarkHelp.qhc";
// The guide's address space: qthelp://<namespace>/<folder>/<topic path>.
inline constexpr const char* kNamespace = "org.example.quillmark.help";
inline constexpr const char* kVirtualFolder = "quillmark";
// The contents page, shown for an empty topic and by the window's Contents button.
inline constexpr const char* kContentsTopic = "html/Contents.htm";

// The address of a topic path ("html/FAQ.htm", or "html/FAQ.htm#scan" for a place in
// it); the contents page for an empty one.
QUrl topicUrl(const QString& topic);
// The topic path of an address of the guide ("" for any other address).
QString topicOf(const QUrl& url);

// Shows the help window of `owner` (a window of its own, kept above its owner and closed
// with it) on `topic`, creating it on first use, and returns at once. The guide is read
// from `appFolder`.
void showHelp(QWidget* owner, const QString& topic, const QString& appFolder);

} // namespace help
