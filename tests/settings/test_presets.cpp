// Label sheet presets: every preset applied in both units, straight to a record and
// through the dialog's values and apply step, against the record values it must give;
// the remembered choice read back.

#include "settings/backup_file.h"
#include "settings/presets.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace settings;
using R = SettingsRecord;

namespace {

const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QStringList kPrinters = {QStringLiteral("Office"), QStringLiteral("Labels")};

QString q(const char* s) {
    return QString::fromUtf8(s);
}

struct Expected {
    const char* code;
    int taille;
    float coefX, coefY, decalV, decalH;
    int count; // 0: the roll's count
    float espace, titre, commentaire;
    int columns;
    bool portrait;
    double widthCm, heightCm;     // applied in centimetres
    double widthInCm, heightInCm; // applied in inches, as the record holds it
};

// What each preset gives in the record. The roll's label is 5 x 2.5 cm, or 2 x 1 inch.
const Expected kExpected[] = {
    // clang-format off
    {"2x6",  3, 1.0f,  1.0f,  -22, -10, 12,  78, 1.3f,  0, 2, true,  21,    29.7,  21.0058, 29.6926},
    {"2x7",  2, 1.0f,  1.0f,  -10, -12, 14,  96, 1.3f,  0, 2, true,  21,    29.7,  21.0058, 29.6926},
    {"3x7",  2, 0.7f,  1.0f,  -10,  -8, 21,  96, 1.3f,  0, 3, true,  21,    29.7,  21.0058, 29.6926},
    {"3x8",  2, 0.7f,  1.0f,  -28,  -8, 24,  60, 1.3f,  0, 3, true,  21,    29.7,  21.0058, 29.6926},
    {"3x9",  2, 0.75f, 1.0f,  -40,  -8, 27,  30, 1.3f,  0, 3, true,  21,    29.7,  21.0058, 29.6926},
    {"4x9",  1, 0.76f, 1.0f,  -26,  -6, 36,  40, 1.3f,  0, 4, true,  21,    29.7,  21.0058, 29.6926},
    {"5x13", 0, 0.8f,  0.65f, -28, -14, 65,  67, 1.0f, -1, 5, true,  21,    29.7,  21.0058, 29.6926},
    {"3x4",  2, 0.7f,  1.0f,   -8, -10, 12,  60, 1.2f,  0, 3, false, 14.8,  21,    14.8082, 21.0058},
    {"5x10", 0, 0.8f,  0.9f,   -6,   0, 50,  61, 1.0f, -2, 5, true,  21.59, 27.94, 21.59,   27.94},
    {"3x10", 1, 0.8f,  0.9f,  -10,   0, 30,  24, 1.0f,  0, 3, true,  21.59, 27.94, 21.59,   27.94},
    {"4x8",  2, 0.5f,  1.0f,   -4,  -8, 32,  32, 1.3f,  0, 4, true,  21.59, 27.94, 21.59,   27.94},
    {"2x5",  3, 1.0f,  1.0f,   10,  12, 10, 120, 1.3f,  0, 2, true,  21.59, 27.94, 21.59,   27.94},
    {"ROU",  2, 1.0f,  1.0f,    0,   0,  0,  50, 1.3f,  0, 1, true,  5,     2.5,   5.08,    2.54},
    // clang-format on
};

// A record far from every preset, whose printer, quality, colours and fonts must stay.
R startRecord(bool inches) {
    R r;
    r.TAILLECODEBARRE = 4;
    r.CADRE_AUTOUR = q("1");
    r.COEFCADREX = 2;
    r.ESPACETITRE = 3;
    r.IMPRIMANTE = q("Labels");
    r.QUALITE_IMPRESSION = -4;
    r.COULEUR_TITRE = q("-65536");
    r.FONT_TITRE = q("Courier");
    r.FONT_SIZE_COMMENTAIRE = 14;
    r.INCHES = inches;
    return r;
}

void expectPreset(const R& r, const Expected& e, bool inches, int rollCount) {
    EXPECT_EQ(r.TAILLECODEBARRE, e.taille);
    EXPECT_EQ(r.COEFCADREX, e.coefX);
    EXPECT_EQ(r.COEFCADREY, e.coefY);
    EXPECT_EQ(r.DECALAGE_VERTICAL, e.decalV);
    EXPECT_EQ(r.DECALAGE_HORIZONTAL, e.decalH);
    EXPECT_EQ(r.NBCODE_BARRES, e.count ? e.count : rollCount);
    EXPECT_EQ(r.ESPACE_ENTRE_CADRES, e.espace);
    EXPECT_EQ(r.ESPACETITRE, e.titre);
    EXPECT_EQ(r.ESPACECOMMENTAIRE, e.commentaire);
    EXPECT_EQ(r.NBCOLONNES, e.columns);
    EXPECT_EQ(r.FORMAT_PORTRAIT, e.portrait);
    EXPECT_EQ(r.CADRE_AUTOUR, q("0"));
    EXPECT_EQ(r.LIMITERNBCOLONNES, q("1"));
    EXPECT_FLOAT_EQ(r.LARGEUR_PAGE, float(inches ? e.widthInCm : e.widthCm));
    EXPECT_FLOAT_EQ(r.HAUTEUR_PAGE, float(inches ? e.heightInCm : e.heightCm));
    // Untouched by presets.
    EXPECT_EQ(r.IMPRIMANTE, q("Labels"));
    EXPECT_EQ(r.QUALITE_IMPRESSION, -4);
    EXPECT_EQ(r.COULEUR_TITRE, q("-65536"));
    EXPECT_EQ(r.FONT_TITRE, q("Courier"));
    EXPECT_EQ(r.FONT_SIZE_COMMENTAIRE, 14);
    EXPECT_EQ(r.INCHES, inches);
}

} // namespace

