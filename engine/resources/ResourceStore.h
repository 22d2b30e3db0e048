#pragma once
// The resource store: assets addressed by path without extension ("Maps/Map0", "MergeDatas",
// "Sounds/Effects/Pop") under a content root, with overlay folders whose files take precedence
// (later overlays win), so a test can swap one asset without copying the rest. Reached through the
// engine: engine.GetSystem<ResourceStore>().
//
// Files tried for each kind of asset, in order, in each folder:
//   TextAsset           .json, .txt
//   Sprite              .png (size read from its header), .json (a descriptor: shape, colour, size)
//   AudioClip           .wav (length read from its header), .ogg
//   TemplateAsset, SceneAsset, data assets    .json (documents, see DocumentParser.h)
// Paths from anywhere are checked: absolute paths, "." and ".." segments, empty segments,
// backslashes and NUL are refused (logged), so no path leaves the content folders.
// Loaded assets are cached and shared; UnloadUnused releases those nobody else holds.
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/json/Json.h"
#include "engine/resources/Asset.h"

namespace engine {

class DocumentCache;

class ResourceStore final : public EngineSystem {
public:
    // content/Resources beside the running executable, else in the nearest folder above it that has
    // one (the source tree, when run from a build folder); empty when there is none.
    static std::filesystem::path FindDefaultContentRoot();

    // Both clear the cache: cached assets may come from the folders that changed.
    void SetContentRoot(std::filesystem::path root);
    void AddOverlay(std::filesystem::path folder);
    void ClearOverlays();
    const std::filesystem::path& contentRoot() const { return _root; }
    // Documents are parsed through `cache`, shared with other engines on the same content; null
    // (the default) parses each file this store reads.
    void ShareDocuments(std::shared_ptr<DocumentCache> cache) { _documents = std::move(cache); }
    const std::vector<std::filesystem::path>& overlays() const { return _overlays; }

    // The asset of type T at `path`; null when missing (silently) or broken (an error naming the file).
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        std::shared_ptr<Asset> asset = LoadAsset(path, T::kKind);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) LogWrongType(*asset, std::type_index(typeid(T)));
        return typed;
    }
    // Every asset of type T under `folder` and its subfolders, from the root and every overlay, keyed
    // by asset name; of two assets with the same name the later path (in sorted order) wins.
    template <class T>
    std::map<std::string, std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::map<std::string, std::shared_ptr<T>> out;
        for (const std::string& path : ListAssets(folder, T::kKind))
            if (auto typed = std::dynamic_pointer_cast<T>(LoadAsset(path, T::kKind)))
                out[typed->name()] = std::move(typed);
        return out;
    }
    // prefix + startIndex, prefix + (startIndex + 1), ... up to the first index with no such asset.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadSeries(std::string_view prefix, int startIndex) {
        std::vector<std::shared_ptr<T>> out;
        for (int i = startIndex;; ++i) {
            std::shared_ptr<T> asset = Load<T>(std::string(prefix) + std::to_string(i));
            if (!asset) break;
            out.push_back(std::move(asset));
            if (i == std::numeric_limits<int>::max()) break;
        }
        return out;
    }

    // A file of any asset kind at `path`.
    bool Exists(std::string_view path) const;
    bool Exists(std::string_view path, AssetKind kind) const;
    // The text of the text asset at `path` (not cached); empty when missing or refused.
    std::optional<std::string> ReadText(std::string_view path) const;

    // Releases cached assets nobody else holds (also those only held by other released assets);
    // returns how many were released.
    size_t UnloadUnused();
    size_t cachedCount() const { return _cache.size(); }

    // The untyped load behind Load<T> (document decoding uses it).
    std::shared_ptr<Asset> LoadAsset(std::string_view path, AssetKind kind);
    // Asset paths of `kind` under `folder` (and its subfolders) in every content folder, sorted.
    std::vector<std::string> ListAssets(std::string_view folder, AssetKind kind) const;

private:
    struct FoundFile {
        std::filesystem::path file;  // full path
        std::string relative;        // "Maps/Map0.json", for messages
        std::string extension;
    };
    // Content folders in precedence order: the last overlay first, the root last.
    std::vector<std::filesystem::path> SearchOrder() const;
    std::optional<FoundFile> Find(std::string_view path, AssetKind kind) const;
    std::shared_ptr<Asset> Read(const FoundFile& found, AssetKind kind);
    // Templates, scenes and data assets: the text parsed once, then read as its kind.
    std::shared_ptr<Asset> ReadDocument(const FoundFile& found, AssetKind kind, const std::string& text);
    std::shared_ptr<Asset> ReadTemplate(const FoundFile& found, const JsonValue& json);
    std::shared_ptr<Asset> ReadScene(const FoundFile& found, const JsonValue& json);
    std::shared_ptr<Asset> ReadData(const FoundFile& found, const JsonValue& json);
    void LogWrongType(const Asset& asset, std::type_index wanted) const;

    std::filesystem::path _root;
    std::vector<std::filesystem::path> _overlays;
    std::unordered_map<std::string, std::shared_ptr<Asset>> _cache;
    std::shared_ptr<DocumentCache> _documents;
    // Assets being loaded right now: a document that reaches itself again is refused, not recursed.
    std::unordered_set<std::string> _loading;
};

}  // namespace engine
