// The settings dialog driven offscreen as a user drives it (clicks, keys to the focused
// widget), over a real settings file in a temporary folder, with scripted boxes and
// choosers and a stand-in for the main window.

#include "settings/print_settings.h"
#include "settings/ui/calibration_dialog.h"
#include "settings/ui/reglages.h"
#include "settings/ui/stock_chooser.h"

#include "platform/dialogs.h"
#include "settings/backup_file.h"
#include "settings/settings_store.h"
#include "support/full_disk.h"
#include "support/modal_play.h"
#include "support/offscreen_app.h"
#include "support/processes.h"
#include "support/scripted_dialogs.h"
#include "support/test_link.h"

#include "factory_entries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <map>

using namespace settings;
using R = SettingsRecord;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

const platform::Printers kPrinters{{q("Office"), q("Label Writer")}, q("Office")};

using testing_support::TestLink;

class ReglagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::ensureWidgetApplication("test_reglages"); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        dialog.reset();
        store.reset();
    }

    QString iniPath() const {
        return configFolder.isEmpty() ? dir.filePath("gxname.conf")
                                      : configFolder + QStringLiteral("/gxname.conf");
    }
    void put(const std::map<const char*, const char*>& entries) {
        {
            SettingsStore s(iniPath());
            for (const auto& [k, v] : entries)
                s.save(q(k), q(v));
        }
        if (store)
            store->sync(); // the dialog's store sees the file again
    }
    std::map<QString, QString> entries() {
        if (store)
            store->sync();
        QSettings file(iniPath(), QSettings::IniFormat);
        file.beginGroup(q("nor"));
        std::map<QString, QString> all;
        for (const QString& key : file.childKeys())
            all[key] = file.value(key).toString();
        return all;
    }

    // Start-up's load, then the one dialog, created at first use.
    Reglages& start() {
        store = std::make_unique<SettingsStore>(iniPath());
        Init_Reglages(link.record, *store, kPrinters);
        dialog = std::make_unique<Reglages>(
            link.record, *store, dialogs, link,
            [this] {
                ++printerListings;
                return kPrinters;
            },
            QStringLiteral(QUILLMARK_APP_DIR));
        return *dialog;
    }

    // Opens the dialog on `tab` and plays the user on it; unless the play closed it, the
    // user then clicks "Close".
    void play(int tab, const std::function<void(Reglages&)>& user) {
        if (!dialog)
            start();
        dialogs.dialogs.push_back([&](QDialog& d) {
            d.show();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            user(*dialog);
            if (d.isVisible())
                click(dialog->ButtonFermer);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        dialog->open(tab);
    }

    static void click(QWidget* w) {
        ASSERT_TRUE(w->isVisible() && w->isEnabled()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
    }
    // Clicks into a field and types over its text, as the keyboard would; Tab leaves it.
    static void typeInto(QWidget* field, const QString& text) {
        click(field);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    static void selectTab(Reglages& r, int tab) {
        QTabBar* bar = r.TabControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(r.TabControl1->currentIndex(), tab);
    }
    // Picks the first entry of a list by keyboard: a click opens it, Escape closes it with
    // the focus on the list, Home moves to the first entry.
    static void pickFirst(QComboBox* combo) {
        click(combo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), combo);
        QTest::keyClick(combo, Qt::Key_Home);
    }
    static QRadioButton* presetButton(Reglages& r, const char* code) {
        for (size_t i = 0; i < kPresets.size(); ++i) {
            if (QLatin1String(kPresets[i].code) == QLatin1String(code))
                return r.PresetButtons[i];
        }
        return nullptr;
    }
    static QRadioButton* formatSelector(Reglages& r, PaperFormatId f) {
        return r.FormatSelectors[size_t(f)];
    }

    QTemporaryDir dir;
    QString configFolder; // where the settings file is, when not in `dir`
    std::unique_ptr<SettingsStore> store;
    testing_support::ScriptedDialogs dialogs;
    TestLink link;
    std::unique_ptr<Reglages> dialog;
    int printerListings = 0;
};

} // namespace

// The first showing over an empty store, closed at once: the factory values on every
// control, and every entry of the apply step written.
TEST_F(ReglagesTest, FirstShowingWithAnEmptyStoreThenClose) {
    play(Reglages::TabSettings, [&](Reglages& r) {
        EXPECT_EQ(r.windowTitle(), q("Options/Settings"));
        EXPECT_EQ(r.TabControl1->currentIndex(), 0);
        EXPECT_EQ(r.ComboTaille->currentText(), q("Medium"));
        EXPECT_EQ(r.ListNbCodeBarres->value(), 12);
        EXPECT_FALSE(r.CheckBoxLimiter->isChecked());
        EXPECT_FALSE(r.ListNbColonnes->isEnabled());
        EXPECT_EQ(r.ListNbColonnes->value(), 2);
        EXPECT_FALSE(r.CheckBoxCadre->isChecked());
        EXPECT_EQ(r.NumericCoefCadreX->value(), 100);
        EXPECT_EQ(r.NumericCoefCadreY->value(), 100);
        EXPECT_TRUE(r.RadioButtonPortrait->isChecked());
        EXPECT_TRUE(r.RBcm->isChecked());
        EXPECT_EQ(r.LabelLargeurPage->text(), q("Width (cm)"));
        EXPECT_EQ(r.ListLargeurPage->text(), q("21.00"));
        EXPECT_EQ(r.ListHauteurPage->text(), q("29.70"));
        EXPECT_EQ(r.ComboPrintResolution->currentText(), q("Normal"));
        EXPECT_EQ(r.cboPrinter->currentText(), q("Office"));
        EXPECT_EQ(r.PictureBoxCouleurTitre->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(r.TrackBarEspaceVertical->value(), 50);
        EXPECT_EQ(r.NumericEspaceVertical->value(), 50);
        EXPECT_EQ(r.TrackBarEspaceTitre->value(), 13);
        EXPECT_EQ(r.TrackBarComment->value(), 32);
        EXPECT_EQ(r.TrackBarDecalVertical->value(), 0);
        EXPECT_EQ(r.TrackBarDecalHorizontal->value(), 0);
        EXPECT_EQ(r.LabelPreviewTitre->font().family().toLower(), q("arial"));
        EXPECT_EQ(r.LabelPreviewTitre->font().pointSizeF(), 11);
        EXPECT_TRUE(formatSelector(r, PaperFormatId::A4)->isChecked());
        EXPECT_TRUE(formatSelector(r, PaperFormatId::A4)->font().bold());
        for (QRadioButton* b : r.PresetButtons)
            EXPECT_TRUE(!b || !b->isChecked());
        EXPECT_FALSE(r.ButtonAppliquerReglages->isEnabled());
        EXPECT_FALSE(r.GroupBoxA4->isHidden());
        EXPECT_TRUE(r.GroupBoxUS->isHidden());
    });
    EXPECT_EQ(entries(), factoryEntriesWithOffice());
    EXPECT_EQ(link.applied, 1);
    EXPECT_EQ(link.record.ESPACECOMMENTAIRE, 0);
}

// Every way of closing applies: the close box and Escape as well as "Close".
TEST_F(ReglagesTest, EveryCloseApplies) {
    play(Reglages::TabSettings, [&](Reglages& r) {
        typeInto(r.ListNbCodeBarres, q("40"));
        r.close();
    });
    EXPECT_EQ(entries().at(q("NBCB")), q("40"));
    play(Reglages::TabSettings, [&](Reglages& r) {
        EXPECT_EQ(r.ListNbCodeBarres->value(), 40);
        typeInto(r.ListNbCodeBarres, q("41"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(entries().at(q("NBCB")), q("41"));
    EXPECT_EQ(link.record.NBCODE_BARRES, 41);
    EXPECT_EQ(printerListings, 1); // the printer list is filled once
}

TEST_F(ReglagesTest, UnitSwitchRoundTrips) {
    play(Reglages::TabPrinting, [&](Reglages& r) {
        click(r.RbInches);
        EXPECT_TRUE(link.record.INCHES); // at once
        EXPECT_EQ(r.LabelLargeurPage->text(), q("Width (Inch)"));
        EXPECT_EQ(r.LabelHauteurEtiquette->text(), q("Height (Inch)"));
        EXPECT_EQ(r.ListLargeurPage->text(), q("8.27"));
        EXPECT_EQ(r.ListHauteurPage->text(), q("11.69"));
        EXPECT_EQ(r.ListLargeurPage->value(), 8.26771653543307);
        EXPECT_EQ(r.ListHauteurPage->value(), 11.6929133858268);
        EXPECT_EQ(r.NumericLargeurEtiquette->text(), q("2.95"));
        EXPECT_EQ(r.NumericHauteurEtiquette->text(), q("1.18"));
        EXPECT_EQ(r.ListLargeurPage->minimum(), 0.196850393700787);
        click(r.RBcm);
        EXPECT_EQ(r.ListLargeurPage->value(), 21);
        EXPECT_EQ(r.ListHauteurPage->text(), q("29.70"));
        EXPECT_EQ(r.NumericLargeurEtiquette->text(), q("7.50"));
        EXPECT_EQ(r.NumericHauteurEtiquette->text(), q("3.00"));
        // A page typed as 8.27 x 11.69 inches is exactly A4.
        click(r.RbInches);
        typeInto(r.ListLargeurPage, q("8.27"));
        typeInto(r.ListHauteurPage, q("11.69"));
        EXPECT_EQ(r.ListLargeurPage->value(), 8.27);
        click(r.RBcm);
        EXPECT_EQ(r.ListLargeurPage->value(), 21);
        EXPECT_EQ(r.ListHauteurPage->value(), 29.7);
        click(r.RbInches);
    });
    EXPECT_EQ(entries().at(q("INCH")), q("1"));
    EXPECT_EQ(entries().at(q("LPA")), q("827"));
    // The next showing shows inches, unconverted.
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_TRUE(r.RbInches->isChecked());
        EXPECT_EQ(r.LabelLargeurPage->text(), q("Width (Inch)"));
        EXPECT_EQ(r.ListLargeurPage->value(), 8.27);
    });
}

TEST_F(ReglagesTest, LimitToAndSliderPairs) {
    put({{"NBM", "5"}});
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.ListNbColonnes->value(), 5);
        click(r.CheckBoxLimiter);
        EXPECT_TRUE(r.ListNbColonnes->isEnabled());
        EXPECT_EQ(r.ListNbColonnes->value(), 2);
        typeInto(r.ListNbColonnes, q("3"));
        click(r.CheckBoxLimiter);
        EXPECT_FALSE(r.ListNbColonnes->isEnabled());
        EXPECT_EQ(r.ListNbColonnes->value(), 3);
        selectTab(r, Reglages::TabSettings);
        // A fraction typed into a slider's spinner: the nearest whole number, halves even.
        typeInto(r.NumericEspaceVertical, q("12.5"));
        EXPECT_EQ(r.TrackBarEspaceVertical->value(), 12);
        typeInto(r.NumericEspaceVertical, q("13.5"));
        EXPECT_EQ(r.TrackBarEspaceVertical->value(), 14);
        // The slider moves its spinner: Page Up on the focused slider.
        click(r.TrackBarEspaceTitre);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_EQ(r.NumericEspaceTitre->value(), 40);
        EXPECT_EQ(r.TrackBarEspaceVertical->pageStep(), 25);
        EXPECT_EQ(r.TrackBarDecalHorizontal->minimum(), -40);
    });
    const auto e = entries();
    EXPECT_EQ(e.at(q("LIM")), q("0"));
    EXPECT_EQ(e.count(q("NBM")) ? e.at(q("NBM")) : QString(), q("5")); // untouched
    EXPECT_EQ(e.at(q("ESPV-NEW")), q("14"));
    EXPECT_EQ(e.at(q("ESPT")), q("4"));
}

TEST_F(ReglagesTest, QualityTheListCannotShow) {
    put({{"QI", "-7"}});
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.ComboPrintResolution->currentIndex(), -1); // as it was: nothing chosen
    });
    ASSERT_EQ(dialogs.messages(), QStringList{q("Incorrect resolution value")});
    for (const auto& s : dialogs.shown) {
        if (s.kind == QLatin1String("message")) {
            EXPECT_EQ(s.title, QString());
            EXPECT_TRUE(s.parentVisible); // over the dialog, once it shows
        }
    }
    EXPECT_EQ(entries().at(q("QI")), q("-3"));
}