TEST(Presets, TableMatchesTheRecordValues) {
    ASSERT_EQ(std::size(kExpected), kPresets.size());
    for (size_t i = 0; i < kPresets.size(); ++i)
        EXPECT_STREQ(kPresets[i].code, kExpected[i].code);
}

// Every preset in both units: straight to a record, and as the dialog does it (load step,
// "Apply settings", Close) followed by the next start-up's load.
TEST(Presets, EveryPresetInBothUnits) {
    for (const bool inches : {false, true}) {
        for (const Expected& e : kExpected) {
            SCOPED_TRACE(std::string(e.code) + (inches ? " in inches" : " in cm"));
            const Preset* preset = presetByCode(QString::fromLatin1(e.code));
            ASSERT_NE(preset, nullptr);
            const RollLabel roll = inches ? RollLabel{2, 1, 200} : RollLabel{5, 2.5, 200};

            R straight = startRecord(inches);
            applyPreset(straight, *preset, roll);
            expectPreset(straight, e, inches, 200);

            QTemporaryDir dir;
            SettingsStore store(dir.filePath("gxname.conf"));
            R record = startRecord(inches);
            for (const SettingsField& f : kSettingsFields)
                store.save(QString::fromLatin1(f.entry), entryText(record, f, kPoint));
            LoadOutcome o = loadStep(store, record, {}, kPrinters, true, kPoint);
            o.state.roll = roll;
            applyFormat(o.state, preset->format, preset);
            rememberChoice(store, preset->format, preset);
            Appliquer_Changements(record, store, o.state.values, kPoint);
            expectPreset(record, e, inches, 200);
            R reloaded;
            Init_Reglages(reloaded, store, {kPrinters, q("Office")}, kPoint);
            expectPreset(reloaded, e, inches, 200);
            EXPECT_EQ(store.get(q("PLA")), q(e.code));
            EXPECT_EQ(store.get(q("FRMT")), q(paperFormat(preset->format).code));
        }
    }
}

