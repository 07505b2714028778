/*
 * Tests the settings record's load and apply paths against a real INI file in a temporary folder.
 * Each fixture test writes raw entries through SettingsStore and loads them with Init_Reglages
 * under a point or comma locale and a given printer list. It then checks the record, the startup
 * choices or the file itself. Apply tests run Appliquer_Changements with DialogValues and compare
 * the exact entries written. Table rows carry a SCOPED_TRACE so a failure names its row, and the
 * last test ties printing's own defaults to the record's defaults field by field.
 */
#include "settings/presets.h"
#include "settings/print_settings.h"
#include "settings/settings_record.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <utility>
#include <vector>

using namespace settings;
using R = SettingsRecord;

namespace {

// Two locales that differ in decimal separator: kPoint writes 1.3 and kComma writes 1,3, so load
// and apply can be checked with both.
const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QLocale kComma(QLocale::French, QLocale::France);
// Two installed printers, with "Office" as the default; loading with no stored printer picks that
// default, as EmptyStoreGivesTheDefaults expects.
const platform::Printers kPrinters{{QStringLiteral("Office"), QStringLiteral("Labels")},
                                   QStringLiteral("Office")};

// Builds a QString from a UTF-8 literal; used for every entry name and value below.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

using Entries = std::vector<std::pair<const char*, const char*>>;

// A settings file of its own in a temporary folder.
class RecordStore : public ::testing::Test {
protected:
    // QTemporaryDir removes its folder when the fixture is destroyed, and gtest makes a new
    // fixture for each test, so tests never share a settings file.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("gxname.conf")); }

