// The image export dialog and the main window's command that opens it: scripted choosers
// and messages, a real settings file and real image files in a temporary folder.

#include "main_window_fixture.h"

#include "platform/known_folders.h"
#include "printing/barcode_raster.h"
#include "printing/ui/exporter_image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>

#include <cmath>
#include <cstdlib>

using platform::MessageIcon;
using symbology::Symbology;

namespace {

class ExportImageTest : public MainWindowTest {
protected:
    // Starts the window and makes the barcode of `code`.
    Form1& startWith(Symbology s, const QString& code) {
        Form1& w = start();
        w.selectSymbology(s);
        type(code);
        if (!symbology::isEan(s))
            w.ButtonValider->click();
        EXPECT_FALSE(w.barcodeText().isEmpty());
        return w;
    }

    // Plays the user on the next export dialog: `play` sets the controls and clicks.
    // `finished` receives the dialog's result once it closes, -1 while it stays open.
    void onDialog(std::function<void(Exporter_Image&)> play, int* finished = nullptr) {
        dialogs.dialogs.push_back([play, finished](QDialog& d) {
            auto* dialog = qobject_cast<Exporter_Image*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            if (finished) {
                *finished = -1;
                QObject::connect(dialog, &QDialog::finished, dialog,
                                 [finished](int result) { *finished = result; });
            }
            play(*dialog);
            return dialog->result();
        });
    }

    // Saves with the given format and resolution into `file` (a name typed in the chooser).
    void saveAs(const QString& format, int dpi, const QString& file, int* finished = nullptr) {
        dialogs.files.push_back(file);
        onDialog(
            [format, dpi](Exporter_Image& d) {
                d.ComboFormat->setCurrentText(format);
                d.NumericUpDownDPI->setValue(dpi);
                d.Button1->click();
            },
            finished);
    }

    std::vector<testing_support::ScriptedDialogs::Shown> shownOfKind(const char* kind) const {
        std::vector<testing_support::ScriptedDialogs::Shown> out;
        for (const auto& s : dialogs.shown) {
            if (s.kind == QLatin1String(kind))
                out.push_back(s);
        }
        return out;
    }
};

int recordedDpi(const QImage& image) {
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

} // namespace

// The File menu item and the toolbar button both run the command; with no barcode shown it
// only says so.
TEST_F(ExportImageTest, CreerImageFromMenuAndToolbarNeedsABarcode) {
    Form1& w = start();
    ASSERT_NE(w.CreateImageToolStripMenuItem, nullptr);
    EXPECT_EQ(w.CreateImageToolStripMenuItem->text(), "&Create barcode image");
    EXPECT_TRUE(w.MenuFile->actions().contains(w.CreateImageToolStripMenuItem));
    EXPECT_TRUE(w.ToolStripExport->isEnabled());
    EXPECT_EQ(w.ToolStripExport->toolTip(), "Export to image file");

    for (QAction* trigger : {w.CreateImageToolStripMenuItem, w.ToolStripExport}) {
        SCOPED_TRACE(trigger->text().toStdString());
        dialogs.shown.clear();
        w.DeleteToolStripMenuItem->trigger();
        trigger->trigger();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, "message");
        EXPECT_EQ(dialogs.shown[0].title, "Quillmark");
        EXPECT_EQ(dialogs.shown[0].text, "Please enter a code");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);

        type("400638133393");
        trigger->trigger();
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].kind, "dialog");
        EXPECT_EQ(dialogs.shown[1].title, "Export Barcode to Image");
    }
}

// The dialog's controls; a cancelled chooser writes nothing, stores nothing and leaves the
// dialog open until Cancel.
TEST_F(ExportImageTest, ControlsAndACancelledChooser) {
    Form1& w = startWith(Symbology::Ean13, "400638133393");
    int finished = 0;
    onDialog(
        [this](Exporter_Image& d) {
            EXPECT_EQ(d.windowTitle(), "Export Barcode to Image");
            EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
            d.layout()->activate();
            EXPECT_EQ(d.minimumSize(), d.maximumSize());
            EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
            QStringList formats;
            for (int i = 0; i < d.ComboFormat->count(); ++i)
                formats << d.ComboFormat->itemText(i);
            EXPECT_EQ(formats, QStringList({"png", "jpg", "bmp", "gif", "tiff"}));
            EXPECT_FALSE(d.ComboFormat->isEditable());
            EXPECT_EQ(d.ComboFormat->currentText(), "png");
            EXPECT_EQ(d.NumericUpDownDPI->minimum(), 50);
            EXPECT_EQ(d.NumericUpDownDPI->maximum(), 800);
            EXPECT_EQ(d.NumericUpDownDPI->value(), 96);
            EXPECT_EQ(d.CheckBoxOuvrirDossier->text(), "show in folder");
            EXPECT_TRUE(d.CheckBoxOuvrirDossier->isChecked());
            EXPECT_EQ(d.Button1->text(), "Save image");
            EXPECT_EQ(d.Button2->text(), "Cancel");
            EXPECT_TRUE(d.ButtonAide->text().isEmpty());
            EXPECT_FALSE(d.ButtonAide->icon().isNull());

            d.ComboFormat->setCurrentText("gif");
            d.Button1->click(); // the chooser is cancelled
            EXPECT_EQ(d.result(), 0);
            EXPECT_EQ(shownOfKind("save").size(), 1u);
            d.Button2->click();
        },
        &finished);
    w.CreerImage();
    EXPECT_EQ(finished, int(QDialog::Rejected));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    for (const char* entry : {"CHIM", "FIM", "RESI"})
        EXPECT_FALSE(store->contains(entry)) << entry;
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.gif"}, QDir::Files).isEmpty());
    EXPECT_TRUE(shell.shownInFolder.isEmpty());
}

