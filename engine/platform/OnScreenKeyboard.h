#pragma once
// The platform's on-screen keyboard. Headless runs have none (Open returns null); a desktop front
// end may offer a text prompt; tests use a scripted one.
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    Social,
    Search
};

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

struct KeyboardRequest {
    std::string text;
    KeyboardType type = KeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string textPlaceholder;
    int characterLimit = 0;
};

// One open keyboard; the platform updates it while the player types.
class KeyboardSession {
public:
    virtual ~KeyboardSession() = default;
    virtual bool active() const = 0;
    virtual KeyboardStatus status() const = 0;
    virtual std::string text() const = 0;
};

// A keyboard driven by hand, for tests and tools: type, then finish with a status.
class ScriptedKeyboardSession : public KeyboardSession {
public:
    explicit ScriptedKeyboardSession(std::string text) : _text(std::move(text)) {}
    bool active() const override { return _status == KeyboardStatus::Visible; }
    KeyboardStatus status() const override { return _status; }
    std::string text() const override { return _text; }
    void Type(const std::string& text) { _text = text; }
    void Finish(KeyboardStatus status) { _status = status; }

private:
    std::string _text;
    KeyboardStatus _status = KeyboardStatus::Visible;
};

// The engine's keyboard service. Without a backend there is no keyboard.
class OnScreenKeyboard : public EngineSystem {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual std::shared_ptr<KeyboardSession> Open(const KeyboardRequest& request) = 0;
    };

    void SetBackend(std::shared_ptr<Backend> backend) { _backend = std::move(backend); }
    // Null when the platform offers no keyboard.
    std::shared_ptr<KeyboardSession> Open(const KeyboardRequest& request) {
        return _backend ? _backend->Open(request) : nullptr;
    }

private:
    std::shared_ptr<Backend> _backend;
};

}  // namespace engine
