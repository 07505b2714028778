#include "printing/pdf_page_copies.h"

#include <QByteArrayView>

#include <cstring>
#include <optional>
#include <vector>

namespace printing {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
    return isSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

void skipSpace(const QByteArray& b, qsizetype& pos) {
    while (pos < b.size() && isSpace(b[pos]))
        ++pos;
}

// The unsigned integer after any white space at `pos`, which moves past it.
std::optional<qint64> readNumber(const QByteArray& b, qsizetype& pos) {
    skipSpace(b, pos);
    const qsizetype start = pos;
    qint64 value = 0;
    // Twelve digits are more than any offset or object number of a file held in memory.
    while (pos < b.size() && pos - start < 12 && b[pos] >= '0' && b[pos] <= '9')
        value = value * 10 + (b[pos++] - '0');
    if (pos == start || (pos < b.size() && b[pos] >= '0' && b[pos] <= '9'))
        return std::nullopt;
    return value;
}

// Moves past `word` after any white space; false when something else stands there.
bool expect(const QByteArray& b, qsizetype& pos, QByteArrayView word) {
    skipSpace(b, pos);
    if (!QByteArrayView(b).sliced(pos).startsWith(word))
        return false;
    pos += word.size();
    return true;
}

// Where the value of `key` starts in the text of a flat dictionary, or -1.
qsizetype valueOf(const QByteArray& dict, QByteArrayView key) {
    for (qsizetype at = dict.indexOf(key); at >= 0; at = dict.indexOf(key, at + 1)) {
        const qsizetype end = at + key.size();
        if (end < dict.size() && isDelimiter(dict[end]))
            return end;
    }
    return -1;
}

// The object number of the reference "N 0 R" that `key` holds.
std::optional<qint64> referenceOf(const QByteArray& dict, QByteArrayView key) {
    qsizetype pos = valueOf(dict, key);
    if (pos < 0)
        return std::nullopt;
    const std::optional<qint64> number = readNumber(dict, pos);
    const std::optional<qint64> generation = readNumber(dict, pos);
    if (!number || generation != 0 || !expect(dict, pos, "R"))
        return std::nullopt;
    return number;
}

// Whether `key` holds the name `name` (given with its slash).
bool hasName(const QByteArray& dict, QByteArrayView key, QByteArrayView name) {
    qsizetype pos = valueOf(dict, key);
    if (pos < 0 || !expect(dict, pos, name))
        return false;
    return pos == dict.size() || isDelimiter(dict[pos]);
}

// Puts `value` in place of the number that `key` holds; false when it holds none.
bool replaceNumber(QByteArray& dict, QByteArrayView key, qint64 value) {
    qsizetype pos = valueOf(dict, key);
    if (pos < 0)
        return false;
    skipSpace(dict, pos);
    const qsizetype start = pos;
    if (!readNumber(dict, pos))
        return false;
    dict.replace(start, pos - start, QByteArray::number(value));
    return true;
}

// Qt's file as far as the update needs it: where each object starts, and its trailer.
struct CrossReference {
    qint64 offset = 0;           // of the table itself, for the update's /Prev
    std::vector<qint64> objects; // by object number; -1 when free or not listed
    QByteArray trailer;          // the trailer dictionary, "<<" to ">>"
};

std::optional<CrossReference> readCrossReference(const QByteArray& pdf) {
    CrossReference x;
    qsizetype pos = pdf.lastIndexOf("startxref");
    if (pos < 0)
        return std::nullopt;
    pos += 9;
    const std::optional<qint64> offset = readNumber(pdf, pos);
    if (!offset || *offset >= pdf.size())
        return std::nullopt;
    x.offset = *offset;
    pos = *offset;
    if (!expect(pdf, pos, "xref"))
        return std::nullopt;
    for (;;) {
        if (expect(pdf, pos, "trailer"))
            break;
        const std::optional<qint64> first = readNumber(pdf, pos);
        const std::optional<qint64> count = readNumber(pdf, pos);
        // Each entry takes 20 bytes: a count the file cannot hold is not a table.
        if (!first || !count || *count * 20 > pdf.size() - pos || *first > pdf.size())
            return std::nullopt;
        if (x.objects.size() < std::size_t(*first + *count))
            x.objects.resize(std::size_t(*first + *count), -1);
        for (qint64 i = 0; i < *count; ++i) {
            const std::optional<qint64> at = readNumber(pdf, pos);
            const std::optional<qint64> generation = readNumber(pdf, pos);
            skipSpace(pdf, pos);
            if (!at || !generation || pos >= pdf.size())
                return std::nullopt;
            const char kind = pdf[pos++];
            if (kind == 'n' && *generation == 0 && *at < x.offset)
                x.objects[std::size_t(*first + i)] = *at;
            else if (kind != 'f' && kind != 'n')
                return std::nullopt;
        }
    }
    skipSpace(pdf, pos);
    const qsizetype end = pdf.indexOf(">>", pos);
    if (!QByteArrayView(pdf).sliced(pos).startsWith("<<") || end < 0)
        return std::nullopt;
    x.trailer = pdf.mid(pos, end + 2 - pos);
    return x;
}

// The text of object `number` between "obj" and "endobj", trimmed.
std::optional<QByteArray> objectText(const QByteArray& pdf, const CrossReference& x,
                                     qint64 number) {
    if (number < 0 || std::size_t(number) >= x.objects.size() || x.objects[number] < 0)
        return std::nullopt;
    qsizetype pos = x.objects[number];
    if (readNumber(pdf, pos) != number || readNumber(pdf, pos) != 0 || !expect(pdf, pos, "obj"))
        return std::nullopt;
    const qsizetype end = pdf.indexOf("endobj", pos);
    if (end < 0)
        return std::nullopt;
    return pdf.mid(pos, end - pos).trimmed();
}

// The dictionary "<< ... >>" of object `number`, which must be a dictionary alone.
std::optional<QByteArray> dictionaryObject(const QByteArray& pdf, const CrossReference& x,
                                           qint64 number) {
    const std::optional<QByteArray> body = objectText(pdf, x, number);
    if (!body || !body->startsWith("<<") || !body->endsWith(">>") || body->contains("stream"))
        return std::nullopt;
    return body;
}

// The dictionary of a copy of `page`: the same, without the page's list of annotations,
// which would otherwise be one list for every copy (an annotation a reader adds to one page
// would show on all of them). False when the list is not an empty one of its own.
std::optional<QByteArray> pageCopy(const QByteArray& pdf, const CrossReference& x,
                                   QByteArray page) {
    constexpr QByteArrayView key = "/Annots";
    const qsizetype value = valueOf(page, key);
    if (value < 0)
        return page;
    const std::optional<qint64> list = referenceOf(page, key);
    const std::optional<QByteArray> text = list ? objectText(pdf, x, *list) : std::nullopt;
    if (!text || !text->startsWith('[') || !text->endsWith(']') ||
        !text->mid(1, text->size() - 2).trimmed().isEmpty())
        return std::nullopt;
    qsizetype end = value;
    readNumber(page, end);
    readNumber(page, end);
    expect(page, end, "R");
    skipSpace(page, end);
    page.remove(value - key.size(), end - (value - key.size()));
    return page;
}

// The page tree's kids, and where its /Kids array stands in its text.
struct Kids {
    std::vector<qint64> pages;
    qsizetype begin = 0; // the "["
    qsizetype end = 0;   // past the "]"
};

std::optional<Kids> readKids(const QByteArray& tree) {
    Kids kids;
    qsizetype pos = valueOf(tree, "/Kids");
    if (pos < 0 || !expect(tree, pos, "["))
        return std::nullopt;
    kids.begin = pos - 1;
    for (;;) {
        if (expect(tree, pos, "]"))
            break;
        const std::optional<qint64> number = readNumber(tree, pos);
        if (!number || readNumber(tree, pos) != 0 || !expect(tree, pos, "R"))
            return std::nullopt;
        kids.pages.push_back(*number);
    }
    kids.end = pos;
    return kids;
}

// One cross-reference entry of an object in use at `offset`.
QByteArray entry(qint64 offset) {
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}

} // namespace

