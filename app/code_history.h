#pragma once
// The history of the last 100 codes made into barcodes, kept in the settings store under
// the entries "1" (most recent) to "100" (oldest). An empty value is an empty slot.

#include "settings/store_entries.h"

#include <QString>
#include <QStringList>

class SettingsStore;

namespace code_history {

inline constexpr int kSlots = settings::kHistorySlots;

// The stored codes, slot 1 first, empty slots skipped.
QStringList load(const SettingsStore& store);

// Puts `code` into slot 1 and moves every slot one place down; the oldest is lost.
// Nothing happens (and false is returned) for a blank code or one already stored,
// compared without regard to case or spaces at either end.
bool add(SettingsStore& store, const QString& code);

// Deletes every slot that holds exactly `item` and closes each gap by moving the slots
// above it one place down.
void remove(SettingsStore& store, const QString& item);

} // namespace code_history
