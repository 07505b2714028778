#pragma once
// A stand-in for the main window as the update and about windows see it: a plain widget
// as owner, and a record of the operations they ask of it.

#include "platform/main_window_link.h"
#include "settings/settings_record.h"

#include <QStringList>
#include <QWidget>

namespace update_test {

class TestLink final : public platform::MainWindowLink {
public:
    QWidget window;
    settings::SettingsRecord record;
    QStringList pagesOpened; // LancerPageWeb3
    int contacts = 0;        // Contact
    int endings = 0;         // endForInstaller

    QWidget* mainWindow() override { return &window; }
    settings::SettingsRecord& settingsRecord() override { return record; }
    symbology::Symbology symbology() const override { return symbology::Symbology::Ean13; }
    void selectSymbology(symbology::Symbology) override {}
    QString code() const override { return {}; }
    void setCode(const QString&) override {}
    QString title() const override { return {}; }
    void setTitle(const QString&) override {}
    QString comment() const override { return {}; }
    void setComment(const QString&) override {}
    bool barcodeShown() const override { return false; }
    void clearBarcode() override {}
    void pressValidate() override {}
    void pressRandomCode() override {}
    void showPrintPreview() override {}
    void activateMainWindow() override {}
    void settingsApplied() override {}
    void openSettings(int) override {}
    QString printerForPrint(QWidget*) override { return {}; }
    void showStatusMessage(const QString&) override {}
    void openHelp(const QString&) override {}
    void LancerPageWeb3(const QString& address) override { pagesOpened.append(address); }
    void Contact() override { ++contacts; }
    void endForInstaller() override { ++endings; }
};

} // namespace update_test