    // Writes raw text entries with no conversion, so rows can hold values no dialog would produce.
    // Entries already in the file stay unless the caller removes it first.
    void put(const Entries& entries) {
        SettingsStore store(path());
        for (const auto& [name, text] : entries)
            store.save(q(name), q(text));
    }
    // Starts from a default record and lets Init_Reglages fill it from the file; the locale and
    // printer list default to kPoint and kPrinters.
    R load(const QLocale& locale = kPoint, const platform::Printers& printers = kPrinters) {
        R record;
        SettingsStore store(path());
        Init_Reglages(record, store, printers, locale);
        return record;
    }
    // Every entry in the file, read without our store.
    std::map<QString, QString> fileEntries() const {
        // The tests expect every entry under the group "nor"; keys outside that group are not
        // listed.
        QSettings file(path(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("nor"));
        std::map<QString, QString> all;
        for (const QString& key : file.childKeys())
            all[key] = file.value(key).toString();
        return all;
    }
};

// The value of a field as a number (text fields compare as text).
double number(const R& r, const FieldRef& field) {
    // FieldRef holds a pointer to an int, float or bool member; each branch reads it through the
    // record and widens it to double. A QString member falls through to std::get and throws
    // std::bad_variant_access, so text fields must not be passed here.
    if (auto* i = std::get_if<int R::*>(&field))
        return r.**i;
    if (auto* f = std::get_if<float R::*>(&field))
        return r.**f;
    return r.*std::get<bool R::*>(field);
}

// Renders every field as entry=text in the point locale; used only as failure output when two
// records differ.
std::string describe(const R& r) {
    std::string out;
    for (const SettingsField& f : kSettingsFields)
        out += std::string(f.entry) + "=" + entryText(r, f, kPoint).toStdString() + " ";
    return out;
}

} // namespace

TEST_F(RecordStore, EmptyStoreGivesTheDefaults) {
    // A default-constructed record with only the default printer filled in is what an empty file
    // must load as.
    R expected;
    expected.IMPRIMANTE = q("Office"); // the default printer
    const R loaded = load();
    EXPECT_TRUE(loaded == expected) << describe(loaded);
    EXPECT_EQ(loaded.HAUTEUR_PAGE, 29.7f);
    EXPECT_EQ(loaded.ESPACETITRE, 1.3f);
    EXPECT_EQ(loaded.ESPACECOMMENTAIRE, 1.0f);
    EXPECT_EQ(loaded.NBCOLONNES, kNoColumnLimit);
    EXPECT_TRUE(fileEntries().empty()); // loading writes nothing
}

TEST_F(RecordStore, LoadRules) {
    // field names the member checked: a row with text compares that QString member, otherwise
    // value is compared as a float.
    struct Row {
        Entries entries;
        bool comma; // decimal-comma locale
        FieldRef field;
        double value;               // for number fields
        const char* text = nullptr; // for text fields
    };
    // With INCH "1", page sizes are hundredths of an inch turned into centimetres: 1169 is 11.69
    // in, and times 2.54 that gives 29.6926 cm; 827 gives 21.0058. Any other INCH text, even
    // "yes", reads hundredths of a centimetre, so 1169 gives 11.69. CAX and CAY are percentages:
    // 73 gives 0.73, 300 clamps to 2.5 and 10 clamps up to 0.5.
    const Row rows[] = {
        /* 0 */ {{{"INCH", "1"}, {"HPA", "1169"}}, false, &R::HAUTEUR_PAGE, 29.6926},
        /* 1 */ {{{"INCH", "1"}, {"LPA", "827"}}, false, &R::LARGEUR_PAGE, 21.0058},
        /* 2 */ {{{"INCH", "1"}}, false, &R::INCHES, 1},
        /* 3 */ {{{"INCH", "yes"}, {"HPA", "1169"}}, false, &R::HAUTEUR_PAGE, 11.69},
        /* 4 */ {{{"ESPT", "1,3"}}, false, &R::ESPACETITRE, 1.3},
        /* 5 */ {{{"ESPT", "1,3"}}, true, &R::ESPACETITRE, 1.3},
        /* 6 */ {{{"ESPT", "1.3"}}, false, &R::ESPACETITRE, 1.3},
        /* 7 */ {{{"ESPT", "1.3"}}, true, &R::ESPACETITRE, 1.3},
        /* 8 */ {{{"ESPT", "2,5"}}, true, &R::ESPACETITRE, 2.5},
        /* 9 */ {{{"ESPT", "abc"}}, false, &R::ESPACETITRE, 0.8}, // reads 0, clamped
        /* 10 */ {{{"FONTST", "11.25"}}, false, &R::FONT_SIZE_TITRE, 11.25},
        /* 11 */ {{{"FONTST", "11.25"}}, true, &R::FONT_SIZE_TITRE, 11.25},
        // Sizes written by a decimal-comma locale read back as written, under any locale.
        /* 12 */ {{{"FONTST", "11,25"}}, true, &R::FONT_SIZE_TITRE, 11.25},
        /* 13 */ {{{"FONTSC", "0"}}, false, &R::FONT_SIZE_COMMENTAIRE, 11},
        /* 14 */ {{{"FONTSC", "-4"}}, false, &R::FONT_SIZE_COMMENTAIRE, 11},
        /* 15 */ {{{"LIM", "0"}, {"NBM", "5"}}, false, &R::NBCOLONNES, kNoColumnLimit},
        /* 16 */ {{{"LIM", "1"}}, false, &R::NBCOLONNES, 2},
        /* 17 */ {{{"LIM", "1"}, {"NBM", "5"}}, false, &R::NBCOLONNES, 5},
        /* 18 */ {{{"LIM", "1"}, {"NBM", "0"}}, false, &R::NBCOLONNES, 1},
        /* 19 */ {{{"LIM", " 0"}}, false, &R::LIMITERNBCOLONNES, 0, "1"}, // not exactly "0"
        /* 20 */ {{{"LIM", ""}, {"NBM", "12"}}, false, &R::NBCOLONNES, 8},
        /* 21 */ {{{"CAU", "1"}}, false, &R::CADRE_AUTOUR, 0, "1"},
        /* 22 */ {{{"CAU", "yes"}}, false, &R::CADRE_AUTOUR, 0, "0"},
        /* 23 */ {{{"CAU", "1 "}}, false, &R::CADRE_AUTOUR, 0, "0"},
        /* 24 */ {{{"ORI", "0"}}, false, &R::FORMAT_PORTRAIT, 0},
        /* 25 */ {{{"ORI", "true"}}, false, &R::FORMAT_PORTRAIT, 0},
        /* 26 */ {{{"TCB", "2.5"}}, false, &R::TAILLECODEBARRE, 2},
        /* 27 */ {{{"TCB", "3.5"}}, false, &R::TAILLECODEBARRE, 4},
        /* 28 */ {{{"TCB", "9"}}, false, &R::TAILLECODEBARRE, 4},
        /* 29 */ {{{"NBCB", "0"}}, false, &R::NBCODE_BARRES, 1},
        /* 30 */ {{{"NBCB", "123456"}}, false, &R::NBCODE_BARRES, 9999},
        /* 31 */ {{{"QI", "-7"}}, false, &R::QUALITE_IMPRESSION, -7}, // kept as stored
        /* 32 */ {{{"QI", "-2.5"}}, false, &R::QUALITE_IMPRESSION, -2},
        /* 33 */ {{{"CAX", "73"}}, false, &R::COEFCADREX, 0.73},
        /* 34 */ {{{"CAX", "300"}}, false, &R::COEFCADREX, 2.5},
        /* 35 */ {{{"CAY", "10"}}, false, &R::COEFCADREY, 0.5},
        /* 36 */ {{{"HPA", "0"}}, false, &R::HAUTEUR_PAGE, 0.5},
        /* 37 */ {{{"INCH", "1"}, {"LPA", "40000"}}, false, &R::LARGEUR_PAGE, 800},
        /* 38 */ {{{"ESPV-NEW", "500"}}, false, &R::ESPACE_ENTRE_CADRES, 120},
        /* 39 */ {{{"ESPV-NEW", "96.5"}}, false, &R::ESPACE_ENTRE_CADRES, 96.5},
        /* 40 */ {{{"ESPC", "-50"}}, false, &R::ESPACECOMMENTAIRE, -13},
        /* 41 */ {{{"DCV", "99"}}, false, &R::DECALAGE_VERTICAL, 70},
        /* 42 */ {{{"DCH", "-99"}}, false, &R::DECALAGE_HORIZONTAL, -80},
        /* 43 */ {{{"THC", "7"}}, false, &R::THEME_COULEUR, 0, "7"},
        /* 44 */ {{{"THC", "abc"}}, false, &R::THEME_COULEUR, 0, "0"},
        /* 45 */ {{{"THC", "1x"}}, false, &R::THEME_COULEUR, 0, "1"},
        /* 46 */ {{{"COUC", "red"}}, false, &R::COULEUR_CODE_BARRE, 0, "red"},
        /* 47 */ {{{"FONTT", " Times, New"}}, false, &R::FONT_TITRE, 0, " Times, New"},
        /* 48 */ {{{"FONTSC", "10000000000000000000"}}, false, &R::FONT_SIZE_COMMENTAIRE, 400},
        /* 49 */ {{{"FONTST", "401"}}, true, &R::FONT_SIZE_TITRE, 400},
        /* 50 */ {{{"FONTST", "0.5"}}, false, &R::FONT_SIZE_TITRE, 1},
        // 1e40 is more than a float holds: the default.
        /* 51 */
        {{{"FONTSC", "10000000000000000000000000000000000000000"}},
         false,
         &R::FONT_SIZE_COMMENTAIRE,
         11},
    };
    // Half-way values round to even: TCB 2.5 gives 2, 3.5 gives 4, QI -2.5 gives -2. LIM exactly
    // "0" turns the column limit off, so NBCOLONNES is kNoColumnLimit whatever NBM says. Any other
    // LIM, even "" or " 0", turns it on, with NBM defaulting to 2 and clamped, so 0 gives 1 and 12
    // gives 8.
    int index = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(index++);
        // Removing the file keeps entries from earlier rows out of this one.
        QFile::remove(path());
        put(r.entries);
        const R loaded = load(r.comma ? kComma : kPoint);
        // Comparing as floats lets a double like 29.6926 match the float the record holds within a
        // few units in the last place.
        if (r.text)
            EXPECT_EQ(loaded.*std::get<QString R::*>(r.field), q(r.text));
        else
            EXPECT_FLOAT_EQ(float(number(loaded, r.field)), float(r.value));
    }
}

