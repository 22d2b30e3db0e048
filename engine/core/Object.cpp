/*
 * Gives each object an identity token and keeps identities consistent while a tree is cloned. A
 * CloneContext maps original tokens to ones made in advance: Reserve fills the map, copied objects
 * then claim theirs through Reserved, and Remap redirects references. Contexts nest per thread
 * through g_current, so they must end in the reverse order of their creation.
 */
#include "engine/core/Object.h"

#include "engine/core/CloneContext.h"
#include "engine/core/PooledAllocator.h"

#include <algorithm>

namespace engine {

Object::Object() : _token(TokenPtr::Make()) {
    _token->object = this;
}

Object::Object(const Object& other) {
    CloneContext* ctx = CloneContext::Current();
    if (ctx) _token = ctx->Reserved(other._token);
    if (!_token) _token = TokenPtr::Make();
    _token->object = this;
}

Object::~Object() {
    Invalidate();
}

void Object::Invalidate() {
    // If a second copy claimed the same reserved token, the token names that copy now, and only
    // the object it names may clear it.
    if (_token && _token->object == this) _token->object = nullptr;
}

namespace {
thread_local CloneContext* g_current = nullptr;
// Emptied maps kept for the next clone (clones may nest, so a few).
thread_local std::vector<std::vector<CloneContext::Entry>> g_spareMaps;
// Below this many entries a scan beats sorting.
constexpr size_t kScanned = 24;
}  // namespace

CloneContext::CloneContext() : _previous(g_current) {
    if (!g_spareMaps.empty()) {
        _map = std::move(g_spareMaps.back());
        g_spareMaps.pop_back();
    }
    g_current = this;
}

CloneContext::~CloneContext() {
    g_current = _previous;
    _map.clear();
    if (_map.capacity() > 0 && _map.capacity() <= 4096) g_spareMaps.push_back(std::move(_map));
}

CloneContext* CloneContext::Current() {
    return g_current;
}

void CloneContext::Reserve(const TokenPtr& original) {
    _map.emplace_back(original.get(), TokenPtr::Make());
    _byOriginal.clear();
}

const TokenPtr* CloneContext::Find(const ObjectToken* original) const {
    if (_map.size() <= kScanned) {
        for (const Entry& e : _map)
            if (e.first == original) return &e.second;
        return nullptr;
    }
    // Reserve empties the index, so equal sizes mean it is current. Indices are sorted rather than
    // the entries, because Reserved relies on reservation order.
    if (_byOriginal.size() != _map.size()) {
        _byOriginal.resize(_map.size());
        for (uint32_t i = 0; i < _byOriginal.size(); ++i) _byOriginal[i] = i;
        std::sort(_byOriginal.begin(), _byOriginal.end(),
                  [this](uint32_t a, uint32_t b) { return _map[a].first < _map[b].first; });
    }
    auto it = std::lower_bound(_byOriginal.begin(), _byOriginal.end(), original,
                               [this](uint32_t i, const ObjectToken* o) { return _map[i].first < o; });
    return it != _byOriginal.end() && _map[*it].first == original ? &_map[*it].second : nullptr;
}

// A token with no reserved counterpart comes back unchanged, so references out of the cloned tree
// keep their target.
const TokenPtr& CloneContext::Remap(const TokenPtr& original) const {
    const TokenPtr* clone = Find(original.get());
    return clone ? *clone : original;
}

TokenPtr CloneContext::Reserved(const TokenPtr& original) const {
    // The copies follow the order of reservation.
    if (_next < _map.size() && _map[_next].first == original.get()) return _map[_next++].second;
    // Out of turn, the search leaves _next alone; null makes the copy constructor create a fresh
    // token.
    const TokenPtr* clone = Find(original.get());
    return clone ? *clone : nullptr;
}

}  // namespace engine
