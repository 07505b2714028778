// The settings dialog's rules without a window: control ranges, the load step over a real
// settings file, the unit switch and the factory settings.

#include "settings/dialog_rules.h"
#include "settings/settings_store.h"

#include "factory_entries.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <map>

using namespace settings;
using R = SettingsRecord;

namespace {

const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QLocale kComma(QLocale::French, QLocale::France);
const QStringList kPrinters = {QStringLiteral("Office"), QStringLiteral("Labels")};

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Each test gets its own temporary directory and a store over the file gxname.conf in it, so no
// test sees another test's entries.
class DialogRules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        reset();
    }
    // The old store is released before the file is removed and a new store opened, so each reset
    // starts with no settings file at all.
    void reset() {
        store.reset();
        QFile::remove(dir.filePath("gxname.conf"));
        store = std::make_unique<SettingsStore>(dir.filePath("gxname.conf"));
    }
    // Syncs the store first so that what it wrote is on disk, then reads the file's "nor" group
    // back with a separate INI reader and returns every key as text.
    std::map<QString, QString> entries() {
        store->sync();
        QSettings file(dir.filePath("gxname.conf"), QSettings::IniFormat);
        file.beginGroup(q("nor"));
        std::map<QString, QString> all;
        for (const QString& key : file.childKeys())
            all[key] = file.value(key).toString();
        return all;
    }
    // The record as start-up loads it, and what the dialog's load step shows then.
    LoadOutcome load(const DialogState& shown = {}, const QLocale& locale = kPoint) {
        // The record is cleared so that each load starts from what Init_Reglages builds, with
        // "Office" as the default printer. The true passed to loadStep refills the printer list,
        // as the printer test below shows.
        record = {};
        Init_Reglages(record, *store, {kPrinters, q("Office")}, locale);
        return loadStep(*store, record, shown, kPrinters, true, locale);
    }

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    R record;
};

} // namespace

TEST(ControlRanges, ComeFromTheFieldTable) {
    const struct {
        ControlRange range;
        int lo, hi;
    } rows[] = {
        /* 0 */ {controls::kSize, 0, 4},
        /* 1 */ {controls::kLabelCount, 1, 9999},
        /* 2 */ {controls::kColumns, 1, 8},
        /* 3 */ {controls::kFrameWidth, 50, 250},
        /* 4 */ {controls::kFrameHeight, 50, 200},
        /* 5 */ {controls::kRowSpacing, 0, 120},
        /* 6 */ {controls::kTitlePosition, 8, 40},
        /* 7 */ {controls::kCommentPosition, 0, 45},
        /* 8 */ {controls::kVerticalCentring, -35, 35},
        /* 9 */ {controls::kHorizontalCentring, -40, 40},
        /* 10 */ {controls::kQuality, 0, 2},
    };
    // The trace index names the failing row.
    int index = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(r.range.lo, r.lo);
        EXPECT_EQ(r.range.hi, r.hi);
    }
    // Page limits are 0.5 to 800 cm; in inches they are the same lengths divided by 2.54, so 0.5 /
    // 2.54 = 0.196850393700787.
    EXPECT_EQ(pageLimits(false).lo, 0.5);
    EXPECT_EQ(pageLimits(false).hi, 800);
    EXPECT_EQ(pageLimits(true).lo, 0.196850393700787);
    EXPECT_EQ(pageLimits(true).hi, 314.96062992126);
}

// The first showing over an empty store, then closing at once.
TEST_F(DialogRules, EmptyStoreShowsTheDefaultsAndCloseWritesThem) {
    // An empty store yields the factory values, and the quality is not rejected.
    const LoadOutcome o = load();
    const DialogValues& v = o.state.values;
    EXPECT_FALSE(o.qualityRejected);
    EXPECT_EQ(v.sizeIndex, 2);
    EXPECT_EQ(v.labelCount, 12);
    EXPECT_FALSE(v.limitColumns);
    EXPECT_FALSE(o.state.columnsEnabled);
    EXPECT_EQ(v.columnCount, 2);
    EXPECT_FALSE(v.frame);
    EXPECT_EQ(v.frameWidthPercent, 100);
    EXPECT_EQ(v.frameHeightPercent, 100);
    EXPECT_TRUE(v.portrait);
    EXPECT_FALSE(v.inches);
    EXPECT_EQ(v.pageWidth, 21);
    EXPECT_EQ(v.pageHeight, 29.7);
    EXPECT_EQ(v.qualityIndex, 1);
    EXPECT_EQ(v.printer, q("Office"));
    EXPECT_EQ(v.rowSpacing, 50);
    EXPECT_EQ(v.titlePosition, 13);
    EXPECT_EQ(v.commentPosition, 32);
    EXPECT_EQ(v.verticalCentring, 0);
    EXPECT_EQ(v.horizontalCentring, 0);
    // The roll: the page is taller than 10 cm, so the default label.
    EXPECT_EQ(o.state.roll, (RollLabel{7.5, 3, 12}));

    // Closing writes lengths in hundredths (29.7 cm as 2970) and the title position in tenths (13
    // as 1.3). Quality index 1 is written as QI -3.
    Appliquer_Changements(record, *store, v, kPoint);
    EXPECT_EQ(entries(), factoryEntriesWithOffice());
}

