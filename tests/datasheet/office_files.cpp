#include "office_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace testing_support {

QString officeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool convertCsvFiles(const QString& dir, const QStringList& names, const QStringList& csvTexts,
                     const QString& format) {
    const QString office = officeProgram();
    if (office.isEmpty() || names.size() != csvTexts.size())
        return false;
    QStringList inputs;
    for (int i = 0; i < names.size(); ++i) {
        QFile csv(dir + QLatin1Char('/') + names[i] + QStringLiteral(".csv"));
        if (!csv.open(QIODevice::WriteOnly))
            return false;
        csv.write(csvTexts[i].toUtf8());
        inputs << csv.fileName();
    }
    // A profile of its own, so that parallel tests and a user's office do not meet.
    QTemporaryDir profile;
    QProcess office_;
    office_.setProcessChannelMode(QProcess::MergedChannels);
    // Comma, double quote, UTF-8, from line 1, standard cells, US English, quoted fields
    // not forced to text, dates and other special numbers recognised.
    office_.start(office, QStringList{QStringLiteral("--headless"),
                                      QStringLiteral("-env:UserInstallation=") +
                                          QUrl::fromLocalFile(profile.path()).toString(),
                                      QStringLiteral("--infilter=CSV:44,34,76,1,,1033,false,true"),
                                      QStringLiteral("--convert-to"), format,
                                      QStringLiteral("--outdir"), dir} +
                              inputs);
    if (!office_.waitForFinished(120000)) {
        office_.kill();
        office_.waitForFinished();
        return false;
    }
    for (const QString& name : names)
        if (!QFile::exists(dir + QLatin1Char('/') + name + QLatin1Char('.') + format))
            return false;
    return true;
}

} // namespace testing_support
