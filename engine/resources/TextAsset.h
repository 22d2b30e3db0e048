#pragma once
// A text file of the content (JSON tables, plain text).
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Text;

    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& text() const { return _text; }

private:
    std::string _text;
};

}  // namespace engine
