#pragma once
// Mail addresses handed to the desktop's mail program.

#include <QString>

namespace mail {

// "mailto:" + address, then the non-empty parts among copy, blind copy, subject and body
// as "?CC=...&BCC=...&Subject=...&Body=...", values unchanged.
QString mailtoAddress(const QString& address, const QString& cc, const QString& bcc,
                      const QString& subject, const QString& body);

} // namespace mail
