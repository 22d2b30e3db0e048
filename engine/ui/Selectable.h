#pragma once
// Base of the widgets the pointer operates (buttons, sliders, toggles): whether they take input,
// and their pointer state for the renderer's tint. The event system calls the pointer hooks.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component {
public:
    Selectable() = default;
    // A clone starts with no pointer on it.
    Selectable(const Selectable& other);

    bool interactable = true;
    // The graphic a renderer tints with the selection state.
    Ref<Graphic> targetGraphic;

    // Interactable, and active and enabled.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    // Both bring the event system's hover up to date first.
    bool isPointerInside() const;
    bool isPointerDown() const { return _pointerDown; }

protected:
    friend class EventSystem;
    virtual void OnPointerEnter(const PointerEventData&) { _pointerInside = true; }
    virtual void OnPointerExit(const PointerEventData&) { _pointerInside = false; }
    virtual void OnPointerDown(const PointerEventData&) { _pointerDown = true; }
    virtual void OnPointerUp(const PointerEventData&) { _pointerDown = false; }
    // A press and release on this widget; called only while it is interactable.
    virtual void OnPointerClick(const PointerEventData&) {}
    // The pointer moved while the press that started on this widget is held.
    virtual void OnDrag(const PointerEventData&) {}

    void OnDisable() override;

private:
    void RefreshHover() const;

    bool _pointerInside = false;
    bool _pointerDown = false;
};

}  // namespace engine
