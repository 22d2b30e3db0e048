/*
 * Finds, creates and changes objects in a scene hierarchy. The searches look below the given
 * object, not at the object itself, and report a miss through Reported, which logs it only when
 * the caller asks. The creators attach a new object under the given one, while the layer, material
 * and fade operations carry one change down through its descendants.
 */
#include "framework/Toolbox/VqGameObjectExtensions.h"

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Toolbox/VqRendererExtensions.h"

namespace Velquin {
namespace {

using engine::GameObject;

// Passes the search result through unchanged, so a search can end by returning this call. Despite
// its name, assert only decides whether a miss is logged; execution goes on and the caller still
// gets null.
GameObject* Reported(const GameObject& object, std::string_view name, bool assert, GameObject* found) {
    if (!found && assert) engine::Log::Error(object.name() + " do not have object " + std::string(name));
    return found;
}

// Each child is tested before its own subtree, and that subtree before the next sibling. With
// children A (holding X) and X, in that order, a search for X returns the one under A, not the
// direct child.
GameObject* FindDepthFirst(const GameObject& object, std::string_view name) {
    for (const auto& child : object.children()) {
        if (child->name() == name) return child.get();
        if (GameObject* below = FindDepthFirst(*child, name)) return below;
    }
    return nullptr;
}

void CollectByName(const GameObject& object, std::string_view name, std::vector<GameObject*>& out) {
    for (const auto& child : object.children()) {
        if (child->name() == name) out.push_back(child.get());
        // A match is searched too, so objects of the same name nested in each other are all
        // collected, the outer one first.
        CollectByName(*child, name, out);
    }
}

}  // namespace

GameObject* VqGameObjectExtensions::GetChildGameObjectByName(const GameObject& object, std::string_view name,
                                                             bool assert) {
    GameObject* found = nullptr;
    for (const auto& child : object.children()) {
        if (child->name() != name) continue;
        found = child.get();
        break;
    }
    return Reported(object, name, assert, found);
}

GameObject* VqGameObjectExtensions::GetChildGameObjectByNameRec(const GameObject& object,
                                                                std::string_view name, bool assert) {
    return Reported(object, name, assert, FindDepthFirst(object, name));
}

std::vector<GameObject*> VqGameObjectExtensions::GetChildGameObjectsByNameRec(const GameObject& object,
                                                                              std::string_view name,
                                                                              bool assert) {
    std::vector<GameObject*> found;
    CollectByName(object, name, found);
    if (found.empty()) Reported(object, name, assert, nullptr);
    return found;
}

GameObject* VqGameObjectExtensions::GetChildGameObjectByNameStart(const GameObject& object,
                                                                  std::string_view prefix, bool assert) {
    GameObject* found = nullptr;
    for (const auto& child : object.children()) {
        // An empty prefix matches the first child.
        if (!child->name().starts_with(prefix)) continue;
        found = child.get();
        break;
    }
    return Reported(object, prefix, assert, found);
}

// Null when the object belongs to no engine, since the engine creates the child; AddGameObjectRT
// passes that null on.
GameObject* VqGameObjectExtensions::AddGameObject(GameObject& object, std::string name) {
    engine::Engine* engine = object.engine();
    if (!engine) return nullptr;
    return engine->CreateGameObject(std::move(name), &object);
}

void VqGameObjectExtensions::SetLayerRec(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.children()) SetLayerRec(*child, layer);
}

engine::RectLayout* VqGameObjectExtensions::AddGameObjectRT(GameObject& object, std::string name, float x,
                                                            float y) {
    GameObject* child = AddGameObject(object, std::move(name));
    if (!child) return nullptr;
    child->transform()->SetLocalPosition(engine::Vector3::zero());
    child->transform()->SetLocalScale(engine::Vector3::one());
    auto* rect = child->AddComponent<engine::RectLayout>();
    rect->sizeDelta = {x, y};
    return rect;
}

void VqGameObjectExtensions::ChangeAllMaterial(GameObject& object,
                                               const std::shared_ptr<engine::Material>& material) {
    for (engine::Renderer* renderer : object.GetComponentsInChildren<engine::Renderer>())
        VqRendererExtensions::ChangeAllMaterial(*renderer, material);
}

void VqGameObjectExtensions::FadeAll(GameObject& object, float fade, float time) {
    for (engine::Graphic* graphic : object.GetComponentsInChildren<engine::Graphic>()) {
        // Other kinds of graphic keep their colour and their running tweens.
        if (!dynamic_cast<engine::Image*>(graphic) && !dynamic_cast<engine::Text*>(graphic)) continue;
        // Ends earlier tweens first, so that an older fade does not keep writing the same colour
        // against the new one.
        engine::Tweens::KillTweensOf(*graphic);
        // The tween calls these functions after this loop has moved on, when the graphic may be
        // gone. They hold a Ref and test it on each call: without a target the getter gives a
        // default colour and the setter does nothing.
        const engine::Ref<engine::Graphic> target = graphic;
        auto get = [target] { return target ? target->color : engine::Color(); };
        auto set = [target](engine::Color c) {
            if (target) target->color = c;
        };
        engine::Tweens::Fade(*graphic, get, set, fade, time);
    }
}

void VqGameObjectExtensions::LogMissingComponent(const GameObject& object) {
    engine::Log::Error(object.name() + " do not have component");
}

}  // namespace Velquin
