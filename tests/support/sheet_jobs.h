#pragma once
// The run of labels the printing tests print: one EAN-13 code with a title and a comment.

#include "printing/sheet_printer.h"
#include "symbology/encoders.h"

namespace testing_support {

inline printing::SheetJob ean13Job(int count, const QString& title = QStringLiteral("Title"),
                                   const QString& comment = QStringLiteral("Comment")) {
    printing::SheetJob job;
    job.content.glyphs = symbology::EAN13(u"590123412345");
    job.content.fontFamily = QString::fromLatin1(symbology::kEanFontFamily);
    job.content.title = title;
    job.content.comment = comment;
    job.codeLength = 13;
    job.count = count;
    return job;
}

} // namespace testing_support