TEST_F(ReglagesTest, FactorySettingsThenClose) {
    put({{"TCB", "4"},
         {"NBCB", "30"},
         {"LIM", "1"},
         {"NBM", "3"},
         {"CAU", "1"},
         {"CAX", "70"},
         {"ORI", "0"},
         {"LPA", "1480"},
         {"HPA", "2100"},
         {"COUT", "-65536"},
         {"ESPV-NEW", "96"},
         {"ESPT", "2"},
         {"ESPC", "5"},
         {"DCV", "-20"},
         {"DCH", "8"},
         {"FONTT", "Courier"},
         {"FONTST", "20"},
         {"QI", "-4"},
         {"IM", "Label Writer"}});
    dialogs.answers = {false, true};
    play(Reglages::TabSettings, [&](Reglages& r) {
        click(r.ButtonParDefaut); // No: nothing changes
        EXPECT_EQ(r.NumericCoefCadreX->value(), 70);
        click(r.ButtonParDefaut);
        EXPECT_EQ(r.NumericCoefCadreX->value(), 100);
        EXPECT_EQ(r.TrackBarComment->value(), 32);
        EXPECT_FALSE(r.CheckBoxLimiter->isChecked());
        EXPECT_EQ(r.LabelPreviewTitre->font().family().toLower(), q("arial"));
        EXPECT_EQ(r.PictureBoxCouleurTitre->palette().color(QPalette::Window), QColor(Qt::black));
    });
    ASSERT_EQ(dialogs.shown.size(), 3u); // the dialog, then the question twice
    EXPECT_EQ(dialogs.shown[1].kind, q("question"));
    EXPECT_EQ(dialogs.shown[1].title, q("Restore the default values."));
    EXPECT_EQ(dialogs.shown[1].text, q("Do you want to restore the default values? "));
    const auto e = entries();
    const std::map<const char*, const char*> expected = {
        {"FONTT", "arial"},
        {"FONTST", "11"},
        {"COUT", "-16777216"},
        {"ESPV-NEW", "50"},
        {"ESPT", "1.3"},
        {"ESPC", "0"},
        {"DCV", "0"},
        {"DCH", "0"},
        {"LIM", "0"},
        {"CAU", "0"},
        {"CAX", "100"},
        {"CAY", "100"},
        {"ORI", "1"},
        {"HPA", "2970"},
        {"LPA", "2100"},
        // untouched
        {"TCB", "4"},
        {"NBCB", "30"},
        {"IM", "Label Writer"},
        {"QI", "-4"},
        {"INCH", "0"},
    };
    for (const auto& [k, v] : expected)
        EXPECT_EQ(e.at(q(k)), q(v)) << k;
}