TEST_F(RecordStore, SymbologyAndThemeChoices) {
    struct Row {
        const char* tyc;
        const char* thc;
        int symbology;
        int theme;
    };
    // TYC "9", "x" or " 1" gives symbology 2. THC "7" or "x" gives theme 0 here, although
    // LoadRules keeps THC "7" as text in the record, and "2.0" still gives theme 2.
    static const Row rows[] = {
        {"1", "1", 1, 1}, {"3", "2", 3, 2}, {"4", "0", 4, 0},
        {"9", "7", 2, 0}, {"5", "1", 5, 1}, {"8", "1", 8, 1}, {"x", "x", 2, 0}, {" 1", "2.0", 2, 2},
    };
    // The file is not removed between rows, but each put overwrites both TYC and THC, so no
    // earlier row's value survives.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tyc);
        put({{"TYC", r.tyc}, {"THC", r.thc}});
        R record;
        SettingsStore store(path());
        // Unlike load, this keeps the StartupChoices that Init_Reglages returns.
        const StartupChoices choices = Init_Reglages(record, store, kPrinters, kPoint);
        EXPECT_EQ(static_cast<int>(choices.symbology), r.symbology);
        EXPECT_EQ(static_cast<int>(choices.theme), r.theme);
    }
}

TEST_F(RecordStore, PrinterFallsBackToTheDefault) {
    struct Row {
        const char* stored; // nullptr: no entry
        platform::Printers printers;
        const char* used;
    };
    // A missing or empty entry falls back to the list's default. Any other stored name is used as
    // written, case included, even with no printers listed. With neither a stored name nor
    // printers the result is empty.
    const Row rows[] = {
        /* 0 */ {nullptr, kPrinters, "Office"},
        /* 1 */ {"", kPrinters, "Office"},
        /* 2 */ {"Labels", kPrinters, "Labels"},
        // A printer chosen by name stays, installed or not, so that printing names it.
        /* 3 */ {"labels", kPrinters, "labels"},
        /* 4 */ {"Gone", kPrinters, "Gone"},
        /* 5 */ {"Gone", {}, "Gone"}, // no printer at all
        /* 6 */ {nullptr, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "(none)");
        QFile::remove(path());
        if (r.stored)
            put({{"IM", r.stored}});
        EXPECT_EQ(load(kPoint, r.printers).IMPRIMANTE, q(r.used));
        // The entry itself stays until the next apply.
        EXPECT_EQ(SettingsStore(path()).contains(q("IM")), r.stored != nullptr);
    }
}

