/*
 * Reads the JSON string tables into one map by language code and answers text lookups from memory.
 * Each lookup of a table passes the load guard first, so it also works before the creation step.
 * Flags are kept out of that map and requested by path on each call.
 */
#include "services/I18n/I18nResourcesManager.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(I18nResourcesManager)

void I18nResourcesManager::Awake() {
    AResourcesManager::Awake();
    EnsureLoaded();
}

void I18nResourcesManager::EnsureLoaded() {
    if (_loaded) return;
    // Set before the load, so a load that yields no table is not repeated on every lookup.
    _loaded = true;
    LoadTables();
}

void I18nResourcesManager::LoadTables() {
    for (const auto& [code, asset] : LoadDictionary<engine::TextAsset>(PATH_I18N)) {
        std::optional<Table> table = ParseTable(asset->text(), asset->path());
        // A language exists only through its game table: if that one is rejected, its base table
        // is not read either.
        if (!table) continue;
        // merge() takes over only the keys the game table lacks. A game table with play=Jouer and
        // a base with play=Lancer and quit=Quitter give play=Jouer and quit=Quitter.
        const std::string basePath = PATH_I18N_BASE + code;
        if (auto base = Load<engine::TextAsset>(basePath)) {
            // The game's own texts win over the shared ones.
            if (std::optional<Table> shared = ParseTable(base->text(), basePath)) table->merge(*shared);
        }
        i18ns[code] = std::move(*table);
    }
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::ParseTable(const std::string& text,
                                                                            const std::string& file) {
    std::shared_ptr<const engine::JsonValue> document = engine::Json::ParseShared(text);
    if (!document || !engine::Json::IsObject(*document)) {
        engine::Log::Error("[GameUtils - I18n] " + file + ": not a JSON object of strings");
        return std::nullopt;
    }
    Table table;
    const bool read =
        engine::Json::ForEachMember(*document, [&](const std::string& key, const engine::JsonValue& value) {
            const std::string* translation = engine::Json::String(value);
            if (!translation) {
                engine::Log::Error("[GameUtils - I18n] " + file + ": " + key + ": not a string");
                // One value that is not a string rejects the whole file, not just its entry.
                return false;
            }
            table[key] = *translation;
            return true;
        });
    if (!read) return std::nullopt;
    return table;
}

std::vector<std::string> I18nResourcesManager::GetLanguages() {
    EnsureLoaded();
    std::vector<std::string> codes;
    for (const auto& entry : i18ns) codes.push_back(entry.first);
    return codes;
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) {
    EnsureLoaded();
    auto it = i18ns.find(lang);
    // Points into i18ns, so it holds only as long as that entry does; callers must not keep it
    // past a change of the map.
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang) {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    auto it = table->find(key);
    // An empty text is returned as it is here, unlike in I18nManager::GetString().
    return it == table->end() ? key : it->second;
}

std::shared_ptr<engine::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) {
    return Load<engine::Sprite>(PATH_FLAGS + lang);
}

}  // namespace Velquin::GameUtils
