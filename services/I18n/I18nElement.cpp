#include "services/I18n/I18nElement.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "services/Hub/VQManager.h"
#include "services/I18n/I18nManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(I18nElement)

void I18nElement::Awake() {
    BaseManager::Awake();
    _text = gameObject()->GetComponent<engine::Text>();
    if (!_text) {
        engine::Log::Error("Text component not found for translation");
        return;
    }
    // A copy of a label already shows a translation; it keeps the key of the label it copies.
    if (_key.empty()) _key = _text->text;
    UpdateText();
    if (I18nManager* manager = Manager<I18nManager>()) manager->AddElement(this);
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* manager = Manager<I18nManager>()) manager->DelElement(this);
}

void I18nElement::UpdateText() {
    if (!_text) return;
    I18nManager* manager = Manager<I18nManager>();
    _text->text = manager ? manager->GetString(_key) : _key;
}

}  // namespace Velquin::GameUtils