TEST_F(RecordStore, RowSpacingMigration) {
    struct Row {
        Entries before;
        bool comma;
        const char* stored; // "ESPV-NEW" after the first start
        float spacing;
    };
    // On load an old ESPV value is doubled into ESPV-NEW in the load's locale, and ESPV is
    // removed: 7.25 becomes "14.5", or "14,5" under kComma, and either separator is read.
    // Unreadable text gives 0. An existing ESPV-NEW is overwritten, so 30 gives 60. The stored
    // value is not clamped, 500 becomes "1000", while the record clamps it to 120.
    const Row rows[] = {
        /* 0 */ {{{"ESPV", "25"}}, false, "50", 50},
        /* 1 */ {{{"ESPV", "30"}, {"ESPV-NEW", "80"}}, false, "60", 60}, // overwritten
        /* 2 */ {{{"ESPV", "7.25"}}, false, "14.5", 14.5},
        /* 3 */ {{{"ESPV", "7.25"}}, true, "14,5", 14.5}, // as a decimal-comma locale writes it
        /* 4 */ {{{"ESPV", "7,25"}}, false, "14.5", 14.5},
        /* 5 */ {{{"ESPV", "abc"}}, false, "0", 0},
        /* 6 */ {{{"ESPV", "500"}}, false, "1000", 120},
    };
    int index = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(index++);
        QFile::remove(path());
        put(r.before);
        const QLocale& locale = r.comma ? kComma : kPoint;
        EXPECT_EQ(load(locale).ESPACE_ENTRE_CADRES, r.spacing);
        EXPECT_FALSE(SettingsStore(path()).contains(q("ESPV")));
        EXPECT_EQ(SettingsStore(path()).get(q("ESPV-NEW")), q(r.stored));
        // The next start finds no earlier entry and reads the same.
        EXPECT_EQ(load(locale).ESPACE_ENTRE_CADRES, r.spacing);
    }
    // An empty earlier entry is no earlier value.
    QFile::remove(path());
    put({{"ESPV", ""}});
    // Without a usable ESPV or ESPV-NEW the record keeps its default of 50, and the file is left
    // as it was.
    EXPECT_EQ(load().ESPACE_ENTRE_CADRES, 50);
    EXPECT_TRUE(SettingsStore(path()).contains(q("ESPV")));
    EXPECT_FALSE(SettingsStore(path()).contains(q("ESPV-NEW")));
}