// "Preview" over a main window with no barcode and empty lines: a short random code under
// "Title" and "Comment", and afterwards the main window as it was.
TEST_F(ReglagesTest, PreviewLeavesTheMainWindowAsItWas) {
    link.titleText = TestLink::titlePlaceholder();
    play(Reglages::TabSettings, [&](Reglages& r) {
        typeInto(r.ListNbCodeBarres, q("7"));
        click(r.ButtonApercu);
        EXPECT_TRUE(r.isVisible());
    });
    ASSERT_EQ(link.previews.size(), 1u);
    const TestLink::Seen& seen = link.previews.front();
    EXPECT_EQ(seen.code, q("4006381333931")); // the first random code was too long
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, q("Title"));
    EXPECT_EQ(seen.comment, q("Comment"));
    EXPECT_EQ(link.record.NBCODE_BARRES, 7); // applied before the preview
    EXPECT_EQ(link.codeText, QString());
    EXPECT_FALSE(link.shown);
    EXPECT_EQ(link.titleText, TestLink::titlePlaceholder());
    EXPECT_EQ(link.commentText, QString());

    // With a barcode and a typed title, the preview shows them.
    link.codeText = q("ABC");
    link.shown = true;
    link.titleText = q("Jam");
    play(Reglages::TabSettings, [&](Reglages& r) { click(r.ButtonApercu); });
    ASSERT_EQ(link.previews.size(), 2u);
    EXPECT_EQ(link.previews.back().code, q("ABC"));
    EXPECT_EQ(link.previews.back().title, q("Jam"));
    EXPECT_EQ(link.previews.back().comment, q("Comment"));
    EXPECT_TRUE(link.shown);
    EXPECT_EQ(link.commentText, QString());
}

