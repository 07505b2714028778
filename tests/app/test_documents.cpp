/*
 * Drives the main window's Open and Save as through scripted file dialogs. Each test checks two
 * things: the exact bytes of the barcode document on disk, and what the window shows after opening
 * it (selected symbology, code, glyph string, title, comment, status bar and messages). Each
 * DocumentTest helper puts one path in the dialog script and then calls the menu handler, so every
 * open or saveAs call answers exactly one file dialog.
 */
#include "main_window_fixture.h"

#include "support/full_disk.h"
#include "symbology/encoders.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTextEdit>

using symbology::Symbology;

namespace {

class DocumentTest : public MainWindowTest {
protected:
    // Failure to open is reported through EXPECT and leaves an empty array to compare.
    QByteArray readFile(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void open(const QString& path) {
        dialogs.files = {path};
        window->OpenToolStripMenuItem_Click();
    }
    void saveAs(const QString& path) {
        dialogs.files = {path};
        window->SaveAsToolStripMenuItem_Click();
    }
};

} // namespace

TEST_F(DocumentTest, SaveWritesTheExactLine) {
    Form1& w = start();
    type("123456789012");
    w.TxtTitre->setText("  Strawberry jam ");
    w.TxtCommentaire->setText("");
    // The path has no extension, so the document is saved as jam.cba. The title is written
    // trimmed, and the folder is stored under CHEX.
    saveAs(dir.filePath("jam")); // typed without extension
    EXPECT_EQ(readFile(dir.filePath("jam.cba")), "EAN13|123456789012|Strawberry jam|\r\n");
    EXPECT_EQ(store->get("CHEX"), dir.path());
    EXPECT_EQ(dialogs.shown.back().title, "Save as ......");
    // The dialog starts in Examples under the data folder that the fixture redirected into the
    // test's folder.
    EXPECT_EQ(dialogs.shown.back().folder, dir.filePath("data/Quillmark/Examples"));

    // Code 128: spaces leave the code, and the status bar says so; the placeholder title is
    // written as it is, and comes back grey.
    EXPECT_FALSE(w.ToolStripStatusLabel1->text().contains("spaces"));
    w.selectSymbology(Symbology::Code128);
    w.Combo_Code->setEditText("AB 12");
    // The placeholder title is written as literal text, "Type a title here".
    w.TxtTitre->setText(Form1::titlePlaceholder());
    w.TxtCommentaire->setText(QString::fromUtf8("caf\xC3\xA9"));
    saveAs(dir.filePath("c.cba"));
    EXPECT_EQ(w.ToolStripStatusLabel1->text(),
              "The spaces were taken out of the code: a barcode document keeps its code "
              "without spaces.");
    // "AB 12" loses its space, and "café" is written in Windows-1252, with é as the single byte
    // E9.
    EXPECT_EQ(readFile(dir.filePath("c.cba")), "CODE128|AB12|Type a title here|caf\xE9\r\n");
    // Switching to EAN-8 first shows that opening takes the symbology from the document's tag.
    w.selectSymbology(Symbology::Ean8);
    open(dir.filePath("c.cba"));
    EXPECT_TRUE(w.RadioButtonCode128->isChecked());
    EXPECT_EQ(code(), "AB12");
    EXPECT_EQ(w.barcodeText(), symbology::Code128(u"AB12"));
    EXPECT_EQ(w.TxtTitre->text(), Form1::titlePlaceholder());
    // The placeholder title comes back in grey A9A9A9.
    EXPECT_EQ(w.TxtTitre->palette().color(QPalette::Text), QColor(0xA9, 0xA9, 0xA9));
    EXPECT_EQ(w.TxtCommentaire->text(), QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(w.ToolStripStatusLabel1->text(), "c.cba");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DocumentTest, OpenCutsLongTextsAndSplitsAtEveryBar) {
    Form1& w = start();
    // A 91-character title opens cut to 90 characters, and the second line of the file is ignored.
    const QByteArray title91(91, 'T');
    open(writeFile("long.cba", "EAN8|1234567|" + title91 + "|c\r\nignored|line"));
    EXPECT_TRUE(w.RadioButtonEAN8->isChecked());
    EXPECT_EQ(w.TxtTitre->text(), QString(90, QLatin1Char('T')));
    EXPECT_EQ(w.barcodeText(), symbology::EAN8(u"1234567"));
    // The EAN-8 check digit of 1234567 is computed as 1·3+2+3·3+4+5·3+6+7·3 = 60, and 60 is a
    // multiple of 10, so the check digit is 0.
    EXPECT_EQ(w.LabelCleControle->text(), "0");
    EXPECT_EQ(listed(), QStringList({"1234567"}));

    // A title holding "|": its second part becomes the comment.
    w.selectSymbology(Symbology::Ean13);
    type("123456789012");
    // The bar in the title is written as it is, so the line reads EAN13|123456789012|A|B|lost.
    // Opening splits at every bar, and B lands in the comment field.
    w.TxtTitre->setText("A|B");
    w.TxtCommentaire->setText("lost");
    saveAs(dir.filePath("bar.cba"));
    open(dir.filePath("bar.cba"));
    EXPECT_EQ(w.TxtTitre->text(), "A");
    EXPECT_EQ(w.TxtCommentaire->text(), "B");
}

TEST_F(DocumentTest, IncorrectFiles) {
    Form1& w = start();
    w.selectSymbology(Symbology::Code128);
    // Tags are compared exactly, so lowercase "ean13" is incorrect and Code 128 stays selected.
    open(writeFile("lower.cba", "ean13|123456789012|t|c\r\n"));
    EXPECT_EQ(dialogs.messages(), QStringList({"incorrect file"}));
    EXPECT_TRUE(w.RadioButtonCode128->isChecked());

    // 13 digits: the window has already switched to EAN 13, with an empty code.
    type("XYZ");
    // A 13-digit code, check digit included, is refused after the tag has already switched the
    // window to EAN 13 and cleared the code.
    open(writeFile("thirteen.cba", "EAN13|1234567890128|t|c\r\n"));
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().last(), "incorrect file");
    EXPECT_TRUE(w.RadioButtonEAN13->isChecked());
    EXPECT_TRUE(code().isEmpty());
    EXPECT_EQ(w.ToolStripStatusLabel1->text(), "thirteen.cba");

    // Saving 5 digits shows the EAN message and still writes; reopening is incorrect.
    type("12345");
    // The save warns that five digits are too few for an EAN 13 code but writes the document
    // anyway, with the placeholders for the title and comment.
    saveAs(dir.filePath("five.cba"));
    EXPECT_EQ(readFile(dir.filePath("five.cba")),
              "EAN13|12345|Type a title here|Type a comment here\r\n");
    EXPECT_TRUE(dialogs.messages().last().startsWith("For an EAN 13 code"));
    open(dir.filePath("five.cba"));
    EXPECT_EQ(dialogs.messages().last(), "incorrect file");
}

TEST_F(DocumentTest, ShortGarbageAndBinaryFilesNeverCrash) {
    Form1& w = start();
    // Two fields still set the symbology and the code.
    open(writeFile("two.cba", "CODE128|HELLO\r\n"));
    EXPECT_TRUE(w.RadioButtonCode128->isChecked());
    EXPECT_EQ(code(), "HELLO");
    EXPECT_TRUE(w.barcodeText().isEmpty());
    const int before = dialogs.messages().size();
    // An empty file, a missing file and a one-field file each add no message.
    open(writeFile("empty.cba", ""));
    open(dir.filePath("missing.cba"));
    open(writeFile("one.cba", "EAN13\r\n"));
    EXPECT_EQ(dialogs.messages().size(), before);

    // 4096 random bytes from seed 42, and then a NUL inside a field; the only requirement is that
    // the window survives.
    QByteArray binary(4096, '\0');
    QRandomGenerator rng(42);
    for (char& c : binary)
        c = static_cast<char>(rng.bounded(256));
    open(writeFile("binary.cba", binary));
    open(writeFile("nul.cba", QByteArray("CODE128|A\0B|t|c\r\n", 18)));
    EXPECT_TRUE(w.isVisible());
    // Cancelling changes nothing.
    const QString chex = store->get("CHEX");
    // An empty script answers the file dialog as cancelled, and CHEX keeps its value.
    dialogs.files.clear();
    w.OpenToolStripMenuItem_Click();
    EXPECT_EQ(store->get("CHEX"), chex);
}

TEST_F(DocumentTest, FailedSaveReportsAndKeepsTheOldFile) {
    Form1& w = start();
    type("123456789012");
    const QString path = writeFile("old.cba", "EAN8|1234567|old|doc\r\n");
    saveAs(dir.filePath("no/such/folder/x.cba"));
    ASSERT_EQ(dialogs.shown.back().kind, "message");
    EXPECT_EQ(dialogs.shown.back().title, "Barcode EAN13");
    EXPECT_EQ(dialogs.shown.back().icon, platform::MessageIcon::Information);
    // The failure is shown as an information message titled after the current symbology, with the
    // system's error number in its text. The unrelated old.cba must stay intact.
    EXPECT_TRUE(dialogs.shown.back().text.contains(" - Erreur no "));
    (void)w;
    EXPECT_EQ(readFile(path), "EAN8|1234567|old|doc\r\n");
}

// Save as over a good document on a full disk: the failure is reported with the system's
// reason and the document stays byte for byte.
TEST_F(DocumentTest, FullDiskKeepsTheOldDocument) {
    testing_support::FullDisk disk;
    // The test needs a small full file system and is skipped where none can be mounted.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QByteArray old = "EAN8|1234567|old|doc\r\n";
    ASSERT_TRUE(disk.put("label.cba", old));
    ASSERT_TRUE(disk.fill());
    Form1& w = start();
    type("123456789012");
    // A 90-character title makes the new document larger than the old one.
    w.TxtTitre->setText(QString(90, QLatin1Char('T')));
    saveAs(disk.filePath("label.cba"));
    ASSERT_EQ(dialogs.shown.back().kind, "message");
    EXPECT_TRUE(dialogs.shown.back().text.contains("No space left on device"))
        << dialogs.shown.back().text.toStdString();
    // unchanged returns "" when the file still holds exactly the old bytes.
    EXPECT_EQ(disk.unchanged("label.cba", old), "");
}

// A QR Code's text keeps its spaces and any character through Save as and Open; a "|" in it
// does not split the line.
TEST_F(DocumentTest, MatrixTextsKeepEveryCharacter) {
    Form1& w = start();
    // Spaces, a bar, an en dash and an ö, none of which a linear type keeps.
    const QString text = QString::fromUtf8("Box 12 | Regal 7 \xE2\x80\x93 K\xC3\xB6ln");
    w.selectSymbology(Symbology::QrCode);
    w.Combo_Code->setFocus();
    type(text);
    w.TxtTitre->setText("Shelf");
    w.TxtCommentaire->setText("");
    saveAs(dir.filePath("q.cba"));
    // The code is stored as percent-encoded UTF-8: a space becomes %20, the bar %7C and the en
    // dash %E2%80%93, so the bar cannot split the line.
    EXPECT_EQ(readFile(dir.filePath("q.cba")).toStdString(),
              "QRCODE|Box%2012%20%7C%20Regal%207%20%E2%80%93%20K%C3%B6ln|Shelf|\r\n");
    // Unlike Code 128, a QR Code keeps its spaces, so no notice about removed spaces appears.
    EXPECT_FALSE(w.ToolStripStatusLabel1->text().contains("spaces"));
    w.selectSymbology(Symbology::Ean13);
    open(dir.filePath("q.cba"));
    EXPECT_TRUE(w.RadioButtonQrCode->isChecked());
    EXPECT_EQ(code(), text);
    EXPECT_TRUE(w.barcodeShown());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
