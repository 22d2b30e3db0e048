#pragma once
// The common loader over the engine's resource store: one asset by path, every asset under a
// folder keyed by name, numbered series, JSON text assets as records, and a release of unused
// assets deferred to the next frame.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "engine/resources/ResourceStore.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class AResourcesManager : public VQBehaviour {
public:
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return Store().Load<T>(path);
    }
    template <class T>
    std::map<std::string, std::shared_ptr<T>> LoadDictionary(const std::string& path) {
        auto loaded = Store().LoadAll<T>(path);
        DebugLog("[" + path + "] : " + std::to_string(loaded.size()) + " " + ShortTypeName<T>() + " load !");
        return loaded;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> LoadIterator(const std::string& path, int startIndex) {
        auto loaded = Store().LoadSeries<T>(path, startIndex);
        DebugLog("[" + path + "] : " + std::to_string(loaded.size()) + " " + ShortTypeName<T>() + " load !");
        return loaded;
    }
    // The record in the text asset at `file`; empty when the file is missing (logged) or its text is
    // not a valid T (logged).
    template <class T>
    std::optional<T> LoadJson(const std::string& file) {
        std::optional<std::string> text = Store().ReadText(file);
        if (!text) {
            engine::Log::Error("[JSON]: " + file + " not found !");
            return std::nullopt;
        }
        return engine::FromJson<T>(*text);
    }
    // The release happens once, on the next frame, however often it is asked for.
    void UnloadUnusedAssets() { _needUnload = true; }

protected:
    void Update() override;
    // Speaks only when the service configuration's log categories hold the resource loader's.
    void DebugLog(const std::string& message) const;
    engine::ResourceStore& Store() const;

    bool _needUnload = false;

private:
    template <class T>
    static std::string ShortTypeName() {
        return ShortName(typeid(T).name());
    }
    static std::string ShortName(const char* mangled);
};

}  // namespace Velquin
