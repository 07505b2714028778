#pragma once
// Drawing labels on a page: one routine serves the preview, the printer, PDF output and
// the command line. The painter works in print units (hundredths of an inch from the
// top-left of the printable area), and fonts keep their true point size on paper.

#include "printing/label_grid.h"
#include "symbology/matrix_codes.h"
#include "symbology/symbology.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;

namespace printing {

// What one label shows.
struct LabelContent {
    QString glyphs;     // glyph string of the symbol; a matrix symbol's text
    QString fontFamily; // "Code EAN13" or "Code 128"; for a matrix symbol the font that
                        // lays out its cell (symbology::layoutFontFamily)
    QString title;      // empty: nothing drawn, the title band stays
    QString comment;
    QString caption; // the data in plain text, under the bars or beside a matrix symbol
    bool hasCaption = false;
    // A two-dimensional symbol, drawn module by module with its quiet zone of
    // `quietModules` all round, beside or above the title and comment.
    std::shared_ptr<const symbology::ModuleMatrix> matrix;
    int quietModules = 0;
    // Which symbology the glyphs are of; none: the first drawn with the font (the EAN font's
    // by the glyphs' count).
    std::optional<symbology::Symbology> symbology;

    bool isMatrix() const { return matrix && !matrix->isNull(); }
};

// How labels look: colours, text fonts and the optional frame.
struct LabelStyle {
    QColor barcodeColour = Qt::black;
    QColor titleColour = Qt::black;
    QColor commentColour = Qt::black;
    QString titleFamily = QStringLiteral("arial");
    QString commentFamily = QStringLiteral("arial");
    float titleSize = 11;   // the user's title size, points
    float commentSize = 11; // the user's comment size, points
    bool frame = false;
    // Every position's outline on every page, labels drawn or not.
    bool outlines = false;
    // How a label's content is turned on label stock: kTurnAuto turns it by 90 degrees only
    // when its symbol fits no other way; 0, 90, 180 or 270 turn it always by that much
    // (clockwise).
    int turn = kTurnAuto;
    // PDF output made for a printer of this many dots per inch: every module and bar a whole
    // number of its dots, on its grid. 0: exact shapes. Printers always use their own dots.
    int pdfDotsPerInch = 0;

    static constexpr int kTurnAuto = -1;
};

// Family of the caption line.
inline constexpr const char* kCaptionFamily = "Arial";

// The barcode line height H in print units: the font's line spacing as a 96 dpi screen
// reports it, times 1.02.
float barcodeLineHeight(const QString& family, int points);

// A regular, unhinted font of `family`.
QFont labelFont(const QString& family);

// Width of `glyphs` in print units, measured in the barcode font at `points` on `device`.
float measureTextPu(QPaintDevice* device, const QString& family, int points, const QString& glyphs);

// Measures many glyph strings of one barcode font on one device, in print units, as
// measureTextPu does one.
class GlyphMeasure {
public:
    GlyphMeasure(QPaintDevice* device, const QString& family, int points);
    float widthPu(const QString& glyphs) const;

private:
    QFontMetricsF m_metrics;
    int m_dpi;
};

// The unprintable top margin of a printer device in print units; 0 for other devices.
float hardTopMarginPu(QPaintDevice* device);
// The same for the unprintable left margin.
float hardLeftMarginPu(QPaintDevice* device);

// Sets the painter's transform so one unit is one print unit on `device`.
void usePrintUnits(QPainter& painter, QPaintDevice* device);

// Draws one label into its cell. The painter must use print units.
void drawLabel(QPainter& painter, const LabelGrid& grid, const CellLayout& cell,
               const LabelContent& content, const LabelStyle& style);

} // namespace printing
