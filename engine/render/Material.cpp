/*
 * Registers the fields a document can set on a material and names materials made at run time,
 * which the store does not load.
 */
#include "engine/render/Material.h"

#include <utility>

#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_DATA_ASSET(Material, field(&Material::color, "color"),
                       field(&Material::translucent, "translucent"), field(&Material::emission, "emission"))

Material::Material(std::string name, Color color) : color(color) {
    SetName(std::move(name));
}

Material::~Material() = default;

}  // namespace engine
