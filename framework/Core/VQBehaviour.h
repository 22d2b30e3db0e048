#pragma once
// Base of every game component: the class-wide registry of the six central objects, showing and
// hiding, delayed callbacks, quit-aware destruction, screen scale and test-build logging.
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/platform/OnScreenKeyboard.h"

namespace Velquin {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace GameUtils {
class VQManager;
}

class VQBehaviour : public engine::Component {
public:
    // The registry: filled by each registrant at its creation, never cleared; an entry reads as
    // empty once its object is destroyed.
    static engine::Ref<Game> GAME;
    static engine::Ref<DataManager> DATAMANAGER;
    static engine::Ref<ResourcesManager> RESOURCESMANAGER;
    static engine::Ref<GameUtils::VQManager> VQMANAGER;
    static engine::Ref<Player> PLAYER;
    static engine::Ref<Cam> CAM;
    // Where the hub's class-wide `instance` is kept (the hub's own name for it refers here): in the
    // room below the hub, so that the base creation step can copy it into VQMANAGER.
    static engine::Ref<GameUtils::VQManager> hubInstance;

    // Each registrant's own source file defines its property and setter, where its type is complete.
    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    GameUtils::VQManager* vqManager() const;
    Player* player() const;
    Cam* cam() const;

    // An entry's object seen through an interface it implements, or null when the entry is empty or
    // its object lacks the interface. The rooms below an entry's own room reach it this way, through
    // an interface they own, never through the entry type's header (GAME, CAM, VQMANAGER).
    template <class I, class T>
    static I* EntryAs(const engine::Ref<T>& entry) {
        const auto& token = entry.token();
        if (!token || !token->object) return nullptr;
        return dynamic_cast<I*>(token->object);
    }

    bool isQuitting = false;

    // Makes the component's object active / inactive; nothing else.
    virtual void Display();
    virtual void Hide();

    // Calls `lambda` once after `delay` seconds (real time when `unscaleTIme`), never inside this call.
    engine::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme);
    // After `delay`, calls `lambda`, then again every `repeatRate` seconds, for ever.
    engine::RoutineHandle InvokeCallbackRepeating(float delay, float repeatRate, std::function<void()> lambda,
                                                  bool unscaleTIme);

    // Screen size against the portrait reference resolution 1248 x 2688.
    float ScreenScaleW() const;
    float ScreenScaleH() const;

    // On in developer builds and tests, off in release builds.
    static bool IsTestBuild() { return engine::IsTestBuild(); }

    template <class M>
    static void DebugLog(const M& message) {
        Write(engine::LogLevel::Info, message, nullptr);
    }
    template <class M>
    static void DebugLog(const M& message, const engine::Object* context) {
        Write(engine::LogLevel::Info, message, context);
    }
    template <class M>
    static void DebugLogWarning(const M& message) {
        Write(engine::LogLevel::Warning, message, nullptr);
    }
    template <class M>
    static void DebugLogWarning(const M& message, const engine::Object* context) {
        Write(engine::LogLevel::Warning, message, context);
    }
    template <class M>
    static void DebugLogError(const M& message) {
        Write(engine::LogLevel::Error, message, nullptr);
    }
    template <class M>
    static void DebugLogError(const M& message, const engine::Object* context) {
        Write(engine::LogLevel::Error, message, context);
    }

    // Opens the platform's keyboard; `action` gets the text once the player confirms it. A cancelled
    // keyboard, one that lost focus, or a platform without a keyboard calls nothing.
    void OpenKeyboard(std::function<void(std::string)> action, std::string text, engine::KeyboardType type,
                      bool autocorrection, bool multiline, bool secure, bool alert,
                      std::string textPlaceholder, int characterLimit);

protected:
    // Creation step: every override calls it first.
    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    virtual void OnDestroyNotQuitting() {}

    void SetGame(Game* g);
    void SetDataManager(DataManager* d);
    void SetResourcesManager(ResourcesManager* r);
    void SetPlayer(Player* p);
    void SetCam(Cam* c);

private:
    template <class M>
    static void Write(engine::LogLevel level, const M& message, const engine::Object* context) {
        if (!IsTestBuild()) return;
        std::ostringstream text;
        text << message;
        WriteText(level, text.str(), context);
    }
    static void WriteText(engine::LogLevel level, const std::string& text, const engine::Object* context);

    std::shared_ptr<engine::KeyboardSession> _keyboard;
    std::function<void(std::string)> _keyboardAction;
};

}  // namespace Velquin
