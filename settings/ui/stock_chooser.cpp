#include "settings/ui/stock_chooser.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using printing::LabelStock;

namespace settings_ui {

namespace {

QString mm(double v) {
    return QString::number(std::round(v * 100.0) / 100.0, 'g', 6);
}

// The paper name of a size, or "custom".
QString paperName(double widthMm, double heightMm) {
    const double w = std::min(widthMm, heightMm);
    const double h = std::max(widthMm, heightMm);
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
    if (near(w, printing::kA4WidthMm) && near(h, printing::kA4HeightMm))
        return QStringLiteral("A4");
    if (near(w, printing::kA5WidthMm) && near(h, printing::kA5HeightMm))
        return QStringLiteral("A5");
    if (near(w, printing::kLetterWidthMm) && near(h, printing::kLetterHeightMm))
        return QStringLiteral("US-Letter");
    return QStringLiteral("custom");
}

QDoubleSpinBox* lengthBox(QWidget* parent, double value, double lo = 0, double hi = 2000) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(lo, hi);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

} // namespace

SheetDrawing::SheetDrawing(QWidget* parent) : QWidget(parent) {
    setMinimumSize(140, 180);
}

void SheetDrawing::setStock(const std::optional<LabelStock>& stock) {
    m_stock = stock;
    update();
}

// The paper in white on grey, its labels outlined, to scale and centred.
void SheetDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    if (!m_stock || m_stock->paperWidthMm <= 0 || m_stock->paperHeightMm <= 0)
        return;
    const LabelStock& s = *m_stock;
    const double scale = std::min((width() - 8) / s.paperWidthMm, (height() - 8) / s.paperHeightMm);
    const QSizeF paper(s.paperWidthMm * scale, s.paperHeightMm * scale);
    const QPointF at((width() - paper.width()) / 2, (height() - paper.height()) / 2);
    p.translate(at);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(QPointF(0, 0), paper));
    p.setPen(QPen(QColor(40, 90, 160), 1));
    p.setBrush(QColor(215, 230, 250));
    const double r = s.cornerRadiusMm * scale;
    const int labels = s.roll ? 1 : s.labelsPerSheet();
    for (int i = 0; i < labels; ++i) {
        const QRectF l = s.labelRectMm(i);
        p.drawRoundedRect(
            QRectF(l.x() * scale, l.y() * scale, l.width() * scale, l.height() * scale), r, r);
    }
}

CustomSheetDialog::CustomSheetDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Custom sheet"));
    TextNom = new QLineEdit(this);
    TextNom->setObjectName(QStringLiteral("TextNom"));
    TextNom->setPlaceholderText(QStringLiteral("Name of the sheet"));
    NumericPapierLargeur = lengthBox(this, printing::kA4WidthMm, 10);
    NumericPapierHauteur = lengthBox(this, printing::kA4HeightMm, 10);
    NumericLargeur = lengthBox(this, 70, 1);
    NumericHauteur = lengthBox(this, 37, 1);
    NumericRayon = lengthBox(this, 0, 0, 100);
    NumericGauche = lengthBox(this, 0);
    NumericHaut = lengthBox(this, 0.5);
    NumericPasX = lengthBox(this, 70);
    NumericPasY = lengthBox(this, 37);
    NumericColonnes = new QSpinBox(this);
    NumericColonnes->setRange(1, 100);
    NumericColonnes->setValue(3);
    NumericLignes = new QSpinBox(this);
    NumericLignes->setRange(1, 200);
    NumericLignes->setValue(8);
    LabelProbleme = new QLabel(this);
    LabelProbleme->setWordWrap(true);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_drawing = new SheetDrawing(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), TextNom);
    form->addRow(QStringLiteral("Paper &width:"), NumericPapierLargeur);
    form->addRow(QStringLiteral("Paper &height:"), NumericPapierHauteur);
    form->addRow(QStringLiteral("&Label width:"), NumericLargeur);
    form->addRow(QStringLiteral("Label h&eight:"), NumericHauteur);
    form->addRow(QStringLiteral("Corner &radius:"), NumericRayon);
    form->addRow(QStringLiteral("&Columns:"), NumericColonnes);
    form->addRow(QStringLiteral("R&ows:"), NumericLignes);
    form->addRow(QStringLiteral("Left &offset:"), NumericGauche);
    form->addRow(QStringLiteral("&Top offset:"), NumericHaut);
    form->addRow(QStringLiteral("Hori&zontal pitch:"), NumericPasX);
    form->addRow(QStringLiteral("&Vertical pitch:"), NumericPasY);
    auto* fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addWidget(LabelProbleme);
    auto* row = new QHBoxLayout;
    row->addLayout(fields);
    row->addWidget(m_drawing, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(row);
    all->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QDoubleSpinBox* box :
         {NumericPapierLargeur, NumericPapierHauteur, NumericLargeur, NumericHauteur, NumericRayon,
          NumericGauche, NumericHaut, NumericPasX, NumericPasY})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CustomSheetDialog::update);
    for (QSpinBox* box : {NumericColonnes, NumericLignes})
        connect(box, &QSpinBox::valueChanged, this, &CustomSheetDialog::update);
    connect(TextNom, &QLineEdit::textChanged, this, &CustomSheetDialog::update);
    update();
}

