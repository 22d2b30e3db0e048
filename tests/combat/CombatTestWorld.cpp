/*
 * Builds a complete small fight in code, without any content files, for tests to drive frame by
 * frame. The constructor makes the data manager, game, menus, camera rig and player in one batch,
 * wiring their pointers before the first step, and leaves out equipment slots, items and
 * opponents. Tests add those through the factory methods: pieces are templates, items carry
 * pieces, and slots receive items. Time moves only through the frame helpers and the stick
 * methods, which queue pointer input and then step the engine so that it is taken in.
 */
#include "tests/combat/CombatTestWorld.h"

#include <gtest/gtest.h>

#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/MergeableResource.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "combat/Skills/SkillBase.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "tests/support/Frames.h"

namespace Velquin::test {

// Built on the first call and then shared by every animator that asks for it, so a test must not
// change the returned controller. A refused link is reported as a failure of the test that made
// the first call, and the controller is still returned.
std::shared_ptr<engine::AnimatorController> CombatTestWorld::FighterController() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        using T = engine::AnimatorParameterType;
        // These are the same eight names that the shipped dinosaur's controller is tested for, so
        // code that sets them works alike in both.
        c->parameters = {{"Attack", T::Trigger, {}}, {"Jump", T::Trigger, {}},   {"Die", T::Trigger, {}},
                         {"GetHit", T::Trigger, {}}, {"AttackType", T::Int, {}}, {"SpeedX", T::Float, {}},
                         {"SpeedY", T::Float, {}},   {"IsRunning", T::Bool, {}}};
        c->states = {engine::AnimatorStateDef{"Idle", "", 1.0f, true, 1.0f, {}}};
        c->defaultState = "Idle";
        const std::string refused = c->Link();
        if (!refused.empty()) ADD_FAILURE() << refused;
        return c;
    }();
    return controller;
}

std::shared_ptr<engine::AnimatorController> CombatTestWorld::PlayerController() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        // Starts from a copy, so the added state and transition do not reach the controller that
        // plain fighters share.
        auto c = std::make_shared<engine::AnimatorController>(*FighterController());
        c->states.push_back(engine::AnimatorStateDef{"Attack", "", 1.0f, false, 1.0f, {}});
        // The transition leaves from any state and asks only for the "Attack" trigger.
        // "AttackType" is not part of the condition, so type 0 and type 5 both enter the same
        // state.
        c->transitions = {{engine::AnimatorTransitionDef::kAnyState,
                           "Attack",
                           {{"Attack", engine::AnimatorConditionMode::If, 0.0f}},
                           -1.0f,
                           0.0f,
                           true}};
        // The copy was linked before the new state and transition were added, so it has to be
        // linked again.
        const std::string refused = c->Link();
        if (!refused.empty()) ADD_FAILURE() << refused;
        return c;
    }();
    return controller;
}

namespace {
engine::Animator* AddAnimator(engine::GameObject& node) {
    auto* animator = node.AddComponent<engine::Animator>();
    animator->SetController(CombatTestWorld::FighterController());
    return animator;
}

// Each call makes a separate material, so a test can tell which type is shown by comparing
// pointers, even if two colours were equal.
std::shared_ptr<engine::Material> MakeMaterial(engine::Color color) {
    auto material = std::make_shared<engine::Material>();
    material->color = color;
    return material;
}
}  // namespace

