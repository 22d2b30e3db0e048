/*
 * Shows each hit on a fighter as a short whitening of its body, a rising number and an optional
 * burst. Awake subscribes to the fighter's onDamage, and OnHit starts all three effects; Update
 * then counts the flash down and ages, moves and retires the numbers. The flash swaps materials
 * and keeps three lists in step, the renderers, their own materials and the white copies, so
 * EndFlash can undo it. Numbers live in `_numbers` in order of appearance and borrow their text
 * objects from a pool built at the first hit.
 */
#include "combat/Entity/HitFeedback.h"

#include <algorithm>
#include <string>

#include "combat/Entity/EntityDamageable.h"
#include "combat/Map/Map.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Registration.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(HitFeedback, field(&HitFeedback::hitBurst, "hitBurst"),
                      field(&HitFeedback::numberColor, "numberColor"), field(&HitFeedback::height, "height"))

namespace {

// Under the fight's interface (health bars, buttons), over the world.
constexpr int kNumbersOrder = 5;
constexpr int kNumberFont = 120;
// Layout units a number rises over its life.
constexpr float kRise = 150.0f;
// Sideways step between numbers that come close together, so they do not cover each other.
constexpr float kDrift = 46.0f;
const engine::Color kShadow(0.08f, 0.06f, 0.05f, 0.85f);
const engine::Color kFlash(0.85f, 0.85f, 0.85f, 1.0f);
const engine::Color kNoLoss(0.85f, 0.85f, 0.85f, 1.0f);

engine::Text* AddText(engine::Engine& engine, engine::GameObject* parent, const engine::Vector2& offset) {
    engine::GameObject* object = engine.CreateGameObject("Text", parent);
    auto* layout = object->AddComponent<engine::RectLayout>();
    layout->StretchToParent();
    // Equal offsets on both corners shift the stretched text without resizing it.
    layout->SetOffsetMin(offset);
    layout->SetOffsetMax(offset);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = kNumberFont;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Numbers never take a press meant for the joystick under them.
    text->raycastTarget = false;
    return text;
}

// Pops past full size, settles, then holds.
float PopScale(float age) {
    // Grows from 0.4 to 1.35 in 0.08 s, then shrinks to 1 by 0.2 s: 0.875 at 0.04 s and 1.175 at
    // 0.14 s.
    if (age < 0.08f) return 0.4f + (1.35f - 0.4f) * (age / 0.08f);
    if (age < 0.2f) return 1.35f - 0.35f * ((age - 0.08f) / 0.12f);
    return 1.0f;
}

}  // namespace

void HitFeedback::Awake() {
    VQBehaviour::Awake();
    _owner = gameObject()->GetComponent<EntityDamageable>();
    EntityDamageable* owner = _owner.get();
    if (!owner) {
        DebugLogError("HitFeedback : no fighter on its object", this);
        return;
    }
    owner->onDamage.Subscribe(*this, [this](int lost) { OnHit(lost); });
}

void HitFeedback::OnDestroy() {
    // Gives the renderers their own materials back if the component goes away in the middle of a
    // flash.
    EndFlash();
    VQBehaviour::OnDestroy();
}

void HitFeedback::OnHit(int lost) {
    Flash();
    ShowNumber(lost);
    EntityDamageable* owner = _owner.get();
    if (hitBurst && owner)
        Map::SpawnUnderCurrentMap(*engine(), *hitBurst,
                                  owner->transform()->position() + engine::Vector3::up() * (height * 0.6f));
}

void HitFeedback::Flash() {
    // A hit during a running flash only restarts its time. Collecting the materials again would
    // store the white copies as the originals, and the body would stay white.
    if (_flashLeft <= 0.0f) {
        // Each renderer of the body gets whitened copies of its materials; its own are put back after.
        _flashed.clear();
        for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>()) {
            std::vector<std::shared_ptr<engine::Material>> white;
            for (const auto& m : r->sharedMaterials()) {
                // An empty slot is kept, so the remaining materials hold their positions in the
                // list.
                if (!m) {
                    white.push_back(m);
                    continue;
                }
                // A copy is needed because the material is shared: changing its emission directly
                // would light up everything else that uses it.
                auto copy = std::make_shared<engine::Material>(*m);
                copy->emission = kFlash;
                white.push_back(std::move(copy));
            }
            _flashed.push_back(engine::Ref<engine::Renderer>(r));
            _originals.push_back(r->sharedMaterials());
            r->SetSharedMaterials(std::move(white));
            // Read back from the renderer because `white` has been moved from; EndFlash compares
            // against this list to see whether the swap is still in place.
            _whites.push_back(r->sharedMaterials());
        }
    }
    _flashLeft = FLASH_TIME;
}

void HitFeedback::EndFlash() {
    for (size_t i = 0; i < _flashed.size(); ++i) {
        engine::Renderer* r = _flashed[i].get();
        // A renderer that got another look meanwhile (a new dinosaur type) keeps it.
        if (r && r->sharedMaterials() == _whites[i]) r->SetSharedMaterials(_originals[i]);
    }
    _flashed.clear();
    _originals.clear();
    _whites.clear();
    _flashLeft = 0.0f;
}

