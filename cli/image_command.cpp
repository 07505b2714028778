// quillmark-cli image: the file the image export dialog writes for a code, with the user's
// barcode colour; with --sheet or --codes, one such file per code of a data sheet or a list.

#include "cli/image_command.h"
#include "cli/arguments.h"
#include "cli/commands.h"

#include "platform/atomic_file.h"
#include "platform/printers.h"
#include "printing/image_batch.h"
#include "settings/number_text.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace cli {

namespace {

// Format, resolution and colour of the images, as the single and the batch forms read them.
struct ImageOptions {
    // Writes barcode image files, either for one code typed on the command line or for every code
    // of a list file or a data sheet. runImage and batch validate their options, read the format
    // and resolution through imageOptions, and then decide with writesHere whether this program
    // can make what is asked; when it cannot, they return no status so that the caller can hand
    // the command to the other program. Images are made by encodeImage, which draws PNG here and
    // any other format through the ImageSupport encode hook, in the barcode colour read from the
    // stored settings. In a batch, each code becomes a BatchCode, PNGs are prepared ahead by
    // PngBatch, every file name comes from ImageNames in code order, and the files reach the disk
    // through an AtomicBatch.
    QString format;
    // Replaced by imageOptions with the settings' default resolution or --dpi.
    int dpi = 96;
    // Opaque black until barcodeColour replaces it, which happens only after every option check
    // has passed.
    std::uint32_t colour = 0xff000000u; // ARGB
    symbology::MatrixOptions matrix;    // QR Code and Data Matrix
    // Empty when the options are usable; otherwise it holds the message for `fail`.
    QString error;
};

// Both format and resolution fall back to the settings' default texts; the format is checked
// against printing::kImageFormats, and the resolution against the lo and hi bounds of the
// kImageDpi entry, so a --dpi of "abc" or one below dpiRange.lo sets `error`. The matrix options
// are not read here.
ImageOptions imageOptions(const QCommandLineParser& a) {
    ImageOptions o;
    o.format = a.isSet(QStringLiteral("format"))
                   ? a.value(QStringLiteral("format"))
                   : settings::defaultText(settings::entries::kImageFormat);
    if (!printing::isImageFormat(o.format)) {
        QStringList formats;
        for (const char* f : printing::kImageFormats)
            formats << QString::fromLatin1(f);
        o.error = QStringLiteral("--format must be %1").arg(alternatives(formats));
        return o;
    }
    const settings::StoreEntry& dpiRange = settings::entries::kImageDpi;
    // The default comes from the settings entry's own default text, not from the struct's initial
    // 96.
    o.dpi = settings::defaultText(dpiRange).toInt();
    if (a.isSet(QStringLiteral("dpi"))) {
        bool ok = false;
        o.dpi = a.value(QStringLiteral("dpi")).toInt(&ok);
        if (!ok || o.dpi < dpiRange.lo || o.dpi > dpiRange.hi) {
            o.error = QStringLiteral("--dpi must be a number from %1 to %2")
                          .arg(dpiRange.lo)
                          .arg(dpiRange.hi);
            return o;
        }
    }
    return o;
}

// The barcode colour of the record as the main window loads it at start-up. The printer
// plays no part in an image, so the print system is not asked for its printers.
std::uint32_t barcodeColour() {
    // Loads the stored settings into a fresh record with an empty Printers value, then converts
    // the record's barcode colour text into ARGB.
    SettingsStore store;
    settings::SettingsRecord record;
    settings::Init_Reglages(record, store, platform::Printers{});
    return settings::argbFromText(record.COULEUR_CODE_BARRE);
}

// Whether this program writes the images `o` asks for itself.
bool writesHere(const ImageOptions& o, const ImageSupport& support) {
    // PNG is drawn by this file itself; any other format needs support.encode, so a jpg request in
    // a program whose ImageSupport is empty returns false and the command is handed over.
    return o.format == QLatin1String("png") || support.encode;
}

// What the export draws for `code` with the options `o`.
printing::ImageExportInput inputOf(symbology::Symbology s, const QString& code,
                                   const ImageOptions& o) {
    return printing::exportInputArgb(printing::makeShownBarcode(s, code, o.matrix), o.colour,
                                     o.dpi);
}

// The file the export dialog writes for `code`, in `bytes`: "" or why it cannot be made;
// std::nullopt when only the full program can make it.
std::optional<QString> encodeImage(symbology::Symbology s, const QString& code,
                                   const ImageOptions& o, const ImageSupport& support,
                                   QByteArray& bytes) {
    // The PNG encoder is tried first; only when it yields no result, or the format is not png, is
    // support.encode asked. If neither gives a result, nullopt tells the caller that this program
    // cannot make the file; otherwise "" means `bytes` holds the image, and any other text is the
    // encoder's error.
    const printing::ImageExportInput in = inputOf(s, code, o);
    std::optional<printing::ImageExportResult> made;
    if (o.format == QLatin1String("png"))
        made = printing::encodeBarcodePng(in, bytes);
    if (!made && support.encode)
        made = support.encode(in, o.format, bytes);
    if (!made)
        return std::nullopt;
    return made->ok ? QString() : made->errorText;
}

// One code per line of a text file (UTF-8), all of one symbology; empty lines are skipped.
QString listedCodes(const QString& file, symbology::Symbology s, std::vector<BatchCode>& codes) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(file, f.errorString());
    // Splitting on '\n' and then chopping a trailing '\r' accepts both LF and CRLF files; a last
    // line without a newline is still read.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString code = lines[i];
        if (code.endsWith(QLatin1Char('\r')))
            code.chop(1);
        if (code.isEmpty())
            continue;
        BatchCode c;
        c.where = QStringLiteral("line %1").arg(i + 1);
        c.symbology = s;
        c.code = code;
        // Checked with the default matrix options; batch checks the matrix codes again once --ecc
        // and --rectangular have been read.
        c.refusal = refusalReason(s, code);
        codes.push_back(std::move(c));
    }
    return {};
}

