/*
 * Holds the shared registry entries and the helpers that components inherit. Awake copies the hub
 * into VQMANAGER, the quit flag set by OnApplicationQuit decides whether OnDestroy reaches the
 * subclass hook, and OpenKeyboard starts a routine that polls the keyboard session until it is no
 * longer active.
 */
#include "framework/Core/VQBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Velquin {

engine::Ref<Game> VQBehaviour::GAME;
engine::Ref<DataManager> VQBehaviour::DATAMANAGER;
engine::Ref<ResourcesManager> VQBehaviour::RESOURCESMANAGER;
engine::Ref<GameUtils::VQManager> VQBehaviour::VQMANAGER;
engine::Ref<Player> VQBehaviour::PLAYER;
engine::Ref<Cam> VQBehaviour::CAM;
engine::Ref<GameUtils::VQManager> VQBehaviour::hubInstance;

void VQBehaviour::Awake() {
    // The hub may not exist yet; then the next component to be created tries again.
    if (!VQMANAGER) VQMANAGER = hubInstance;
}

void VQBehaviour::OnApplicationQuit() {
    isQuitting = true;
}

// The flag belongs to this one component, so the hook is skipped only if its own OnApplicationQuit
// ran first; an override of that method has to call the base.
void VQBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

void VQBehaviour::Display() {
    gameObject()->SetActive(true);
}
void VQBehaviour::Hide() {
    gameObject()->SetActive(false);
}

engine::RoutineHandle VQBehaviour::InvokeCallback(float delay, std::function<void()> lambda,
                                                  bool unscaleTIme) {
    return InvokeAfter(delay, std::move(lambda), unscaleTIme);
}

engine::RoutineHandle VQBehaviour::InvokeCallbackRepeating(float delay, float repeatRate,
                                                           std::function<void()> lambda, bool unscaleTIme) {
    return InvokeEvery(delay, repeatRate, std::move(lambda), unscaleTIme);
}

float VQBehaviour::ScreenScaleW() const {
    // The casts keep the fraction: a width of 624 against the reference 1248 gives 0.5.
    return static_cast<float>(engine()->screen().width) / static_cast<float>(engine::Screen::kReferenceWidth);
}

float VQBehaviour::ScreenScaleH() const {
    return static_cast<float>(engine()->screen().height) /
           static_cast<float>(engine::Screen::kReferenceHeight);
}

void VQBehaviour::WriteText(engine::LogLevel level, const std::string& text, const engine::Object* context) {
    // A cast of null gives null, so a missing context, or one that is neither an object nor a
    // component, logs the bare text.
    const auto* go = dynamic_cast<const engine::GameObject*>(context);
    if (!go) {
        if (const auto* c = dynamic_cast<const engine::Component*>(context)) go = c->gameObject();
    }
    engine::Log::Write(level, go ? text + " (" + go->name() + ")" : text);
}

namespace {
// Both parameters are taken by value: the coroutine frame must own them across its suspensions, as
// a later OpenKeyboard may replace the members meanwhile.
engine::Routine WatchKeyboard(std::shared_ptr<engine::KeyboardSession> keyboard,
                              std::function<void(std::string)> action) {
    while (keyboard->active()) co_await engine::NextFrame{};
    if (keyboard->status() == engine::KeyboardStatus::Done && action) action(keyboard->text());
}
}  // namespace

void VQBehaviour::OpenKeyboard(std::function<void(std::string)> action, std::string text,
                               engine::KeyboardType type, bool autocorrection, bool multiline, bool secure,
                               bool alert, std::string textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(action);
    engine::KeyboardRequest request{
        std::move(text), type, autocorrection, multiline, secure, alert, std::move(textPlaceholder),
        characterLimit};
    _keyboard = engine()->GetSystem<engine::OnScreenKeyboard>().Open(request);
    // Without a session no routine starts, so the action is kept but not called.
    if (!_keyboard) return;
    StartRoutine(WatchKeyboard(_keyboard, _keyboardAction));
}

}  // namespace Velquin
