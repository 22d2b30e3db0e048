#pragma once
// A component that records every lifecycle call it gets, as "name:Step", into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}

    Journal* journal = nullptr;
    std::string label;
    // Runs inside the named step (after recording it), to test re-entrant changes.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* step, const std::function<void(Recorder&)>& then = {}) {
        if (journal) journal->push_back(label + ":" + step);
        if (then) then(*this);
    }
};

// Journal entries for one label only, without the label.
inline std::vector<std::string> StepsOf(const Journal& j, const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

}  // namespace engine::test
