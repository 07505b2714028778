#include "settings/settings_store.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {

// Every entry lives in this section of the store.
const QString kSection = QStringLiteral("nor/");

QString key(const QString& name) {
    return kSection + name;
}

} // namespace

SettingsStore::SettingsStore()
#ifdef Q_OS_WIN
    // The user's registry, with the section right under the application's key:
    // Software\gxname\nor. Named by organisation alone, QSettings would use
    // Software\gxname\OrganizationDefaults instead.
    : m_settings(std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\gxname"),
                                             QSettings::NativeFormat)) {
#else
    // On Linux the native format is an INI file named after the organisation alone:
    // $XDG_CONFIG_HOME/gxname.conf.
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("gxname"))) {
#endif
    // The store is the user's own: never read values from the system-wide file.
    m_settings->setFallbacksEnabled(false);
}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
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

void SettingsStore::sync() {
    m_settings->sync();
}

QString SettingsStore::location() const {
    return m_settings->fileName();
}
