#pragma once
// AboutBox, the about window: the product's name and version, its logo and picture, a link
// to the product's web page and one to write to support, and a small line with the
// version of Qt and the licences of what the program ships from others.

#include <QDialog>

class QLabel;

namespace platform {
class Dialogs;
class ProgramLink;
} // namespace platform

namespace update {

class ClickLabel;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Opened over the main window of `link`, which opens the web page and writes the mail.
    // `appFolder` holds the pictures and the fonts' licence.
    AboutBox(platform::ProgramLink& link, platform::Dialogs& dialogs, const QString& appFolder);

    QLabel* LabelProduit = nullptr; // "Quillmark"
    QLabel* LabelVersion = nullptr; // "V " + the version
    ClickLabel* PictureLogo = nullptr;
    ClickLabel* LinkLabelSite = nullptr;
    ClickLabel* LinkLabelMail = nullptr;
    QLabel* PictureIllustration = nullptr;
    QLabel* LabelCredits = nullptr;     // Qt's version and the fonts' figures
    ClickLabel* LinkLicences = nullptr; // their licences

    // The product's web page (the logo and the site link).
    void PictureLogo_Click();
    void LinkLabelSite_Click();
    // A mail to support.
    void LinkLabelMail_Click();
    // The licences of Qt and of the OCR-B figures, in a message.
    void LinkLicences_Click();

private:
    void AboutBox_Load();

    platform::ProgramLink& m_link;
    platform::Dialogs& m_dialogs;
    QString m_appFolder;
};

} // namespace update
