/*
 * Asks the settings for a refusal text before the stock is used. A non-empty text is shown as an
 * information message, and the Label Sheets tab is opened for another choice.
 */
#include "settings/ui/stock_refusal.h"

#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/code_entry_link.h"
#include "settings/print_settings.h"
#include "settings/ui/reglages.h"

namespace settings_ui {

bool stockUsable(settings::CodeEntryLink& main, platform::Dialogs& dialogs, QWidget* parent) {
    const QString refusal = settings::stockRefusal(main.settingsRecord());
    // Empty text means the stock is usable.
    if (refusal.isEmpty())
        return true;
    dialogs.message(parent, QString::fromLatin1(product::kMessageTitle), refusal,
                    platform::MessageIcon::Information);
    main.openSettings(Reglages::TabLabelSheets);
    return false;
}

} // namespace settings_ui
