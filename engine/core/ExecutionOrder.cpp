#include "engine/core/ExecutionOrder.h"

#include "engine/core/Component.h"

namespace engine {

int ExecutionOrder::Get(const Component& component) const {
    auto it = _orders.find(std::type_index(typeid(component)));
    return it == _orders.end() ? 0 : it->second;
}

}  // namespace engine