TEST_F(ReglagesTest, ColoursFontsAndHelp) {
    dialogs.colours = {QColor(Qt::red), std::nullopt, QColor(Qt::blue)};
    QFont big(q("DejaVu Serif"));
    big.setPointSizeF(40);
    dialogs.fonts = {big};
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.PictureBoxCouleurTitre->toolTip(),
                  q("Sélectionner la couleur pour les code-barres"));
        click(r.PictureBoxCouleurTitre);
        EXPECT_EQ(dialogs.colourOpenedOn, QColor(Qt::black));
        EXPECT_EQ(link.record.COULEUR_TITRE, q("-65536"));
        EXPECT_EQ(r.PictureBoxCouleurTitre->palette().color(QPalette::Window), QColor(Qt::red));
        click(r.PictureBoxCouleurCodeBarre);                // cancelled
        EXPECT_EQ(dialogs.colourOpenedOn, QColor(Qt::red)); // the chooser remembers
        EXPECT_EQ(link.record.COULEUR_CODE_BARRE, q("-16777216"));
        click(r.PictureBoxCouleurCommentaire);
        EXPECT_EQ(link.record.COULEUR_COMMENTAIRE, q("-16776961"));

        click(r.ButtonPoliceTitre);
        EXPECT_EQ(dialogs.fontOpenedOn.family(), q("arial"));
        EXPECT_EQ(dialogs.fontOpenedOn.pointSizeF(), 11);
        EXPECT_EQ(link.record.FONT_TITRE, q("DejaVu Serif"));
        EXPECT_EQ(link.record.FONT_SIZE_TITRE, 40);
        EXPECT_EQ(r.LabelPreviewTitre->font().pointSizeF(), 40); // not capped when chosen
        click(r.ButtonPoliceCommentaire);                        // cancelled
        EXPECT_EQ(link.record.FONT_COMMENTAIRE, q("arial"));

        for (int tab : {0, 1, 2}) {
            selectTab(r, tab);
            click(r.ButtonAide);
        }
        click(r.ButtonAidePlanches);
    });
    EXPECT_EQ(link.helpTopics,
              (QStringList{q("html/OptionsRéglages.htm"), q("html/OptionsImpression.htm"),
                           q("html/OptionsPlanches.htm"), q("html/OptionsPlanches.htm")}));
    EXPECT_EQ(entries().at(q("COUT")), q("-65536"));
    EXPECT_EQ(entries().at(q("FONTST")), q("40"));
    // The next load caps the preview at 30 points.
    play(Reglages::TabPrinting,
         [&](Reglages& r) { EXPECT_EQ(r.LabelPreviewTitre->font().pointSizeF(), 30); });
}

