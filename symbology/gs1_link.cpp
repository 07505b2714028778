// GS1 Digital Link: AI data as the web address a QR Code carries.

#include "symbology/gs1.h"

#include "symbology/gs1_table.h"

#include <QStringList>

#include <algorithm>

namespace symbology::gs1 {

namespace {

using namespace table;

// Encodes the value's UTF-8 bytes and leaves only letters, digits and "-", ".", "_", "~" as they
// are. A "/" or "?" inside a value therefore cannot end its path segment or start the query:
// "AB/12" becomes "AB%2F12". The result is plain ASCII, so reading it as Latin-1 loses nothing.
QString percentEncoded(const QString& value) {
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

} // namespace

// The domain is checked before anything else, so a refused domain is reported even when the data
// also has no primary key.
Link digitalLink(const std::vector<Element>& elements, QStringView domain) {
    Link link;
    if (const QString wrong = linkDomainRefusal(domain); !wrong.isEmpty()) {
        link.error = wrong;
        return link;
    }
    // The first element that is a primary key leads the path.
    const Element* key = nullptr;
    // The key is the first element whose row carries a qualifier list, even an empty one. So (00),
    // with "", leads a path that has no qualifiers. An AI outside the table never becomes a key,
    // because find gives nullptr for it.
    const Ai* keyRow = nullptr;
    for (const Element& e : elements) {
        const Ai* row = find(e.ai);
        if (row && row->linkQualifiers) {
            key = &e;
            keyRow = row;
            break;
        }
    }
    if (!key) {
        link.error = QStringLiteral("A GS1 Digital Link needs a primary key, such as (01) GTIN, "
                                    "(00) SSCC or (414) GLN");
        return link;
    }
    link.keyValue = key->value;
    link.uri = linkDomain(domain) + QLatin1Char('/') + key->ai + QLatin1Char('/') +
               percentEncoded(key->value);
    std::vector<const Element*> inPath{key};
    // Qualifiers follow the row's order, not the data's: for (01) with (21) written before (10),
    // the path reads /01/…/10/…/21/…. An empty list splits to nothing.
    const QStringList qualifiers =
        QString::fromLatin1(keyRow->linkQualifiers).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& q : qualifiers) {
        // Every element with the qualifier's AI joins the path, including a repeated one and one
        // written before the key.
        for (const Element& e : elements) {
            if (e.ai == q) {
                link.uri += QLatin1Char('/') + e.ai + QLatin1Char('/') + percentEncoded(e.value);
                inPath.push_back(&e);
            }
        }
    }
    QStringList query;
    // Elements are compared by address, so a second (01) after the key goes to the query. The
    // query keeps the data's order: (01)09501101530003(17)251231(10)AB12 gives
    // …/01/09501101530003/10/AB12?17=251231.
    for (const Element& e : elements) {
        if (std::find(inPath.begin(), inPath.end(), &e) == inPath.end())
            query << e.ai + QLatin1Char('=') + percentEncoded(e.value);
    }
    if (!query.isEmpty())
        link.uri += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return link;
}

// Every trailing slash is removed, so text ending in "//" loses both. Blank text, or text of
// slashes alone, gives kDefaultLinkDomain.
QString linkDomain(QStringView text) {
    QString domain = text.trimmed().toString();
    while (domain.endsWith(QLatin1Char('/')))
        domain.chop(1);
    return domain.isEmpty() ? QString::fromLatin1(kDefaultLinkDomain) : domain;
}

QString linkDomainRefusal(QStringView text) {
    const QString domain = linkDomain(text);
    const qsizetype scheme = domain.startsWith(QLatin1String("https://"))  ? 8
                             : domain.startsWith(QLatin1String("http://")) ? 7
                                                                           : 0;
    bool clean = scheme > 0 && domain.size() > scheme && domain[scheme] != u'/';
    for (const QChar c : domain)
        clean = clean && c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'?' && c != u'#';
    if (clean)
        return {};
    return QStringLiteral("The Digital Link domain must be a web address such as %1, not \"%2\"")
        .arg(QLatin1String(kDefaultLinkDomain), text.trimmed());
}

} // namespace symbology::gs1
