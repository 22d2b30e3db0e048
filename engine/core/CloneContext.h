#pragma once
// While a tree is being cloned, maps the identities of the originals to those reserved for their
// clones, so that copied references pointing inside the tree are retargeted to the copies.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Current();

    // Room for `count` reservations, so a tree's reservations allocate once.
    void ReserveCapacity(size_t count) { _map.reserve(count); }
    // Reserves a fresh token for the clone of the object behind `original`.
    void Reserve(const TokenPtr& original);
    // The token of the clone when `original` is inside the tree, else `original` itself.
    const TokenPtr& Remap(const TokenPtr& original) const;
    // Like Remap, but only for reserved identities (null otherwise).
    TokenPtr Reserved(const TokenPtr& original) const;

    using Entry = std::pair<const ObjectToken*, TokenPtr>;

private:
    // The clone's token of `original`, or null.
    const TokenPtr* Find(const ObjectToken* original) const;

    // In reservation order. The copies are made in that same order, so the next identity asked
    // for is almost always the one after the last (_next). The room is reused from one clone to
    // the next: a clone is made at every Instantiate.
    std::vector<Entry> _map;
    mutable size_t _next = 0;
    // Positions in _map by original, for the lookups of references in a large tree; made on the
    // first such lookup.
    mutable std::vector<uint32_t> _byOriginal;
    CloneContext* _previous;
};

}  // namespace engine
