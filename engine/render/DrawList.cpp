/*
 * Copies what is to be drawn out of the scene in three passes: shapes, sprites, then the light.
 * Each pass skips what is not drawn, and the list is returned by value, so later changes to a
 * renderer's colour or matrix do not reach it.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

DrawList DrawList::Gather(const Engine& engine) {
    DrawList list;
    for (const ShapeRenderer* renderer : engine.FindObjectsOfType<ShapeRenderer>()) {
        if (!renderer->IsDrawn()) continue;
        const std::shared_ptr<Material> material = renderer->sharedMaterial();
        DrawItem item;
        item.shape = renderer->shape;
        item.shapeToWorld = renderer->ShapeToWorld();
        // Without a material the shape takes the default colour, no emission, and the opaque list.
        item.color = material ? material->color : kDefaultColor;
        item.emission = material ? material->emission : Color::black();
        if (material && material->IsBlended())
            list.blended.push_back(item);
        else
            list.opaque.push_back(item);
    }
    for (const SpriteRenderer* renderer : engine.FindObjectsOfType<SpriteRenderer>()) {
        if (!renderer->IsDrawn() || !renderer->sprite) continue;
        list.sprites.push_back(DrawSprite{renderer->QuadToWorld(), renderer->sprite, renderer->color});
    }
    for (const Light* light : engine.FindObjectsOfType<Light>()) {
        // A disabled light is passed over so a later one can serve; the break keeps the first that
        // qualifies.
        if (!light->isActiveAndEnabled()) continue;
        list.light = DrawLight{light->direction(), light->color, light->intensity, light->ambient};
        break;
    }
    return list;
}

}  // namespace engine
