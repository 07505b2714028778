/*
 * Builds and picks label stock. CustomSheetDialog turns its fields into a LabelStock on every
 * edit, draws it and enables OK only when the stock has no problem and has a name. StockChooser
 * lists the user's own sheets, then the catalogue's matches, keeping pointers to the listed
 * products in m_shown, whose index each tree row stores. fill rebuilds m_shown and the list on
 * each search and after a custom sheet is added, and the selected row drives the drawing, the
 * details and OK.
 */
#include "settings/ui/stock_chooser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <cmath>

using printing::LabelStock;

namespace settings_ui {

namespace {

QString mm(double v) {
    // Rounds to two decimals and prints without trailing zeros: 63.499 gives "63.5" and 99.999
    // gives "100".
    return QString::number(std::round(v * 100.0) / 100.0, 'g', 6);
}

// The paper name of a size, or "custom".
QString paperName(double widthMm, double heightMm) {
    // Orientation does not matter, since the shorter side is compared with the width, and sizes
    // within 0.5 mm count as equal.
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

} // namespace

CustomSheetDialog::CustomSheetDialog(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every field change runs update, so the drawing and the problem text follow what is typed.
    for (QDoubleSpinBox* box : {NumericPaperWidth, NumericPaperHeight, NumericLabelWidth,
                                NumericLabelHeight, NumericCornerRadius, NumericLeftOffset,
                                NumericTopOffset, NumericHorizontalPitch, NumericVerticalPitch})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CustomSheetDialog::update);
    for (QSpinBox* box : {NumericColumns, NumericRows})
        connect(box, &QSpinBox::valueChanged, this, &CustomSheetDialog::update);
    connect(TextName, &QLineEdit::textChanged, this, &CustomSheetDialog::update);
    update();
}

LabelStock CustomSheetDialog::stock() const {
    LabelStock s;
    const QString name = TextName->text().simplified();
    // The id is made from the lower-cased name with each run of characters outside a-z and 0-9
    // turned into a hyphen, so "My Labels 2" gives "custom-my-labels-2" and names differing only
    // in case or punctuation share an id.
    s.id = QStringLiteral("custom-") +
           name.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                  QStringLiteral("-"));
    s.maker = QStringLiteral("Custom");
    s.codes = QStringList{name};
    s.description = QStringLiteral("Custom sheet");
    s.paperWidthMm = NumericPaperWidth->value();
    s.paperHeightMm = NumericPaperHeight->value();
    s.paper = paperName(s.paperWidthMm, s.paperHeightMm);
    s.labelWidthMm = NumericLabelWidth->value();
    s.labelHeightMm = NumericLabelHeight->value();
    s.cornerRadiusMm = NumericCornerRadius->value();
    s.columns = NumericColumns->value();
    s.rows = NumericRows->value();
    s.leftMm = NumericLeftOffset->value();
    s.topMm = NumericTopOffset->value();
    s.hPitchMm = NumericHorizontalPitch->value();
    s.vPitchMm = NumericVerticalPitch->value();
    return s;
}

// The drawing follows the figures; what is wrong with them is said under them.
void CustomSheetDialog::update() {
    const LabelStock s = stock();
    SheetPicture->setStock(s);
    QString problem = printing::stockProblem(s);
    // An empty name blocks OK even when the figures pass the stock check.
    if (problem.isEmpty() && TextName->text().trimmed().isEmpty())
        problem = QStringLiteral("give the sheet a name");
    LabelProblem->setText(problem.isEmpty() ? QString()
                                            : QStringLiteral("Not yet: %1.").arg(problem));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}

void CustomSheetDialog::done(int result) {
    // Return, or any other accept, does nothing while OK is disabled.
    if (result == QDialog::Accepted && !Buttons->button(QDialogButtonBox::Ok)->isEnabled())
        return;
    QDialog::done(result);
}

