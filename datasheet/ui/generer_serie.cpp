/*
 * Dialog that fills a data sheet with a numbered series. It reads type, copies, prefix, From, To
 * and suffix from its controls into series::Inputs and lets the series rules check them. It then
 * either replaces every row with generated codes or numbers the Titre or Commentaire column of the
 * existing rows. The chosen type is written straight into a string the caller owns, and
 * GenererSerie_Load selects that stored type again. Messages and confirmations go through
 * platform::Dialogs, and help through the main window link.
 */
#include "datasheet/ui/generer_serie.h"

#include "datasheet/data_sheet.h"
#include "datasheet/series.h"
#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/code_entry_link.h"
#include "symbology/symbology.h"

#include <QKeyEvent>

using datasheet::Column;
namespace series = datasheet::series;

namespace {

// From and To take only digits from the keyboard; control keys (Backspace, the clipboard's
// shortcuts) still work.
class DigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // A printable first character that is not an ASCII digit is swallowed, so 'a' (97)
            // never reaches the field. Backspace (8), shortcuts whose text is a control character,
            // and keys with empty text such as arrows pass. Only the first character is tested.
            if (!text.isEmpty() && text[0].unicode() >= 32 && (text[0] < u'0' || text[0] > u'9'))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QIcon picture(const char* name) {
    return QIcon(platform::appFile(QStringLiteral("images/") + QLatin1String(name)));
}

} // namespace

GenererSerie::GenererSerie(datasheet::DataSheet& sheet, QString& typeCodeCourant,
                           settings::CodeEntryLink& main, platform::Dialogs& dialogs,
                           QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sheet(sheet), m_typeCodeCourant(typeCodeCourant), m_main(main), m_dialogs(dialogs) {
    // setupUi creates every widget used below, so it must come first.
    setupUi(this);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(250, 238, 197));
    setPalette(p);
    setAutoFillBackground(true);

    // The lists and limits come from the symbology table and the series rules, the
    // pictures from the application folder.
    for (const symbology::Descriptor& d : symbology::all())
        ComboType->addItem(QString::fromLatin1(d.sheetTag));
    // The empty selection is set before currentIndexChanged is connected, so it does not overwrite
    // the caller's m_typeCodeCourant.
    ComboType->setCurrentIndex(-1);
    NumericNombre->setRange(series::kMinCopies, series::kMaxCopies);
    NumericNombre->setValue(1);
    TxtPrefixe->setMaxLength(series::kMaxAffixLength);
    TxtSuffixe->setMaxLength(series::kMaxAffixLength);
    TxtDe->setMaxLength(series::kMaxBoundLength);
    TxtA->setMaxLength(series::kMaxBoundLength);
    // One filter, owned by the dialog, serves both fields and is deleted with it.
    auto* digits = new DigitsOnly(this);
    TxtDe->installEventFilter(digits);
    TxtA->installEventFilter(digits);
    for (QPushButton* b : {ButtonGenererCodes, ButtonGenererTitres, ButtonGenererCommentaires})
        b->setStyleSheet(QStringLiteral(
            "QPushButton { color: #1b2a3a; border: 1px solid #9a8a55; border-radius: 3px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffdf3,"
            " stop:0.5 #f3e3ad, stop:1 #e0c675); }"
            "QPushButton:pressed { background: #e0c675; }"));
    ButtonAide->setIcon(picture("help.png"));
    PictureBox1->setPixmap(picture("generator.png").pixmap(48, 48));

    // Every index change writes the text into the caller's string, so the chosen type outlives the
    // dialog.
    connect(ComboType, &QComboBox::currentIndexChanged, this,
            [this] { m_typeCodeCourant = ComboType->currentText(); });
    connect(ButtonGenererCodes, &QPushButton::clicked, this,
            &GenererSerie::ButtonGenererCodes_Click);
    connect(ButtonGenererTitres, &QPushButton::clicked, this,
            &GenererSerie::ButtonGenererTitres_Click);
    connect(ButtonGenererCommentaires, &QPushButton::clicked, this,
            &GenererSerie::ButtonGenererCommentaires_Click);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonAide, &QPushButton::clicked, this,
            [this] { m_main.openHelp(QStringLiteral("html/GenererCodes.htm")); });
}

void GenererSerie::GenererSerie_Load() {
    // A stored type missing from the list gives findText -1, which leaves no type selected.
    ComboType->setCurrentIndex(ComboType->findText(m_typeCodeCourant));
}

series::Inputs GenererSerie::inputs() const {
    series::Inputs in;
    // No selection gives an empty type for the series rules to judge.
    in.type = ComboType->currentIndex() >= 0 ? ComboType->currentText() : QString();
    // Emptied by the user, the box has no copies text.
    in.copies =
        NumericNombre->cleanText().isEmpty() ? QString() : QString::number(NumericNombre->value());
    in.prefix = TxtPrefixe->text();
    in.from = TxtDe->text();
    in.to = TxtA->text();
    in.suffix = TxtSuffixe->text();
    return in;
}

void GenererSerie::tell(const QString& text) {
    m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle), text,
                      platform::MessageIcon::None);
}

// Replaces the whole sheet with one row per number of the range.
void GenererSerie::ButtonGenererCodes_Click() {
    series::Inputs in = inputs();
    const series::Outcome outcome = series::checkCodes(in);
    // Nothing ends silently; any other outcome except Generated is shown to the user.
    if (outcome == series::Outcome::Nothing)
        return;
    if (outcome != series::Outcome::Generated) {
        tell(series::message(outcome));
        return;
    }
    // An empty copies box defaults to 1, both on screen and in the inputs passed to codeRows.
    if (in.copies.isEmpty()) {
        NumericNombre->setValue(1);
        // The value may already be 1 while the text is empty.
        if (auto* text = NumericNombre->findChild<QLineEdit*>())
            text->setText(QStringLiteral("1"));
        in.copies = QStringLiteral("1");
    }
    // Confirmation is asked only when the sheet has rows; declining leaves the sheet untouched.
    if (!m_sheet.empty() && !m_dialogs.ask(this, QString::fromLatin1(product::kMessageTitle),
                                           QString::fromLatin1(series::kDeleteAllRows),
                                           platform::MessageIcon::Question, true))
        return;
    m_sheet.replaceRows(series::codeRows(in));
}

void GenererSerie::numberRows(int column) {
    // Unlike code generation, an empty copies box is not filled here, and every outcome but
    // Generated, Nothing included, gives a message.
    const series::Outcome outcome = series::numberRows(m_sheet, Column(column), inputs());
    if (outcome != series::Outcome::Generated)
        tell(series::message(outcome));
}

void GenererSerie::ButtonGenererTitres_Click() {
    numberRows(int(Column::Titre));
}

void GenererSerie::ButtonGenererCommentaires_Click() {
    numberRows(int(Column::Commentaire));
}