// Everything is made inside one batch because the objects refer to each other: the game needs the
// menus and the joystick, and the player needs its stats and materials before it is created.
CombatTestWorld::CombatTestWorld(const std::function<void(Player&)>& configurePlayer) {
    engine.GetSystem<engine::Input>();
    engine.GetSystem<engine::EventSystem>();
    engine.CreateInBatch([&] {
        data = engine.CreateGameObject("DataManager")->AddComponent<DataManager>();
        engine::GameObject* gameNode = engine.CreateGameObject("Game");
        game = gameNode->AddComponent<Game>();
        engine::GameObject* canvas = engine.CreateGameObject("Canvas", gameNode);
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* stick = engine.CreateGameObject("Joystick", canvas);
        auto* area = stick->AddComponent<engine::RectLayout>();
        // With anchors and pivot all at zero, the anchored position is the lower left corner. That
        // gives 200 - 100 = 100 and a side of 200, so the stick covers 100 to 300 on each axis and
        // its middle is exactly the point that HoldStick presses.
        area->anchorMin = area->anchorMax = area->pivot = engine::Vector2::zero();
        area->anchoredPosition = kStickCentre - engine::Vector2(kStickHalfSize, kStickHalfSize);
        area->sizeDelta = {2.0f * kStickHalfSize, 2.0f * kStickHalfSize};
        stick->AddComponent<engine::Image>();
        joystick = stick->AddComponent<engine::Joystick>();
        game->joystick = stick;
        game->j = joystick;

        engine::GameObject* home = engine.CreateGameObject("MenuHome", gameNode);
        menuHome = home->AddComponent<MenuHome>();
        bPlay = engine.CreateGameObject("bPlay", home)->AddComponent<engine::Button>();
        menuHome->bPlay = bPlay;
        game->menuHome = menuHome;

        engine::GameObject* fight = engine.CreateGameObject("MenuGame", gameNode);
        menuGame = fight->AddComponent<MenuGame>();
        menuGame->bAttackSkill = MakeSkillButton("bAttackSkill", fight, false);
        menuGame->bSupportSkill = MakeSkillButton("bSupportSkill", fight, false);
        menuGame->previewAttackSkill = MakeSkillButton("previewAttackSkill", fight, true);
        menuGame->previewSupportSkill = MakeSkillButton("previewSupportSkill", fight, true);
        game->menuGame = menuGame;

        engine::GameObject* rig = engine.CreateGameObject("Cam");
        cam = rig->AddComponent<Cam>();
        cam->vqCamera = engine.CreateGameObject("Camera", rig)->AddComponent<engine::Camera>();
        engine::GameObject* follow = engine.CreateGameObject("VcamPlayer", rig);
        cam->vcamPlayer = follow->AddComponent<engine::VirtualCamera>();
        // Zero amplitude keeps the camera still until something in a test raises it.
        follow->AddComponent<engine::CameraNoise>()->amplitudeGain = 0.0f;

        engine::GameObject* dino = engine.CreateGameObject("Player");
        dino->SetTag("Player");
        body = dino->AddComponent<engine::Rigidbody>();
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                             engine::RigidbodyConstraints::FreezeRotationZ);
        // This world has no ground, so with gravity on the player would fall during every test
        // that lets time pass.
        body->SetUseGravity(false);
        capsule = dino->AddComponent<engine::CapsuleCollider>();
        player = dino->AddComponent<Player>();
        movement = dino->AddComponent<PlayerMovement>();
        model = engine.CreateGameObject("Model", dino);
        // The model sits on a child of the body, with the animator and the event receiver side by
        // side, as in the shipped template.
        model->AddComponent<engine::Animator>()->SetController(PlayerController());
        model->AddComponent<SkillAnimatorEvent>();
        renderer = model->AddComponent<engine::ShapeRenderer>();
        handContainerA = engine.CreateGameObject("HandA", model)->transform();
        handContainerB = engine.CreateGameObject("HandB", model)->transform();
        headContainer = engine.CreateGameObject("Head", model)->transform();

        player->isPlayer = true;
        // One record per dinosaur type, in the order average, attack, defense. No value is
        // repeated between records in the same column, so any single stat shows which type is in
        // force.
        player->statsType = {
            EntityStats{100, 10.0f, 5.0f, 5.0f, 10, 1.0f, 0.5f},
            EntityStats{80, 14.0f, 4.0f, 6.0f, 8, 1.5f, 0.25f},
            EntityStats{140, 8.0f, 8.0f, 4.0f, 14, 0.5f, 1.0f},
        };
        player->typeMaterial = {MakeMaterial(engine::Color(0.4f, 0.8f, 0.3f)),
                                MakeMaterial(engine::Color(0.9f, 0.3f, 0.2f)),
                                MakeMaterial(engine::Color(0.3f, 0.4f, 0.9f))};
        player->stats = player->statsType[0];
        // Runs last, so that what a test sets here wins over the defaults above. An empty function
        // is skipped, since calling it would throw.
        if (configurePlayer) configurePlayer(*player);
    });
}

// Meant to be called inside the constructor's batch, so that the preview flag and icon are in
// place before the button is created.
SkillButton* CombatTestWorld::MakeSkillButton(const std::string& name, engine::GameObject* parent,
                                              bool preview) {
    engine::GameObject* node = engine.CreateGameObject(name, parent);
    auto* button = node->AddComponent<SkillButton>();
    button->isPreview = preview;
    button->iSkill = engine.CreateGameObject("iSkill", node)->AddComponent<engine::Image>();
    return button;
}

// The values go in before the fighter's creation step, so its starting health can follow from
// them. The hook runs after the arguments are stored and may override them. No body or collider is
// added, so a test that needs contact has to add them in the hook.
EntityDamageable* CombatTestWorld::MakeFighter(const std::string& name, int health, float attack,
                                               float defense,
                                               const std::function<void(EntityDamageable&)>& configure) {
    EntityDamageable* fighter = nullptr;
    engine.CreateInBatch([&] {
        engine::GameObject* node = engine.CreateGameObject(name);
        // The animator goes on a child, the same layout as the player's model.
        AddAnimator(*engine.CreateGameObject("Model", node));
        fighter = node->AddComponent<EntityDamageable>();
        fighter->stats.baseMaxHealthPoint = health;
        fighter->stats.baseAttackPower = attack;
        fighter->stats.baseDefense = defense;
        if (configure) configure(*fighter);
    });
    return fighter;
}

