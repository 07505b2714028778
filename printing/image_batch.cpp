#include "printing/image_batch.h"

#include "printing/image_export.h"

namespace printing {

namespace {

// Longest name kept: file systems take 255 bytes, and a code of 200 characters leaves room
// for the number and the extension in any encoding of Latin text.
constexpr int kMaxNameLength = 200;

} // namespace

QString safeImageName(const QString& code) {
    QString name = proposedFileName(code);
    for (QChar& c : name) {
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char('_');
    }
    if (name.size() > kMaxNameLength) {
        // Never cut between the two halves of a surrogate pair.
        int cut = kMaxNameLength;
        if (name.at(cut - 1).isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    return name;
}

QString ImageNames::next(const QString& code) {
    const QString base = safeImageName(code);
    QString name = base;
    for (int n = 2; m_taken.contains(name.toLower()); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    m_taken.insert(name.toLower());
    return name;
}

} // namespace printing
