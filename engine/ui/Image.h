#pragma once
// An interface picture: a sprite by name, tinted by the graphic's colour, drawn whole or filled
// part way (cooldowns, bars).
#include <string>
#include "engine/resources/RegistrationAccess.h"

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
// Horizontal and Vertical fill from the origin edge; Radial360 sweeps round the centre.
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Image() override;

    std::string sprite;
    ImageType type = ImageType::Simple;
    ImageFillMethod fillMethod = ImageFillMethod::Radial360;
    // 0: left / bottom / top edge first (horizontal, vertical, radial); 1: the opposite edge.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Part of the picture shown when Filled, 0..1.
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; a NaN is ignored.
    void SetFillAmount(float amount);

protected:
    // Values authored in a document are brought into range here.
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(Image)
    float _fillAmount = 1.0f;
};

}  // namespace engine
