// The main window's code entry: the symbology buttons, the entry field and its history,
// the barcode shown with its check digit or human-readable line, title and comment, and the
// number of labels.

#include "app/main_window.h"
#include "app/main_window_parts.h"

#include "app/code_entry.h"
#include "app/code_history.h"
#include "app/code_line_edit.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/printers.h"
#include "platform/product.h"
#include "printing/image_export.h"
#include "printing/label_painter.h"
#include "printing/printer_setup.h"
#include "printing/ui/barcode_view.h"
#include "printing/ui/first_label_map.h"
#include "settings/colour_text.h"
#include "settings/number_text.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "settings/ui/stock_refusal.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <chrono>

using namespace main_window;

namespace {

// The title line starts out holding this text; RadioButton_CheckedChanged keeps a line that still
// shows it, and colourLines greys it.
const char* const kTitlePlaceholder = "Type a title here";
const char* const kCommentPlaceholder = "Type a comment here";

} // namespace

// The symbology buttons and what each selects.
std::array<Form1::SymbologyButton, symbology::kSymbologyCount> Form1::symbologyButtons() const {
    // Pairs each radio button with the symbology it selects. connectEntry, selectSymbology and
    // applySetup all walk this list, and its size is fixed at kSymbologyCount.
    return {{{RadioButtonEAN8, Symbology::Ean8},
             {RadioButtonEAN13, Symbology::Ean13},
             {RadioButtonEAN128, Symbology::Ean128},
             {RadioButtonCode128, Symbology::Code128},
             {RadioButtonQrCode, Symbology::QrCode},
             {RadioButtonDataMatrix, Symbology::DataMatrix},
             {RadioButtonGs1DataMatrix, Symbology::Gs1DataMatrix},
             {RadioButtonGs1DigitalLink, Symbology::Gs1DigitalLink}}};
}

// Each button forwards toggled with its own symbology captured. A switch emits twice, once for the
// button unticked and once for the one ticked, and RadioButton_CheckedChanged acts only on the
// ticked one.
void Form1::connectEntry() {
    for (const SymbologyButton& r : symbologyButtons()) {
        const Symbology s = r.symbology;
        connect(r.button, &QRadioButton::toggled, this,
                [this, s](bool checked) { RadioButton_CheckedChanged(s, checked); });
    }

    // Typed text never joins the list by itself; codes enter only through addToHistory, after the
    // store has taken them.
    Combo_Code->setInsertPolicy(QComboBox::NoInsert);
    Combo_Code->setMaxCount(code_history::kSlots); // the list mirrors the stored history
    // The history stays in the drop-down list: no completion pop-up that would take the
    // keys after every barcode.
    Combo_Code->setCompleter(nullptr);
    // The combo's line edit is used as a CodeLineEdit. Its rules check each keystroke and paste
    // against the current symbology and m_maxLength.
    auto* line = static_cast<CodeLineEdit*>(Combo_Code->lineEdit());
    // The typing and paste rules pass the line's length and the length of its selection, so
    // code_entry can count what the new text would replace. The third rule runs pressValidate, and
    // the fourth hands the Delete key to Combo_Code_KeyPress_Delete.
    line->setRules({
        [this, line](const QString& typed) {
            return code_entry::typingAccepted(m_symbology, typed, line->text().size(),
                                              line->selectedText().size(), m_maxLength);
        },
        [this, line](const QString& clipboard) {
            return code_entry::pastedText(clipboard, line->text().size(),
                                          line->selectedText().size(), m_maxLength);
        },
        [this] { pressValidate(); },
        [this] { return Combo_Code_KeyPress_Delete(); },
    });
    connect(ButtonCodeAleatoire, &QPushButton::clicked, this, &Form1::ButtonCodeAleatoire_Click);
    connect(ButtonValider, &QPushButton::clicked, this, &Form1::ButtonValider_Click);
    connect(Combo_Code, &QComboBox::editTextChanged, this, &Form1::Combo_Code_TextChanged);

    // A context action on the barcode area, which copies it as text and, when a barcode is shown,
    // as pictures.
    auto* copy = new QAction(QStringLiteral("Copy barcode"), RichTextBox1);
    RichTextBox1->addAction(copy);
    connect(copy, &QAction::triggered, this, &Form1::CopyBarcode_Click);

    TxtTitre->setMaxLength(printing::kMaxTextLength);
    TxtCommentaire->setMaxLength(printing::kMaxTextLength);
    // Both lines start out holding their placeholder as real text. RadioButton_CheckedChanged and
    // colourLines compare against that text.
    TxtTitre->setText(titlePlaceholder());
    TxtCommentaire->setText(commentPlaceholder());
    // Entering a line that shows its placeholder empties it, for good; the same words stay
    // as a grey hint of the empty line, so the lines still say what they are for.
    TxtTitre->setPlaceholderText(titlePlaceholder());
    TxtCommentaire->setPlaceholderText(commentPlaceholder());
    // The window filters the events of both lines. The grey hint uses kDarkGray, the same grey
    // colourLines gives a placeholder held as text, so the two look alike.
    for (QLineEdit* line : {TxtTitre, TxtCommentaire}) {
        line->installEventFilter(this);
        QPalette p = line->palette();
        p.setColor(QPalette::PlaceholderText, kDarkGray);
        line->setPalette(p);
    }
    // Any edit recolours both lines.
    connect(TxtTitre, &QLineEdit::textChanged, this, [this] { colourLines(); });
    connect(TxtCommentaire, &QLineEdit::textChanged, this, [this] { colourLines(); });

    // The spin boxes store their values when editing ends, not at every step.
    connect(ListNbCodeBarres, &QSpinBox::editingFinished, this, &Form1::ListNbCodeBarres_Leave);
    connect(ListPremiereEtiquette, &QSpinBox::editingFinished, this,
            &Form1::ListPremiereEtiquette_Leave);
    connect(ButtonCartePlanche, &QPushButton::clicked, this, &Form1::ButtonCartePlanche_Click);
    // The Delete menu command is enabled here, because each feature enables its own entries.
    DeleteToolStripMenuItem->setEnabled(true);
    connect(DeleteToolStripMenuItem, &QAction::triggered, this,
            &Form1::DeleteToolStripMenuItem_Click);

    // The font maintenance buttons: one reports which barcode fonts are installed, and the others
    // register a font file from the program folder.
    connect(ButtonFontPresente, &QPushButton::clicked, this, &Form1::ButtonFontPresente_Click);
    connect(ButtonAddCode128, &QPushButton::clicked, this, [this] {
        platform::registerFontFile(appFile(symbology::fontFile(Symbology::Code128)));
    });
    connect(ButtonAddEan13, &QPushButton::clicked, this,
            [this] { platform::registerFontFile(appFile(symbology::fontFile(Symbology::Ean13))); });
}

