/*
 * Passes a data sheet row to the main window through a CodeEntryLink, selecting the symbology its
 * capitalised type names and trimming an EAN code to its typed length before setCode.
 */
#include "datasheet/hand_over.h"

#include "settings/code_entry_link.h"
#include "symbology/symbology.h"

namespace datasheet {

QString handOverCode(const QString& type, const QString& code) {
    const std::optional<symbology::Symbology> s = symbology::fromSheetTag(type.toUpper());
    if (s && symbology::isEan(*s)) {
        const int typed = symbology::describe(*s).typedLength;
        // With a typed length of 12, for example, a 13-character code keeps its first 12
        // characters; a shorter code passes unchanged.
        if (code.size() > typed)
            return code.left(typed);
    }
    return code;
}

void handOver(const Row& row, settings::CodeEntryLink& main) {
    const QString type = row[Column::Type].value_or(QString()).toUpper();
    if (const std::optional<symbology::Symbology> s = symbology::fromSheetTag(type))
        main.selectSymbology(*s);
    const Cell& code = row[Column::Code];
    if (!code)
        return;
    main.setCode(handOverCode(type, *code));
    main.setTitle(row[Column::Titre].value_or(QString()));
    main.setComment(row[Column::Commentaire].value_or(QString()));
    main.pressValidate();
    main.activateMainWindow();
}

} // namespace datasheet