// The checks run in this order: source options, positional codes, output folder, type, format and
// resolution, matrix options, and then whether this program can serve the request. The last check
// comes before any file is read or any folder is made.
std::optional<int> batch(const QCommandLineParser& a, QTextStream& out, QTextStream& err,
                         const ImageSupport& support) {
    const bool fromSheet = a.isSet(QStringLiteral("sheet"));
    if (fromSheet && a.isSet(QStringLiteral("codes")))
        return fail(err, "image", QStringLiteral("--sheet and --codes cannot be combined"));
    // In the batch forms every code comes from the file, so a code given on the command line is
    // refused instead of being ignored.
    if (!a.positionalArguments().isEmpty())
        return fail(err, "image",
                    QStringLiteral("the codes come from the file: give no code on the line"));
    const QString folder = a.value(QStringLiteral("o"));
    // Both an absent -o and an empty value are refused.
    if (!a.isSet(QStringLiteral("o")) || folder.isEmpty())
        return fail(err, "image", QStringLiteral("give the folder of the images with -o DIR"));
    std::optional<symbology::Symbology> type;
    if (fromSheet) {
        if (a.isSet(QStringLiteral("type")))
            return fail(err, "image",
                        QStringLiteral("--type goes with --codes: a sheet's rows have their "
                                       "own types"));
    } else {
        // For --codes, every line takes this one symbology; an unrecognised or missing --type is
        // refused here.
        type = symbology::fromName(a.value(QStringLiteral("type")));
        if (!type)
            return fail(err, "image", QStringLiteral("--type must be %1").arg(symbologyNames()));
    }
    ImageOptions o = imageOptions(a);
    if (!o.error.isEmpty())
        return fail(err, "image", o.error);
    // For a sheet, `type` is empty, since the rows bring their own types.
    if (const QString wrong = readMatrixOptions(a, type, o.matrix); !wrong.isEmpty())
        return fail(err, "image", wrong);
    // A sheet also needs support.sheetCodes, so a program without it returns no status here,
    // having made nothing.
    if (!writesHere(o, support) || (fromSheet && !support.sheetCodes))
        return std::nullopt;

    std::vector<BatchCode> codes;
    // Either reader appends to `codes` and returns "" on success, or the reason the file could not
    // be read.
    const QString unread = fromSheet ? support.sheetCodes(a.value(QStringLiteral("sheet")), codes)
                                     : listedCodes(a.value(QStringLiteral("codes")), *type, codes);
    if (!unread.isEmpty())
        return fail(err, "image", unread);
    // A QR Code's error correction or a rectangular Data Matrix can refuse a text the
    // defaults take.
    for (BatchCode& c : codes) {
        // Only matrix codes depend on o.matrix, so only their refusal is recomputed; the linear
        // codes keep the refusal their reader gave them.
        if (symbology::isMatrix(c.symbology))
            c.refusal = refusalReason(c.symbology, c.code, o.matrix);
    }
    // mkpath also makes the missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(err, "image", QStringLiteral("%1: the folder cannot be made").arg(folder));

    o.colour = barcodeColour();
    // An absolute folder, so dir.filePath gives absolute paths for the files and for the error
    // messages.
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    printing::ImageNames names;
    // The images reach the disk in groups, each image complete before it takes its name.
    platform::AtomicBatch files;
    // PNG images are made ahead on the processor's cores; other formats, and a line whose
    // font cannot be taken apart, when they are written, on this thread.
    const bool png = o.format == QLatin1String("png");
    // For other formats the count is 0, so nothing is prepared ahead. The producer returns nullopt
    // for refused codes, so no work is spent on them. It captures `codes` and `o` by reference,
    // and both are declared before `made` in this scope.
    printing::PngBatch made(
        png ? codes.size() : 0,
        [&codes, &o](std::size_t i) -> std::optional<printing::ImageExportInput> {
            const BatchCode& c = codes[i];
            if (!c.refusal.isEmpty())
                return std::nullopt;
            return inputOf(c.symbology, c.code, o);
        },
        true);
    // Refused codes are counted and reported, but they do not stop the batch.
    int refused = 0;
    QByteArray bytes;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const BatchCode& c = codes[i];
        if (!c.refusal.isEmpty()) {
            ++refused;
            fail(err, "image", QStringLiteral("%1: %2").arg(c.where, c.refusal));
            continue;
        }
        // The name is taken only for codes that are made, in file order, and before the image, so
        // that a failure message can carry the path.
        const QString name = names.next(c.code) + QLatin1Char('.') + o.format;
        std::optional<QString> unmade;
        if (png) {
            // take can yield nothing for a code, such as a line whose font cannot be taken apart;
            // `unmade` then stays empty, and the image is drawn below on this thread.
            if (const std::optional<printing::ImageExportResult> r = made.take(i, bytes))
                unmade = r->ok ? QString() : r->errorText;
        }
        if (!unmade)
            unmade = encodeImage(c.symbology, c.code, o, support, bytes);
        // The code can be made by neither this program's PNG path nor its support, so the whole
        // command returns no status to be handed over.
        if (!unmade)
            return std::nullopt;
        QString failure = *unmade;
        // A drawn image joins the current group in `files`. When drawing fails, the group gathered
        // so far is committed first, so the images made before this one stay on disk.
        if (failure.isEmpty())
            failure = files.add(dir.filePath(name), bytes).errorText;
        else
            files.commit(); // the images made before this one are kept
        if (!failure.isEmpty()) {
            // The count printed is what has been committed so far, written before the error line.
            out << files.committed() << " images written into " << folder << "\n";
            return fail(err, "image",
                        QStringLiteral("%1: %2: %3").arg(c.where, dir.filePath(name), failure));
        }
    }
    // Commits the last group; a failure here still prints how many images had reached the disk.
    if (const platform::FileWriteResult stored = files.commit(); !stored) {
        out << files.committed() << " images written into " << folder << "\n";
        return fail(err, "image", QStringLiteral("%1: %2").arg(folder, stored.errorText));
    }
    const int written = files.committed();
    out << written << " images written into " << folder;
    if (refused)
        out << ", " << refused << (refused == 1 ? " code" : " codes") << " refused";
    out << "\n";
    // Exit status 1 when any code was refused, even though the other images were written: with 10
    // lines and 2 refused, it prints "8 images written into DIR, 2 codes refused" and returns 1.
    return refused ? 1 : 0;
}

} // namespace

