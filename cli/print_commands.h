#pragma once
// What quillmark-cli print and layout share with their data sheet forms (--sheet).

#include "printing/label_grid.h"
#include "printing/label_run.h"
#include "printing/print_job.h"
#include "settings/settings_record.h"

#include <QBuffer>
#include <QByteArray>
#include <QCommandLineParser>
#include <QPagedPaintDevice>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

namespace cli {

// The device a layout is computed on: the settings' printer, or PDF output (writing into
// `sink`) when `pdf` is asked or there is no such printer.
std::unique_ptr<QPagedPaintDevice> layoutDevice(const settings::SettingsRecord& record, bool pdf,
                                                QBuffer& sink);

// The grid as the one-line JSON object layout prints, with the barcode line height and the
// label the first page starts at.
QByteArray layoutJson(const printing::LabelGrid& grid, float lineHeight, int firstLabel = 1,
                      const QStringList& warnings = {});

// The drawing choices of a print: the turn and PDF resolution the settings keep, or those of
// --rotate and --dpi (with --pdf only), and --outlines. The reason when an option is wrong.
QString readDrawingOptions(const QCommandLineParser& args, printing::LabelStyle& style);

// The label of --start (from 1, row by row; 1 without it), or 0 with `error` set when it is
// not a number from 1 to 9999. Whether a page holds that many labels is the print's refusal.
int startOption(const QCommandLineParser& args, QString& error);

// Sends a print run of `source` to the PDF file of --pdf (through the atomic writer; corrected
// only by the calibration of --calibration PRINTER) or to the printer of --printer (corrected
// by its calibration): `refusal` measures the labels on a device like the output's before anything
// is written ("" when they fit), `paint` lays the pages out. The exit status, with the reason on
// `err` for a refused or failed run. With `pdfPaint`, the PDF file is laid out by it instead,
// with the pages that repeat drawn once.
int printToOutput(const QCommandLineParser& args, QTextStream& err,
                  printing::PrintJobSettings settings, const QString& docName,
                  printing::LabelSource& source,
                  const std::function<QString(QPaintDevice*, QStringList&)>& refusal,
                  const std::function<bool(QPagedPaintDevice&)>& paint,
                  const printing::SharedPagesRender& pdfPaint = {});

// print --sheet and layout --sheet.
int printSheet(const QCommandLineParser& args, QTextStream& out, QTextStream& err);
int layoutSheet(const QCommandLineParser& args, QTextStream& out, QTextStream& err);

} // namespace cli