// A dialog close writes exactly these entries, and loading them back gives the same record.
TEST_F(RecordStore, ApplyWritesTheDocumentedEntries) {
    // Entries present before apply: NBM, THC, TYC and TIT still hold these values afterwards, so
    // the expected map shows what apply leaves alone.
    put({{"NBM", "5"}, {"THC", "2"}, {"TYC", "3"}, {"TIT", "kept"}});
    R record;
    // Record fields that no DialogValues member sets, such as the title font size and colour, are
    // written from the record as they stand.
    record.FONT_SIZE_TITRE = 11.25f;
    record.COULEUR_TITRE = q("-65536");
    // DialogValues starts from its defaults; only the members set below differ.
    DialogValues v;
    v.sizeIndex = 3;
    v.labelCount = 21;
    v.frame = true;
    v.frameWidthPercent = 70;
    v.portrait = false;
    // With inches on, 11.69 and 8.27 are written as hundredths, 1169 and 827, while the record
    // gets 29.6926 and 21.0058 cm.
    v.inches = true;
    v.pageHeight = 11.69;
    v.pageWidth = 8.27;
    v.printer = q("Labels");
    // Index -1 lies outside the quality choices and is written as -3, as ApplyMappings also
    // checks.
    v.qualityIndex = -1;
    v.rowSpacing = 96;
    v.verticalCentring = 5;
    v.horizontalCentring = -4;
    {
        SettingsStore store(path());
        // Applying under kComma writes decimals with a comma, as ESPT "1,3" and FONTST "11,25"
        // show. The store is destroyed at the closing brace, before the file is read.
        Appliquer_Changements(record, store, v, kComma);
    }
    // LIM "0" leaves NBM at "5": with the limit off, apply does not write NBM. Row spacing 96 is
    // written "96", centring 5 and -4 become -10 and -8, and the default comment position gives
    // ESPC "0".
    const std::map<QString, QString> expected = {
        {q("TCB"), q("3")},          {q("NBCB"), q("21")},        {q("LIM"), q("0")},
        {q("NBM"), q("5")},          {q("CAU"), q("1")},          {q("CAX"), q("70")},
        {q("CAY"), q("100")},        {q("ORI"), q("0")},          {q("HPA"), q("1169")},
        {q("LPA"), q("827")},        {q("INCH"), q("1")},         {q("IM"), q("Labels")},
        {q("QI"), q("-3")},          {q("COUC"), q("-16777216")}, {q("COUT"), q("-65536")},
        {q("COUM"), q("-16777216")}, {q("ESPV-NEW"), q("96")},    {q("ESPT"), q("1,3")},
        {q("ESPC"), q("0")},         {q("DCV"), q("-10")},        {q("DCH"), q("-8")},
        {q("FONTT"), q("arial")},    {q("FONTC"), q("arial")},    {q("FONTST"), q("11,25")},
        {q("FONTSC"), q("11")},      {q("THC"), q("2")},          {q("TYC"), q("3")},
        {q("TIT"), q("kept")},
    };
    EXPECT_EQ(fileEntries(), expected);

    // Apply also updates the record in place, so its fields match what a later load of the file
    // gives.
    EXPECT_EQ(record.NBCOLONNES, kNoColumnLimit);
    EXPECT_EQ(record.LIMITERNBCOLONNES, q("0"));
    EXPECT_FLOAT_EQ(record.HAUTEUR_PAGE, 29.6926f);
    EXPECT_FLOAT_EQ(record.LARGEUR_PAGE, 21.0058f);
    EXPECT_EQ(record.QUALITE_IMPRESSION, -3);
    EXPECT_EQ(record.ESPACETITRE, 1.3f);
    EXPECT_EQ(record.ESPACECOMMENTAIRE, 0);
    EXPECT_EQ(record.DECALAGE_VERTICAL, -10);
    EXPECT_EQ(record.DECALAGE_HORIZONTAL, -8);
    EXPECT_EQ(record.COEFCADREX, 0.7f);

    R reloaded = load(kComma);
    reloaded.THEME_COULEUR = record.THEME_COULEUR; // owned by the theme menu
    // Font sizes are written in the locale's format and read back with either separator.
    EXPECT_EQ(reloaded.FONT_SIZE_TITRE, 11.25f);
    // Inches become centimetres along two roads: equal to the last bit or so.
    EXPECT_FLOAT_EQ(reloaded.HAUTEUR_PAGE, record.HAUTEUR_PAGE);
    EXPECT_FLOAT_EQ(reloaded.LARGEUR_PAGE, record.LARGEUR_PAGE);
    // After the float checks, both page sizes are copied across so the whole-record comparison
    // ignores last-bit differences.
    reloaded.HAUTEUR_PAGE = record.HAUTEUR_PAGE;
    reloaded.LARGEUR_PAGE = record.LARGEUR_PAGE;
    EXPECT_TRUE(reloaded == record) << describe(reloaded) << "\n" << describe(record);

    // With the limit on, "NBM" follows.
    v.limitColumns = true;
    // With the limit on, apply writes LIM "1" and NBM from columnCount, and both the record and a
    // reload get 3 columns.
    v.columnCount = 3;
    {
        SettingsStore store(path());
        Appliquer_Changements(record, store, v, kComma);
    }
    EXPECT_EQ(record.NBCOLONNES, 3);
    EXPECT_EQ(fileEntries().at(q("NBM")), q("3"));
    EXPECT_EQ(fileEntries().at(q("LIM")), q("1"));
    EXPECT_EQ(load(kComma).NBCOLONNES, 3);
}