QString Form1::titlePlaceholder() {
    return QString::fromLatin1(kTitlePlaceholder);
}

QString Form1::commentPlaceholder() {
    return QString::fromLatin1(kCommentPlaceholder);
}

// Ticks the matching button. Ticking a button that is already ticked emits no toggled signal, so
// the set-up does not run again and the typed code stays.
void Form1::selectSymbology(Symbology s) {
    for (const SymbologyButton& r : symbologyButtons()) {
        if (r.symbology == s)
            r.button->setChecked(true);
    }
}

// Runs once per switch, for the newly ticked button. It empties the code, clears any title or
// comment the user typed unless its box asks to remember it, clears the barcode, then applies the
// new symbology's set-up.
void Form1::RadioButton_CheckedChanged(Symbology s, bool checked) {
    if (!checked)
        return;
    // m_symbology is set before the entry field is emptied, so the Combo_Code_TextChanged that the
    // emptying triggers reads the new symbology.
    m_symbology = s;
    ButtonValider->setVisible(false);
    Combo_Code->setEditText(QString());
    LabelCleControle->clear();
    if (TxtTitre->text() != titlePlaceholder() && !CheckBox1->isChecked())
        TxtTitre->clear();
    if (TxtCommentaire->text() != commentPlaceholder() && !CheckBox2->isChecked())
        TxtCommentaire->clear();
    // m_symbology is already the new one here, so the empty barcode records the new symbology.
    clearBarcode();
    applySetup(s);
}

// One symbology's column of the set-up table.
void Form1::applySetup(Symbology s) {
    // The symbology's row of the set-up table gives the hint, the longest typed code and the
    // status bar texts.
    const symbology::Descriptor& setup = symbology::describe(s);
    Label2->setText(QString::fromLatin1(setup.hint));
    // The typing and paste rules read this limit.
    m_maxLength = setup.maxTyped;
    ToolStripTypeCode->setText(QString::fromLatin1(setup.statusType));
    ToolStripStatusDigits->setText(QString::fromLatin1(setup.statusDigits));
    // EAN codes show the check digit label. Other symbologies get the Validate button instead,
    // enabled only once the text reaches shortestCode.
    const bool ean = symbology::isEan(s);
    Label1->setVisible(ean);
    LabelCleControle->setVisible(ean);
    ButtonValider->setVisible(!ean);
    ButtonValider->setEnabled(Combo_Code->currentText().size() >= code_entry::shortestCode(s));
    // The caption line shows for symbologies with a caption and for those that take GS1 data.
    TextBox_CodeDessous->setVisible(setup.caption || symbology::takesGs1(s));
    // The selected symbology's button is drawn bold, and all the others plain.
    for (const SymbologyButton& r : symbologyButtons()) {
        QFont f = r.button->font();
        f.setBold(r.symbology == s);
        r.button->setFont(f);
    }
    Combo_Code->setFocus();
}