void HitFeedback::MakePool() {
    engine::GameObject* holder = engine()->CreateGameObject("HitNumbers", gameObject());
    auto* canvas = holder->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kNumbersOrder;
    canvas->matchWidthOrHeight = 0.5f;
    _canvas = canvas;
    for (int i = 0; i < POOL_SIZE; ++i) {
        engine::GameObject* object = engine()->CreateGameObject("HitNumber", holder);
        auto* layout = object->AddComponent<engine::RectLayout>();
        // Anchored to the canvas's lower left corner, so that a screen point divided by the canvas
        // scale can serve directly as the position.
        layout->anchorMin = layout->anchorMax = engine::Vector2(0.0f, 0.0f);
        layout->sizeDelta = engine::Vector2(360.0f, 170.0f);
        AddText(*engine(), object, engine::Vector2(6.0f, -6.0f))->color = kShadow;
        // Only the front text enters the pool. Its shadow is reached through the common parent,
        // which is also the object switched on and off.
        _pool.emplace_back(AddText(*engine(), object, engine::Vector2(0.0f, 0.0f)));
        object->SetActive(false);
    }
}

void HitFeedback::ShowNumber(int lost) {
    if (!_canvas) MakePool();
    // A fixed set of numbers, reused: the oldest gives way when hits come faster than they fade.
    if (_numbers.size() >= _pool.size() && !_numbers.empty()) _numbers.erase(_numbers.begin());
    engine::Text* text = nullptr;
    for (const auto& slot : _pool) {
        const bool busy = std::any_of(_numbers.begin(), _numbers.end(),
                                      [&](const Number& n) { return n.text.get() == slot.get(); });
        // After the oldest number has been dropped, its slot counts as free here even though its
        // object is still switched on; the new number simply takes it over.
        if (!busy && slot) {
            text = slot.get();
            break;
        }
    }
    if (!text) return;
    text->color = lost > 0 ? numberColor : kNoLoss;
    const std::string label = std::to_string(lost);
    // The flag takes in inactive objects, as a resting slot stays switched off until PlaceNumber
    // shows it. Both the front text and its shadow get the label.
    for (engine::Text* t : text->gameObject()->parent()->GetComponentsInChildren<engine::Text>(true))
        t->text = label;
    Number number;
    number.text = text;
    static constexpr float kSteps[] = {0.0f, 1.0f, -1.0f};
    // Successive numbers are shifted by 0, 46 and -46 units, then the cycle repeats.
    number.drift = kSteps[_shown++ % 3] * kDrift;
    _numbers.push_back(number);
    // Placed at once, so the reused object does not keep the position, size and alpha of its
    // previous number until the next Update.
    PlaceNumber(_numbers.back(), engine::Camera::main(*engine()));
}

void HitFeedback::PlaceNumber(Number& number, engine::Camera* camera) {
    engine::Text* text = number.text.get();
    EntityDamageable* owner = _owner.get();
    engine::Canvas* canvas = _canvas.get();
    if (!text || !owner || !camera || !canvas) return;
    engine::GameObject* object = text->gameObject()->parent();
    const engine::Vector3 at =
        camera->WorldToScreenPoint(owner->transform()->position() + engine::Vector3::up() * height);
    // A point behind the camera has no meaningful place on the screen, so the number is hidden
    // until the fighter is in front again; its age runs on meanwhile.
    object->SetActive(at.z > 0.0f);
    const float units = canvas->scaleFactor();
    auto* layout = object->GetComponent<engine::RectLayout>();
    // Converts pixels to layout units: at scale 2, x = 800 becomes 400 plus the drift. Halfway
    // through its life a number has risen 75 units.
    layout->anchoredPosition =
        engine::Vector2(at.x / units + number.drift, at.y / units + kRise * (number.age / NUMBER_TIME));
    const float scale = PopScale(number.age);
    object->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    // Stays at 1 for the first half of the life and then falls evenly to 0: at three quarters it
    // is 0.5, which leaves the shadow at 0.425.
    const float fade = std::clamp((NUMBER_TIME - number.age) / (NUMBER_TIME * 0.5f), 0.0f, 1.0f);
    for (engine::Text* t : object->GetComponentsInChildren<engine::Text>())
        t->SetAlpha((t == text ? 1.0f : kShadow.a) * fade);
}

void HitFeedback::Update() {
    const float dt = engine()->time().deltaTime();
    if (_flashLeft > 0.0f) {
        _flashLeft -= dt;
        if (_flashLeft <= 0.0f) EndFlash();
    }
    // The main camera is a scan of the scene by tag: one look serves every number of the frame.
    engine::Camera* camera = _numbers.empty() ? nullptr : engine::Camera::main(*engine());
    for (Number& number : _numbers) {
        number.age += dt;
        PlaceNumber(number, camera);
    }
    // All numbers have the same lifetime and are appended as they appear, so the oldest is in
    // front and checking from there is enough. One whose text no longer exists is dropped as well
    // once it gets there.
    while (!_numbers.empty() && (!_numbers.front().text || _numbers.front().age >= NUMBER_TIME)) {
        if (engine::Text* text = _numbers.front().text.get()) text->gameObject()->parent()->SetActive(false);
        _numbers.erase(_numbers.begin());
    }
}

}  // namespace Velquin
