#include "toolkit/offline_setting_win32.h"

#include "cache/document_store.h"
#include "profile/profile_discovery.h"

void adjustOfflineSetting(DocumentStore* store) {
  if (store->savedCheckFrequency == CheckUnknown) store->savedCheckFrequency = readCheckFrequency(store->profile());
  writeCheckFrequency(store->profile(), CheckNever);
}

void resetOfflineSetting(DocumentStore* store) {
  if (store->savedCheckFrequency == CheckUnknown) return;
  CheckFrequency saved = static_cast<CheckFrequency>(store->savedCheckFrequency);
  if (saved != CheckNever && readCheckFrequency(store->profile()) == CheckNever) {
    writeCheckFrequency(store->profile(), saved);
  }
  store->savedCheckFrequency = CheckUnknown;
  store->offlinePromptAnswered = 0;
}
