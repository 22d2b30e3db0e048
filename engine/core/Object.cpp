#include "engine/core/Object.h"

#include "engine/core/CloneContext.h"
#include "engine/core/PooledAllocator.h"

#include <algorithm>

namespace engine {

namespace {
// Every object and component has one, made and dropped with it: pooled.
std::shared_ptr<ObjectToken> NewToken() {
    return std::allocate_shared<ObjectToken>(PooledAllocator<ObjectToken>());
}
}  // namespace

Object::Object() : _token(NewToken()) { _token->object = this; }

Object::Object(const Object& other) {
    CloneContext* ctx = CloneContext::Current();
    if (ctx) _token = ctx->Reserved(other._token);
    if (!_token) _token = NewToken();
    _token->object = this;
}

Object::~Object() { Invalidate(); }

void Object::Invalidate() {
    if (_token && _token->object == this) _token->object = nullptr;
}

namespace {
thread_local CloneContext* g_current = nullptr;
}

CloneContext::CloneContext() : _previous(g_current) { g_current = this; }
CloneContext::~CloneContext() { g_current = _previous; }
CloneContext* CloneContext::Current() { return g_current; }

void CloneContext::Reserve(const std::shared_ptr<ObjectToken>& original) {
    _map.emplace_back(original.get(), NewToken());
    _sorted = false;
}

const std::shared_ptr<ObjectToken>* CloneContext::Find(const ObjectToken* original) const {
    auto less = [](const Entry& a, const ObjectToken* b) { return a.first < b; };
    if (!_sorted) {
        std::sort(_map.begin(), _map.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        _sorted = true;
    }
    auto it = std::lower_bound(_map.begin(), _map.end(), original, less);
    return it != _map.end() && it->first == original ? &it->second : nullptr;
}

const std::shared_ptr<ObjectToken>& CloneContext::Remap(const std::shared_ptr<ObjectToken>& original) const {
    const std::shared_ptr<ObjectToken>* clone = Find(original.get());
    return clone ? *clone : original;
}

std::shared_ptr<ObjectToken> CloneContext::Reserved(const std::shared_ptr<ObjectToken>& original) const {
    const std::shared_ptr<ObjectToken>* clone = Find(original.get());
    return clone ? *clone : nullptr;
}

}  // namespace engine
