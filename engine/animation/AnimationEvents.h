#pragma once
// The receivers of animation events: operations that components offer by name, class-wide, so that
// an event naming "StartSkillEffect" reaches every component of the animator's object whose class
// registered that name. Register once, in the class's .cpp (the operation must be reachable there):
//
//   VQ_REGISTER_ANIMATION_EVENT(SkillAnimatorEvent, StartSkillEffect)
//
// The operation takes nothing, or the event (const AnimationEvent&) for its time and parameters.
// A registration on a base class reaches its subclasses. Disabled components receive events too.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// What a receiver is told: the event as authored and the state that played it.
struct AnimationEvent {
    const AnimationEventDef* def = nullptr;
    const AnimatorStateDef* state = nullptr;
};

class AnimationEvents {
public:
    // Calls `receiver` on the component when it is of the registering class; false when it is not.
    using Call = bool (*)(Component&, const AnimationEvent&);

    static void Register(std::string function, Call call);
    // Calls `function` on every component of `object` that registers it, in component order; returns
    // how many were called. A receiver may destroy objects or change the animator.
    static int Send(GameObject& object, std::string_view function, const AnimationEvent& event);

private:
    static std::unordered_map<std::string, std::vector<Call>>& Table();
};

template <class T, auto Method>
struct AnimationEventRegistrar {
    explicit AnimationEventRegistrar(const char* function) {
        AnimationEvents::Register(function, [](Component& c, const AnimationEvent& event) {
            T* target = dynamic_cast<T*>(&c);
            if (!target) return false;
            if constexpr (std::is_invocable_v<decltype(Method), T*, const AnimationEvent&>)
                (target->*Method)(event);
            else
                (target->*Method)();
            return true;
        });
    }
};

}  // namespace engine

#define VQ_DETAIL_ANIMATION_CONCAT2(a, b) a##b
#define VQ_DETAIL_ANIMATION_CONCAT(a, b) VQ_DETAIL_ANIMATION_CONCAT2(a, b)
#define VQ_REGISTER_ANIMATION_EVENT(Type, Method)                                        \
    [[maybe_unused]] static const ::engine::AnimationEventRegistrar<Type, &Type::Method> \
        VQ_DETAIL_ANIMATION_CONCAT(vqAnimationEvent, __LINE__)(#Method);
