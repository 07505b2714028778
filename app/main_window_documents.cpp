// The main window's barcode documents: File > Open and File > Save as.

#include "app/main_window.h"

#include "app/barcode_document.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/store_entries.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFilter = QStringLiteral("Type (*.cba)");

} // namespace

void Form1::connectDocuments() {
    for (QAction* a : {OpenToolStripMenuItem, SaveAsToolStripMenuItem})
        a->setEnabled(true);
    connect(OpenToolStripMenuItem, &QAction::triggered, this, &Form1::OpenToolStripMenuItem_Click);
    connect(SaveAsToolStripMenuItem, &QAction::triggered, this,
            &Form1::SaveAsToolStripMenuItem_Click);
}

void Form1::OpenToolStripMenuItem_Click() {
    const QString folder = settings::read(m_store, settings::entries::kDocumentFolder);
    const QString path = m_dialogs.openFile(this, QStringLiteral("Open ......"), folder, kFilter);
    if (path.isEmpty())
        return;
    openDocument(path);
}

// The file's name shows in the status bar and its folder is remembered before it is read.
void Form1::openDocument(const QString& path) {
    const QFileInfo info(path);
    ToolStripStatusLabel1->setText(info.fileName());
    settings::write(m_store, settings::entries::kDocumentFolder, info.absolutePath());
    loadDocument(path);
}

void Form1::loadDocument(const QString& path) {
    const barcode_document::ReadResult read = barcode_document::read(path);
    if (!read.ok)
        return;
    const barcode_document::Opened opened = barcode_document::interpret(read.fields);
    if (opened.symbology)
        selectSymbology(*opened.symbology);
    if (opened.incorrect) {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          QStringLiteral("incorrect file"), platform::MessageIcon::Information);
        return;
    }
    if (opened.code)
        setCode(*opened.code);
    if (opened.title)
        setTitle(*opened.title);
    if (opened.comment) {
        setComment(*opened.comment);
        creerCodebarre();
    }
}

void Form1::SaveAsToolStripMenuItem_Click() {
    // A document keeps a linear code without spaces (a Code 128 code may hold some): the
    // status bar says so when it takes them out. A QR Code's or Data Matrix's text keeps
    // them: they are part of what it encodes.
    const QString typed = code();
    if (!symbology::isMatrix(m_symbology))
        setCode(QString(typed).remove(QLatin1Char(' ')));
    if (code() != typed)
        ToolStripStatusLabel1->setText(
            QStringLiteral("The spaces were taken out of the code: a barcode document keeps "
                           "its code without spaces."));
    setTitle(title().trimmed());
    setComment(comment().trimmed());
    creerCodebarre();

    const QString folder = settings::read(m_store, settings::entries::kDocumentFolder);
    const QString path = m_dialogs.saveFile(this, QStringLiteral("Save as ......"), folder, kFilter,
                                            QStringLiteral("cba"));
    if (path.isEmpty())
        return;
    settings::write(m_store, settings::entries::kDocumentFolder, QFileInfo(path).absolutePath());
    const QByteArray bytes =
        barcode_document::encode(symbology::documentTag(m_symbology), code(), title(), comment());
    const platform::FileWriteResult written = platform::writeFileAtomically(path, bytes);
    if (!written) {
        m_dialogs.message(this, QStringLiteral("Barcode EAN13"),
                          written.errorText + QStringLiteral(" - Erreur no ") +
                              QString::number(written.errorNumber),
                          platform::MessageIcon::Information);
    }
}