// A save writes the file, remembers folder, format and resolution, says so and shows the
// file; the next opening starts from those choices.
TEST_F(ExportImageTest, SavedChoicesComeBackNextTime) {
    Form1& w = startWith(Symbology::Ean8, "9638507");
    int finished = 0;
    saveAs("tiff", 200, dir.filePath("label"), &finished);
    w.CreerImage();
    EXPECT_EQ(finished, int(QDialog::Accepted));

    const auto save = shownOfKind("save");
    ASSERT_EQ(save.size(), 1u);
    EXPECT_EQ(save[0].title, "Save as...");
    // The Pictures folder, or the home folder on a system without one.
    const QString pictures =
        QDir(platform::picturesFolder()).exists() ? platform::picturesFolder() : QDir::homePath();
    EXPECT_EQ(save[0].folder, pictures + "/9638507");
    EXPECT_EQ(save[0].filter, "Image (*.tiff )");

    const QString file = dir.filePath("label.tiff");
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "tiff");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(875, 270));
    EXPECT_EQ(recordedDpi(image), 200);
    EXPECT_EQ(store->get("CHIM"), dir.path());
    EXPECT_EQ(store->get("FIM"), "tiff");
    EXPECT_EQ(store->get("RESI"), "200");
    ASSERT_EQ(shownOfKind("message").size(), 1u);
    EXPECT_EQ(shownOfKind("message")[0].text, "image saved successfully");
    EXPECT_EQ(shownOfKind("message")[0].title, "Quillmark");
    EXPECT_EQ(shownOfKind("message")[0].icon, MessageIcon::Information);
    EXPECT_EQ(shell.shownInFolder, QStringList({file}));

    // Reopened: the stored choices; the chooser starts in the last folder. Without
    // "show in folder" the file manager stays closed.
    dialogs.shown.clear();
    dialogs.files.push_back(dir.filePath("again"));
    onDialog([](Exporter_Image& d) {
        EXPECT_EQ(d.ComboFormat->currentText(), "tiff");
        EXPECT_EQ(d.NumericUpDownDPI->value(), 200);
        d.CheckBoxOuvrirDossier->setChecked(false);
        d.Button1->click();
    });
    w.CreerImage();
    ASSERT_EQ(shownOfKind("save").size(), 1u);
    EXPECT_EQ(shownOfKind("save")[0].folder, dir.filePath("9638507"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("again.tiff")));
    EXPECT_EQ(shell.shownInFolder.size(), 1);
}

// A folder that cannot be written to: the file and the system's reason in a message, the
// dialog closes, the chosen folder is remembered and the format and resolution are not.
TEST_F(ExportImageTest, UnwritableFolderShowsTheErrorAndKeepsTheFolder) {
    store->save("FIM", "bmp");
    store->save("RESI", "300");
    // A file where the folder should be: no user, not even root, can write below it.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Form1& w = startWith(Symbology::Code128, "QUILL42");
    int finished = 0;
    saveAs("png", 150, dir.filePath("blocker/label.png"), &finished);
    w.CreerImage();
    EXPECT_EQ(finished, int(QDialog::Rejected));
    const auto messages = shownOfKind("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Quillmark");
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    // The message names the file, then the system's reason.
    EXPECT_TRUE(messages[0].text.startsWith("The image could not be saved as " +
                                            dir.filePath("blocker/label.png") + ":\n"))
        << messages[0].text.toStdString();
    EXPECT_GT(messages[0].text.section('\n', 1).size(), 0);
    EXPECT_EQ(store->get("CHIM"), dir.filePath("blocker"));
    EXPECT_EQ(store->get("FIM"), "bmp");
    EXPECT_EQ(store->get("RESI"), "300");
    EXPECT_TRUE(shell.shownInFolder.isEmpty());
}

