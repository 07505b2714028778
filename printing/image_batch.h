#pragma once
// Images of many codes at once (quillmark-cli image --sheet / --codes): one file per code in
// one folder, each exactly the file the image export writes for that code alone, named
// after its code.

#include <QSet>
#include <QString>

namespace printing {

// The name (without extension) of the image of `code`: the code as the save chooser
// proposes it, with every other character a file name cannot hold (control characters)
// replaced by "_" as well, cut to 200 characters, and "_" for a code that names no file
// ("", ".", "..").
QString safeImageName(const QString& code);

// Hands out the names of one batch: the safe name of each code, with " (2)", " (3)"...
// added when that name was handed out before. Names are compared ignoring letter case, so
// that no image replaces another on a file system that ignores it.
class ImageNames {
public:
    QString next(const QString& code);

private:
    QSet<QString> m_taken; // lower case
};

} // namespace printing
