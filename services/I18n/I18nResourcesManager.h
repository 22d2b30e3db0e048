#pragma once
// Loads the localisation tables once: every language's game table under "I18n", each merged over
// the shared base table of the same language under "I18nBase/", and the languages' flags.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Resources/AResourcesManager.h"

namespace engine {
class Sprite;
}

namespace Velquin::GameUtils {

class I18nResourcesManager : public AResourcesManager {
public:
    using Table = std::map<std::string, std::string>;

    static constexpr const char* PATH_I18N = "I18n";
    static constexpr const char* PATH_I18N_BASE = "I18nBase/";
    static constexpr const char* PATH_FLAGS = "Sprites/I18n/";

    // Language code -> key -> text; the available languages are its keys, in order.
    std::map<std::string, Table> i18ns;

    // The codes of the available languages, in the order of `i18ns`.
    std::vector<std::string> GetLanguages();
    // The merged table of `lang`; null when there is none.
    const Table* GetStrings(const std::string& lang);
    // The table's text for `key`, or `key` itself when the table or the key is absent.
    std::string GetString(const std::string& key, const std::string& lang);
    // The flag at Sprites/I18n/ + lang; null when there is none.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& lang);

protected:
    void Awake() override;

private:
    // Loads the tables on first need: a label may ask before this loader's creation step has run.
    void EnsureLoaded();
    void LoadTables();
    // The members of a JSON object of strings; empty (logged) when the text is anything else.
    static std::optional<Table> ParseTable(const std::string& text, const std::string& file);

    bool _loaded = false;
};

}  // namespace Velquin::GameUtils
