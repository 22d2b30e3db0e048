#pragma once
// Base of everything the resource store loads: the asset's path (without extension) and its name
// (the last path segment). Assets are shared: the store caches them and fields hold shared_ptrs.
#include <string>
#include <utility>

namespace engine {

enum class AssetKind { Text, Sprite, Audio, Template, Scene, Data };

class Asset {
public:
    virtual ~Asset() = default;

    // "Sounds/Effects/Pop"
    const std::string& path() const { return _path; }
    // "Pop"
    const std::string& name() const { return _name; }

protected:
    // For assets made at run time rather than loaded (the store names the loaded ones).
    void SetName(std::string name) { _name = std::move(name); }

private:
    friend class ResourceStore;
    std::string _path;
    std::string _name;
};

}  // namespace engine
