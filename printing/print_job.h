#pragma once
// Setting up a print job from the layout settings: printer, paper, orientation, quality.

#include "platform/atomic_file.h"
#include "printing/page_settings.h"
#include "printing/pdf_page_copies.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPdfWriter;

namespace printing {

// The settings a print job reads, under the record's names: the page and these.
struct PrintJobSettings : PageSettings {
    QString IMPRIMANTE;          // printer name
    int QUALITE_IMPRESSION = -3; // -4 high, -3 medium, -2 low
    // The label stock's paper as it lies, exact in millimetres; when given, it is the page.
    std::optional<QSizeF> paperMm;
    // That paper is one label of a roll: the medium is asked for as the printer feeds it.
    bool roll = false;
};

// Paper width and height in hundredths of an inch, always in portrait: 21 x 29.7 cm gives
// 827 x 1170.
QSize paperSizeHundredths(const PrintJobSettings& s);

// The print preview window's size in screen pixels.
QSize previewWindowSize(const PrintJobSettings& s);

// Zoom of the print preview.
inline constexpr double kPreviewZoom = 0.96;

// The custom paper size in portrait dimensions and the landscape flag.
void setPaperSize(QPagedPaintDevice& device, const PrintJobSettings& s);

// The same paper and orientation for PDF output, with no margins.
void preparePdf(QPdfWriter& writer, const PrintJobSettings& s);

// Renders pages with `render` into the PDF file `path`, on the settings' paper with no
// margins, through the atomic writer: when a page cannot be drawn or a write fails (a full
// disk), an existing file stays exactly as it was and the result says why.
platform::FileWriteResult writePdfFile(const QString& path, const PrintJobSettings& s,
                                       const QString& title,
                                       const std::function<bool(QPagedPaintDevice&)>& render);

// Draws pages for writePdfFile(): given `copies`, it may draw only the pages that differ and
// say there which drawn page stands for how many more; given none, it draws every page.
using SharedPagesRender = std::function<bool(QPagedPaintDevice&, PageCopies* copies)>;

// The same for a run whose pages repeat: the pages `render` does not draw share the content
// of the page it names instead of carrying a copy of it, and the file shows every page as
// if it had been drawn. When the PDF cannot be given the shared pages, every page is drawn.
platform::FileWriteResult writePdfFile(const QString& path, const PrintJobSettings& s,
                                       const QString& title, const SharedPagesRender& render);

// The printer a print goes to, or why there is none.
struct PrinterChoice {
    QString printer; // "" when there is none to print on
    QString refusal; // why not, when there is none
    // Several printers and none is the system's default: the user must choose one.
    bool chooseOne = false;
};

// The printer chosen in the settings (`chosen`) when it is installed; with none chosen the
// system's default printer (`systemDefault`, "" when there is none), else the only printer
// installed. A chosen printer that is not installed is named in the refusal.
PrinterChoice printerToUse(const QString& chosen, const QStringList& installed,
                           const QString& systemDefault);

// Says that `pages` pages went to `printer`'s queue.
QString printSent(const QString& printer, int pages);

// Runs of more pages than this ask before they are printed.
inline constexpr int kAskAbovePages = 50;

// The question asked before a run of `pages` pages (more than kAskAbovePages) is printed.
QString manyPagesQuestion(int pages);

// Says that a job could not be sent to `printer`.
QString printFailed(const QString& printer);

// Resolution of PDF output, dots per inch.
inline constexpr int kPdfResolution = 1200;

} // namespace printing
