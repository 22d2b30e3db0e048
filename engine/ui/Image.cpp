/*
 * Registers the image's fields and keeps its fill amount within 0 to 1, both on waking and on
 * later changes.
 */
#include "engine/ui/Image.h"
#include "engine/resources/Registration.h"

#include <algorithm>
#include <cmath>

namespace engine {

VQ_REGISTER_ENUM(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"})
VQ_REGISTER_ENUM(ImageFillMethod, {ImageFillMethod::Horizontal, "Horizontal"},
                 {ImageFillMethod::Vertical, "Vertical"}, {ImageFillMethod::Radial360, "Radial360"})
Image::~Image() = default;

void Image::Awake() {
    // The registered field is bound straight to the member, bypassing the setter, so the value is
    // passed through it here; NaN becomes a full image.
    const float authored = _fillAmount;
    _fillAmount = 1.0f;
    SetFillAmount(std::isnan(authored) ? 1.0f : authored);
}

VQ_REGISTER_COMPONENT(Image, base<Graphic>(), field(&Image::sprite, "sprite"), field(&Image::type, "type"),
                      field(&Image::fillMethod, "fillMethod"), field(&Image::fillOrigin, "fillOrigin"),
                      field(&Image::fillClockwise, "fillClockwise"), field(&Image::_fillAmount, "fillAmount"))

void Image::SetFillAmount(float amount) {
    // Clamp would let NaN through, so the previous amount stays.
    if (std::isnan(amount)) return;
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