bool appendPageCopies(QByteArray& pdf, const PageCopies& copies) {
    if (copies.copies <= 0)
        return true;
    const std::optional<CrossReference> x = readCrossReference(pdf);
    if (!x || valueOf(x->trailer, "/Encrypt") >= 0)
        return false;
    qsizetype sizeAt = valueOf(x->trailer, "/Size");
    const std::optional<qint64> size = sizeAt < 0 ? std::nullopt : readNumber(x->trailer, sizeAt);
    const std::optional<qint64> root = referenceOf(x->trailer, "/Root");
    if (!size || *size < qint64(x->objects.size()) || !root)
        return false;
    const std::optional<QByteArray> catalog = dictionaryObject(pdf, *x, *root);
    const std::optional<qint64> treeNumber =
        catalog ? referenceOf(*catalog, "/Pages") : std::nullopt;
    const std::optional<QByteArray> tree =
        treeNumber ? dictionaryObject(pdf, *x, *treeNumber) : std::nullopt;
    if (!tree || !hasName(*tree, "/Type", "/Pages"))
        return false;
    const std::optional<Kids> kids = readKids(*tree);
    qsizetype countAt = valueOf(*tree, "/Count");
    if (!kids || countAt < 0 || readNumber(*tree, countAt) != qint64(kids->pages.size()) ||
        copies.page < 0 || std::size_t(copies.page) >= kids->pages.size())
        return false;
    // A flat tree of pages whose parent is the tree: the new tree lists them all.
    std::optional<QByteArray> copy;
    for (std::size_t i = 0; i < kids->pages.size(); ++i) {
        const std::optional<QByteArray> page = dictionaryObject(pdf, *x, kids->pages[i]);
        if (!page || !hasName(*page, "/Type", "/Page") ||
            referenceOf(*page, "/Parent") != treeNumber)
            return false;
        if (i == std::size_t(copies.page))
            copy = pageCopy(pdf, *x, *page);
    }
    if (!copy)
        return false;

    QByteArray update;
    update.reserve(qsizetype(copies.copies) * (copy->size() + 48) + 1024);
    if (!pdf.endsWith('\n'))
        update += '\n';
    std::vector<qint64> offsets;
    offsets.reserve(std::size_t(copies.copies));
    QByteArray list = "[\n";
    for (std::size_t i = 0; i < kids->pages.size(); ++i) {
        list += QByteArray::number(kids->pages[i]) + " 0 R\n";
        if (i != std::size_t(copies.page))
            continue;
        for (int c = 0; c < copies.copies; ++c) {
            const qint64 number = *size + c;
            offsets.push_back(pdf.size() + update.size());
            update += QByteArray::number(number) + " 0 obj\n" + *copy + "\nendobj\n";
            list += QByteArray::number(number) + " 0 R\n";
        }
    }
    list += ']';
    QByteArray newTree = *tree;
    newTree.replace(kids->begin, kids->end - kids->begin, list);
    if (!replaceNumber(newTree, "/Count", qint64(kids->pages.size()) + copies.copies))
        return false;
    const qint64 treeOffset = pdf.size() + update.size();
    update += QByteArray::number(*treeNumber) + " 0 obj\n" + newTree + "\nendobj\n";

    QByteArray trailer = x->trailer;
    if (!replaceNumber(trailer, "/Size", *size + copies.copies))
        return false;
    if (!replaceNumber(trailer, "/Prev", x->offset))
        trailer.insert(trailer.size() - 2, "/Prev " + QByteArray::number(x->offset) + "\n");

    const qint64 xrefOffset = pdf.size() + update.size();
    update += "xref\n" + QByteArray::number(*treeNumber) + " 1\n" + entry(treeOffset);
    update += QByteArray::number(*size) + ' ' + QByteArray::number(copies.copies) + '\n';
    for (qint64 offset : offsets)
        update += entry(offset);
    update +=
        "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    pdf += update;
    return true;
}

} // namespace printing
