#include "datasheet/ui/generer_serie.h"

#include "datasheet/data_sheet.h"
#include "datasheet/series.h"
#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/code_entry_link.h"
#include "symbology/symbology.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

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
    setObjectName(QStringLiteral("GenererSerie"));
    setWindowTitle(QStringLiteral("Code series generator"));
    setFixedSize(680, 331);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(250, 238, 197));
    setPalette(p);
    setAutoFillBackground(true);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(9);
    setFont(verdana);

    auto label = [](QWidget* parent, const char* text, QPoint at, bool blue = false) {
        auto* l = new QLabel(QString::fromLatin1(text), parent);
        l->move(at);
        if (blue)
            l->setStyleSheet(QStringLiteral("color: blue;"));
        return l;
    };
    label(this, "Barcode type", {27, 20});
    ComboType = new QComboBox(this);
    ComboType->setObjectName(QStringLiteral("ComboType"));
    ComboType->setEditable(false);
    for (const symbology::Descriptor& d : symbology::all())
        ComboType->addItem(QString::fromLatin1(d.sheetTag));
    ComboType->setCurrentIndex(-1);
    ComboType->setGeometry(30, 40, 149, 24);

    label(this, "Number of barcode", {307, 22});
    NumericNombre = new QSpinBox(this);
    NumericNombre->setObjectName(QStringLiteral("NumericNombre"));
    NumericNombre->setRange(series::kMinCopies, series::kMaxCopies);
    NumericNombre->setValue(1);
    NumericNombre->setGeometry(321, 43, 92, 21);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(29, 86, 384, 184);
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { background: gainsboro; border: none; }"));
    auto box = [this](QLineEdit*& e, const char* name, QRect at, int maxLength) {
        e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(at);
        e->setAlignment(Qt::AlignCenter);
        e->setMaxLength(maxLength);
    };
    label(GroupBox1, "Prefix", {54, 12}, true);
    box(TxtPrefixe, "TxtPrefixe", {54, 31, 265, 22}, series::kMaxAffixLength);
    label(GroupBox1, "From", {54, 86}, true);
    box(TxtDe, "TxtDe", {98, 83, 78, 22}, series::kMaxBoundLength);
    label(GroupBox1, "To", {210, 86}, true);
    box(TxtA, "TxtA", {235, 83, 84, 22}, series::kMaxBoundLength);
    label(GroupBox1, "Suffix", {54, 126}, true);
    box(TxtSuffixe, "TxtSuffixe", {54, 145, 265, 22}, series::kMaxAffixLength);
    auto* digits = new DigitsOnly(this);
    TxtDe->installEventFilter(digits);
    TxtA->installEventFilter(digits);

    auto command = [this](QPushButton*& b, const char* name, const char* text, QRect at) {
        b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        b->setAutoDefault(false);
    };
    command(ButtonGenererCodes, "ButtonGenererCodes", "Generate Codes >>", {439, 85, 216, 35});
    command(ButtonGenererTitres, "ButtonGenererTitres", "Generate Titles >>", {439, 157, 216, 36});
    command(ButtonGenererCommentaires, "ButtonGenererCommentaires", "Generate Comment >>",
            {439, 225, 216, 42});
    for (QPushButton* b : {ButtonGenererCodes, ButtonGenererTitres, ButtonGenererCommentaires}) {
        QFont bold = verdana;
        bold.setBold(true);
        b->setFont(bold);
        b->setStyleSheet(QStringLiteral(
            "QPushButton { color: #1b2a3a; border: 1px solid #9a8a55; border-radius: 3px;"
            " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffdf3,"
            " stop:0.5 #f3e3ad, stop:1 #e0c675); }"
            "QPushButton:pressed { background: #e0c675; }"));
    }
    command(ButtonFermer, "ButtonFermer", "Close", {30, 293, 175, 25});
    command(ButtonAide, "ButtonAide", "", {598, 287, 49, 37});
    ButtonAide->setIcon(picture("help.png"));
    ButtonAide->setIconSize(QSize(28, 28));
    ButtonAide->setFlat(true);
    PictureBox1 = new QLabel(this);
    PictureBox1->setObjectName(QStringLiteral("PictureBox1"));
    PictureBox1->setPixmap(picture("generator.png").pixmap(48, 48));
    PictureBox1->setGeometry(614, 10, 48, 48);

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
    ComboType->setCurrentIndex(ComboType->findText(m_typeCodeCourant));
}

series::Inputs GenererSerie::inputs() const {
    series::Inputs in;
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
    if (outcome == series::Outcome::Nothing)
        return;
    if (outcome != series::Outcome::Generated) {
        tell(series::message(outcome));
        return;
    }
    if (in.copies.isEmpty()) {
        NumericNombre->setValue(1);
        // The value may already be 1 while the text is empty.
        if (auto* text = NumericNombre->findChild<QLineEdit*>())
            text->setText(QStringLiteral("1"));
        in.copies = QStringLiteral("1");
    }
    if (!m_sheet.empty() && !m_dialogs.ask(this, QString::fromLatin1(product::kMessageTitle),
                                           QString::fromLatin1(series::kDeleteAllRows),
                                           platform::MessageIcon::Question, true))
        return;
    m_sheet.replaceRows(series::codeRows(in));
}

void GenererSerie::numberRows(int column) {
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
