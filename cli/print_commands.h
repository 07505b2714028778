#pragma once
// What quillmark-cli print and layout share with their data sheet forms (--sheet).

#include "printing/label_grid.h"
#include "settings/settings_record.h"

#include <QBuffer>
#include <QByteArray>
#include <QCommandLineParser>
#include <QPagedPaintDevice>
#include <QTextStream>

#include <memory>

namespace cli {

// The device a layout is computed on: the settings' printer, or PDF output (writing into
// `sink`) when `pdf` is asked or there is no such printer.
std::unique_ptr<QPagedPaintDevice> layoutDevice(const settings::SettingsRecord& record, bool pdf,
                                                QBuffer& sink);

// The grid as the one-line JSON object layout prints, with the barcode line height.
QByteArray layoutJson(const printing::LabelGrid& grid, float lineHeight);

// print --sheet and layout --sheet.
int printSheet(const QCommandLineParser& args, QTextStream& out, QTextStream& err);
int layoutSheet(const QCommandLineParser& args, QTextStream& out, QTextStream& err);

} // namespace cli
