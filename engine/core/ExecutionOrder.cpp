/*
 * Finds a component's order by its dynamic type, 0 when none was set, and caches the answer,
 * misses included, until the table changes.
 */
#include "engine/core/ExecutionOrder.h"

#include "engine/core/Component.h"

namespace engine {

int ExecutionOrder::Get(const Component& component) const {
    const std::type_info& type = typeid(component);
    if (auto cached = _byTypeInfo.find(&type); cached != _byTypeInfo.end()) return cached->second;
    auto it = _orders.find(std::type_index(type));
    const int order = it == _orders.end() ? 0 : it->second;
    _byTypeInfo.emplace(&type, order);
    return order;
}

}  // namespace engine
