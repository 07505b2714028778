#pragma once
// Data sheet rows written out, for the import tests.

#include "datasheet/row.h"

namespace testing_support {

// A row from its five cells in column order; std::nullopt for no value.
inline datasheet::Row row(datasheet::Cell type, datasheet::Cell code, datasheet::Cell title = {},
                          datasheet::Cell comment = {}, datasheet::Cell number = {}) {
    using datasheet::Column;
    datasheet::Row r;
    r[Column::Type] = type;
    r[Column::Code] = code;
    r[Column::Titre] = title;
    r[Column::Commentaire] = comment;
    r[Column::Nombre] = number;
    return r;
}

} // namespace testing_support