// The label stock entry reads into the record's choice and is written back as it was
// stored, a product that cannot be had included: it is never dropped for "no stock".
TEST_F(RecordStore, StockEntryKeptAsStored) {
    // The catalogue is found in the program's folder.
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv, so they are static and outlive it. The
    // instance check avoids a second application when one already exists.
    static char name[] = "test_settings";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    // Rows cover a catalogue product, an unknown product id, the roll choice, a full custom stock
    // in JSON and truncated JSON. kind is what loading makes of the text; printable is whether
    // stockRefusal returns an empty message.
    const struct {
        const char* stored;
        printing::StockChoice::Kind kind;
        bool printable;
    } rows[] = {
        {"avery-l7160", printing::StockChoice::Kind::Product, true},
        {"no-such-product-123", printing::StockChoice::Kind::Product, false},
        {"roll", printing::StockChoice::Kind::Roll, true},
        {R"({"codes":[],"columns":1,"cornerRadiusMm":0,"description":"","hPitchMm":100,)"
         R"("id":"custom-big","labelHeightMm":50,"labelWidthMm":100,"leftMm":5,"maker":"",)"
         R"("paper":"A4","paperHeightMm":297,"paperWidthMm":210,"roll":false,"rows":2,)"
         R"("topMm":5,"vPitchMm":60})",
         printing::StockChoice::Kind::Custom, true},
        {"{\"id\":", printing::StockChoice::Kind::Custom, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.stored);
        put({{"STK", r.stored}});
        R record = load();
        EXPECT_EQ(record.PLANCHE.kind(), r.kind);
        EXPECT_EQ(stockRefusal(record).isEmpty(), r.printable)
            << stockRefusal(record).toStdString();
        {
            SettingsStore store(path());
            // dialogValues(record) turns the record back into dialog input, so apply rewrites the
            // entries from the record's own values. STK must come back as the same text,
            // unprintable ones included.
            Appliquer_Changements(record, store, dialogValues(record), kPoint);
        }
        EXPECT_EQ(fileEntries()[q("STK")], q(r.stored));
    }
}

