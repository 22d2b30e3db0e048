#pragma once
// A portrait screen at the reference size with one overlay canvas, the input system and the
// interface event system, and helpers to place widgets by their screen rectangle.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"

namespace engine::test {

struct UiFixture : ::testing::Test {
    Engine engine;
    Input& input = engine.GetSystem<Input>();
    EventSystem& events = engine.GetSystem<EventSystem>();
    Canvas* canvas = MakeCanvas("Canvas", 0);

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        Canvas* c = engine.CreateGameObject(name)->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // An object whose rectangle is (x, y, w, h) inside its parent's (anchored bottom-left).
    GameObject* Place(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = engine.CreateGameObject(name, parent ? parent : canvas->gameObject());
        RectLayout* layout = go->AddComponent<RectLayout>();
        layout->anchorMin = layout->anchorMax = layout->pivot = Vector2::zero();
        layout->anchoredPosition = {x, y};
        layout->sizeDelta = {w, h};
        return go;
    }
    template <class T>
    T* PlaceWidget(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        return Place(name, parent, x, y, w, h)->AddComponent<T>();
    }
    void Frame() { engine.Step(1.0f / 60.0f); }
    void Tap(Vector2 at) {
        input.QueuePointerDown(at);
        Frame();
        input.QueuePointerUp(at);
        Frame();
    }
};

}  // namespace engine::test
