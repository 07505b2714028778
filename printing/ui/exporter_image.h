#pragma once
// Exporter_Image, the image export dialog: the user picks the image format and the
// resolution, then a file; the barcode shown in the main window is drawn into that file.
// The dialog gets a description of the barcode, never the main window's controls.

#include "printing/shown_barcode.h"

#include <QColor>

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class SettingsStore;

namespace platform {
class Dialogs;
} // namespace platform

class Exporter_Image : public QDialog {
    Q_OBJECT
public:
    // Opens the file manager on the folder of a saved file with the file selected.
    using ShowInFolder = std::function<void(const QString& filePath)>;

    // `store` holds the last format, resolution and folder; `dialogs` shows the save
    // chooser and the messages. The controls show the stored choices at once.
    // `barcode` is drawn in `colour`.
    Exporter_Image(const printing::ShownBarcode& barcode, const QColor& colour,
                   SettingsStore& store, platform::Dialogs& dialogs, ShowInFolder showInFolder,
                   QWidget* parent = nullptr);

    QComboBox* ComboFormat = nullptr;
    QSpinBox* NumericUpDownDPI = nullptr;
    // Usual resolutions, those that keep the barcode within 5 % of its intended size first;
    // choosing one sets NumericUpDownDPI.
    QComboBox* ComboResolutions = nullptr;
    // How the image's size follows the resolution, and which resolutions keep the barcode
    // true to size.
    QLabel* LabelTaille = nullptr;
    QCheckBox* CheckBoxOuvrirDossier = nullptr; // show in folder
    QPushButton* Button1 = nullptr;             // Save image
    QPushButton* Button2 = nullptr;             // Cancel
    QPushButton* ButtonAide = nullptr;          // help, picture only

    // Selects the stored format and resolution.
    void Exporter_Image_Load();
    // Asks for a file and saves the image there; the dialog stays open when the chooser
    // is cancelled and closes after a save, successful or not.
    void Button1_Click();
    void Button2_Click();

private:
    printing::ShownBarcode m_barcode;
    QColor m_colour;
    SettingsStore& m_store;
    platform::Dialogs& m_dialogs;
    ShowInFolder m_showInFolder;
};
