#include "settings/settings_store.h"

#include <QFileDevice>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>

namespace {

// Every entry lives in this section of the store.
const QString kSection = QStringLiteral("nor/");

QString key(const QString& name) {
    return kSection + name;
}

} // namespace

SettingsStore::SettingsStore() {
    open();
}

SettingsStore::SettingsStore(const QString& iniPath) : m_iniPath(iniPath) {
    open();
}

void SettingsStore::open() {
    if (!m_iniPath.isEmpty()) {
        m_settings = std::make_unique<QSettings>(m_iniPath, QSettings::IniFormat);
    } else {
#ifdef Q_OS_WIN
        // The user's registry, with the section right under the application's key:
        // Software\gxname\nor. Named by organisation alone, QSettings would use
        // Software\gxname\OrganizationDefaults instead.
        m_settings = std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\gxname"), QSettings::NativeFormat);
#else
        // On Linux the native format is an INI file named after the organisation alone:
        // $XDG_CONFIG_HOME/gxname.conf.
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 QStringLiteral("gxname"));
#endif
    }
    // The store is the user's own: never read values from the system-wide file.
    m_settings->setFallbacksEnabled(false);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::get(const QString& name, const QString& defaultValue) const {
    const QVariant value = m_settings->value(key(name));
    if (!value.isValid())
        return defaultValue;
    // What we write is always quoted where needed, but a file edited by hand may hold an
    // unquoted "1,3", which the INI reader splits into a list: put the text back together.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void SettingsStore::save(const QString& name, const QString& text) {
    m_settings->setValue(key(name), text);
}

void SettingsStore::remove(const QString& name) {
    m_settings->remove(key(name));
}

bool SettingsStore::contains(const QString& name) const {
    return m_settings->contains(key(name));
}

QStringList SettingsStore::names() const {
    m_settings->beginGroup(kSection.chopped(1));
    const QStringList names = m_settings->childKeys();
    m_settings->endGroup();
    return names;
}

namespace {

// Why `bytes` could not be written as `file`: as many bytes written beside it meet the same
// refusal (a full disk, a read-only or missing folder) and say so in the system's words.
// "" when they could be written after all.
QString whyNotWritten(const QString& file, qint64 bytes) {
    QTemporaryFile probe(file + QStringLiteral(".XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    const QByteArray filler(bytes, ' ');
    if (probe.write(filler) != filler.size() || !probe.flush())
        return probe.errorString();
    return {};
}

} // namespace

platform::FileWriteResult SettingsStore::sync() {
    m_settings->sync();
    // A file that could not be parsed (FormatError) is no failure to store.
    if (m_settings->status() != QSettings::AccessError)
        return {};
    // The settings object does not say why; the size of what it had to write does.
    qint64 bytes = 6; // "[nor]\n"
    for (const QString& name : names())
        bytes += name.toUtf8().size() + get(name).toUtf8().size() + 2;
    QString reason = whyNotWritten(location(), bytes);
    if (reason.isEmpty())
        reason = QStringLiteral("the settings could not be stored");
    const QString file = location();
    // Its error stays for good, and its entries are not those of the file: start again
    // from the file.
    m_settings.reset();
    open();
    return {false, QStringLiteral("%1: %2").arg(file, reason),
            static_cast<int>(QFileDevice::WriteError)};
}

QString SettingsStore::location() const {
    return m_settings->fileName();
}