// The root is moved into the asset, which then owns it. Pointers that the build function keeps
// stay valid only as long as someone holds the asset.
std::shared_ptr<engine::TemplateAsset> CombatTestWorld::MakeTemplate(
    const std::string& name, const std::function<void(engine::GameObject&)>& build) {
    std::unique_ptr<engine::GameObject> root = engine.CreateTemplate(name);
    if (build) build(*root);
    return std::make_shared<engine::TemplateAsset>(std::move(root), nullptr);
}

void CombatTestWorld::HoldStick(engine::Vector2 input) {
    engine::Input& pointer = engine.GetSystem<engine::Input>();
    // A first press gets a frame of its own, so the drag starts from the centre; further calls
    // only move the pointer. The first call therefore takes two frames and later ones take one,
    // which matters to tests that count time.
    if (!pointer.GetPointer()) {
        pointer.QueuePointerDown(kStickCentre);
        Frames(1);
    }
    // An input of (0.5, 0) puts the pointer at (250, 200), half the stick's reach to the right.
    pointer.QueuePointerMove(kStickCentre + input * kStickHalfSize);
    Frames(1);
}

void CombatTestWorld::ReleaseStick() {
    engine::Input& pointer = engine.GetSystem<engine::Input>();
    // Releases where the pointer already is, so that letting go does not add another drag.
    pointer.QueuePointerUp(pointer.pointerPosition());
    Frames(1);
}

std::shared_ptr<engine::TemplateAsset> CombatTestWorld::Piece(const std::string& name, PieceStats stats,
                                                              bool skillGiver, bool offensive) {
    // The lambda may capture everything by reference because MakeTemplate runs it before
    // returning.
    return MakeTemplate(name, [&](engine::GameObject& root) {
        auto* piece = root.AddComponent<Equipment>();
        piece->healthPoint = stats.health;
        piece->attack = stats.attack;
        piece->defense = stats.defense;
        piece->speed = stats.speed;
        // Without a giver, the piece is finished here and its giver field keeps its default.
        if (!skillGiver) return;
        auto* giver = root.AddComponent<EquipmentSkillGiver>();
        giver->isOffensiveSkill = offensive;
        for (int type = 0; type < 3; ++type) {
            engine::GameObject* node = engine.CreateGameObject(name + "Skill" + std::to_string(type), &root);
            auto* skill = node->AddComponent<SkillBase>();
            // Powers 1, 2 and 3 for types 0, 1 and 2 let a test read from the power alone which
            // type's skill was picked.
            skill->skillPower = static_cast<float>(type + 1);
            giver->skill.emplace_back(skill);
        }
        piece->equipmentSkillGiver = giver;
    });
}

// Hand and head may be null for an item that offers nothing in that slot. With `withResource`
// false, the item still has its visual child but no resource on it, and both templates are
// ignored.
MergeGridObject* CombatTestWorld::Item(const std::shared_ptr<engine::TemplateAsset>& hand,
                                       const std::shared_ptr<engine::TemplateAsset>& head,
                                       bool withResource) {
    MergeGridObject* item = nullptr;
    engine.CreateInBatch([&] {
        engine::GameObject* node = engine.CreateGameObject("Item");
        item = node->AddComponent<MergeGridObject>();
        engine::GameObject* visual = engine.CreateGameObject("Visual", node);
        if (!withResource) return;
        auto* resource = visual->AddComponent<MergeableResource>();
        // The list is indexed by equipment type, so the order matters and the two kinds not used
        // here are filled with null.
        resource->equipmentPrefabs = {hand, head, nullptr, nullptr};
    });
    return item;
}

// The grid slot and the equipment slot share one object. The containers stay part of the model
// they belong to; the slot only refers to them, in the given order.
EquipmentSlot* CombatTestWorld::MakeSlot(const std::string& name, EquipmentType type,
                                         std::vector<engine::Transform*> containers) {
    EquipmentSlot* slot = nullptr;
    engine.CreateInBatch([&] {
        engine::GameObject* node = engine.CreateGameObject(name);
        node->AddComponent<MergeGridSlot>();
        slot = node->AddComponent<EquipmentSlot>();
        slot->equipmentType = type;
        for (engine::Transform* c : containers) slot->equipmentContainers.emplace_back(c);
    });
    return slot;
}

// Kept out of the constructor, so both slot pointers stay null until a test calls this. Each slot
// is created in its own batch and only then handed to the game.
void CombatTestWorld::MakeHandAndHeadSlots() {
    game->handSlot = handSlot = MakeSlot("HandSlot", EquipmentType::Hand, {handContainerA, handContainerB});
    game->headSlot = headSlot = MakeSlot("HeadSlot", EquipmentType::Head, {headContainer});
}

void CombatTestWorld::Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kCombatFrame);
}

void CombatTestWorld::Seconds(float seconds) {
    Frames(engine::test::FramesFor(seconds, kCombatFrame));
}

}  // namespace Velquin::test
