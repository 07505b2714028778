/*
 * Keeps kSlots history entries in the settings store under the keys settings::historyKey gives.
 * load reads them in slot order and skips empty ones. add shifts every slot down before writing
 * slot 1. remove deletes the matching slots and pulls the filled ones above each match down one
 * place.
 */
#include "app/code_history.h"

#include "settings/settings_store.h"

namespace code_history {

namespace {

QString key(int slot) {
    return settings::historyKey(slot);
}

// Case and surrounding spaces are ignored only for the duplicate test; add stores the code as it
// was given.
QString normalised(const QString& code) {
    return code.trimmed().toLower();
}

} // namespace

QStringList load(const SettingsStore& store) {
    QStringList codes;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const QString code = store.get(key(slot));
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}

bool add(SettingsStore& store, const QString& code) {
    const QString wanted = normalised(code);
    if (wanted.isEmpty())
        return false;
    QStringList values; // values[i] is slot i + 1
    for (int slot = 1; slot <= kSlots; ++slot)
        values.append(store.get(key(slot)));
    for (const QString& stored : values) {
        if (normalised(stored) == wanted)
            return false;
    }
    // The last slot's old value is dropped; every other slot takes the value of the one above it.
    for (int slot = kSlots; slot >= 2; --slot)
        store.save(key(slot), values[slot - 2]);
    store.save(key(1), code);
    return true;
}

void remove(SettingsStore& store, const QString& item) {
    int top = 0;
    // The highest filled slot bounds the shifting; with an empty history top stays 0 and nothing
    // runs.
    for (int slot = kSlots; slot >= 1; --slot) {
        if (!store.get(key(slot)).isEmpty()) {
            top = slot;
            break;
        }
    }
    // Walking down from top means a shift only moves slots already checked, so no match is
    // skipped. Unlike add, the comparison is exact.
    for (int slot = top; slot >= 1; --slot) {
        if (store.get(key(slot)) != item)
            continue;
        store.remove(key(slot));
        for (int above = slot + 1; above <= top; ++above) {
            store.save(key(above - 1), store.get(key(above)));
            store.remove(key(above));
        }
    }
}

} // namespace code_history
