#include "engine/animation/AnimationEvents.h"

#include "engine/core/GameObject.h"

namespace engine {

std::unordered_map<std::string, std::vector<AnimationEvents::Call>>& AnimationEvents::Table() {
    // Filled during static initialisation from many files: made on first use, never destroyed.
    static auto* table = new std::unordered_map<std::string, std::vector<Call>>();
    return *table;
}

void AnimationEvents::Register(std::string function, Call call) {
    Table()[std::move(function)].push_back(call);
}

int AnimationEvents::Send(GameObject& object, std::string_view function, const AnimationEvent& event) {
    auto& table = Table();
    auto it = table.find(std::string(function));
    if (it == table.end()) return 0;
    const std::vector<Call>& calls = it->second;
    int called = 0;
    // By index: a receiver may add components to the object while we walk it.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        if (!component || component->IsDestroying()) continue;
        for (Call call : calls)
            if (call(*component, event)) {
                ++called;
                break;
            }
    }
    return called;
}

}  // namespace engine