TEST_F(RecordStore, ApplyMappings) {
    using Change = void (*)(DialogValues&);
    struct Row {
        Change change;
        const char* entry;
        const char* text;
    };
    // Each row changes one dialog member from its default and checks the entry written.
    // titlePosition is in tenths, so 13 gives "1.3" and 40 gives "4". commentPosition 32 gives
    // ESPC "0" and 45 gives "-13". DCV is -2 times verticalCentring and DCH twice
    // horizontalCentring.
    static const Row rows[] = {
        /* 0 */ {[](DialogValues& v) { v.titlePosition = 13; }, "ESPT", "1.3"},
        /* 1 */ {[](DialogValues& v) { v.titlePosition = 8; }, "ESPT", "0.8"},
        /* 2 */ {[](DialogValues& v) { v.titlePosition = 40; }, "ESPT", "4"},
        /* 3 */ {[](DialogValues& v) { v.commentPosition = 32; }, "ESPC", "0"},
        /* 4 */ {[](DialogValues& v) { v.commentPosition = 45; }, "ESPC", "-13"},
        /* 5 */ {[](DialogValues& v) { v.verticalCentring = 5; }, "DCV", "-10"},
        /* 6 */ {[](DialogValues& v) { v.horizontalCentring = -4; }, "DCH", "-8"},
        /* 7 */ {[](DialogValues& v) { v.qualityIndex = -1; }, "QI", "-3"},
        /* 8 */ {[](DialogValues& v) { v.qualityIndex = 0; }, "QI", "-4"},
        /* 9 */ {[](DialogValues& v) { v.qualityIndex = 2; }, "QI", "-2"},
        /* 10 */ {[](DialogValues& v) { v.qualityIndex = 7; }, "QI", "-3"},
        /* 11 */ {[](DialogValues& v) { v.pageHeight = 29.7; }, "HPA", "2970"},
        /* 12 */ {[](DialogValues& v) { v.pageHeight = 2.125; }, "HPA", "212"}, // halves to even
        /* 13 */ {[](DialogValues& v) { v.pageHeight = 2.375; }, "HPA", "238"},
        /* 14 */
        {[](DialogValues& v) { v.pageHeight = 11.6929133858268, v.inches = true; }, "HPA", "1169"},
        /* 15 */ {[](DialogValues& v) { v.pageWidth = 900; }, "LPA", "80000"},
        /* 16 */ {[](DialogValues& v) { v.pageWidth = 900, v.inches = true; }, "LPA", "31496"},
        /* 17 */ {[](DialogValues& v) { v.rowSpacing = 200; }, "ESPV-NEW", "120"},
        /* 18 */ {[](DialogValues& v) { v.printer.clear(); }, "IM", ""},
        /* 19 */ {[](DialogValues& v) { v.labelCount = 0; }, "NBCB", "1"},
    };
    // qualityIndex 0 and 2 give -4 and -2, while -1 and 7 both give -3. Page sizes are written as
    // hundredths, half-way going to even, so 2.125 gives 212 and 2.375 gives 238. Width 900 clamps
    // to 800 cm, written 80000; in inches that is 800/2.54 = 314.96, written 31496. rowSpacing
    // clamps to 120 and labelCount 0 becomes 1.
    int index = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(index++);
        // Each row starts from a default dialog and a default record, so only the changed member
        // differs from the defaults.
        DialogValues v;
        r.change(v);
        R record;
        SettingsStore store(path());
        Appliquer_Changements(record, store, v, kPoint);
        // Read back through the same store that wrote it, before it is destroyed.
        EXPECT_EQ(store.get(q(r.entry)), q(r.text));
    }
}

// Whatever a damaged or hostile file holds, loading gives a record within range.
TEST_F(RecordStore, GarbageLoadsWithinRange) {
    // Texts meant to defeat number parsing: empty, a lone sign, exponent overflow, 400-digit
    // numbers of both signs, nan, inf, negative zero, repeated separators, a QSettings variant
    // prefix, a 100000-digit run, and non-ASCII and control characters.
    const QString garbage[] = {
        q(""),
        q("abc"),
        q("-"),
        q("1e999"),
        QString(400, QLatin1Char('9')),
        q("-") + QString(400, QLatin1Char('9')),
        q("nan"),
        q("inf"),
        q("-0"),
        q("1,2,3"),
        q("@Variant(\\0\\0)"),
        QString(100000, QLatin1Char('7')),
        q("\xe2\x82\xac\x01\x7f"),
    };
    for (const QString& text : garbage) {
        SCOPED_TRACE(text.left(20).toStdString());
        QFile::remove(path());
        {
            SettingsStore store(path());
            // Every field's entry, plus ESPV for the migration path and TYC for the startup
            // choice, gets the same text.
            for (const SettingsField& f : kSettingsFields)
                store.save(QString::fromLatin1(f.entry), text);
            store.save(q("ESPV"), text);
            store.save(q("TYC"), text);
        }
        // Each file is loaded under both locales, since number parsing depends on the separator.
        for (const QLocale& locale : {kPoint, kComma}) {
            const R r = load(locale);
            for (const SettingsField& f : kSettingsFields) {
                SCOPED_TRACE(f.entry);
                // Clamp fields must land inside lo..hi. NBCOLONNES is exempt only when it holds
                // kNoColumnLimit, which the limit-off case sets and which need not lie in that
                // range.
                if (f.limit == Limit::Clamp &&
                    !(f.field == FieldRef(&R::NBCOLONNES) && r.NBCOLONNES == kNoColumnLimit)) {
                    EXPECT_GE(number(r, f.field), f.lo);
                    EXPECT_LE(number(r, f.field), f.hi);
                } else if (f.limit == Limit::Positive) {
                    // Positive fields must be above zero and finite, so nan, inf and overflow must
                    // all fall back.
                    EXPECT_GT(number(r, f.field), 0);
                    EXPECT_TRUE(std::isfinite(number(r, f.field)));
                }
            }
        }
    }
    // Not even an INI file.
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes;
        // Fills the file with 4096 generated bytes; loading must ignore them all and give the
        // defaults.
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i * 37 % 256));
        f.write(bytes);
    }
    R expected;
    expected.IMPRIMANTE = q("Office");
    EXPECT_TRUE(load() == expected) << describe(load());
}

