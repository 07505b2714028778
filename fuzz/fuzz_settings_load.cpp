// The settings load over any store file: whatever the file holds, every loaded field is
// within the range the settings dialog offers, and the label grid computed from the result
// is made of finite numbers.

#include "printing/label_grid.h"
#include "settings/print_settings.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool within(double v, const settings::SettingsField& f) {
    return std::isfinite(v) && v >= f.lo && v <= f.hi;
}

// Every field the load limits is within its range.
void checkRanges(const settings::SettingsRecord& r) {
    using settings::Limit;
    const bool limited = r.LIMITERNBCOLONNES == QLatin1String("1");
    for (const settings::SettingsField& f : settings::kSettingsFields) {
        if (f.limit == Limit::None)
            continue;
        double v = 0;
        if (const auto* i = std::get_if<int settings::SettingsRecord::*>(&f.field))
            v = r.**i;
        else
            v = r.*std::get<float settings::SettingsRecord::*>(f.field);
        if (f.field == settings::FieldRef(&settings::SettingsRecord::NBCOLONNES) && !limited) {
            require(v == settings::kNoColumnLimit);
            continue;
        }
        require(within(v, f));
    }
}

void checkGrid(const settings::SettingsRecord& r) {
    printing::GridInput in;
    in.settings = settings::gridSettings(r);
    in.lineHeightPu = 60;
    in.codeLength = 20;
    in.measureGlyphsPu = [] { return 900.0f; };
    const printing::LabelGrid g = printing::computeLabelGrid(in);
    for (float v : {g.labelWidth, g.hGap, g.hStep, g.originY, g.vStep, g.titleFactor, g.frameCoef})
        require(std::isfinite(v));
    require(g.columns >= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gxname.conf"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // Both decimal separators, as the users' locales write them.
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::French)}) {
        SettingsStore store(path);
        settings::SettingsRecord record;
        platform::Printers printers;
        printers.names = {QStringLiteral("Office")};
        printers.defaultName = QStringLiteral("Office");
        settings::Init_Reglages(record, store, printers, locale);
        checkRanges(record);
        checkGrid(record);
    }
    return 0;
}
