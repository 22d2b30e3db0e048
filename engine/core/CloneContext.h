#pragma once
// While a tree is being cloned, maps the identities of the originals to those reserved for their
// clones, so that copied references pointing inside the tree are retargeted to the copies.
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace engine {

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current();

    // Reserves a fresh token for the clone of the object behind `original`.
    void Reserve(const std::shared_ptr<ObjectToken>& original);
    // The token of the clone when `original` is inside the tree, else `original` itself.
    const std::shared_ptr<ObjectToken>& Remap(const std::shared_ptr<ObjectToken>& original) const;
    // Like Remap, but only for reserved identities (null otherwise).
    std::shared_ptr<ObjectToken> Reserved(const std::shared_ptr<ObjectToken>& original) const;

private:
    std::unordered_map<const ObjectToken*, std::shared_ptr<ObjectToken>> _map;
    CloneContext* _previous;
};

}  // namespace engine