// The "Label Sheets" tab: format groups, bold marking and when "Apply settings" may be used.
TEST_F(ReglagesTest, LabelSheetsTab) {
    play(Reglages::TabLabelSheets, [&](Reglages& r) {
        QRadioButton* a4 = formatSelector(r, PaperFormatId::A4);
        QRadioButton* us = formatSelector(r, PaperFormatId::UsLetter);
        QRadioButton* a5 = formatSelector(r, PaperFormatId::A5);
        QRadioButton* roll = formatSelector(r, PaperFormatId::Roll);
        click(presetButton(r, "3x8"));
        EXPECT_TRUE(r.ButtonAppliquerReglages->isEnabled());
        EXPECT_TRUE(presetButton(r, "3x8")->font().bold());
        click(presetButton(r, "3x7"));
        EXPECT_FALSE(presetButton(r, "3x8")->font().bold());
        click(us);
        EXPECT_TRUE(r.GroupBoxUS->isVisible());
        EXPECT_FALSE(r.GroupBoxA4->isVisible());
        EXPECT_TRUE(us->font().bold());
        EXPECT_FALSE(a4->font().bold());
        EXPECT_FALSE(r.ButtonAppliquerReglages->isEnabled()); // no US preset selected
        click(a4);
        EXPECT_TRUE(r.ButtonAppliquerReglages->isEnabled()); // 3x7 still selected
        click(a5);
        click(presetButton(r, "3x4"));
        EXPECT_FALSE(presetButton(r, "3x4")->font().bold()); // the A5 preset stays regular
        click(roll);
        EXPECT_TRUE(r.ButtonAppliquerReglages->isEnabled());
        EXPECT_EQ(r.NumericLargeurEtiquette->text(), q("7.50")); // after a full sheet
        EXPECT_EQ(r.NumericHauteurEtiquette->text(), q("3.00"));
        click(a4);
        click(r.ButtonAppliquerReglages);
        EXPECT_FALSE(r.ButtonAppliquerReglages->isEnabled());
        EXPECT_EQ(r.ComboTaille->currentIndex(), 2);
        EXPECT_EQ(r.NumericCoefCadreX->value(), 70);
        EXPECT_EQ(r.TrackBarDecalVertical->value(), 5);
        EXPECT_EQ(r.TrackBarDecalHorizontal->value(), -4);
        EXPECT_EQ(r.ListNbCodeBarres->value(), 21);
        EXPECT_EQ(r.TrackBarEspaceVertical->value(), 96);
        EXPECT_TRUE(r.CheckBoxLimiter->isChecked());
        EXPECT_TRUE(r.ListNbColonnes->isEnabled());
        EXPECT_EQ(r.ListNbColonnes->value(), 3);
        EXPECT_EQ(entries().at(q("FRMT")), q("A4"));
        EXPECT_EQ(entries().at(q("PLA")), q("3x7"));
        // The roll: its own label and count, then Apply.
        click(roll);
        typeInto(r.NumericLargeurEtiquette, q("5"));
        typeInto(r.NumericHauteurEtiquette, q("2.5"));
        typeInto(r.NumericNbEtiquettes, q("200"));
        click(r.ButtonAppliquerReglages);
        EXPECT_EQ(r.ListLargeurPage->value(), 5);
        EXPECT_EQ(r.ListNbCodeBarres->value(), 200);
    });
    EXPECT_EQ(link.record.LARGEUR_PAGE, 5);
    EXPECT_EQ(link.record.HAUTEUR_PAGE, 2.5);
    EXPECT_EQ(link.record.NBCOLONNES, 1);
    EXPECT_EQ(entries().at(q("FRMT")), q("ROL"));
    // The next load gives the roll its label and count back; "ROL" marks nothing.
    play(Reglages::TabLabelSheets, [&](Reglages& r) {
        EXPECT_EQ(r.NumericLargeurEtiquette->value(), 5);
        EXPECT_EQ(r.NumericHauteurEtiquette->value(), 2.5);
        EXPECT_EQ(r.NumericNbEtiquettes->value(), 200);
        EXPECT_FALSE(r.ButtonAppliquerReglages->isEnabled());
        EXPECT_TRUE(formatSelector(r, PaperFormatId::Roll)->isChecked()); // the format last shown
    });
    // A stored "A4" / "ROU" selects the roll; "A4" / "3x4" marks the A5 sheet.
    put({{"FRMT", "A4"}, {"PLA", "3x4"}});
    play(Reglages::TabLabelSheets, [&](Reglages& r) {
        EXPECT_TRUE(presetButton(r, "3x4")->isChecked());
        EXPECT_TRUE(formatSelector(r, PaperFormatId::Roll)->isChecked());
    });
}

// Saved, changed, restored: every control of the first two tabs, the colours and fonts
// come back; the "Label Sheets" tab is not in the file.
TEST_F(ReglagesTest, BackupSaveAndRestore) {
    put({{"TCB", "3"},      {"LIM", "1"},       {"NBM", "4"},           {"CAU", "1"},
         {"CAX", "80"},     {"CAY", "90"},      {"ORI", "0"},           {"LPA", "1480"},
         {"HPA", "2100"},   {"COUM", "-65536"}, {"ESPV-NEW", "70"},     {"ESPT", "1.8"},
         {"ESPC", "-4"},    {"DCV", "-12"},     {"DCH", "14"},          {"FONTC", "DejaVu Serif"},
         {"FONTSC", "9.5"}, {"NBCB", "33"},     {"IM", "Label Writer"}, {"QI", "-2"}});
    const QString sav = dir.filePath("mine.sav");
    dialogs.files = {sav};
    QByteArray before;
    play(Reglages::TabSettings, [&](Reglages& r) {
        click(r.ToolStripSaveOptions);
        before = backupFileText(r.state(), link.record);
    });
    EXPECT_EQ(dialogs.shown.back().title, q("Save as"));
    EXPECT_EQ(dialogs.shown.back().filter, q("Backup settings (*.sav)"));
    EXPECT_EQ(entries().at(q("CHRE")), dir.path());
    QFile saved(sav);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);

    // Everything back to the factory settings, then the file restored.
    dialogs.answers = {true};
    dialogs.files = {sav};
    play(Reglages::TabSettings, [&](Reglages& r) {
        click(r.ButtonParDefaut);
        pickFirst(r.ComboTaille);
        selectTab(r, Reglages::TabPrinting);
        pickFirst(r.ComboPrintResolution);
        pickFirst(r.cboPrinter);
        EXPECT_EQ(r.cboPrinter->currentText(), q("Office"));
        selectTab(r, Reglages::TabSettings);
        typeInto(r.ListNbCodeBarres, q("5"));
        selectTab(r, Reglages::TabLabelSheets);
        click(formatSelector(r, PaperFormatId::UsLetter));
        click(r.ToolStripOpenOptions);
        EXPECT_EQ(dialogs.shown.back().title, q("Restore a backup file"));
        EXPECT_EQ(dialogs.shown.back().folder, dir.path());
        EXPECT_EQ(backupFileText(r.state(), link.record), before);
        EXPECT_TRUE(formatSelector(r, PaperFormatId::UsLetter)->isChecked());
        EXPECT_EQ(r.PictureBoxCouleurCommentaire->palette().color(QPalette::Window),
                  QColor(Qt::red));
        EXPECT_EQ(r.LabelPreviewCommentaire->font().family(), q("DejaVu Serif"));
    });
    EXPECT_EQ(link.record.FONT_SIZE_COMMENTAIRE, 9.5f);
    EXPECT_EQ(entries().at(q("TCB")), q("3"));
    EXPECT_EQ(entries().at(q("IM")), q("Label Writer"));
    EXPECT_EQ(entries().at(q("ESPC")), q("-4"));
}

