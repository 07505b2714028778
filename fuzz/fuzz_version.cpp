// The published version file's text, whatever the site sends: read as a number without
// crashing, and never newer than itself.

#include "update/version_number.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    update::ConvertNumerique(text);
    if (update::isNewer(text, text))
        std::abort();
    update::isNewer(text, QStringLiteral("1.10"));
    return 0;
}
