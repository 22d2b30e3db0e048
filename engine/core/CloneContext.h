#pragma once
// While a tree is being cloned, maps the identities of the originals to those reserved for their
// clones, so that copied references pointing inside the tree are retargeted to the copies.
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
    void Reserve(const std::shared_ptr<ObjectToken>& original);
    // The token of the clone when `original` is inside the tree, else `original` itself.
    const std::shared_ptr<ObjectToken>& Remap(const std::shared_ptr<ObjectToken>& original) const;
    // Like Remap, but only for reserved identities (null otherwise).
    std::shared_ptr<ObjectToken> Reserved(const std::shared_ptr<ObjectToken>& original) const;

private:
    using Entry = std::pair<const ObjectToken*, std::shared_ptr<ObjectToken>>;
    // The clone's token of `original`, or null. Sorts the entries on the first look-up after a Reserve.
    const std::shared_ptr<ObjectToken>* Find(const ObjectToken* original) const;

    // A sorted vector rather than a hash map: a clone is made at every Instantiate, and most trees
    // are a handful of objects, so one allocation beats one per entry.
    mutable std::vector<Entry> _map;
    mutable bool _sorted = true;
    CloneContext* _previous;
};

}  // namespace engine
