#include "game/Camera/FightFraming.h"

#include <algorithm>
#include <cmath>

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/resources/Registration.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(FightFraming, field(&FightFraming::sideMargin, "sideMargin"),
                      field(&FightFraming::top, "top"), field(&FightFraming::bottom, "bottom"),
                      field(&FightFraming::minDistance, "minDistance"),
                      field(&FightFraming::maxDistance, "maxDistance"),
                      field(&FightFraming::fadedAlpha, "fadedAlpha"),
                      field(&FightFraming::fadeInPerSecond, "fadeInPerSecond"))

namespace {

// Shapes thinner than this lie flat on the ground.
constexpr float kFlat = 0.05f;
// Steps of the search for the camera's distance.
constexpr float kDistanceStep = 0.25f;
// Room around a shape's box when looking for what hides a fighter: the camera moves a little
// between the look and the picture (damping, shake).
constexpr float kHideMargin = 0.35f;
// Far more than the rounding of the sight lines' slab tests in an arena of tens of units.
constexpr float kSightSlack = 0.05f;
// What stands in the way drops at once to at most this opacity, then glides down to fadedAlpha.
constexpr float kFirstFade = 0.6f;
constexpr float kFadeOutPerSecond = 6.0f;
// Near the picture's edge (normalised units), and the share of the way the camera then catches up.
constexpr float kEdge = 0.85f;
constexpr float kCatchUp = 0.4f;

engine::CameraBrain* BrainOf(const Cam& cam) {
    const engine::Camera* camera = cam.vqCamera.get();
    return camera ? camera->gameObject()->GetComponent<engine::CameraBrain>() : nullptr;
}

bool Below(const engine::Transform* t, const engine::GameObject* root) {
    for (; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The piece of scenery a shape belongs to: the object just under the map's "Trees" or "Rocks"
// group (a whole tree fades, not one of its leaves), or the shape's own object.
engine::GameObject* SceneryOf(engine::GameObject* object) {
    for (engine::GameObject* o = object; o && o->parent(); o = o->parent()) {
        const std::string& group = o->parent()->name();
        if (group == "Trees" || group == "Rocks") return o;
    }
    return object;
}

// The world box of one shape, false for a shape that is no part of a body: not drawn, or flat (an
// attack's marker on the ground).
bool ShapeBox(const engine::ShapeRenderer& r, WorldMatrixCache& worlds, engine::Vector3& lo,
              engine::Vector3& hi) {
    if (!r.IsDrawn() || r.shape == engine::ShapeKind::Plane || r.size.y < kFlat) return false;
    worlds.ShapeBox(r, lo, hi);
    return true;
}

void Extend(bool& any, engine::Vector3& lo, engine::Vector3& hi, const engine::Vector3& boxLo,
            const engine::Vector3& boxHi) {
    if (!any) {
        lo = boxLo;
        hi = boxHi;
        any = true;
        return;
    }
    lo = engine::Vector3::Min(lo, boxLo);
    hi = engine::Vector3::Max(hi, boxHi);
}

// The shapes of `object`'s tree in the order GetComponentsInChildren gives them, without making the
// list: a fighter's tree is walked several times a frame. Nothing under an inactive object is drawn.
template <class Fn>
void ForEachShape(const engine::GameObject& object, Fn& fn) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components())
        if (const auto* r = engine::detail::ComponentCast<engine::ShapeRenderer>(c.get())) fn(*r);
    for (const auto& child : object.children()) ForEachShape(*child, fn);
}

// The world box of every drawn solid shape of `object`'s tree (flat ones left out), the shapes'
// matrices from `worlds`; false when it draws nothing.
bool DrawnBounds(const engine::GameObject& object, engine::Vector3& lo, engine::Vector3& hi,
                 WorldMatrixCache& worlds) {
    bool any = false;
    auto add = [&](const engine::ShapeRenderer& r) {
        engine::Vector3 boxLo, boxHi;
        if (ShapeBox(r, worlds, boxLo, boxHi)) Extend(any, lo, hi, boxLo, boxHi);
    };
    ForEachShape(object, add);
    return any;
}

// The segment from `from` to `to` meets the box (slab test).
bool SegmentHitsBox(const engine::Vector3& from, const engine::Vector3& to, const engine::Vector3& lo,
                    const engine::Vector3& hi) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = from[axis], delta = to[axis] - from[axis];
        if (std::abs(delta) < 1e-6f) {
            if (start < lo[axis] || start > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - start) / delta, t1 = (hi[axis] - start) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

void FightFraming::Awake() {
    VQBehaviour::Awake();
    _focus = engine()->CreateGameObject("FightFocus");
    if (GameStateEvents* game = GameStateEvents::OfRegisteredGame())
        game->onStateChange.Subscribe(*this, [this](GameStates state) { OnStateChange(state); });
    Cam* cam = CAM.get();
    engine::CameraBrain* brain = cam ? BrainOf(*cam) : nullptr;
    if (!brain) {
        DebugLogError("FightFraming : the rig has no camera brain", this);
        return;
    }
    _authoredBlend = brain->defaultBlend.time;
    // After the brain has placed the camera: what hides a fighter is judged from where the picture
    // of this frame is taken.
    brain->onCameraPlaced.Subscribe(*this, [this] {
        KeepInPicture();
        FadeWhatHides();
    });
}

void FightFraming::OnStateChange(GameStates state) {
    Cam* cam = CAM.get();
    engine::VirtualCamera* vcam = cam ? cam->vcamPlayer.get() : nullptr;
    engine::FollowBody* body = vcam ? vcam->body() : nullptr;
    engine::CameraBrain* brain = cam ? BrainOf(*cam) : nullptr;
    if (!vcam || !body || !brain) return;
    if (state == GameStates::Playing && !_fighting) {
        _fighting = true;
        _authoredFollow = vcam->follow;
        _authoredOffset = body->offset;
        if (engine::GameObject* focus = _focus.get()) vcam->follow = focus->transform();
        // A cut into the fight: a blend from the boards would sweep the enemy out of the picture.
        brain->defaultBlend.time = 0.0f;
        Frame(true);
    } else if (state == GameStates::Home && _fighting) {
        _fighting = false;
        vcam->follow = _authoredFollow;
        body->offset = _authoredOffset;
        brain->defaultBlend.time = _authoredBlend;
        RestoreAll();
        _worlds.Clear();
    }
}

void FightFraming::FixedUpdate() {
    if (_fighting) Frame(false);
}

void FightFraming::Update() {
    if (_fighting) Frame(false);
}

void FightFraming::Frame(bool snap) {
    Cam* cam = CAM.get();
    Player* player = PLAYER.get();
    const Game* game = GAME.get();
    const Map* map = game ? game->map() : nullptr;
    EnemyBehaviour* enemy = map ? map->enemy.get() : nullptr;
    engine::VirtualCamera* vcam = cam ? cam->vcamPlayer.get() : nullptr;
    engine::FollowBody* body = vcam ? vcam->body() : nullptr;
    engine::Camera* camera = cam ? cam->vqCamera.get() : nullptr;
    engine::GameObject* focus = _focus.get();
    if (!player || !enemy || !body || !camera || !focus) return;

    engine::Vector3 lo[2], hi[2];
    _worlds.BeginLook();
    if (!DrawnBounds(*player->gameObject(), lo[0], hi[0], _worlds) ||
        !DrawnBounds(*enemy->gameObject(), lo[1], hi[1], _worlds))
        return;
    const engine::Vector3 centre = ((lo[0] + hi[0]) * 0.5f + (lo[1] + hi[1]) * 0.5f) * 0.5f;

    const engine::Quaternion rotation = vcam->transform()->rotation();
    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    const engine::Vector3 up = rotation * engine::Vector3::up();
    const engine::Vector3 right = rotation * engine::Vector3::right();
    const float tanV = std::tan(vcam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float tanH = tanV * camera->aspect();
    // The focus shows at the middle of the free part of the screen.
    const float middle = (top + bottom) * 0.5f;

    auto fitsIn = [&](const engine::Vector3& eye, float side, float high, float low) {
        for (int f = 0; f < 2; ++f)
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vector3 p((corner & 1) ? hi[f].x : lo[f].x, (corner & 2) ? hi[f].y : lo[f].y,
                                        (corner & 4) ? hi[f].z : lo[f].z);
                const engine::Vector3 v = p - eye;
                const float depth = engine::Vector3::Dot(v, forward);
                if (depth <= camera->nearClipPlane) return false;
                const float x = engine::Vector3::Dot(v, right) / (depth * tanH);
                const float y = engine::Vector3::Dot(v, up) / (depth * tanV);
                if (std::abs(x) > side || y > high || y < low) return false;
            }
        return true;
    };
    auto fits = [&](const engine::Vector3& eye) { return fitsIn(eye, sideMargin, top, bottom); };
    engine::Vector3 eye;
    for (float d = minDistance; d <= maxDistance; d += kDistanceStep) {
        eye = centre - forward * d - up * (middle * d * tanV);
        if (fits(eye)) break;
    }
    focus->transform()->SetPosition(centre);
    body->offset = eye - centre;
    _eye = eye;
    _hasEye = true;
    if (snap) {
        vcam->transform()->SetPosition(eye);
        return;
    }
    // The damping lags behind a fast move (a charge across the arena): when a fighter is about to
    // leave the picture the camera catches up at once by part of the way, and all of it when the
    // fighter is already out.
    const engine::Vector3 now = vcam->transform()->position();
    if (!fitsIn(now, kEdge, kEdge, -kEdge))
        vcam->transform()->SetPosition(
            fitsIn(now, 1.0f, 1.0f, -1.0f) ? engine::Vector3::Lerp(now, eye, kCatchUp) : eye);
}

void FightFraming::KeepInPicture() {
    Cam* cam = CAM.get();
    const Game* game = GAME.get();
    const Map* map = game ? game->map() : nullptr;
    Player* player = PLAYER.get();
    EnemyBehaviour* enemy = map ? map->enemy.get() : nullptr;
    engine::Camera* camera = cam ? cam->vqCamera.get() : nullptr;
    engine::VirtualCamera* vcam = cam ? cam->vcamPlayer.get() : nullptr;
    if (!_fighting || !_hasEye || !player || !enemy || !camera || !vcam) return;
    const float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
    _worlds.BeginLook();
    for (engine::GameObject* fighter : {player->gameObject(), enemy->gameObject()}) {
        engine::Vector3 lo, hi;
        if (!DrawnBounds(*fighter, lo, hi, _worlds)) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                    (corner & 4) ? hi.z : lo.z);
            const engine::Vector3 s = camera->WorldToScreenPoint(p);
            if (s.z > 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x <= w && s.y <= h) continue;
            // A fighter moved faster than the rig follows (a charge, a leap of its animation after
            // the framing was worked out): this picture is taken from a framing of where it is now.
            Frame(true);
            camera->transform()->SetPosition(_eye);
            return;
        }
    }
}