LabelStock CustomSheetDialog::stock() const {
    LabelStock s;
    const QString name = TextNom->text().simplified();
    s.id = QStringLiteral("custom-") +
           name.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                  QStringLiteral("-"));
    s.maker = QStringLiteral("Custom");
    s.codes = QStringList{name};
    s.description = QStringLiteral("Custom sheet");
    s.paperWidthMm = NumericPapierLargeur->value();
    s.paperHeightMm = NumericPapierHauteur->value();
    s.paper = paperName(s.paperWidthMm, s.paperHeightMm);
    s.labelWidthMm = NumericLargeur->value();
    s.labelHeightMm = NumericHauteur->value();
    s.cornerRadiusMm = NumericRayon->value();
    s.columns = NumericColonnes->value();
    s.rows = NumericLignes->value();
    s.leftMm = NumericGauche->value();
    s.topMm = NumericHaut->value();
    s.hPitchMm = NumericPasX->value();
    s.vPitchMm = NumericPasY->value();
    return s;
}

// The drawing follows the figures; what is wrong with them is said under them.
void CustomSheetDialog::update() {
    const LabelStock s = stock();
    m_drawing->setStock(s);
    QString problem = printing::stockProblem(s);
    if (problem.isEmpty() && TextNom->text().trimmed().isEmpty())
        problem = QStringLiteral("give the sheet a name");
    LabelProbleme->setText(problem.isEmpty() ? QString()
                                             : QStringLiteral("Not yet: %1.").arg(problem));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

void CustomSheetDialog::done(int result) {
    if (result == QDialog::Accepted && !Buttons->button(QDialogButtonBox::Ok)->isEnabled())
        return;
    QDialog::done(result);
}

StockChooser::StockChooser(const printing::StockCatalogue& catalogue,
                           std::vector<LabelStock> custom, const printing::StockChoice& current,
                           QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_own(std::move(custom)), m_current(current) {
    setWindowTitle(QStringLiteral("Choose label stock"));
    TextRecherche = new QLineEdit(this);
    TextRecherche->setObjectName(QStringLiteral("TextRecherche"));
    TextRecherche->setPlaceholderText(
        QStringLiteral("Search by maker, code, label size (70x37) or layout (3x7)"));
    TextRecherche->setClearButtonEnabled(true);
    ListePlanches = new QTreeWidget(this);
    ListePlanches->setObjectName(QStringLiteral("ListePlanches"));
    ListePlanches->setHeaderLabels({QStringLiteral("Maker"), QStringLiteral("Code"),
                                    QStringLiteral("Label (mm)"), QStringLiteral("Layout"),
                                    QStringLiteral("Paper"), QStringLiteral("Description")});
    ListePlanches->setRootIsDecorated(false);
    ListePlanches->setUniformRowHeights(true);
    ListePlanches->setAllColumnsShowFocus(true);
    ListePlanches->header()->setStretchLastSection(true);
    DessinPlanche = new SheetDrawing(this);
    LabelDetails = new QLabel(this);
    LabelDetails->setWordWrap(true);
    LabelDetails->setMinimumWidth(180);
    ButtonPlanchePerso = new QPushButton(QStringLiteral("Custom &sheet…"), this);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* search = new QLabel(QStringLiteral("&Find:"), this);
    search->setBuddy(TextRecherche);

    auto* top = new QHBoxLayout;
    top->addWidget(search);
    top->addWidget(TextRecherche, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(DessinPlanche, 1);
    side->addWidget(LabelDetails);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ListePlanches, 3);
    middle->addLayout(side, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ButtonPlanchePerso);
    bottom->addStretch(1);
    bottom->addWidget(Buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(middle, 1);
    all->addLayout(bottom);
    resize(860, 520);

    connect(TextRecherche, &QLineEdit::textChanged, this, &StockChooser::fill);
    // The arrows move through the list while the search field keeps the focus; Return takes
    // the product selected.
    TextRecherche->installEventFilter(this);
    connect(ListePlanches, &QTreeWidget::currentItemChanged, this, &StockChooser::showSelected);
    connect(ListePlanches, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(ButtonPlanchePerso, &QPushButton::clicked, this, &StockChooser::addCustomSheet);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill();
    TextRecherche->setFocus();
}

// The products that match the search, the user's own sheets first; the current one
// selected when it is among them.
void StockChooser::fill() {
    m_shown.clear();
    const QString text = TextRecherche->text();
    for (const LabelStock* s : m_own.search(text))
        m_shown.push_back(s);
    for (const LabelStock* s : m_catalogue.search(text))
        m_shown.push_back(s);
    ListePlanches->clear();
    QTreeWidgetItem* current = nullptr;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(m_shown.size()));
    for (size_t i = 0; i < m_shown.size(); ++i) {
        const LabelStock& s = *m_shown[i];
        auto* item = new QTreeWidgetItem(
            {s.maker, s.codes.join(QLatin1String(", ")),
             QStringLiteral("%1 x %2").arg(mm(s.labelWidthMm), mm(s.labelHeightMm)),
             s.roll ? QStringLiteral("roll") : QStringLiteral("%1 x %2").arg(s.columns).arg(s.rows),
             s.paper, s.description});
        item->setData(0, Qt::UserRole, qulonglong(i));
        items.append(item);
        if (!current && !m_current.isNone() &&
            printing::StockChoice::picked(s, m_catalogue) == m_current)
            current = item;
    }
    ListePlanches->addTopLevelItems(items);
    for (int c = 0; c < 5; ++c)
        ListePlanches->resizeColumnToContents(c);
    // A product sold under many codes keeps its other columns in view.
    ListePlanches->setColumnWidth(1, std::min(ListePlanches->columnWidth(1), 150));
    ListePlanches->setCurrentItem(current ? current : ListePlanches->topLevelItem(0));
    showSelected();
}

const LabelStock* StockChooser::selected() const {
    const QTreeWidgetItem* item = ListePlanches->currentItem();
    if (!item)
        return nullptr;
    const size_t i = size_t(item->data(0, Qt::UserRole).toULongLong());
    return i < m_shown.size() ? m_shown[i] : nullptr;
}

void StockChooser::showSelected() {
    const LabelStock* s = selected();
    DessinPlanche->setStock(s ? std::optional<LabelStock>(*s) : std::nullopt);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(s != nullptr);
    if (!s) {
        LabelDetails->setText(QStringLiteral("No product matches the search."));
        return;
    }
    LabelDetails->setText(
        QStringLiteral("<b>%1</b><br>%2<br>Paper %3 x %4 mm<br>First label %5 mm from the left, "
                       "%6 mm from the top<br>Pitch %7 x %8 mm")
            .arg(s->name().toHtmlEscaped(), s->summary().toHtmlEscaped(), mm(s->paperWidthMm),
                 mm(s->paperHeightMm), mm(s->leftMm), mm(s->topMm), mm(s->hPitchMm),
                 mm(s->vPitchMm)));
}

void StockChooser::addCustomSheet() {
    CustomSheetDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const LabelStock sheet = dialog.stock();
    // A sheet kept again under its name replaces the one kept before.
    std::vector<LabelStock> kept = m_own.all();
    std::erase_if(kept, [&](const LabelStock& s) { return s.id == sheet.id; });
    kept.insert(kept.begin(), sheet);
    m_own = printing::StockCatalogue(std::move(kept));
    m_current = printing::StockChoice::picked(sheet, m_catalogue);
    TextRecherche->clear();
    fill();
}

bool StockChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextRecherche && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
            key == Qt::Key_PageUp) {
            QApplication::sendEvent(ListePlanches, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The search field has the focus when the list shows: the user types what is on the packet.
void StockChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TextRecherche->setFocus(Qt::OtherFocusReason);
}

std::optional<LabelStock> StockChooser::chosen() const {
    const LabelStock* s = selected();
    return s ? std::optional<LabelStock>(*s) : std::nullopt;
}

printing::StockChoice StockChooser::chosenChoice() const {
    const LabelStock* s = selected();
    return s ? printing::StockChoice::picked(*s, m_catalogue) : printing::StockChoice();
}

} // namespace settings_ui