// Each format: its own filter, its extension added to a name typed without one, and a file
// of that format. The chooser proposes the typed code, a "/" in it made harmless.
TEST_F(ExportImageTest, EachFormatsFilterAndTheProposedName) {
    Form1& w = startWith(Symbology::Code128, "LOT/42");
    store->save("CHIM", dir.path());
    const struct {
        const char* format;
        const char* readerFormat;
    } rows[] = {{"png", "png"}, {"jpg", "jpeg"}, {"bmp", "bmp"}, {"gif", "gif"}, {"tiff", "tiff"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        dialogs.shown.clear();
        saveAs(r.format, 96, dir.filePath("out"));
        w.CreerImage();
        const auto save = shownOfKind("save");
        ASSERT_EQ(save.size(), 1u);
        EXPECT_EQ(save[0].filter, QStringLiteral("Image (*.%1 )").arg(r.format));
        EXPECT_EQ(save[0].folder, dir.filePath("LOT_42"));
        QImageReader reader(dir.filePath(QStringLiteral("out.") + r.format));
        EXPECT_EQ(reader.format(), r.readerFormat);
        EXPECT_EQ(reader.size(), QSize(420, 130));
    }
}

// quillmark-cli image writes, byte for byte, the file the dialog writes for the code shown,
// in the stored barcode colour.
TEST_F(ExportImageTest, TheCommandLineWritesTheSameFile) {
    store->save("COUC", "-65536"); // red
    const struct {
        Symbology symbology;
        const char* type;
        const char* code;
    } rows[] = {{Symbology::Ean13, "ean13", "400638133393"},
                {Symbology::Ean8, "ean8", "9638507"},
                {Symbology::Ean128, "ean128", "0101234567890128"},
                {Symbology::Code128, "code128", "QUILLMARK-0001-ABCDEF"}};
    Form1& w = start();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        w.selectSymbology(r.symbology);
        type(r.code);
        if (!symbology::isEan(r.symbology))
            w.ButtonValider->click();
        const QString fromWindow = dir.filePath(QStringLiteral("window-%1.png").arg(r.type));
        saveAs("png", 150, fromWindow);
        w.CreerImage();

        const QString fromCli = dir.filePath(QStringLiteral("cli-%1.png").arg(r.type));
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.path());
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(QUILLMARK_CLI),
                  {"image", "--type", r.type, "--dpi", "150", "-o", fromCli, r.code});
        ASSERT_TRUE(cli.waitForFinished(60000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

        QFile a(fromWindow), b(fromCli);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_TRUE(a.readAll() == b.readAll());
        const QImage image(fromCli);
        EXPECT_EQ(image.size(), QSize(656, 203));
        // Some pixel is pure barcode red.
        bool red = false;
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixel(x, image.height() / 3) == qRgb(255, 0, 0);
        EXPECT_TRUE(red);
    }
}

// Whole-pixel modules make a Code 128 narrower or wider at some resolutions: the dialog
// says how the size follows the resolution, and offers first the resolutions whose image,
// measured, keeps the module within 5 % of the font's (0.0165 em).
TEST_F(ExportImageTest, ResolutionsThatKeepTheSizeComeFirst) {
    Form1& w = startWith(Symbology::Code128, "QM-0042");
    QStringList offered;
    onDialog([&](Exporter_Image& d) {
        EXPECT_TRUE(d.LabelTaille->text().contains("420 x 130 pixels at 96 DPI, 1312 x 406 at "
                                                   "300 DPI"))
            << d.LabelTaille->text().toStdString();
        EXPECT_TRUE(d.LabelTaille->text().contains("Within 5 % of its size:"));
        if (const char* shot = std::getenv("QUILLMARK_SCREENSHOT"))
            d.grab().save(QString::fromLocal8Bit(shot));
        for (int i = 0; i < d.ComboResolutions->count(); ++i)
            offered << d.ComboResolutions->itemText(i);
        // Choosing an entry sets the resolution.
        d.ComboResolutions->setCurrentIndex(1);
        emit d.ComboResolutions->activated(1);
        EXPECT_EQ(d.NumericUpDownDPI->value(), offered[1].section(' ', 0, 0).toInt());
        d.Button2->click();
    });
    w.CreerImage();
    ASSERT_GT(offered.size(), 3);
    EXPECT_EQ(offered[0], "Choose...");
    const printing::ShownBarcode shown = w.shownBarcode();
    bool trueToSizeBlock = true;
    for (const QString& entry : offered.mid(1)) {
        if (entry.isEmpty()) { // the separator
            trueToSizeBlock = false;
            continue;
        }
        const int dpi = entry.section(' ', 0, 0).toInt();
        const printing::BarcodeRaster raster =
            printing::renderBarcodeRaster(printing::exportInputArgb(shown, 0xff000000u, dpi));
        ASSERT_FALSE(raster.isNull());
        // The narrowest bar of the middle row is one module.
        const int y = raster.height / 2;
        int narrowest = raster.width;
        for (int x = 0, run = 0; x < raster.width; ++x) {
            const bool ink = raster.ink[size_t(y * raster.width + x)] > 127;
            run = ink ? run + 1 : 0;
            const bool ends = ink && (x + 1 == raster.width ||
                                      raster.ink[size_t(y * raster.width + x + 1)] <= 127);
            if (ends)
                narrowest = std::min(narrowest, run);
        }
        const double intended = 0.0165 * std::nearbyint(shown.pointSize) * dpi / 72.0;
        const bool within = std::abs(narrowest / intended - 1) <= 0.05;
        EXPECT_EQ(within, trueToSizeBlock) << entry.toStdString();
        EXPECT_EQ(entry.contains("true to size"), trueToSizeBlock) << entry.toStdString();
    }
    EXPECT_FALSE(trueToSizeBlock) << "no resolution is offered as off size";
}