void FightFraming::FadeWhatHides() {
    if (!fadeScenery) return;
    const float dt = engine()->time().deltaTime();
    std::vector<engine::GameObject*> hiding;
    Cam* cam = CAM.get();
    const Game* game = GAME.get();
    Map* map = game ? game->map() : nullptr;
    Player* player = PLAYER.get();
    EnemyBehaviour* enemy = map ? map->enemy.get() : nullptr;
    engine::Camera* camera = cam ? cam->vqCamera.get() : nullptr;
    if (_fighting && map && player && enemy && camera) {
        _worlds.BeginLook();
        const engine::Vector3 eye = camera->transform()->position();
        std::vector<engine::Vector3> targets;
        for (engine::GameObject* fighter : {player->gameObject(), enemy->gameObject()}) {
            engine::Vector3 lo, hi;
            if (!DrawnBounds(*fighter, lo, hi, _worlds)) continue;
            const engine::Vector3 mid = (lo + hi) * 0.5f;
            // The middle of the body, its top and its two ends: what must show of a fighter.
            targets.push_back(mid);
            targets.push_back({mid.x, hi.y, mid.z});
            targets.push_back({lo.x, mid.y, lo.z});
            targets.push_back({hi.x, mid.y, hi.z});
        }
        const engine::Vector3 margin(kHideMargin, kHideMargin, kHideMargin);
        // Every sight line lies in this box: a shape clear of it by more than rounding hides nothing.
        engine::Vector3 sightLo = eye, sightHi = eye;
        for (const engine::Vector3& target : targets) {
            sightLo = engine::Vector3::Min(sightLo, target);
            sightHi = engine::Vector3::Max(sightHi, target);
        }
        const engine::Vector3 slack(kSightSlack, kSightSlack, kSightSlack);
        sightLo = sightLo - slack;
        sightHi = sightHi + slack;
        // The floor is under the fighters, never between them and the camera.
        const engine::Transform* groundAt = map->transform()->Find("Arena/Ground");
        const engine::GameObject* ground = groundAt ? groundAt->gameObject() : nullptr;
        // Depth first, so the shapes of an object's tree are the run of the list from its own first
        // one: each shape's box is worked out once, and a tree's box is the union over its run.
        const std::vector<engine::ShapeRenderer*> shapes =
            map->gameObject()->GetComponentsInChildren<engine::ShapeRenderer>();
        _boxes.resize(shapes.size());
        for (size_t i = 0; i < shapes.size(); ++i)
            _boxes[i].solid = ShapeBox(*shapes[i], _worlds, _boxes[i].lo, _boxes[i].hi);
        size_t first = 0;  // the first shape of the current shape's object
        for (size_t i = 0; i < shapes.size(); ++i) {
            engine::ShapeRenderer* r = shapes[i];
            engine::GameObject* object = r->gameObject();
            if (i == 0 || shapes[i - 1]->gameObject() != object) first = i;
            if (!r->IsDrawn() || Below(r->transform(), player->gameObject()) ||
                Below(r->transform(), enemy->gameObject()))
                continue;
            if (r->shape == engine::ShapeKind::Plane || (ground && Below(r->transform(), ground))) continue;
            // As DrawnBounds(*object).
            engine::Vector3 lo, hi;
            bool any = false;
            for (size_t j = first; j < shapes.size(); ++j) {
                if (j > i && shapes[j]->gameObject() != object && !Below(shapes[j]->transform(), object))
                    break;
                if (_boxes[j].solid) Extend(any, lo, hi, _boxes[j].lo, _boxes[j].hi);
            }
            if (!any) continue;
            lo = lo - margin;
            hi = hi + margin;
            if (lo.x > sightHi.x || lo.y > sightHi.y || lo.z > sightHi.z || hi.x < sightLo.x ||
                hi.y < sightLo.y || hi.z < sightLo.z)
                continue;
            for (const engine::Vector3& target : targets)
                if (SegmentHitsBox(eye, target, lo, hi)) {
                    hiding.push_back(SceneryOf(r->gameObject()));
                    break;
                }
        }
    }
    for (Faded& f : _faded) f.hiding = false;
    for (engine::GameObject* piece : hiding)
        for (engine::ShapeRenderer* r : piece->GetComponentsInChildren<engine::ShapeRenderer>()) {
            auto known = std::find_if(_faded.begin(), _faded.end(),
                                      [&](const Faded& f) { return f.renderer.get() == r; });
            if (known == _faded.end()) {
                _faded.push_back({engine::Ref<engine::Renderer>(r), r->sharedMaterials(), 1.0f, true});
                known = std::prev(_faded.end());
            }
            known->hiding = true;
        }
    for (auto it = _faded.begin(); it != _faded.end();) {
        if (!it->renderer) {
            it = _faded.erase(it);
            continue;
        }
        const float alpha =
            it->hiding ? std::max(fadedAlpha, std::min(it->alpha, kFirstFade) - kFadeOutPerSecond * dt)
                       : it->alpha + fadeInPerSecond * dt;
        if (alpha >= 1.0f) {
            it->renderer->SetSharedMaterials(it->originals);
            it = _faded.erase(it);
            continue;
        }
        SetAlpha(*it, alpha);
        ++it;
    }
}

void FightFraming::SetAlpha(Faded& faded, float alpha) {
    faded.alpha = alpha;
    engine::Renderer* r = faded.renderer.get();
    std::vector<std::shared_ptr<engine::Material>> see;
    for (const auto& m : faded.originals) {
        if (!m) {
            see.push_back(m);
            continue;
        }
        auto copy = std::make_shared<engine::Material>(*m);
        copy->translucent = true;
        copy->color.a = std::min(m->color.a, alpha);
        see.push_back(std::move(copy));
    }
    r->SetSharedMaterials(std::move(see));
}

void FightFraming::RestoreAll() {
    for (Faded& f : _faded)
        if (engine::Renderer* r = f.renderer.get()) r->SetSharedMaterials(f.originals);
    _faded.clear();
}

}  // namespace Velquin
