#pragma once
// The execution-order table: within a scene load or a clone, creation steps run by ascending order
// of the component's type (ties keep creation order). The game sets it once, in one place.
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;

class ExecutionOrder {
public:
    template <class T>
    void Set(int order) {
        _orders[std::type_index(typeid(T))] = order;
        _byTypeInfo.clear();
    }
    int Get(const Component& component) const;
    void Clear() {
        _orders.clear();
        _byTypeInfo.clear();
    }

private:
    std::unordered_map<std::type_index, int> _orders;
    // The orders found so far by the address of the type's description: hashing a type_index hashes
    // the type's name, and every component of every clone is looked up. (One type may have two
    // descriptions across shared libraries; each finds the same order.)
    mutable std::unordered_map<const std::type_info*, int> _byTypeInfo;
};

}  // namespace engine
