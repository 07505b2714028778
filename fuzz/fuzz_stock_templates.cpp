// The label stock readers over any file: the first byte picks the reader (even: a gLabels
// template file, odd: our catalogue), the rest is the file. Whatever it holds, every
// product read can be printed on, ids are unique, and a product reads back from its JSON.

#include "printing/label_stock.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray file(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const printing::StockReadResult r =
        (data[0] & 1) ? printing::readStockCatalogue(file) : printing::readGlabelsTemplates(file);
    QSet<QString> ids;
    for (const printing::LabelStock& s : r.stock) {
        require(printing::stockProblem(s).isEmpty());
        require(!s.id.isEmpty() && !ids.contains(s.id));
        ids.insert(s.id);
        require(printing::stockFromJson(printing::stockJson(s)) == s);
    }
    const printing::StockCatalogue catalogue(r.stock);
    if (!r.stock.empty())
        require(!catalogue.search(r.stock.front().id).empty());
    catalogue.search(QStringLiteral("70 x 37 3x7 roll"));
    return 0;
}
