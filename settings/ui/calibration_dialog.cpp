/*
 * Guides the calibration of one printer on two pages. The first page takes the positions typed for
 * the crosses of the first and last label, and Calculate turns them into a calibration stored
 * under that printer's key. showStored reads that key back into the status label and the Remove
 * button after each change of printer, each calculation and each removal. Both print buttons go
 * through printCalibrationPage: the plain page carries no calibration, and the check page carries
 * the stored one. Failures go to the user through one shared information box.
 */
#include "settings/ui/calibration_dialog.h"

#include "platform/dialogs.h"
#include "platform/product.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QPrinter>

#include <cmath>

namespace settings_ui {

QString calibrationText(double dxMm, double dyMm, double scaleX, double scaleY) {
    const auto along = [](double mm, const char* plus, const char* minus) {
        // Only an exact zero reads as "0 mm" with no direction; 0.04 is positive and reads "0.0 mm
        // right".
        if (mm == 0)
            return QStringLiteral("0 mm");
        return QStringLiteral("%1 mm %2")
            .arg(std::abs(mm), 0, 'f', 1)
            .arg(QString::fromLatin1(mm > 0 ? plus : minus));
    };
    // Both offsets fill %1 and %2 in one pass; the scales then fill the lowest markers left, %3
    // and %4.
    return QStringLiteral("moved %1 and %2; scaled %3 across and %4 down")
        .arg(along(dxMm, "right", "left"), along(dyMm, "down", "up"))
        .arg(scaleX, 0, 'f', 4)
        .arg(scaleY, 0, 'f', 4);
}

// The dialog holds references to the record, the store and the dialogs, so all three must outlive
// it.
CalibrationDialog::CalibrationDialog(const settings::SettingsRecord& record, SettingsStore& store,
                                     platform::Dialogs& dialogs, const QStringList& printers,
                                     const QString& printer, QWidget* parent)
    : QDialog(parent), m_record(record), m_store(store), m_dialogs(dialogs) {
    setupUi(this);
    ComboPrinter->addItems(printers);
    // A printer missing from the list makes indexOf return -1, so the first entry is chosen; with
    // an empty list the combo has no current item.
    ComboPrinter->setCurrentIndex(std::max(0, int(printers.indexOf(printer))));

    connect(ButtonPrintPage, &QPushButton::clicked, this,
            &CalibrationDialog::ButtonPrintPage_Click);
    connect(ButtonCalculate, &QPushButton::clicked, this,
            &CalibrationDialog::ButtonCalculate_Click);
    connect(ButtonRemove, &QPushButton::clicked, this, &CalibrationDialog::ButtonRemove_Click);
    connect(ButtonPrintCheck, &QPushButton::clicked, this,
            &CalibrationDialog::ButtonPrintCheck_Click);
    // Back returns to the entry page with focus on the first field, ready for new figures.
    connect(ButtonBack, &QPushButton::clicked, this, [this] {
        Pages->setCurrentIndex(0);
        NumericFirstX->setFocus();
    });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // Choosing another printer refreshes the status label and the Remove button for that printer's
    // stored calibration.
    connect(ComboPrinter, &QComboBox::currentTextChanged, this, [this] { showStored(); });

    LabelSheet->setText(settings::sheetName(m_record));
    // With no printer installed there is nothing to print on or to calibrate, so both first-page
    // actions are disabled.
    const bool any = !printers.isEmpty();
    ButtonPrintPage->setEnabled(any);
    ButtonCalculate->setEnabled(any);
    showStored();
}

void CalibrationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The figures are what is typed here; the page is printed once.
    if (Pages->currentIndex() == 0)
        NumericFirstX->setFocus();
}