TEST_F(DialogRules, LoadRules) {
    using Check = bool (*)(const LoadOutcome&);
    struct Row {
        std::vector<std::pair<const char*, const char*>> entries;
        Check check;
        bool comma = false;
    };
    const Row rows[] = {
        /* 0 */ {{{"CAU", "yes"}}, [](const LoadOutcome& o) { return o.state.values.frame; }},
        /* 1 */
        {{{"LIM", " 0"}, {"NBM", "5"}},
         [](const LoadOutcome& o) {
             // "LIM" ticks the columns unless its text is exactly "0": " 0" ticks them, which also
             // enables the column spinner.
             return o.state.values.limitColumns && o.state.columnsEnabled &&
                    o.state.values.columnCount == 5;
         }},
        /* 2 */
        {{{"LIM", "0"}, {"NBM", "5"}},
         [](const LoadOutcome& o) {
             // The column count is read even when the columns stay unticked.
             return !o.state.values.limitColumns && !o.state.columnsEnabled &&
                    o.state.values.columnCount == 5;
         }},
        /* 3 */ {{{"ORI", "true"}}, [](const LoadOutcome& o) { return !o.state.values.portrait; }},
        /* 4 */
        {{{"INCH", "1"}, {"LPA", "827"}, {"HPA", "1169"}},
         [](const LoadOutcome& o) {
             // Page lengths are read in hundredths of the stored unit: 827 gives 8.27 in. The
             // roll's default label is converted to inches: 7.5 / 2.54 = 2.95275590551181.
             return o.state.values.inches && o.state.values.pageWidth == 8.27 &&
                    o.state.values.pageHeight == 11.69 && o.state.roll.width == 2.95275590551181 &&
                    o.state.roll.height == 1.18110236220472;
         }},
        /* 5 */
        {{{"HPA", "250"}, {"LPA", "500"}, {"NBCB", "200"}},
         [](const LoadOutcome& o) {
             // HPA 250 gives a 2.5 cm page, not taller than 10 cm, so the roll keeps the small
             // label {5, 2.5}, and NBCB 200 becomes its count.
             return o.state.roll == RollLabel{5, 2.5, 200};
         }},
        /* 6 */
        {{{"HPA", "0"}, {"LPA", "90000"}},
         [](const LoadOutcome& o) {
             // Page lengths are clamped to the unit's limits: 0 becomes 0.5, and 90000 (900 cm)
             // becomes 800.
             return o.state.values.pageHeight == 0.5 && o.state.values.pageWidth == 800;
         }},
        /* 7 */
        {{{"TCB", "9"}, {"NBCB", "0"}, {"CAX", "300"}, {"CAY", "10"}},
         [](const LoadOutcome& o) {
             // Out-of-range size, count and frame values are clamped: 9 becomes 4, 0 becomes 1,
             // 300 becomes 250 and 10 becomes 50.
             const DialogValues& v = o.state.values;
             return v.sizeIndex == 4 && v.labelCount == 1 && v.frameWidthPercent == 250 &&
                    v.frameHeightPercent == 50;
         }},
        /* 8 */
        {{{"ESPT", "1,4"}},
         [](const LoadOutcome& o) { return o.state.values.titlePosition == 14; }},
        /* 9 */
        {{{"ESPT", "1.45"}},
         [](const LoadOutcome& o) { return o.state.values.titlePosition == 14; }},
        // A title position outside the slider keeps what the slider showed.
        /* 10 */
        {{{"ESPT", "7"}}, [](const LoadOutcome& o) { return o.state.values.titlePosition == 21; }},
        /* 11 */
        {{{"ESPC", "-5"}, {"DCV", "10"}, {"DCH", "-8"}},
         [](const LoadOutcome& o) {
             // commentPosition is 32 minus ESPC, so -5 gives 37. Vertical centring is minus half
             // of DCV and horizontal centring is half of DCH: 10 gives -5, and -8 gives -4.
             const DialogValues& v = o.state.values;
             return v.commentPosition == 37 && v.verticalCentring == -5 &&
                    v.horizontalCentring == -4;
         }},
        /* 12 */
        {{{"DCV", "5"}, {"DCH", "3"}}, // halves go to the even neighbour
         [](const LoadOutcome& o) {
             // DCV 5 gives -2.5 and DCH 3 gives 1.5; each goes to its even neighbour, -2 and 2.
             return o.state.values.verticalCentring == -2 && o.state.values.horizontalCentring == 2;
         }},
        /* 13 */
        {{{"ESPV-NEW", "500"}},
         [](const LoadOutcome& o) { return o.state.values.rowSpacing == 120; }},
        /* 14 */
        {{{"QI", "-5"}},
         [](const LoadOutcome& o) {
             // Quality index is QI + 4: -3 gives 1 and -4 gives 0. -5 gives -1, no selection, and
             // that is not rejected.
             return !o.qualityRejected && o.state.values.qualityIndex == -1;
         }},
        /* 15 */
        {{{"QI", "-7"}},
         [](const LoadOutcome& o) {
             // QI -7 gives -3, which is rejected, so the shown index 2 stays.
             return o.qualityRejected && o.state.values.qualityIndex == 2;
         }},
        /* 16 */
        {{{"QI", "-4"}}, [](const LoadOutcome& o) { return o.state.values.qualityIndex == 0; }},
        /* 17 */
        {{{"IM", "Labels"}},
         [](const LoadOutcome& o) { return o.state.values.printer == "Labels"; }},
        /* 18 */
        {{{"ESPV-NEW", "96,5"}},
         [](const LoadOutcome& o) { return o.state.values.rowSpacing == 96; },
         true},
    };
    // What the controls showed before this load.
    DialogState shown;
    // Rows 10 and 15 check that these shown values survive a rejected entry.
    shown.values.titlePosition = 21;
    shown.values.qualityIndex = 2;
    int index = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(index++);
        // Each row starts from an empty file, so only that row's entries differ from the defaults.
        reset();
        for (const auto& [key, text] : r.entries)
            store->save(q(key), q(text));
        EXPECT_TRUE(r.check(load(shown, r.comma ? kComma : kPoint)));
    }
}

