#pragma once
// Print previews drawn into a PDF file instead of a preview window.

#include <QString>

#include <functional>

namespace testing_support {

class ScriptedDialogs;

// The page of the PDF file: A4 without margins, or the page a new printer has.
enum class PreviewPage { A4NoMargins, PrinterDefault };

// Runs `command`; every preview it opens paints into the PDF file `pdf` (at high
// resolution, replacing an earlier file). Gives back `pdf`.
QString previewIntoPdf(ScriptedDialogs& dialogs, const QString& pdf,
                       const std::function<void()>& command,
                       PreviewPage page = PreviewPage::A4NoMargins);

} // namespace testing_support
