#pragma once
// Draws the SDK stand-ins' screens (sdk/SdkScreens.h lays them out) over everything else, with the
// interface's quad batch and font.
#include <vector>

#include "sdk/SdkScreens.h"

namespace velquin::desktop {

class QuadBatch;
class UiRenderer;

// `items` in their order, on a screen of `width` x `height` pixels.
void PaintSdkScreens(const std::vector<sdk::ScreenItem>& items, int width, int height, QuadBatch& batch,
                     UiRenderer& ui);

}  // namespace velquin::desktop