TEST_F(ReglagesTest, RefusedBackupFilesChangeNothing) {
    QFile wrong(dir.filePath("wrong.sav"));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write("QUILLMARK\r\n0\r\n");
    wrong.close();
    dialogs.files = {wrong.fileName(), dir.filePath("missing.sav"), q(""),
                     dir.filePath("no/such/folder/a.sav")};
    play(Reglages::TabSettings, [&](Reglages& r) {
        const QByteArray before = backupFileText(r.state(), link.record);
        click(r.ToolStripOpenOptions);
        click(r.ToolStripOpenOptions);
        click(r.ToolStripOpenOptions); // cancelled
        EXPECT_EQ(backupFileText(r.state(), link.record), before);
        click(r.ToolStripSaveOptions);
    });
    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], q("Unable to open file, file format is incorrect"));
    EXPECT_TRUE(messages[1].startsWith(q("Unable to open file ")));
    EXPECT_FALSE(messages[2].isEmpty()); // the system's reason for the failed save
    EXPECT_EQ(entries().count(q("CHRE")), 0u);
}

// A backup restored on a full disk: closing the dialog applies it, cannot store it, and
// says why in the system's words; the settings file stays as it was.
TEST_F(ReglagesTest, RestoreThatCannotBeStoredSaysWhy) {
    testing_support::FullDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    put({{"TCB", "3"}, {"NBCB", "40"}, {"FONTC", "DejaVu Serif"}});
    const QString sav = dir.filePath("desk.sav");
    dialogs.files = {sav};
    play(Reglages::TabSettings, [&](Reglages& r) { click(r.ToolStripSaveOptions); });
    ASSERT_TRUE(QFile::exists(sav));

    dialog.reset();
    store.reset();
    configFolder = disk.path();
    put({{"TCB", "1"}});
    QFile conf(iniPath());
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray before = conf.readAll();
    conf.close();
    ASSERT_TRUE(disk.fill());
    const qsizetype shownBefore = dialogs.messages().size();
    dialogs.files = {sav};
    play(Reglages::TabSettings, [&](Reglages& r) { click(r.ToolStripOpenOptions); });
    const QStringList messages = dialogs.messages().mid(shownBefore);
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages[0], iniPath() + q(": No space left on device"));
    EXPECT_EQ(link.record.NBCODE_BARRES, 40); // the session goes on with what the user chose
    EXPECT_EQ(disk.unchanged("gxname.conf", before), "");
}

// Applying each preset in the dialog and closing it gives the same label grid as
// quillmark-cli's --preset over the same settings.
TEST_F(ReglagesTest, DialogAndCommandLinePresetsLayTheSameGrid) {
    const QByteArray startSettings = "[nor]\nTCB=4\nLIM=1\nNBM=1\nESPT=2\nCAU=1\n";
    const auto writeStart = [&] {
        store.reset();
        dialog.reset();
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(startSettings);
    };
    const auto layout = [&](const QStringList& extra) {
        const testing_support::CliOutcome o = testing_support::runCli(
            QStringLiteral(QUILLMARK_CLI),
            QStringList{"layout", "--pdf", "--type", "code128"} + extra + QStringList{"QM-42"},
            dir.path());
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return QJsonDocument::fromJson(o.out).object();
    };
    for (size_t i = 0; i < kPresets.size(); ++i) {
        const Preset& p = kPresets[i];
        SCOPED_TRACE(p.code);
        writeStart();
        const bool roll = p.format == PaperFormatId::Roll;
        QStringList presetArgs{"--preset", QString::fromLatin1(p.code)};
        if (roll)
            presetArgs << "--roll"
                       << "5x2.5"
                       << "--count"
                       << "200";
        const QJsonObject fromCli = layout(presetArgs);
        play(Reglages::TabLabelSheets, [&](Reglages& r) {
            click(formatSelector(r, p.format));
            if (roll) {
                typeInto(r.NumericLargeurEtiquette, q("5"));
                typeInto(r.NumericHauteurEtiquette, q("2.5"));
                typeInto(r.NumericNbEtiquettes, q("200"));
            } else {
                click(r.PresetButtons[i]);
            }
            click(r.ButtonAppliquerReglages);
        });
        const QJsonObject fromDialog = layout({});
        EXPECT_EQ(fromDialog, fromCli);
        EXPECT_EQ(fromDialog["columns"].toInt(), p.columns);
    }
}

