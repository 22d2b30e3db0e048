#pragma once
// A push button: raises onClick when a press and release land on it while it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

protected:
    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