// Printers are listed once: later showings keep the selection.
TEST_F(DialogRules, PrinterKeptWhenTheListIsNotRefilled) {
    // With refill false the shown "Labels" stays, even though the stored printer is "Office". With
    // refill true and no printers, the selection is empty.
    DialogState shown;
    shown.values.printer = q("Labels");
    Init_Reglages(record, *store, {kPrinters, q("Office")}, kPoint);
    EXPECT_EQ(loadStep(*store, record, shown, kPrinters, false, kPoint).state.values.printer,
              q("Labels"));
    EXPECT_EQ(loadStep(*store, record, shown, {}, true, kPoint).state.values.printer, QString());
}

// Lengths are carried with 15 significant digits and shown with 2 decimals.
TEST(UnitSwitch, RoundTripsAndLimits) {
    // Row 0 traces A4: 21 / 2.54 = 8.26771653543307. Row 1 traces 8.27 × 11.69 in, which comes
    // back as exactly 21 × 29.7 cm. In row 3, 8.27 wide alone gives 8.27 × 2.54 = 21.0058, because
    // 11 in is not A4's height.
    struct Row {
        bool fromInches;
        double w, h, rw, rh;     // before
        double w1, h1, rw1, rh1; // after switching
        const char* back;        // shown after switching back: page, then roll
    };
    const Row rows[] = {
        /* 0: A4 and the roll's default label */
        {false, 21, 29.7, 7.5, 3, 8.26771653543307, 11.6929133858268, 2.95275590551181,
         1.18110236220472, "21.00 29.70 7.50 3.00"},
        /* 1: an A4 page typed in inches comes back exactly */
        {true, 8.27, 11.69, 2.95, 1.18, 21, 29.7, 7.493, 2.9972, "8.27 11.69 2.95 1.18"},
        /* 2: the limits */
        {false, 0.5, 800, 0.5, 800, 0.196850393700787, 314.96062992126, 0.196850393700787,
         314.96062992126, "0.50 800.00 0.50 800.00"},
        /* 3: 21.0058 wide alone is no A4 page */
        {true, 8.27, 11, 1, 1, 21.0058, 27.94, 2.54, 2.54, "8.27 11.00 1.00 1.00"},
        /* 4: the inch limits, back in centimetres within 0.5 and 800 */
        {true, 0.196850393700787, 314.96062992126, 1, 1, 0.5, 800, 2.54, 2.54,
         "0.20 314.96 1.00 1.00"},
    };
    int index = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(index++);
        DialogState s;
        s.values.inches = r.fromInches;
        s.values.pageWidth = r.w;
        s.values.pageHeight = r.h;
        // The roll's count must pass through both switches unchanged.
        s.roll = {r.rw, r.rh, 5};
        switchUnit(s, !r.fromInches);
        EXPECT_EQ(s.values.inches, !r.fromInches);
        EXPECT_EQ(s.values.pageWidth, r.w1);
        EXPECT_EQ(s.values.pageHeight, r.h1);
        EXPECT_EQ(s.roll.width, r.rw1);
        EXPECT_EQ(s.roll.height, r.rh1);
        EXPECT_EQ(s.roll.count, 5);
        switchUnit(s, r.fromInches);
        // After switching back, the values are compared as the dialog shows them, with two
        // decimals, so digits lost at 15 significant places do not count.
        QStringList shown;
        for (double v : {s.values.pageWidth, s.values.pageHeight, s.roll.width, s.roll.height})
            shown << QString::number(v, 'f', 2);
        EXPECT_EQ(shown.join(' '), q(r.back));
    }
}