// A format applied with no preset of its own selected sets the page size alone.
TEST(Presets, FormatWithoutPresetSetsThePageOnly) {
    DialogState s;
    s.values.sizeIndex = 4;
    s.values.rowSpacing = 7;
    const DialogState before = s;
    applyFormat(s, PaperFormatId::UsLetter, nullptr);
    EXPECT_EQ(s.values.pageWidth, 21.59);
    EXPECT_EQ(s.values.pageHeight, 27.94);
    applyFormat(s, PaperFormatId::A5, presetByCode(u"3x7")); // not an A5 preset
    EXPECT_EQ(s.values.pageWidth, 14.8);
    EXPECT_EQ(s.values.sizeIndex, before.values.sizeIndex);
    EXPECT_EQ(s.values.rowSpacing, before.values.rowSpacing);
    EXPECT_EQ(s.values.portrait, before.values.portrait);
    EXPECT_FALSE(s.values.limitColumns);

    QTemporaryDir dir;
    SettingsStore store(dir.filePath("gxname.conf"));
    store.save(q("PLA"), q("3x7"));
    rememberChoice(store, PaperFormatId::UsLetter, nullptr);
    EXPECT_EQ(store.get(q("FRMT")), q("US"));
    EXPECT_EQ(store.get(q("PLA")), q("3x7"));
}

TEST(Presets, StoredChoiceReadBack) {
    const struct {
        const char* frmt; // nullptr: no entry
        const char* pla;
        bool roll;
        const char* marked; // nullptr: nothing
    } rows[] = {
        /* 0 */ {"A4", "ROU", true, nullptr},
        /* 1 */ {"A4", "3x4", false, "3x4"},
        /* 2 */ {"A4", "3x7", false, "3x7"},
        /* 3 */ {"A4", "5x13", false, "5x13"},
        /* 4 */ {"A4", "2x5", false, nullptr},
        /* 5 */ {"A5", "zzz", false, "3x4"},
        /* 6 */ {"A5", nullptr, false, "3x4"},
        /* 7 */ {"US", "5x10", false, "5x10"},
        /* 8 */ {"US", "3x7", false, nullptr},
        /* 9 */ {"ROL", "ROU", false, nullptr},
        /* 10 */ {nullptr, nullptr, false, nullptr},
        /* 11 */ {"a4", "3x7", false, nullptr},
        /* 12 */ {"A4", "3X7", false, nullptr},
    };
    int index = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(index++);
        QTemporaryDir dir;
        SettingsStore store(dir.filePath("gxname.conf"));
        if (r.frmt)
            store.save(q("FRMT"), q(r.frmt));
        if (r.pla)
            store.save(q("PLA"), q(r.pla));
        const StoredChoice c = readBackChoice(store);
        EXPECT_EQ(c.selectRoll, r.roll);
        EXPECT_STREQ(c.marked ? c.marked->code : nullptr, r.marked);
    }
}

// A preset names its product, and a layout is known as a preset's only while it is exactly
// what applying the preset sets: a backup restores no label stock of its own, so a restored
// preset layout prints on the preset's product and a tuned one on its computed grid.
TEST(PresetStock, LayoutsKnownByTheirPresetThroughABackup) {
    // The catalogue is found in the program's folder.
    static int argc = 1;
    static char name[] = "test_settings_dialog_rules";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.code);
        DialogState s;
        s.roll = {5, 2.5, 200};
        applyFormat(s, p.format, &p);
        EXPECT_EQ(s.values.stock.text(), QString::fromLatin1(p.stock));
        EXPECT_EQ(presetOfLayout(s.values), &p);
        if (p.format != PaperFormatId::Roll) {
            const printing::LabelStock* product =
                printing::StockCatalogue::installed().find(s.values.stock.id());
            ASSERT_NE(product, nullptr);
            EXPECT_TRUE(presetCaption(p).endsWith(product->name()));
        }

        SettingsRecord record;
        const QByteArray backup = backupFileText(s, record);
        DialogState restored;
        ASSERT_TRUE(restoreBackup(backup, restored, record, {}));
        EXPECT_EQ(restored.values.stock.text(), QString::fromLatin1(p.stock));

        DialogState tuned = s;
        tuned.values.verticalCentring += 1;
        EXPECT_EQ(presetOfLayout(tuned.values), nullptr);
        ASSERT_TRUE(restoreBackup(backupFileText(tuned, record), restored, record, {}));
        EXPECT_TRUE(restored.values.stock.isNone());
    }
}
