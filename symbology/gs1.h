#pragma once
// GS1 application identifiers (AIs): the element strings that GS1-128, GS1 DataMatrix and
// the GS1 Digital Link QR Code carry. A code is read in either of the forms a user writes:
// each AI in parentheses, "(01)09501101530003(17)251231(10)AB12", or the bare element
// strings with the separator Ï (Windows-1252 207, typed for FNC1) after each field whose
// length is not predefined, "0109501101530003" "17251231" "10AB12". Every element is
// checked against the table of AIs (gs1.cpp): its length, its characters, its check digit
// and its dates. What a symbol carries, the line printed under it and the Digital Link
// address are all written from the elements read here.

#include <QString>
#include <QStringView>

#include <vector>

namespace symbology::gs1 {

// The separator typed between fields: the Code 128 font's FNC1 glyph.
inline constexpr char16_t kSeparator = 207;

// The most data characters (AIs, values and separators) one GS1-128 symbol carries.
inline constexpr int kMaxLinearData = 48;

// Where a GS1 Digital Link points when the user names no other domain.
inline constexpr const char* kDefaultLinkDomain = "https://id.gs1.org";

struct Element {
    QString ai;    // "01"
    QString value; // "09501101530003"
};

struct Data {
    std::vector<Element> elements;
    bool bracketed = false; // written with the AIs in parentheses
    QString error;          // why the data is refused; "" when every element is valid

    bool ok() const { return error.isEmpty(); }
};

// Reads and checks `code` in either form. A refusal names the AI and the fault:
// "(01): the check digit should be 3, not 4". In the bracketed form, spaces around an
// element are ignored (so the printed line reads back) and "\(" stands for a "(" in a
// value.
Data parse(QStringView code);

// The AI's data title ("GTIN", "BATCH/LOT"); "" for an AI not in the table.
QString title(QStringView ai);

// Whether the AI's data has a predefined length, so that no separator follows it.
bool predefinedLength(QStringView ai);

// The element strings as a symbol carries them: the separator after each field whose length
// is not predefined, but the last.
QString barData(const std::vector<Element>& elements);

// What a GS1-128 of `code` carries after its leading FNC1: the code itself when it is
// written with separators, the element strings of data in parentheses; or why it carries
// nothing (a fault of the data, or more than kMaxLinearData characters).
struct LinearData {
    QString data;
    QString error;
};
LinearData linearData(QStringView code);

// The line printed under a symbol: "(01) 09501101530003 (17) 251231 (10) AB12".
QString readableLine(const std::vector<Element>& elements);

// The elements as JSON: [{"ai":"01","name":"GTIN","value":"09501101530003"},...].
QString json(const std::vector<Element>& elements);

// A GS1 Digital Link URI: the domain, the primary key and its qualifiers in the path, in
// the standard's order, and every other element as a query parameter:
// "https://id.gs1.org/01/09501101530003/10/AB12?17=251231".
struct Link {
    QString uri;
    QString keyValue; // the primary key's data, printed under the symbol
    QString error;    // no primary key, or a domain that is no web address
};
Link digitalLink(const std::vector<Element>& elements, QStringView domain);

// The domain `text` stands for, without a trailing "/"; the default domain when it is
// blank.
QString linkDomain(QStringView text);
// Why `text` cannot be a Digital Link's domain, or "" when it can (blank included).
QString linkDomainRefusal(QStringView text);

} // namespace symbology::gs1
