/*
 * Builds a high-resolution PDF printer and lends it to the scripted dialogs while one command
 * runs, so the command's previews paint into the file. The pointer is cleared again before the
 * local printer goes out of scope.
 */
#include "support/pdf_preview.h"

#include "support/scripted_dialogs.h"

#include <QFile>
#include <QPrinter>

namespace testing_support {

QString previewIntoPdf(ScriptedDialogs& dialogs, const QString& pdf,
                       const std::function<void()>& command, PreviewPage page) {
    QFile::remove(pdf);
    QPrinter target(QPrinter::HighResolution);
    target.setOutputFormat(QPrinter::PdfFormat);
    target.setOutputFileName(pdf);
    if (page == PreviewPage::A4NoMargins) {
        target.setPageSize(QPageSize(QPageSize::A4));
        target.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    }
    dialogs.previewTarget = &target;
    command();
    dialogs.previewTarget = nullptr;
    return pdf;
}

} // namespace testing_support
