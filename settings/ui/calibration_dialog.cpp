#include "settings/ui/calibration_dialog.h"

#include "platform/dialogs.h"
#include "platform/product.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace settings_ui {

namespace {

QDoubleSpinBox* figureBox(QWidget* parent, const char* name) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(-20, 20);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* wrapped(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

QString calibrationText(double dxMm, double dyMm, double scaleX, double scaleY) {
    const auto along = [](double mm, const char* plus, const char* minus) {
        if (mm == 0)
            return QStringLiteral("0 mm");
        return QStringLiteral("%1 mm %2")
            .arg(std::abs(mm), 0, 'f', 1)
            .arg(QString::fromLatin1(mm > 0 ? plus : minus));
    };
    return QStringLiteral("moved %1 and %2; scaled %3 across and %4 down")
        .arg(along(dxMm, "right", "left"), along(dyMm, "down", "up"))
        .arg(scaleX, 0, 'f', 4)
        .arg(scaleY, 0, 'f', 4);
}

CalibrationDialog::CalibrationDialog(const settings::SettingsRecord& record, SettingsStore& store,
                                     platform::Dialogs& dialogs, const QStringList& printers,
                                     const QString& printer, QWidget* parent)
    : QDialog(parent), m_record(record), m_store(store), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("Calibrate the printer"));
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("&Printer"), this), 0, 0);
    ComboImprimante = new QComboBox(this);
    ComboImprimante->setObjectName(QStringLiteral("ComboImprimante"));
    ComboImprimante->addItems(printers);
    ComboImprimante->setCurrentIndex(std::max(0, int(printers.indexOf(printer))));
    qobject_cast<QLabel*>(head->itemAtPosition(0, 0)->widget())->setBuddy(ComboImprimante);
    head->addWidget(ComboImprimante, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Label sheet"), this), 1, 0);
    LabelPlanche = new QLabel(this);
    LabelPlanche->setObjectName(QStringLiteral("LabelPlanche"));
    head->addWidget(LabelPlanche, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("Calibration"), this), 2, 0);
    LabelActuelle = new QLabel(this);
    LabelActuelle->setObjectName(QStringLiteral("LabelActuelle"));
    LabelActuelle->setWordWrap(true);
    head->addWidget(LabelActuelle, 2, 1);
    head->setColumnStretch(1, 1);
    top->addLayout(head);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    top->addWidget(Pages);

    // First page: print, measure, type the figures.
    auto* measure = new QWidget(Pages);
    auto* m = new QVBoxLayout(measure);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(
        wrapped(measure, QStringLiteral("1. Print the calibration page on plain paper. It shows "
                                        "every label of the sheet outlined, with a cross at its "
                                        "centre, and millimetre rulers along the edges.")));
    ButtonImprimerPage =
        button(measure, QStringLiteral("Print &calibration page"), "ButtonImprimerPage");
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(ButtonImprimerPage);
    printRow->addStretch();
    m->addLayout(printRow);
    m->addWidget(wrapped(
        measure,
        QStringLiteral("2. Hold the page over a sheet of labels against the light, the edges "
                       "together. Type how far the crosses of the first label (top left) and "
                       "of the last label (bottom right) sit from the real labels' centres: "
                       "to the right and down are positive, to the left and up negative.")));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Across"), measure), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Down"), measure), 0, 2);
    NumericPremierX = figureBox(measure, "NumericPremierX");
    NumericPremierY = figureBox(measure, "NumericPremierY");
    NumericDernierX = figureBox(measure, "NumericDernierX");
    NumericDernierY = figureBox(measure, "NumericDernierY");
    auto* firstLabel = new QLabel(QStringLiteral("&First label"), measure);
    firstLabel->setBuddy(NumericPremierX);
    auto* lastLabel = new QLabel(QStringLiteral("&Last label"), measure);
    lastLabel->setBuddy(NumericDernierX);
    grid->addWidget(firstLabel, 1, 0);
    grid->addWidget(NumericPremierX, 1, 1);
    grid->addWidget(NumericPremierY, 1, 2);
    grid->addWidget(lastLabel, 2, 0);
    grid->addWidget(NumericDernierX, 2, 1);
    grid->addWidget(NumericDernierY, 2, 2);
    grid->setColumnStretch(3, 1);
    m->addLayout(grid);
    m->addWidget(wrapped(measure, QStringLiteral("3. Calculate: the correction is kept for "
                                                 "this printer and every job sent to it takes "
                                                 "it.")));
    auto* measureButtons = new QHBoxLayout;
    ButtonCalculer = button(measure, QStringLiteral("C&alculate"), "ButtonCalculer");
    ButtonCalculer->setDefault(true);
    ButtonSupprimer = button(measure, QStringLiteral("&Remove calibration"), "ButtonSupprimer");
    measureButtons->addWidget(ButtonCalculer);
    measureButtons->addWidget(ButtonSupprimer);
    measureButtons->addStretch();
    m->addLayout(measureButtons);
    m->addStretch();
    Pages->addWidget(measure);

    // Second page: the result, and a check page printed with it.
    auto* result = new QWidget(Pages);
    auto* r = new QVBoxLayout(result);
    r->setContentsMargins(0, 0, 0, 0);
    LabelResultat = wrapped(result, QString());
    LabelResultat->setObjectName(QStringLiteral("LabelResultat"));
    r->addWidget(LabelResultat);
    r->addWidget(
        wrapped(result, QStringLiteral("Print the check page, corrected by this calibration, and "
                                       "hold it over a sheet: its crosses should sit on the "
                                       "labels' centres. If they do not, go back and type the "
                                       "figures measured on the first page again.")));
    auto* resultButtons = new QHBoxLayout;
    ButtonImprimerControle =
        button(result, QStringLiteral("Print c&heck page"), "ButtonImprimerControle");
    ButtonRetour = button(result, QStringLiteral("&Back"), "ButtonRetour");
    resultButtons->addWidget(ButtonImprimerControle);
    resultButtons->addWidget(ButtonRetour);
    resultButtons->addStretch();
    r->addLayout(resultButtons);
    r->addStretch();
    Pages->addWidget(result);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    ButtonFermer = button(this, QStringLiteral("Close"), "ButtonFermer");
    bottom->addWidget(ButtonFermer);
    top->addLayout(bottom);

    connect(ButtonImprimerPage, &QPushButton::clicked, this,
            &CalibrationDialog::ButtonImprimerPage_Click);
    connect(ButtonCalculer, &QPushButton::clicked, this, &CalibrationDialog::ButtonCalculer_Click);
    connect(ButtonSupprimer, &QPushButton::clicked, this,
            &CalibrationDialog::ButtonSupprimer_Click);
    connect(ButtonImprimerControle, &QPushButton::clicked, this,
            &CalibrationDialog::ButtonImprimerControle_Click);
    connect(ButtonRetour, &QPushButton::clicked, this, [this] {
        Pages->setCurrentIndex(0);
        NumericPremierX->setFocus();
    });
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ComboImprimante, &QComboBox::currentTextChanged, this, [this] { showStored(); });

    LabelPlanche->setText(settings::sheetName(m_record));
    const bool any = !printers.isEmpty();
    ButtonImprimerPage->setEnabled(any);
    ButtonCalculer->setEnabled(any);
    showStored();
}

void CalibrationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The figures are what is typed here; the page is printed once.
    if (Pages->currentIndex() == 0)
        NumericPremierX->setFocus();
}

void CalibrationDialog::showStored() {
    const QString printer = ComboImprimante->currentText();
    const bool stored = !printer.isEmpty() && m_store.contains(settings::calibrationKey(printer));
    ButtonSupprimer->setEnabled(stored);
    if (printer.isEmpty()) {
        LabelActuelle->setText(QStringLiteral("No printer is installed"));
        return;
    }
    if (!stored) {
        LabelActuelle->setText(QStringLiteral("None: the printer prints as it is"));
        return;
    }
    const printing::Calibration c = settings::printerCalibration(m_store, printer);
    LabelActuelle->setText(
        QStringLiteral("Pages are %1").arg(calibrationText(c.dxMm, c.dyMm, c.scaleX, c.scaleY)));
}

void CalibrationDialog::message(const QString& text) {
    m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle), text,
                      platform::MessageIcon::Information);
}

void CalibrationDialog::printCalibrationPage(bool check) {
    const QString name = ComboImprimante->currentText();
    printing::PrintJobSettings job = settings::printJobSettings(m_record);
    job.IMPRIMANTE = name;
    QStringList installed;
    for (int i = 0; i < ComboImprimante->count(); ++i)
        installed << ComboImprimante->itemText(i);
    if (const printing::PrinterChoice choice = printing::printerToUse(name, installed, QString());
        choice.printer.isEmpty()) {
        message(choice.refusal);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, job);
    printer.setDocName(check ? QStringLiteral("Quillmark check page")
                             : QStringLiteral("Quillmark calibration page"));
    std::optional<printing::Calibration> calibration;
    if (check)
        calibration = settings::printerCalibration(m_store, name);
    if (!settings::printCalibrationPage(printer, m_record, name, calibration))
        message(printing::printFailed(name));
}

void CalibrationDialog::ButtonImprimerPage_Click() {
    printCalibrationPage(false);
}

void CalibrationDialog::ButtonImprimerControle_Click() {
    printCalibrationPage(true);
}

void CalibrationDialog::ButtonCalculer_Click() {
    const QString printer = ComboImprimante->currentText();
    if (printer.isEmpty())
        return;
    for (QDoubleSpinBox* box : {NumericPremierX, NumericPremierY, NumericDernierX, NumericDernierY})
        box->interpretText();
    QString why;
    const std::optional<printing::Calibration> c = settings::calibrationFromPage(
        m_record, QPointF(NumericPremierX->value(), NumericPremierY->value()),
        QPointF(NumericDernierX->value(), NumericDernierY->value()), &why);
    if (!c) {
        message(why);
        return;
    }
    if (const platform::FileWriteResult stored = settings::storeCalibration(m_store, printer, *c);
        !stored) {
        message(stored.errorText);
        return;
    }
    showStored();
    LabelResultat->setText(
        QStringLiteral("The pages sent to %1 are now %2. Every job sent to this printer takes "
                       "this correction; PDF files do not.")
            .arg(printer, calibrationText(c->dxMm, c->dyMm, c->scaleX, c->scaleY)));
    Pages->setCurrentIndex(1);
    ButtonImprimerControle->setFocus();
}

void CalibrationDialog::ButtonSupprimer_Click() {
    const QString printer = ComboImprimante->currentText();
    if (const platform::FileWriteResult removed = settings::removeCalibration(m_store, printer);
        !removed)
        message(removed.errorText);
    showStored();
}

} // namespace settings_ui
