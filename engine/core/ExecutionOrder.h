#pragma once
// The execution-order table: within a scene load or a clone, creation steps run by ascending order
// of the component's type (ties keep creation order). The game sets it once, in one place.
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;

class ExecutionOrder {
public:
    template <class T>
    void Set(int order) {
        _orders[std::type_index(typeid(T))] = order;
    }
    int Get(const Component& component) const;
    void Clear() { _orders.clear(); }

private:
    std::unordered_map<std::type_index, int> _orders;
};

}  // namespace engine
