/*
 * Builds a mailto address from the recipient and the optional parts.
 */
#include "app/mail.h"

namespace mail {

QString mailtoAddress(const QString& address, const QString& cc, const QString& bcc,
                      const QString& subject, const QString& body) {
    QString params;
    // The parts refer to the arguments rather than holding copies of them.
    const struct {
        const char* name;
        const QString& value;
    } parts[] = {{"&CC=", cc}, {"&BCC=", bcc}, {"&Subject=", subject}, {"&Body=", body}};
    for (const auto& p : parts) {
        if (!p.value.isEmpty())
            params += QLatin1String(p.name) + p.value;
    }
    // Every part starts with "&", and the first is turned into "?": a body "hi" alone gives
    // "mailto:x?Body=hi".
    if (!params.isEmpty())
        params[0] = QLatin1Char('?');
    return QLatin1String("mailto:") + address + params;
}

} // namespace mail
