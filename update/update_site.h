#pragma once
// Where releases are published and how their downloads are trusted, read from the settings
// store: the site (the maker's, or a mirror named by UPDATE_URL), the public key that signs
// releases (built in, or UPDATE_KEY), and certificate authorities trusted besides the
// system's (UPDATE_CA). Certificate checks are never switched off; UPDATE_CA only adds
// roots.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class SettingsStore;

namespace update {

// The version file, under the site's address.
inline constexpr const char* kVersionPath = "/lanc/barcode/version.txt";

// The release file of this platform at the root of the site: the Debian package on Linux,
// the installer on Windows. Its signature is the same name + ".sig".
QString packageName();

struct Site {
    QUrl base;                         // https://host[:port][/folder], no trailing "/"
    QByteArray publicKey;              // the 32 bytes of the Ed25519 key releases are signed with
    QList<QSslCertificate> extraRoots; // trusted besides the system's roots
    // Why the entries cannot be used (an address that is not https:, a key that is not
    // one, an unreadable certificate file); empty when they can. Nothing is fetched from
    // a site with a problem.
    QString problem;

    bool usable() const { return problem.isEmpty(); }
    // The address of a file published on the site ("/lanc/barcode/version.txt").
    QUrl file(const QString& path) const;
    QUrl versionUrl() const;
    QUrl packageUrl() const;
    QUrl signatureUrl() const;
};

// The site the store names (its defaults when the entries are missing).
Site siteFromStore(const SettingsStore& store);

// The same from the entries' texts; `keyText` and `caPath` may be empty.
Site makeSite(const QString& address, const QString& keyText, const QString& caPath);

} // namespace update