// The default label {7.5, 3} replaces the roll only when the page is taller than 10 cm. In inches
// the threshold is 10 / 2.54 = 3.937007874015748, and the label is given in inches. The count 9 is
// never touched.
TEST(ReduireEtiquette, DefaultLabelOnlyForTallPages) {
    const struct {
        double pageHeight;
        bool inches;
        RollLabel expected;
    } rows[] = {
        {29.7, false, {7.5, 3, 9}},
        {10, false, {5, 2.5, 9}}, // not taller than 10 cm
        {10.01, false, {7.5, 3, 9}},
        {3.937007874015748, true, {5, 2.5, 9}},
        {3.94, true, {2.95275590551181, 1.18110236220472, 9}},
    };
    for (const auto& r : rows) {
        RollLabel roll{5, 2.5, 9};
        ReduireEtiquette(roll, r.pageHeight, r.inches);
        EXPECT_EQ(roll, r.expected) << r.pageHeight;
    }
}

// "Restore factory settings" then Close.
TEST_F(DialogRules, FactorySettingsThenClose) {
    // Runs once per unit: the factory page is A4 in whichever unit is current.
    for (const bool inches : {false, true}) {
        SCOPED_TRACE(inches);
        reset();
        record = {};
        DialogState s;
        DialogValues& v = s.values;
        v = {3, 40,     true,        5, true, 70, 150, false, 10,
             5, inches, q("Labels"), 2, 96,   20, 10,  7,     -9};
        s.columnsEnabled = true;
        s.roll = {5, 2.5, 40};
        record.COULEUR_TITRE = q("-65536");
        record.FONT_COMMENTAIRE = q("Courier");
        record.FONT_SIZE_TITRE = 20;
        record.INCHES = inches;

        // The reset unticks and disables the columns and sets 2 columns, but leaves the roll. The
        // record becomes the default record, keeping only its unit.
        restoreFactorySettings(s, record);
        EXPECT_FALSE(v.limitColumns);
        EXPECT_FALSE(s.columnsEnabled);
        EXPECT_EQ(v.columnCount, 2);
        EXPECT_EQ(v.pageWidth, inches ? 8.26771653543307 : 21);
        EXPECT_EQ(v.pageHeight, inches ? 11.6929133858268 : 29.7);
        EXPECT_EQ(s.roll, (RollLabel{5, 2.5, 40}));
        R factory;
        factory.INCHES = inches;
        EXPECT_TRUE(record == factory);

        // The written entries show what the reset kept: size 3, count 40, the printer "Labels",
        // and quality 2 as QI -2. Frame, orientation, spacing and centring return to factory
        // values. In inches the page is written in hundredths of an inch, 827 by 1169.
        Appliquer_Changements(record, *store, v, kPoint);
        const std::map<QString, QString> expected = {
            {q("TCB"), q("3")},
            {q("NBCB"), q("40")},
            {q("LIM"), q("0")},
            {q("CAU"), q("0")},
            {q("CAX"), q("100")},
            {q("CAY"), q("100")},
            {q("ORI"), q("1")},
            {q("HPA"), q(inches ? "1169" : "2970")},
            {q("LPA"), q(inches ? "827" : "2100")},
            {q("INCH"), q(inches ? "1" : "0")},
            {q("IM"), q("Labels")},
            {q("QI"), q("-2")},
            {q("COUC"), q("-16777216")},
            {q("COUT"), q("-16777216")},
            {q("COUM"), q("-16777216")},
            {q("ESPV-NEW"), q("50")},
            {q("ESPT"), q("1.3")},
            {q("ESPC"), q("0")},
            {q("DCV"), q("0")},
            {q("DCH"), q("0")},
            {q("FONTT"), q("arial")},
            {q("FONTC"), q("arial")},
            {q("FONTST"), q("11")},
            {q("FONTSC"), q("11")},
        };
        EXPECT_EQ(entries(), expected);
    }
}
