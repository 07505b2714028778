#pragma once
// Calibrating a printer, guided: print the calibration page on plain paper, hold it over a
// sheet of labels against the light, type how far the crosses of the first and last label
// sit from the real labels' centres. The offset and scale that bring them back are kept for
// the printer and shown on the second page, with a check page to print.

#include "settings/settings_record.h"

#include "ui_calibration_dialog.h"

#include <QDialog>
#include <QStringList>

class SettingsStore;

namespace platform {
class Dialogs;
}

namespace settings_ui {

// The controls are the Designer form calibration_dialog.ui.
class CalibrationDialog : public QDialog, public Ui::CalibrationDialog {
public:
    // The sheet is `record`'s; the calibration is kept in `store`; `printers` are the
    // installed ones, `printer` the one chosen first.
    CalibrationDialog(const settings::SettingsRecord& record, SettingsStore& store,
                      platform::Dialogs& dialogs, const QStringList& printers,
                      const QString& printer, QWidget* parent = nullptr);

    void ButtonPrintPage_Click();
    void ButtonCalculate_Click();
    void ButtonRemove_Click();
    void ButtonPrintCheck_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStored();
    void printCalibrationPage(bool check);
    void message(const QString& text);

    const settings::SettingsRecord& m_record;
    SettingsStore& m_store;
    platform::Dialogs& m_dialogs;
};

// How a calibration reads for the user: "1.2 mm right, 0.8 mm up; scale 1.0010 across,
// 0.9990 down".
QString calibrationText(double dxMm, double dyMm, double scaleX, double scaleY);

} // namespace settings_ui
