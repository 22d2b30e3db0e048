/*
 * Joins two sources on each request: the player's language code, kept by the data manager, and the
 * translated tables, kept by the resources manager. Reading the code first makes sure one is
 * stored, so callers need not wait for the creation step. The language is seen in two ways: text
 * lookup uses the stored code as it is, while the flag and the cycling use the code checked
 * against the loaded tables. A switch stores the new code, then refreshes the registered labels,
 * then raises the event.
 */
#include "services/I18n/I18nManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Registration.h"
#include "engine/resources/Sprite.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nElement.h"
#include "services/I18n/I18nResourcesManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(I18nManager, field(&I18nManager::i18NResourcesManager, "i18NResourcesManager"))

std::string I18nManager::LanguageCode(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
        case L::Afrikaans:
            return "AF";
        case L::Arabic:
            return "AR";
        // Regional languages of Spain read Spanish; Belarusian and Ukrainian read Russian.
        case L::Basque:
            return "ES";
        case L::Belarusian:
            return "RU";
        case L::Bulgarian:
            return "BG";
        case L::Catalan:
            return "ES";
        case L::Chinese:
            return "ZH";
        case L::Czech:
            return "CS";
        case L::Danish:
            return "DA";
        case L::Dutch:
            return "NL";
        case L::English:
            return "EN";
        case L::Estonian:
            return "ET";
        case L::Faroese:
            return "FO";
        case L::Finnish:
            return "FI";
        case L::French:
            return "FR";
        case L::German:
            return "DE";
        case L::Greek:
            return "EL";
        case L::Hebrew:
            // The older ISO 639 code for Hebrew. Tables are matched by exact code, so one named
            // "HE" would not be found from here; "IN" for Indonesian works the same way.
            return "IW";
        case L::Hungarian:
            return "HU";
        case L::Icelandic:
            return "IS";
        case L::Indonesian:
            return "IN";
        case L::Italian:
            return "IT";
        case L::Japanese:
            return "JA";
        case L::Korean:
            return "KO";
        case L::Latvian:
            return "LV";
        case L::Lithuanian:
            return "LT";
        case L::Norwegian:
            return "NO";
        case L::Polish:
            return "PL";
        case L::Portuguese:
            return "PT";
        case L::Romanian:
            return "RO";
        case L::Russian:
            return "RU";
        case L::SerboCroatian:
            return "SH";
        case L::Slovak:
            return "SK";
        case L::Slovenian:
            return "SL";
        case L::Spanish:
            return "ES";
        case L::Swedish:
            return "SV";
        case L::Thai:
            return "TH";
        case L::Turkish:
            return "TR";
        case L::Ukrainian:
            return "RU";
        case L::Vietnamese:
            return "VI";
        // Both scripts share the code of plain Chinese, so a single table serves all three values.
        case L::ChineseSimplified:
            return "ZH";
        case L::ChineseTraditional:
            return "ZH";
        // Leaves the switch for the default below, which also covers a value without a case of its
        // own.
        case L::Unknown:
            break;
    }
    return DEFAULT_LANGUAGE;
}

void I18nManager::Awake() {
    BaseManager::Awake();
    EnsureLanguage();
}

void I18nManager::EnsureLanguage() {
    VQDataManager* data = Manager<VQDataManager>();
    // A stored code is never replaced here, so the player's own choice outlives later runs.
    // Without a data manager nothing is stored, and the next call tries again.
    if (!data || data->HasLanguage()) return;
    // Stored even when no table exists for it: GetLanguage() then answers "EN".
    data->SetLanguage(LanguageCode(engine()->GetSystem<engine::Platform>().systemLanguage()));
}

std::string I18nManager::StoredLanguage() {
    EnsureLanguage();
    VQDataManager* data = Manager<VQDataManager>();
    return data ? data->GetLanguage() : DEFAULT_LANGUAGE;
}

std::string I18nManager::GetLanguage() {
    std::string lang = StoredLanguage();
    // With a stored "PT" and tables for "EN" and "FR" only, this answers "EN" while "PT" stays
    // stored.
    if (i18NResourcesManager && i18NResourcesManager->GetStrings(lang)) return lang;
    return DEFAULT_LANGUAGE;
}

void I18nManager::SetLanguage(const std::string& lang) {
    if (VQDataManager* data = Manager<VQDataManager>()) data->SetLanguage(lang);
}

void I18nManager::NextLanguages() {
    if (!i18NResourcesManager) return;
    const std::vector<std::string> codes = i18NResourcesManager->GetLanguages();
    // Without any table there is nothing to switch to.
    if (codes.empty()) return;
    const auto at = std::find(codes.begin(), codes.end(), GetLanguage());
    // The modulo wraps the end of the list to its start: with EN, ES, FR and FR current, (2 + 1) %
    // 3 gives 0, so EN follows. When the current code has no table, the cycle starts at the first
    // one.
    const size_t next = at == codes.end() ? 0 : (static_cast<size_t>(at - codes.begin()) + 1) % codes.size();
    // Must come before the refresh, because GetString() looks texts up by the stored code.
    SetLanguage(codes[next]);
    // A label may unregister itself while being refreshed; the copy keeps the walk valid.
    const std::vector<engine::Ref<I18nElement>> elements = _elements;
    for (const engine::Ref<I18nElement>& element : elements)
        if (element) element->UpdateText();
    // Comes last, so listeners run after the new code is stored and the labels have been
    // refreshed.
    onChange.Raise();
}

std::string I18nManager::GetString(const std::string& key) {
    // The stored code, not GetLanguage(): a language without a table keeps the keys as they are.
    if (!i18NResourcesManager) return key;
    const I18nResourcesManager::Table* table = i18NResourcesManager->GetStrings(StoredLanguage());
    if (!table) return key;
    auto it = table->find(key);
    // An empty translation counts as missing, so the label shows its key and not a blank.
    return it == table->end() || it->second.empty() ? key : it->second;
}

std::shared_ptr<engine::Sprite> I18nManager::GetCurrentStrite() {
    if (!i18NResourcesManager) return nullptr;
    return i18NResourcesManager->GetSprite(GetLanguage());
}

void I18nManager::AddElement(I18nElement* i18n) {
    if (i18n) _elements.emplace_back(i18n);
}

void I18nManager::DelElement(I18nElement* i18n) {
    // Removes each matching entry, so a label added twice is gone after one call.
    std::erase_if(_elements, [i18n](const engine::Ref<I18nElement>& element) {
        // Destroyed labels go too.
        return !element || element.get() == i18n;
    });
}

}  // namespace Velquin::GameUtils
