#pragma once
// What the settings dialog writes into a new settings file when it applies the factory
// settings with the printer "Office": every entry of the record's fields, as text.

#include <QString>

#include <map>

inline std::map<QString, QString> factoryEntriesWithOffice() {
    const auto q = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {q("TCB"), q("2")},          {q("NBCB"), q("12")},        {q("LIM"), q("0")},
        {q("CAU"), q("0")},          {q("CAX"), q("100")},        {q("CAY"), q("100")},
        {q("ORI"), q("1")},          {q("HPA"), q("2970")},       {q("LPA"), q("2100")},
        {q("INCH"), q("0")},         {q("IM"), q("Office")},      {q("QI"), q("-3")},
        {q("COUC"), q("-16777216")}, {q("COUT"), q("-16777216")}, {q("COUM"), q("-16777216")},
        {q("ESPV-NEW"), q("50")},    {q("ESPT"), q("1.3")},       {q("ESPC"), q("0")},
        {q("DCV"), q("0")},          {q("DCH"), q("0")},          {q("FONTT"), q("arial")},
        {q("FONTC"), q("arial")},    {q("FONTST"), q("11")},      {q("FONTSC"), q("11")},
    };
}
