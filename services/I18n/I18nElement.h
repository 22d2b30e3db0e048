#pragma once
// Makes a text label translate itself: the label's authored text is its key, replaced by the
// translation at creation and whenever the player switches language.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "services/Hub/BaseManager.h"

namespace Velquin::GameUtils {

class I18nManager;

class I18nElement : public BaseManager {
public:
    // Writes the translation of the key into the label.
    void UpdateText();

    const std::string& key() const { return _key; }

protected:
    void Awake() override;
    void OnDestroyNotQuitting() override;

private:
    std::string _key;
    engine::Ref<engine::Text> _text;
};

}  // namespace Velquin::GameUtils
