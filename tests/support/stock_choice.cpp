/*
 * Looks stock id up in the installed catalogue and only returns false when it is missing.
 * Otherwise it applies the stock to the main window's record, stores the HAUTEUR_PAGE and
 * LARGEUR_PAGE fields and PLANCHE's text, and tells the window last, so the window sees a record
 * that is already saved.
 */
#include "support/stock_choice.h"

#include "printing/label_stock.h"
#include "settings/code_entry_link.h"
#include "settings/presets.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

namespace testing_support {

bool useStock(settings::CodeEntryLink& main, SettingsStore& store, const char* id) {
    const printing::LabelStock* stock =
        printing::StockCatalogue::installed().find(QString::fromLatin1(id));
    if (!stock)
        return false;
    settings::SettingsRecord& record = main.settingsRecord();
    settings::applyStock(record, *stock, printing::StockChoice::product(stock->id));
    for (auto field :
         {&settings::SettingsRecord::HAUTEUR_PAGE, &settings::SettingsRecord::LARGEUR_PAGE})
        settings::saveField(store, record, field);
    settings::write(store, settings::entries::kStock, record.PLANCHE.text());
    main.settingsApplied();
    return true;
}

} // namespace testing_support