// --sheet or --codes selects the batch form; otherwise one typed code goes to one file named by
// -o.
std::optional<int> runImage(const QCommandLineParser& a, QTextStream& out, QTextStream& err,
                            const ImageSupport& support) {
    if (a.isSet(QStringLiteral("sheet")) || a.isSet(QStringLiteral("codes")))
        return batch(a, out, err, support);
    const TypedCode t = typedCode(a);
    if (!t.error.isEmpty())
        return fail(err, "image", t.error);
    if (!a.isSet(QStringLiteral("o")) || a.value(QStringLiteral("o")).isEmpty())
        return fail(err, "image", QStringLiteral("give the image file with -o FILE"));
    ImageOptions o = imageOptions(a);
    if (!o.error.isEmpty())
        return fail(err, "image", o.error);
    // Uses the matrix options that typedCode parsed, both for the refusal check and for drawing.
    o.matrix = t.matrix;
    const QString reason = refusalReason(t.symbology, t.code, t.matrix);
    if (!reason.isEmpty())
        return fail(err, "image", reason);
    // Hands over before the settings are loaded or anything is written.
    if (!writesHere(o, support))
        return std::nullopt;

    o.colour = barcodeColour();
    const QString path = QFileInfo(a.value(QStringLiteral("o"))).absoluteFilePath();
    QByteArray bytes;
    const std::optional<QString> unmade = encodeImage(t.symbology, t.code, o, support, bytes);
    if (!unmade)
        return std::nullopt;
    QString failure = *unmade;
    if (failure.isEmpty())
        failure = platform::writeFileAtomically(path, bytes).errorText;
    if (!failure.isEmpty())
        return fail(err, "image",
                    QStringLiteral("%1: %2").arg(a.value(QStringLiteral("o")), failure));
    return 0;
}