// The Remove button is enabled only when the store holds a calibration key for the current
// printer. An empty printer name is handled before the store is asked.
void CalibrationDialog::showStored() {
    const QString printer = ComboPrinter->currentText();
    const bool stored = !printer.isEmpty() && m_store.contains(settings::calibrationKey(printer));
    ButtonRemove->setEnabled(stored);
    if (printer.isEmpty()) {
        LabelCalibration->setText(QStringLiteral("No printer is installed"));
        return;
    }
    if (!stored) {
        LabelCalibration->setText(QStringLiteral("None: the printer prints as it is"));
        return;
    }
    // This is read only once the key is known to exist.
    const printing::Calibration c = settings::printerCalibration(m_store, printer);
    LabelCalibration->setText(
        QStringLiteral("Pages are %1").arg(calibrationText(c.dxMm, c.dyMm, c.scaleX, c.scaleY)));
}

void CalibrationDialog::message(const QString& text) {
    m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle), text,
                      platform::MessageIcon::Information);
}

// Prints on the printer chosen in the combo, using the record's job settings with that printer
// name put in their place. `check` picks the check page and passes the stored calibration; the
// first page goes out with none.
void CalibrationDialog::printCalibrationPage(bool check) {
    const QString name = ComboPrinter->currentText();
    printing::PrintJobSettings job = settings::printJobSettings(m_record);
    job.IMPRIMANTE = name;
    // printerToUse checks the chosen name against the combo's own entries, with an empty third
    // argument. When it returns no printer, its refusal text is shown and nothing is printed.
    QStringList installed;
    for (int i = 0; i < ComboPrinter->count(); ++i)
        installed << ComboPrinter->itemText(i);
    if (const printing::PrinterChoice choice = printing::printerToUse(name, installed, QString());
        choice.printer.isEmpty()) {
        message(choice.refusal);
        return;
    }
    // HighResolution makes Qt use the printer's own resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, job);
    printer.setDocName(check ? QStringLiteral("Quillmark check page")
                             : QStringLiteral("Quillmark calibration page"));
    // Left empty for the first page, so the crosses the user measures are those of the uncorrected
    // printer.
    std::optional<printing::Calibration> calibration;
    if (check)
        calibration = settings::printerCalibration(m_store, name);
    if (!settings::printCalibrationPage(printer, m_record, name, calibration))
        message(printing::printFailed(name));
}

void CalibrationDialog::ButtonPrintPage_Click() {
    printCalibrationPage(false);
}

void CalibrationDialog::ButtonPrintCheck_Click() {
    printCalibrationPage(true);
}

// Does nothing without a printer. The four typed positions go to calibrationFromPage, which fills
// `why` when it cannot give a calibration. A result is stored for the printer, and then the status
// is refreshed and the result page shown.
void CalibrationDialog::ButtonCalculate_Click() {
    const QString printer = ComboPrinter->currentText();
    if (printer.isEmpty())
        return;
    // interpretText commits text still being typed in each box, so value() reads what the user
    // sees and not the last confirmed value.
    for (QDoubleSpinBox* box : {NumericFirstX, NumericFirstY, NumericLastX, NumericLastY})
        box->interpretText();
    QString why;
    const std::optional<printing::Calibration> c = settings::calibrationFromPage(
        m_record, QPointF(NumericFirstX->value(), NumericFirstY->value()),
        QPointF(NumericLastX->value(), NumericLastY->value()), &why);
    if (!c) {
        message(why);
        return;
    }
    // If storing fails, the dialog stays on the entry page and shows the store's error text.
    if (const platform::FileWriteResult stored = settings::storeCalibration(m_store, printer, *c);
        !stored) {
        message(stored.errorText);
        return;
    }
    showStored();
    LabelResult->setText(
        QStringLiteral("The pages sent to %1 are now %2. Every job sent to this printer takes "
                       "this correction; PDF files do not.")
            .arg(printer, calibrationText(c->dxMm, c->dyMm, c->scaleX, c->scaleY)));
    // The result page appears only after a calibration has been stored; focus moves to printing
    // the check page.
    Pages->setCurrentIndex(1);
    ButtonPrintCheck->setFocus();
}

// The status is refreshed even after a failed removal, so the label and button show what the store
// still holds.
void CalibrationDialog::ButtonRemove_Click() {
    const QString printer = ComboPrinter->currentText();
    if (const platform::FileWriteResult removed = settings::removeCalibration(m_store, printer);
        !removed)
        message(removed.errorText);
    showStored();
}

} // namespace settings_ui
