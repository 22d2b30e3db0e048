#pragma once
// Base of authored data assets (the merge catalogue, the service configuration...): a registered
// class whose fields a document sets. Subclasses register with VQ_REGISTER_DATA_ASSET.
//
// Document: {"type": "SO_MergeDatas", "fields": {"listMergeFamillies": ["Merge/Shield"], ...}}
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

class DataAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Data;

    // The registered type name of the document that made this asset.
    const std::string& typeName() const { return _typeName; }

protected:
    // Runs once the document's fields are set, before OnLoaded: checks that need several fields (names
    // that must match each other). Returns why the asset is refused, "field: reason", or empty.
    virtual std::string Link() { return {}; }
    // Runs once the document's fields are set and linked (derived lookups, checks).
    virtual void OnLoaded() {}

private:
    friend class ResourceStore;
    std::string _typeName;
};

}  // namespace engine
