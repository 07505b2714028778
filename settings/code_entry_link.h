#pragma once
// What the windows that work with the main window's code entry (settings dialog, data
// sheet, series generator) may do with it, besides what every window may ask of the
// program. The main window implements this interface; those windows get a CodeEntryLink&
// and never include the main window's header, so they live in libraries below the
// application.

#include "platform/program_link.h"
#include "settings/settings_record.h"
#include "symbology/symbology.h"

#include <QString>

namespace settings {

class CodeEntryLink : public platform::ProgramLink {
public:
    // The settings record the main window holds for the whole run.
    virtual SettingsRecord& settingsRecord() = 0;

    // The symbology ticked; ticking another runs its whole set-up (code, barcode and,
    // unless remembered, title and comment are emptied). Ticking the one ticked changes
    // nothing.
    virtual symbology::Symbology symbology() const = 0;
    virtual void selectSymbology(symbology::Symbology s) = 0;

    // The entry field's text. Setting it acts as typing would (an EAN barcode is made as
    // soon as the field holds its 7 or 12 digits); no keyboard filter applies.
    virtual QString code() const = 0;
    virtual void setCode(const QString& code) = 0;

    // Title and comment lines, as they read (a placeholder reads as its own text).
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString comment() const = 0;
    virtual void setComment(const QString& comment) = 0;
    // True while the title (comment) line holds nothing of the user's: it is empty, or it
    // shows its placeholder, which prints as nothing. The main window knows its
    // placeholders; a window without any has only empty lines.
    virtual bool titleEmpty() const { return title().isEmpty(); }
    virtual bool commentEmpty() const { return comment().isEmpty(); }

    // True while the barcode area shows a barcode (two characters or more).
    virtual bool barcodeShown() const = 0;
    // Empties the barcode area, its human-readable line and the check-digit box.
    virtual void clearBarcode() = 0;

    // Presses Validate, which has an effect only while it is shown and enabled.
    virtual void pressValidate() = 0;
    // Presses "random code".
    virtual void pressRandomCode() = 0;

    // The print preview of a sheet of the barcode shown (returns when it is closed).
    virtual void showPrintPreview() = 0;

    // Brings the main window to the front and gives it the focus.
    virtual void activateMainWindow() = 0;

    // Called after the settings record changed (dialog closed, backup restored, factory
    // settings): the window takes the new colours and label count.
    virtual void settingsApplied() = 0;

    // Opens the one settings dialog, modally, on its tab 0 (Settings), 1 (Printing) or
    // 2 (Label Sheets).
    virtual void openSettings(int tab) = 0;

    // The printer a print started from `asking` goes to: the one chosen in the settings,
    // else the system's default, else the only printer installed. With several printers
    // and no default the user is asked to choose one on the settings' Printing tab first.
    // "" after a message that says why there is none (the printer chosen is named when it
    // is not installed).
    virtual QString printerForPrint(QWidget* asking) = 0;
};

} // namespace settings