// Printing keeps defaults of its own for what it reads from the record; they are the
// record's start-up values, field by field.
TEST(PrintingDefaults, AreTheRecordsStartUpValues) {
    // Compares what a default record hands to printing with the defaults of printing's own
    // structs, so a change to either side's defaults fails here.
    const R fresh = R();
    const printing::GridSettings ours = settings::gridSettings(fresh);
    const printing::GridSettings theirs;
    EXPECT_EQ(ours.TAILLECODEBARRE, theirs.TAILLECODEBARRE);
    EXPECT_EQ(ours.COEFCADREX, theirs.COEFCADREX);
    EXPECT_EQ(ours.COEFCADREY, theirs.COEFCADREY);
    EXPECT_EQ(ours.ESPACE_ENTRE_CADRES, theirs.ESPACE_ENTRE_CADRES);
    EXPECT_EQ(ours.ESPACETITRE, theirs.ESPACETITRE);
    EXPECT_EQ(ours.ESPACECOMMENTAIRE, theirs.ESPACECOMMENTAIRE);
    EXPECT_EQ(ours.DECALAGE_VERTICAL, theirs.DECALAGE_VERTICAL);
    EXPECT_EQ(ours.DECALAGE_HORIZONTAL, theirs.DECALAGE_HORIZONTAL);
    EXPECT_EQ(ours.NBCOLONNES, theirs.NBCOLONNES);
    EXPECT_EQ(ours.FORMAT_PORTRAIT, theirs.FORMAT_PORTRAIT);
    EXPECT_EQ(ours.HAUTEUR_PAGE, theirs.HAUTEUR_PAGE);
    EXPECT_EQ(ours.LARGEUR_PAGE, theirs.LARGEUR_PAGE);
    EXPECT_EQ(ours.FONT_SIZE_TITRE, theirs.FONT_SIZE_TITRE);
    EXPECT_EQ(ours.FONT_SIZE_COMMENTAIRE, theirs.FONT_SIZE_COMMENTAIRE);
    // For the optional stock, only whether it is set is compared.
    EXPECT_EQ(ours.stock.has_value(), theirs.stock.has_value());

    // The same check for print-job settings: printer, quality, page size, orientation, and whether
    // a paper size is set.
    const printing::PrintJobSettings job = settings::printJobSettings(fresh);
    const printing::PrintJobSettings assumed;
    EXPECT_EQ(job.IMPRIMANTE, assumed.IMPRIMANTE);
    EXPECT_EQ(job.QUALITE_IMPRESSION, assumed.QUALITE_IMPRESSION);
    EXPECT_EQ(job.HAUTEUR_PAGE, assumed.HAUTEUR_PAGE);
    EXPECT_EQ(job.LARGEUR_PAGE, assumed.LARGEUR_PAGE);
    EXPECT_EQ(job.FORMAT_PORTRAIT, assumed.FORMAT_PORTRAIT);
    EXPECT_EQ(job.paperMm.has_value(), assumed.paperMm.has_value());
}
