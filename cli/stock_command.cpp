// quillmark-cli stock: the label stock products the program knows.

#include "cli/commands.h"

#include "printing/label_stock.h"

namespace cli {

namespace {

// list passes --search (empty when not given) to the catalogue's search and writes tab-separated
// fields, each through oneLine so a product stays on one output line. The description field is
// added only when non-empty, so a line has three or four fields.
int stock(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    const QStringList words = a.positionalArguments();
    const QString action = words.value(0);
    const printing::StockCatalogue& catalogue = printing::StockCatalogue::installed();
    if (action == QLatin1String("list") && words.size() == 1) {
        for (const printing::LabelStock* s : catalogue.search(a.value(QStringLiteral("search")))) {
            out << s->id << '\t' << oneLine(s->name()) << '\t' << oneLine(s->summary());
            if (!s->description.isEmpty())
                out << '\t' << oneLine(s->description);
            out << '\n';
        }
        return 0;
    }
    if (action == QLatin1String("show") && words.size() == 2) {
        // find returns null for an ID the catalogue does not hold; that case is reported with a
        // pointer to the list action.
        const printing::LabelStock* s = catalogue.find(words[1]);
        if (!s)
            return fail(err, "stock",
                        QStringLiteral("unknown label stock %1 (see quillmark-cli stock list)")
                            .arg(words[1]));
        // stockJson gives bytes that are decoded as UTF-8 before they are written.
        out << QString::fromUtf8(printing::stockJson(*s));
        return 0;
    }
    // Reached by any other action or word count, such as "show" with no ID or "list" with an extra
    // word.
    return fail(err, "stock", QStringLiteral("give list [--search TEXT] or show ID"));
}

} // namespace

// --search is declared here; stock reads it only for the list action.
Command stockCommand() {
    return {"stock", QList<QCommandLineOption>{valueOption("search", "TEXT")},
            "  stock list [--search TEXT]\n"
            "      Lists the label stock products: our catalogue, then the gLabels templates\n"
            "      when the glabels-data package is installed. One product a line: its ID,\n"
            "      maker and code, label size and layout, description, separated by tabs.\n"
            "      --search keeps the products that match every word of TEXT: a maker, a\n"
            "      code, a label size in mm (70x37) or inches (4x6in), a layout (3x7), a\n"
            "      paper (A4, US-Letter) or roll.\n"
            "  stock show ID\n"
            "      Prints the product's geometry as JSON, lengths in millimetres: paper,\n"
            "      label size, corner radius, columns and rows, the first label's left and\n"
            "      top offsets, horizontal and vertical pitch. Saved to a file and edited, it\n"
            "      is a custom sheet for --stock-file.\n",
            stock};
}

} // namespace cli