// EAN codes build at once: when the text reaches exactly the table's typedLength, the check digit
// is shown and the barcode made. Any other length leaves the label and barcode as they were. Other
// symbologies wait for Validate, which is enabled from shortestCode characters on.
void Form1::Combo_Code_TextChanged(const QString& text) {
    if (symbology::isEan(m_symbology)) {
        ButtonValider->setVisible(false);
        if (text.size() == symbology::describe(m_symbology).typedLength) {
            LabelCleControle->setText(symbology::checkDigit(m_symbology, text));
            creerCodebarre();
        }
        return;
    }
    ButtonValider->setVisible(true);
    ButtonValider->setEnabled(text.size() >= code_entry::shortestCode(m_symbology));
}

// The Delete key on a history entry (picked from the list, wholly selected or with
// nothing selected) offers to remove it. True when the key was taken.
bool Form1::Combo_Code_KeyPress_Delete() {
    // The key is taken only when a history item is current, its text equals the line's text, and
    // the line has either no selection or the whole text selected.
    const int index = Combo_Code->currentIndex();
    const QLineEdit* line = Combo_Code->lineEdit();
    if (index < 0 || Combo_Code->itemText(index) != line->text() ||
        (line->hasSelectedText() && line->selectedText() != line->text()))
        return false;
    removeHistoryItem();
    return true;
}

// Asks before removing. The store is changed first, so when it fails the list keeps the item and
// stays the same as the store.
void Form1::removeHistoryItem() {
    const int index = Combo_Code->currentIndex();
    const QString item = Combo_Code->itemText(index);
    if (!m_dialogs.question(this, QString::fromLatin1(product::kMessageTitle),
                            QStringLiteral("Remove ") + item + QStringLiteral(" from the list ?")))
        return;
    try {
        code_history::remove(m_store, item);
    } catch (...) {
        return; // the history is a convenience: a store failure goes unreported
    }
    // Removing the current item must not change what the user typed.
    const QString typed = Combo_Code->currentText();
    // Removing the current item makes another item current, and that item's text would replace the
    // typed one. Blocking the signals also keeps Combo_Code_TextChanged from rebuilding the
    // barcode, and index -1 leaves no item current before the typed text is restored.
    const QSignalBlocker quiet(Combo_Code);
    Combo_Code->removeItem(index);
    Combo_Code->setCurrentIndex(-1);
    Combo_Code->setEditText(typed);
}

// When the store fails or does not add the code, the list is left as it is. Otherwise the code is
// put at the top of the list.
void Form1::addToHistory(const QString& code) {
    bool added = false;
    try {
        added = code_history::add(m_store, code);
    } catch (...) {
        return;
    }
    if (!added)
        return;
    const QString typed = Combo_Code->currentText();
    const QSignalBlocker quiet(Combo_Code);
    // Inserting into an empty list makes the new item current and replaces the edit text, so the
    // typed text is put back.
    Combo_Code->insertItem(0, code);
    if (Combo_Code->currentText() != typed)
        Combo_Code->setEditText(typed);
}

