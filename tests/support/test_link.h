#pragma once
// A stand-in for the main window as the windows it opens see it: a plain widget as owner,
// a code field, a barcode made by "random code", title and comment lines with a title
// placeholder, and a record of what was asked. The update and about windows see only its
// platform::ProgramLink side.

#include "settings/code_entry_link.h"
#include "settings/settings_record.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace testing_support {

class TestLink final : public settings::CodeEntryLink {
public:
    QWidget window;
    settings::SettingsRecord record;
    QString codeText, titleText, commentText;
    bool shown = false;
    int randomPresses = 0;
    QStringList randomCodes = {QStringLiteral("QUILLMARK-RANDOM-LONG"),
                               QStringLiteral("4006381333931")};
    QStringList helpTopics;  // openHelp
    int applied = 0;         // settingsApplied
    QStringList pagesOpened; // LancerPageWeb3
    int contacts = 0;        // Contact
    int endings = 0;         // endForInstaller
    // What the main window showed while its preview was open.
    struct Seen {
        QString code, title, comment;
        bool shown;
    };
    std::vector<Seen> previews;

    static QString titlePlaceholder() { return QStringLiteral("Type a title here"); }

    // platform::ProgramLink
    QWidget* mainWindow() override { return &window; }
    void showStatusMessage(const QString&) override {}
    void openHelp(const QString& topic) override { helpTopics << topic; }
    void LancerPageWeb3(const QString& address) override { pagesOpened.append(address); }
    void Contact() override { ++contacts; }
    void endForInstaller() override { ++endings; }

    // settings::CodeEntryLink
    settings::SettingsRecord& settingsRecord() override { return record; }
    symbology::Symbology symbology() const override { return symbology::Symbology::Code128; }
    void selectSymbology(symbology::Symbology) override {}
    QString code() const override { return codeText; }
    void setCode(const QString& c) override { codeText = c; }
    QString title() const override { return titleText; }
    void setTitle(const QString& t) override { titleText = t; }
    QString comment() const override { return commentText; }
    void setComment(const QString& c) override { commentText = c; }
    bool titleEmpty() const override {
        return titleText.isEmpty() || titleText == titlePlaceholder();
    }
    bool barcodeShown() const override { return shown; }
    void clearBarcode() override { shown = false; }
    void pressValidate() override {}
    void pressRandomCode() override {
        codeText = randomCodes.value(randomPresses++ % randomCodes.size());
        shown = true;
    }
    void showPrintPreview() override {
        previews.push_back({codeText, titleText, commentText, shown});
    }
    void activateMainWindow() override {}
    void settingsApplied() override { ++applied; }
    void openSettings(int) override {}
    QString printerForPrint(QWidget*) override { return {}; }
};

} // namespace testing_support
