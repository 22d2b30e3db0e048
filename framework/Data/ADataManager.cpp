/*
 * Forwards typed reads and writes to the engine's store, building the stored key with GetKey each
 * time: prefix "p", key "coins" and version 1 give "pcoins1". Changing the prefix or version
 * therefore makes lookups use other keys, while DeleteAll and ForceSave act on the whole store.
 */
#include "framework/Data/ADataManager.h"

#include "engine/core/Engine.h"
#include "engine/storage/PersistentStore.h"

namespace Velquin {

// Fetched through the engine at each call, so engine() must not be null by then.
engine::KeyValueStore& ADataManager::Store() const {
    return engine()->GetSystem<engine::PersistentStore>().store();
}

bool ADataManager::HasKey(const std::string& key) {
    return Store().HasKey(GetKey(key));
}
void ADataManager::DeleteKey(const std::string& key) {
    Store().DeleteKey(GetKey(key));
}

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) Store().DeleteAll();
}

void ADataManager::ForceSave() {
    Store().Save();
}

int ADataManager::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(GetKey(key), defaultValue);
}
void ADataManager::SetInt(const std::string& key, int value) {
    Store().SetInt(GetKey(key), value);
}

bool ADataManager::GetBool(const std::string& key, bool defaultValue) {
    // The default goes in as 1 or 0, so a missing key gives it back; a stored integer other than 1
    // reads as false.
    return Store().GetInt(GetKey(key), defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) {
    Store().SetInt(GetKey(key), value ? 1 : 0);
}

float ADataManager::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(GetKey(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) {
    Store().SetFloat(GetKey(key), value);
}

std::string ADataManager::GetString(const std::string& key, const std::string& value) {
    return Store().GetString(GetKey(key), value);
}
bool ADataManager::ReadString(const std::string& key, std::string& value) {
    return Store().ReadString(GetKey(key), value);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
    Store().SetString(GetKey(key), value);
}

}  // namespace Velquin