// Plays the user on the modal dialog of type `D` that the next click opens.
template <typename D> void onNextModal(const std::function<void(D&)>& user) {
    testing_support::whenModalShows<D>([user](D& shown) {
        D* d = &shown;
        EXPECT_TRUE(d->isActiveWindow());
        user(*d);
        // A play that failed half-way leaves no window open to hang the test.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            d->reject();
        }
    });
}

// Choosing label stock as a user does: the search field has the focus, the code typed
// narrows the list, Return goes into it and Return again takes the product; closing the
// dialog keeps it. A change of the layout by hand on the Settings tab leaves it, and a
// preset's Apply settings puts its product back.
TEST_F(ReglagesTest, ChoosingLabelStock) {
    play(Reglages::TabLabelSheets, [&](Reglages& r) {
        EXPECT_TRUE(r.LabelPlanche->text().startsWith(q("None")));
        onNextModal<settings_ui::StockChooser>([](settings_ui::StockChooser& c) {
            ASSERT_EQ(QApplication::focusWidget(), c.TextSearch)
                << QApplication::focusWidget()->metaObject()->className() << " "
                << QApplication::focusWidget()->objectName().toStdString();
            QTest::keyClicks(QApplication::focusWidget(), q("a4 3x7"));
            ASSERT_GT(c.ListProducts->topLevelItemCount(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            EXPECT_EQ(c.ListProducts->currentItem(), c.ListProducts->topLevelItem(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), q("avery l7160"));
            EXPECT_EQ(c.ListProducts->topLevelItemCount(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        click(r.ButtonChoisirPlanche);
        EXPECT_TRUE(r.LabelPlanche->text().contains(q("Avery L7160")))
            << r.LabelPlanche->text().toStdString();
    });
    EXPECT_EQ(entries()[q("STK")], q("avery-l7160"));
    EXPECT_EQ(link.record.PLANCHE, printing::StockChoice::product(q("avery-l7160")));
    EXPECT_EQ(entries()[q("LPA")], q("2100")); // the product's A4 paper

    play(Reglages::TabSettings, [&](Reglages& r) { typeInto(r.NumericCoefCadreX, q("90")); });
    EXPECT_EQ(entries().count(q("STK")), 0u);
    EXPECT_TRUE(link.record.PLANCHE.isNone());

    play(Reglages::TabLabelSheets, [&](Reglages& r) {
        click(formatSelector(r, PaperFormatId::UsLetter));
        click(presetButton(r, "3x10"));
        click(r.ButtonAppliquerReglages);
    });
    EXPECT_EQ(entries()[q("STK")], q("avery-5160"));
}

// A custom sheet entered by its dimensions is kept under its name and printed on.
TEST_F(ReglagesTest, CustomSheet) {
    play(Reglages::TabLabelSheets, [&](Reglages& r) {
        onNextModal<settings_ui::CustomSheetDialog>([](settings_ui::CustomSheetDialog& c) {
            const QRectF before = c.stock().labelRectMm(23);
            EXPECT_FALSE(c.Buttons->button(QDialogButtonBox::Ok)->isEnabled()); // no name yet
            typeInto(c.TextName, q("Shelf strips"));
            typeInto(c.NumericHorizontalPitch, q("60")); // overlapping labels are refused
            EXPECT_FALSE(c.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
            EXPECT_FALSE(c.LabelProblem->text().isEmpty());
            typeInto(c.NumericHorizontalPitch, q("70"));
            EXPECT_EQ(c.stock().labelRectMm(23), before);
            click(c.Buttons->button(QDialogButtonBox::Ok));
        });
        click(r.ButtonPlanchePerso);
        EXPECT_TRUE(r.LabelPlanche->text().contains(q("Shelf strips")));
    });
    EXPECT_TRUE(entries()[q("STK")].contains(q("custom-shelf-strips")));
    EXPECT_TRUE(entries()[q("STKC")].contains(q("Shelf strips")));
    const std::optional<printing::LabelStock> stock = settings::stockOf(link.record).stock;
    ASSERT_TRUE(stock.has_value());
    EXPECT_EQ(stock->columns * stock->rows, 24);
}

// "Show label outlines" on the Printing tab is off at first; ticked from the keyboard it is
// kept when the dialog closes and shows ticked the next time, until it is unticked.
TEST_F(ReglagesTest, ShowLabelOutlinesIsKept) {
    for (const bool tick : {true, false}) {
        play(Reglages::TabPrinting, [&](Reglages& r) {
            EXPECT_EQ(r.CheckBoxContours->isChecked(), !tick);
            click(r.ComboPrintResolution);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_EQ(QApplication::focusWidget(), r.ComboPrintResolution);
            QTest::keyClick(r.ComboPrintResolution, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), r.ComboPdfResolution);
            QTest::keyClick(r.ComboPdfResolution, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), r.CheckBoxContours);
            QTest::keyClick(r.CheckBoxContours, Qt::Key_Space);
            EXPECT_EQ(r.CheckBoxContours->isChecked(), tick);
        });
        EXPECT_EQ(entries()[q("OUTL")], tick ? q("1") : q("0"));
        EXPECT_EQ(settings::outlinesShown(*store), tick);
    }
}

// "Digital Link domain" on the Printing tab shows GS1's resolver at first; a web address typed
// there is kept (without its trailing "/"), a text that is none is refused with a message and
// the kept domain shown again.
TEST_F(ReglagesTest, DigitalLinkDomainIsKept) {
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.TxtDomaineLien->text(), q("https://id.gs1.org"));
        typeInto(r.TxtDomaineLien, q("https://example.com/dl/"));
    });
    EXPECT_EQ(entries()[q("DLDOM")], q("https://example.com/dl"));
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.TxtDomaineLien->text(), q("https://example.com/dl"));
        typeInto(r.TxtDomaineLien, q("example.com"));
    });
    EXPECT_EQ(entries()[q("DLDOM")], q("https://example.com/dl"));
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().back(),
              q("The Digital Link domain must be a web address such as https://id.gs1.org, not "
                "\"example.com\""));
}