// Builds the barcode from the entry field. An empty field changes nothing, and an EAN code of the
// wrong length only raises a message. An empty result clears the barcode area. On success the
// barcode is shown, the status bar is updated and the code joins the history.
void Form1::creerCodebarre() {
    const QString code = Combo_Code->currentText();
    if (code.isEmpty())
        return;
    const symbology::Descriptor& setup = symbology::describe(m_symbology);
    if (symbology::isEan(m_symbology) && code.size() != setup.typedLength) {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          QStringLiteral("For an %1 code you must enter %2 digits (the control "
                                         "key will be automatically calculated)")
                              .arg(QString::fromLatin1(setup.statusType))
                              .arg(setup.typedLength),
                          platform::MessageIcon::Information);
        return;
    }
    const printing::ShownBarcode shown =
        printing::makeShownBarcode(m_symbology, code, RichTextBox1, matrixOptions());
    // The glyph string is stored even when it is empty.
    TxtChaine->setText(shown.glyphs);
    // An empty result for a matrix symbology or GS1 data gets the symbology's own explanation of
    // the refusal.
    if (shown.isEmpty() && (shown.matrix || symbology::takesGs1(m_symbology))) {
        // Too long, or data the symbology refuses (GS1 data names the AI and its fault).
        clearBarcode();
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          symbology::refusal(m_symbology, code, matrixOptions()),
                          platform::MessageIcon::Warning);
        return;
    }
    if (shown.isEmpty()) {
        // A refused character: nothing is shown, so nothing stale can be printed. An EAN
        // code still joins the history; a Code 128 code does not.
        clearBarcode();
        if (symbology::isEan(m_symbology))
            addToHistory(code);
        return;
    }
    // Printing and the other windows read the font family from FONTCOURANTE.
    FONTCOURANTE = shown.fontFamily;
    showBarcode(shown);
    ToolStripTypeCode->setText(QString::fromLatin1(setup.statusType));
    // The digits field comes from the table for EAN, from matrixStatus for two-dimensional
    // symbols, and from code128Digits for the rest.
    ToolStripStatusDigits->setText(
        symbology::isEan(m_symbology) ? QString::fromLatin1(setup.statusDigits)
        : shown.isMatrix()            ? code_entry::matrixStatus(*shown.matrix, code)
                                      : code_entry::code128Digits(code));
    // The tooltip counts the characters typed: a 13-character code reads "13 digits".
    setTip(TextBox_CodeDessous, QString::number(code.size()) + QStringLiteral(" digits"));
    addToHistory(code);
}

// Draws `shown` in the barcode area, with its caption line under it (the Code 128 family,
// GS1 data).
void Form1::showBarcode(const printing::ShownBarcode& shown) {
    // Stored first, so barcodeTag, shownBarcode and printing see the barcode that is drawn.
    m_shown = shown;
    if (shown.isMatrix()) {
        // GS1 data keeps a line under the symbol for its caption.
        const int below = shown.caption.isEmpty() ? 0 : printing::kMatrixCaptionPx;
        // The larger dimension plus a quiet zone on each side: 21 columns by 21 rows with 2 quiet
        // modules gives 25.
        const int side = std::max(shown.matrix->columns, shown.matrix->rows) + 2 * shown.quietModules;
        RichTextBox1->showMatrix(
            shown.matrix, shown.quietModules, printing::shownMatrixModulePx(side, below),
            settings::colourFromText(COULEUR_CODE_BARRE), shown.typedCode, below);
    } else {
        RichTextBox1->showGlyphs(shown.glyphs, shown.fontFamily, shown.pointSize,
                                 settings::colourFromText(COULEUR_CODE_BARRE));
    }
    // The caption is placed captionTopPx below the top of the barcode area and raised so that it
    // draws over it.
    if (!shown.caption.isEmpty()) {
        TextBox_CodeDessous->setText(shown.caption);
        TextBox_CodeDessous->setFont(namedFont("Tahoma", shown.captionPoints));
        TextBox_CodeDessous->move(TextBox_CodeDessous->x(), RichTextBox1->y() + shown.captionTopPx);
        TextBox_CodeDessous->raise();
    }
}

// The store is read on every call, so a changed Digital Link domain applies to the next barcode.
symbology::MatrixOptions Form1::matrixOptions() const {
    symbology::MatrixOptions options;
    options.linkDomain = settings::read(m_store, settings::entries::kLinkDomain);
    return options;
}

// Empties what is shown but keeps the current symbology in m_shown. The entry field, title and
// comment are left as they are.
void Form1::clearBarcode() {
    m_shown = printing::ShownBarcode{};
    m_shown.symbology = m_symbology;
    RichTextBox1->clear();
    TextBox_CodeDessous->clear();
    LabelCleControle->clear();
}

QString Form1::barcodeText() const {
    return RichTextBox1->toPlainText();
}

void Form1::ButtonValider_Click() {
    creerCodebarre();
}

// Reseeded from the clock at each press. EAN codes of full length then build through
// Combo_Code_TextChanged, and other symbologies through Validate.
void Form1::ButtonCodeAleatoire_Click() {
    m_random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    Combo_Code->setEditText(code_entry::randomCode(m_symbology, m_random));
    if (!symbology::isEan(m_symbology))
        ButtonValider_Click();
}

