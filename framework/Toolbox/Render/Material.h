#pragma once
// A surface description a renderer draws with: for now just its name and colour. A small stand-in
// until the engine's renderer brings its own materials.
#include <string>

#include "engine/math/Color.h"

namespace Velquin {

class Material {
public:
    Material() = default;
    Material(std::string name, engine::Color color) : name(std::move(name)), color(color) {}

    std::string name;
    engine::Color color = engine::Color::white();
};

}  // namespace Velquin
