#pragma once
// A typed layer over the engine's persistent store: every stored key is prefix + key + version;
// booleans are stored as integers 1/0 and records as their compact JSON text.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class ADataManager : public VQBehaviour {
public:
    explicit ADataManager(std::string p = "", int32_t v = 1) : _version(v), _prefix(std::move(p)) {}

    std::string GetKey(const std::string& key) const { return _prefix + key + std::to_string(_version); }
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Erases every entry of the store, whatever its prefix, but only when forced.
    void DeleteAll(bool forceDeletion);
    void ForceSave();

    int GetInt(const std::string& key, int defaultValue);
    void SetInt(const std::string& key, int value);
    bool GetBool(const std::string& key, bool defaultValue);
    void SetBool(const std::string& key, bool value);
    float GetFloat(const std::string& key, float defaultValue);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& value);
    // HasKey and GetString (with an empty default) in one read of the store.
    bool ReadString(const std::string& key, std::string& value);
    void SetString(const std::string& key, const std::string& value);

    // The record stored at key (or parsed from `value` when absent); empty when the text is not a
    // valid T (logged).
    template <class T>
    std::optional<T> GetObject(const std::string& key, const std::string& value) {
        const std::string text = GetString(key, value);
        std::optional<T> result = engine::FromJson<T>(text);
        if (!result) engine::Log::Error("DataManager: the entry " + GetKey(key) + " is not a valid record");
        return result;
    }
    template <class T>
    void SetObject(const std::string& key, const T& value) {
        SetString(key, engine::ToJson(value));
    }

protected:
    engine::KeyValueStore& Store() const;

    int32_t _version;
    std::string _prefix;
};

}  // namespace Velquin
