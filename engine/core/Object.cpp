#include "engine/core/Object.h"

#include "engine/core/CloneContext.h"

namespace engine {

Object::Object() : _token(std::make_shared<ObjectToken>()) { _token->object = this; }

Object::Object(const Object& other) {
    CloneContext* ctx = CloneContext::Current();
    if (ctx) _token = ctx->Reserved(other._token);
    if (!_token) _token = std::make_shared<ObjectToken>();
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
    _map.emplace(original.get(), std::make_shared<ObjectToken>());
}

const std::shared_ptr<ObjectToken>& CloneContext::Remap(const std::shared_ptr<ObjectToken>& original) const {
    auto it = _map.find(original.get());
    return it == _map.end() ? original : it->second;
}

std::shared_ptr<ObjectToken> CloneContext::Reserved(const std::shared_ptr<ObjectToken>& original) const {
    auto it = _map.find(original.get());
    return it == _map.end() ? nullptr : it->second;
}

}  // namespace engine