StockChooser::StockChooser(const printing::StockCatalogue& catalogue,
                           std::vector<LabelStock> custom, const printing::StockChoice& current,
                           QWidget* parent)
    : QDialog(parent), m_catalogue(catalogue), m_own(std::move(custom)), m_current(current) {
    setupUi(this);
    // Each edit of the search text runs fill again.
    connect(TextSearch, &QLineEdit::textChanged, this, &StockChooser::fill);
    // The arrows move through the list while the search field keeps the focus; Return takes
    // the product selected.
    TextSearch->installEventFilter(this);
    connect(ListProducts, &QTreeWidget::currentItemChanged, this, &StockChooser::showSelected);
    connect(ListProducts, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(ButtonCustomSheet, &QPushButton::clicked, this, &StockChooser::addCustomSheet);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill();
    TextSearch->setFocus();
}

// The products that match the search, the user's own sheets first; the current one
// selected when it is among them.
void StockChooser::fill() {
    // m_shown is cleared first because it holds pointers into m_own and m_catalogue for the rows
    // about to be rebuilt.
    m_shown.clear();
    const QString text = TextSearch->text();
    for (const LabelStock* s : m_own.search(text))
        m_shown.push_back(s);
    for (const LabelStock* s : m_catalogue.search(text))
        m_shown.push_back(s);
    ListProducts->clear();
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
        // Column 0 keeps the row's index in m_shown so selected can map the current row back to
        // its product.
        item->setData(0, Qt::UserRole, qulonglong(i));
        items.append(item);
        // The first row whose choice, picked against the catalogue, equals the current choice
        // becomes current; a none choice selects no such row.
        if (!current && !m_current.isNone() &&
            printing::StockChoice::picked(s, m_catalogue) == m_current)
            current = item;
    }
    ListProducts->addTopLevelItems(items);
    // The first five columns fit their contents; the description column is left as it is.
    for (int c = 0; c < 5; ++c)
        ListProducts->resizeColumnToContents(c);
    // A product sold under many codes keeps its other columns in view.
    ListProducts->setColumnWidth(1, std::min(ListProducts->columnWidth(1), 150));
    // With no match to the current choice the first row is selected; on an empty list there is
    // none, and showSelected then shows that no product matches.
    ListProducts->setCurrentItem(current ? current : ListProducts->topLevelItem(0));
    showSelected();
}

const LabelStock* StockChooser::selected() const {
    const QTreeWidgetItem* item = ListProducts->currentItem();
    if (!item)
        return nullptr;
    const size_t i = size_t(item->data(0, Qt::UserRole).toULongLong());
    // An index beyond m_shown gives no product rather than a stale pointer.
    return i < m_shown.size() ? m_shown[i] : nullptr;
}

void StockChooser::showSelected() {
    const LabelStock* s = selected();
    SheetPicture->setStock(s ? std::optional<LabelStock>(*s) : std::nullopt);
    // OK is enabled only while a product is selected.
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
    // The new sheet becomes the current choice and the search is cleared, so fill lists and
    // selects it.
    m_current = printing::StockChoice::picked(sheet, m_catalogue);
    TextSearch->clear();
    fill();
}

bool StockChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
            key == Qt::Key_PageUp) {
            // The arrow and page keys go to the list so the selection moves while the search field
            // keeps the focus.
            QApplication::sendEvent(ListProducts, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The search field has the focus when the list shows: the user types what is on the packet.
void StockChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    TextSearch->setFocus(Qt::OtherFocusReason);
}

// A copy of the selected product, or none when no row is selected.
std::optional<LabelStock> StockChooser::chosen() const {
    const LabelStock* s = selected();
    return s ? std::optional<LabelStock>(*s) : std::nullopt;
}

printing::StockChoice StockChooser::chosenChoice() const {
    const LabelStock* s = selected();
    // No selection gives a default choice.
    return s ? printing::StockChoice::picked(*s, m_catalogue) : printing::StockChoice();
}

} // namespace settings_ui
