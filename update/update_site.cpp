/*
 * Turns the three update settings into a Site: the https base address, the key releases are
 * verified with, and optional extra root certificates. The version, package and signature
 * addresses are derived from that base. makeSite stops at the first bad entry and returns a Site
 * that holds only the reason in problem.
 */
#include "update/update_site.h"

#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "update/signature.h"

#include <QFile>

namespace update {

QString packageName() {
#ifdef Q_OS_WIN
    return QStringLiteral("Quillmark.exe");
#else
    return QStringLiteral("quillmark_amd64.deb");
#endif
}

QUrl Site::file(const QString& path) const {
    QUrl url = base;
    url.setPath(base.path() + path);
    return url;
}

QUrl Site::versionUrl() const {
    return file(QString::fromLatin1(kVersionPath));
}

QUrl Site::packageUrl() const {
    return file(QLatin1Char('/') + packageName());
}

QUrl Site::signatureUrl() const {
    return file(QLatin1Char('/') + packageName() + QStringLiteral(".sig"));
}

Site makeSite(const QString& address, const QString& keyText, const QString& caPath) {
    Site site;
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // https: with a host and nothing that would change what is fetched or who is asked.
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        site.problem =
            QStringLiteral("The update address is not an https: address: \"%1\"").arg(address);
        return site;
    }
    site.base = url.adjusted(QUrl::StripTrailingSlash);
    // The scheme is rewritten in lower case, since the check above accepted any case, such as
    // HTTPS.
    site.base.setScheme(QStringLiteral("https"));

    if (keyText.trimmed().isEmpty()) {
        site.publicKey = releasePublicKey();
    } else {
        const auto decoded = QByteArray::fromBase64Encoding(
            keyText.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // A bad base64 character or any length other than kPublicKeyBytes is refused, never
        // truncated or padded.
        if (!decoded || decoded.decoded.size() != kPublicKeyBytes) {
            site.problem =
                QStringLiteral("The update key is not an Ed25519 public key (32 bytes in base64)");
            return site;
        }
        site.publicKey = decoded.decoded;
    }

    if (!caPath.trimmed().isEmpty()) {
        QFile file(caPath.trimmed());
        // A file that cannot be opened and a file with no PEM block both give an empty list, and
        // so the same problem.
        const QList<QSslCertificate> roots = file.open(QIODevice::ReadOnly)
                                                 ? QSslCertificate::fromDevice(&file, QSsl::Pem)
                                                 : QList<QSslCertificate>();
        if (roots.isEmpty()) {
            site.problem =
                QStringLiteral("The update certificate file holds no PEM certificate: \"%1\"")
                    .arg(caPath);
            return site;
        }
        site.extraRoots = roots;
    }
    return site;
}

Site siteFromStore(const SettingsStore& store) {
    using namespace settings::entries;
    return makeSite(settings::read(store, kUpdateUrl), settings::read(store, kUpdateKey),
                    settings::read(store, kUpdateCa));
}

} // namespace update