// "Printer resolution for PDF files" and "Turn content" are Any and Automatic at first;
// chosen from the keyboard (Alt and the caption's letter, then the arrow keys) they are kept
// in their entries and shown the next time; "Restore the default values" brings both back.
TEST_F(ReglagesTest, PdfResolutionAndTurnAreKept) {
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.ComboPdfResolution->currentText(), q("Any"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), r.ComboPdfResolution);
        QTest::keyClick(r.ComboPdfResolution, Qt::Key_Down);
        EXPECT_EQ(r.ComboPdfResolution->currentText(), q("203 dpi"));
        selectTab(r, Reglages::TabLabelSheets);
        EXPECT_EQ(r.ComboTurnContent->currentText(), q("Automatic"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        ASSERT_EQ(QApplication::focusWidget(), r.ComboTurnContent);
        QTest::keyClick(r.ComboTurnContent, Qt::Key_Down);
        QTest::keyClick(r.ComboTurnContent, Qt::Key_Down);
        EXPECT_EQ(r.ComboTurnContent->currentText(), QString::fromUtf8("90° clockwise"));
    });
    EXPECT_EQ(entries()[q("PDPI")], q("203"));
    EXPECT_EQ(entries()[q("TURN")], q("90"));
    EXPECT_EQ(settings::pdfDotsPerInch(*store), 203);
    EXPECT_EQ(settings::contentTurn(*store), 90);
    play(Reglages::TabPrinting, [&](Reglages& r) {
        EXPECT_EQ(r.ComboPdfResolution->currentText(), q("203 dpi"));
        EXPECT_EQ(r.ComboTurnContent->currentText(), QString::fromUtf8("90° clockwise"));
    });
}

// Calibrating the printer chosen on the Printing tab, by keyboard: the figures typed on the
// first page are turned into the correction kept for that printer and shown on the second;
// figures beyond the limits are refused and change nothing; Remove forgets the correction.
TEST_F(ReglagesTest, CalibratingAPrinter) {
    put({{"STK", "avery-l7160"}});
    const auto typeFigure = [](const char* figure) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), q(figure));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    play(Reglages::TabPrinting, [&](Reglages& r) {
        dialogs.dialogs.push_back([&](QDialog& d) {
            auto& c = dynamic_cast<settings_ui::CalibrationDialog&>(d);
            d.show();
            // As the window manager does for a new window.
            d.activateWindow();
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_EQ(c.ComboPrinter->currentText(), q("Office"));
            EXPECT_EQ(c.LabelSheet->text(), q("Avery L7160"));
            EXPECT_FALSE(c.ButtonRemove->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), c.NumericFirstX);
            for (const char* figure : {"1.2", "-0.8", "1.8", "-0.2"})
                typeFigure(figure);
            EXPECT_EQ(QApplication::focusWidget(), c.ButtonCalculate);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_EQ(c.Pages->currentIndex(), 1);
            EXPECT_TRUE(c.LabelResult->text().contains(q("Office")));
            EXPECT_TRUE(c.LabelCalibration->text().startsWith(q("Pages are moved")));
            EXPECT_TRUE(c.ButtonRemove->isEnabled());

            click(c.ButtonBack);
            EXPECT_EQ(c.Pages->currentIndex(), 0);
            EXPECT_EQ(QApplication::focusWidget(), c.NumericFirstX);
            typeFigure("15");
            click(c.ButtonCalculate);
            EXPECT_EQ(c.Pages->currentIndex(), 0);
            click(c.ButtonClose);
            return d.result();
        });
        click(r.ButtonCalibrer);
    });
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith(q("These figures ask for")));
    const std::optional<printing::Calibration> expected =
        settings::calibrationFromPage(link.record, QPointF(1.2, -0.8), QPointF(1.8, -0.2), nullptr);
    ASSERT_TRUE(expected.has_value());
    EXPECT_FALSE(expected->isIdentity());
    EXPECT_EQ(settings::printerCalibration(*store, q("Office")), *expected);
    EXPECT_FALSE(entries()[q("CAL_Office")].isEmpty());

    play(Reglages::TabPrinting, [&](Reglages& r) {
        dialogs.dialogs.push_back([&](QDialog& d) {
            auto& c = dynamic_cast<settings_ui::CalibrationDialog&>(d);
            d.show();
            click(c.ButtonRemove);
            EXPECT_TRUE(c.LabelCalibration->text().startsWith(q("None")));
            click(c.ButtonClose);
            return d.result();
        });
        click(r.ButtonCalibrer);
    });
    EXPECT_EQ(entries().count(q("CAL_Office")), 0u);
}
