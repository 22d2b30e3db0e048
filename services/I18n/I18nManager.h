#pragma once
// Localisation: the player's language (chosen from the system language on the first run), the
// lookup of translated texts, cycling through the available languages, and the live labels that
// translate themselves again when the language changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/SystemLanguage.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class Sprite;
}

namespace Velquin::GameUtils {

class I18nElement;
class I18nResourcesManager;
class VQDataManager;

class I18nManager : public BaseManager {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "EN";

    // Assigned in the scene.
    engine::Ref<I18nResourcesManager> i18NResourcesManager;
    // Raised after the player switched language.
    engine::Event<> onChange;

    // The two-letter code the game uses for a system language ("EN" for any it does not know).
    static std::string LanguageCode(engine::SystemLanguage language);

    // The stored language when a table exists for it, else "EN".
    std::string GetLanguage();
    // Stores `lang`; labels keep their texts until they are refreshed.
    void SetLanguage(const std::string& lang);
    // Switches to the next available language and refreshes every label.
    void NextLanguages();
    // The translation of `key` in the stored language, or `key` itself when missing or empty.
    std::string GetString(const std::string& key);
    // The flag of GetLanguage(); null when there is none.
    std::shared_ptr<engine::Sprite> GetCurrentStrite();

    void AddElement(I18nElement* i18n);
    void DelElement(I18nElement* i18n);

protected:
    void Awake() override;

private:
    // Stores the system language's code unless a language is stored; a label may ask before this
    // manager's creation step has run.
    void EnsureLanguage();
    std::string StoredLanguage();

    std::vector<engine::Ref<I18nElement>> _elements;
};

}  // namespace Velquin::GameUtils
