#pragma once
// How the label stock readers tell one maker's product from another's: shared by our
// catalogue and the gLabels template reader.

#include <QString>

namespace printing::stock_keys {

// The maker as the catalogues compare it: Avery sells in Germany as Avery Zweckform.
inline QString makerKey(const QString& maker) {
    const QString m = maker.trimmed().toLower();
    if (m == QLatin1String("avery zweckform") || m == QLatin1String("zweckform"))
        return QStringLiteral("avery");
    return m;
}

inline QString makerCodeKey(const QString& maker, const QString& code) {
    return makerKey(maker) + QLatin1Char('\n') + code.trimmed().toLower();
}

} // namespace printing::stock_keys