// `run` is stored in the Command as given; light_main passes nullptr because it uses the
// declaration only to parse the arguments.
Command imageDeclaration(int (*run)(const QCommandLineParser&, QTextStream&, QTextStream&)) {
    return {"image",
            QList<QCommandLineOption>{valueOption("type", "TYPE"), valueOption("o", "FILE"),
                                      valueOption("format", "FORMAT"), valueOption("dpi", "N"),
                                      valueOption("sheet", "FILE"), valueOption("codes", "FILE")} +
                matrixOptions(),
            "  image --type TYPE -o FILE [--format FORMAT] [--dpi N] [--ecc L|M|Q|H]\n"
            "        [--rectangular] [--domain URL] CODE\n"
            "      Writes the image of CODE that the main window's image export writes, in the\n"
            "      barcode colour of the settings. FORMAT is png (the default), jpg, bmp, gif or\n"
            "      tiff; N is the resolution in dots per inch, 50 to 800 (96 by default). A QR\n"
            "      Code or Data Matrix image is the symbol with its quiet zone, square modules of\n"
            "      whole pixels; --ecc, --rectangular and --domain as for encode.\n"
            "  image --sheet FILE.tab -o DIR [--format FORMAT] [--dpi N]\n"
            "  image --codes FILE --type TYPE -o DIR [--format FORMAT] [--dpi N]\n"
            "      Writes the same image for every row of a data sheet (in the row's type) or\n"
            "      every line of a text file (one code per line, empty lines skipped) into the\n"
            "      folder DIR, made if missing. Each image is named after its code (\"/\" and\n"
            "      control characters become \"_\"), with \" (2)\", \" (3)\"... added when codes\n"
            "      would give the same name; an existing file of that name is replaced. A sheet's\n"
            "      EAN code that carries its check digit loses it, as when the sheet is printed.\n"
            "      Codes the symbology refuses are reported with their row or line number and\n"
            "      skipped; the exit status is 1 when any was.\n",
            run};
}

} // namespace cli