// Copies the area's text first. When a barcode is shown, every format the copy put on the
// clipboard is carried into a new QMimeData, and the pictures are added to it.
void Form1::CopyBarcode_Click() {
    RichTextBox1->selectAll();
    RichTextBox1->copy();
    if (!m_shown.isEmpty()) {
        // The barcode fonts are ours alone: another program pasting the text shows letters.
        // The barcode goes with it as a picture, at the screen's resolution and, as PNG, at
        // 300 dpi, drawn as the image export draws it (whole-pixel modules).
        QClipboard* clipboard = QGuiApplication::clipboard();
        auto* data = new QMimeData;
        if (const QMimeData* text = clipboard->mimeData()) {
            for (const QString& format : text->formats())
                data->setData(format, text->data(format));
        }
        const QColor colour = settings::colourFromText(COULEUR_CODE_BARRE);
        // Uses the screen's logical horizontal resolution, or 96 when the window has no screen.
        const int screenDpi = qRound(screen() ? screen()->logicalDotsPerInchX() : 96.0);
        const QImage image =
            printing::renderBarcodeImage(printing::exportInput(m_shown, colour, screenDpi));
        // Each picture is added only when it was made: a null image is skipped, and the PNG only
        // when encoding succeeds.
        if (!image.isNull())
            data->setImageData(image);
        QByteArray png;
        if (printing::encodeBarcodeImage(printing::exportInput(m_shown, colour, kClipboardPngDpi),
                                         QStringLiteral("png"), png))
            data->setData(QStringLiteral("image/png"), png);
        clipboard->setMimeData(data);
    }
    // The copy leaves no selection on the barcode.
    QTextCursor cursor = RichTextBox1->textCursor();
    cursor.clearSelection();
    RichTextBox1->setTextCursor(cursor);
}

// Clears the code, the barcode and every title or comment whose box is not ticked, placeholder
// text included.
void Form1::DeleteToolStripMenuItem_Click() {
    Combo_Code->setEditText(QString());
    clearBarcode();
    if (!CheckBox1->isChecked())
        TxtTitre->clear();
    if (!CheckBox2->isChecked())
        TxtCommentaire->clear();
}

// Copies the count into the settings record, then saves only that field.
void Form1::ListNbCodeBarres_Leave() {
    NBCODE_BARRES = ListNbCodeBarres->value();
    settings::saveField(m_store, *this, &SettingsRecord::NBCODE_BARRES);
}

void Form1::ListPremiereEtiquette_Leave() {
    settings::rememberFirstLabel(m_store, *this, ListPremiereEtiquette->value());
}

// Checks the label stock first. The map shows the sheet as it would print on the printer that
// printing would choose. On acceptance it sets the first label and remembers it as leaving the
// field would.
void Form1::ButtonCartePlanche_Click() {
    if (!settings_ui::stockUsable(*this, m_dialogs, this))
        return;
    // The sheet as the print lays it out on the printer it would go to; without one, for PDF.
    printing::PrintJobSettings pj = settings::printJobSettings(*this);
    const platform::Printers printers = platform::installedPrinters();
    pj.IMPRIMANTE =
        printing::printerToUse(IMPRIMANTE, printers.names, printers.defaultName).printer;
    const printing::SheetJob job = currentSheetJob();
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, pj);
    printing_ui::FirstLabelDialog map(printing::sheetGrid(job, &printer).sheet,
                                      ListPremiereEtiquette->value(), this);
    if (m_dialogs.exec(map) != QDialog::Accepted)
        return;
    ListPremiereEtiquette->setValue(map.first());
    ListPremiereEtiquette_Leave();
}

void Form1::ButtonFontPresente_Click() {
    // One message per font family, saying whether that family is installed.
    for (const char* family : {"code 128", "CODE EAN13"}) {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          platform::FontInstallee(QString::fromLatin1(family))
                              ? QStringLiteral("True")
                              : QStringLiteral("False"),
                          platform::MessageIcon::Information);
    }
}

// Title and comment: grey while they show their placeholder.
void Form1::colourLines() {
    // The colour is held by reference to the record's field, so each call reads the current
    // setting.
    const struct {
        QLineEdit* line;
        QString placeholder;
        const QString& colour;
    } lines[] = {{TxtTitre, titlePlaceholder(), COULEUR_TITRE},
                 {TxtCommentaire, commentPlaceholder(), COULEUR_COMMENTAIRE}};
    for (const auto& l : lines)
        setTextColour(l.line, l.line->text() == l.placeholder ? kDarkGray
                                                              : settings::colourFromText(l.colour));
}
