/*
 * Draws a list of prepared screen items in one batch on a pixel-sized orthographic view: labels
 * through the interface renderer's text drawing, other kinds as untextured rounded boxes.
 */
#include "app/desktop/SdkScreenPainter.h"

#include "app/desktop/QuadBatch.h"
#include "app/desktop/UiRenderer.h"
#include "engine/math/Matrix4x4.h"

namespace velquin::desktop {

void PaintSdkScreens(const std::vector<sdk::ScreenItem>& items, int width, int height, QuadBatch& batch,
                     UiRenderer& ui) {
    if (items.empty()) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    batch.Begin(engine::Matrix4x4::Ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f), false);
    for (const sdk::ScreenItem& item : items) {
        if (item.kind == sdk::ScreenItem::Kind::Label) {
            // DrawText neither begins nor ends a batch, so it has to run between Begin and End
            // here. Items are laid out in pixels, hence a scale of 1.
            ui.DrawText(item.text, item.textSize, engine::TextAnchor::MiddleCenter, item.rect, 1.0f,
                        item.color);
            continue;
        }
        QuadStyle style;
        style.shape = QuadShape::RoundedRect;
        style.size = item.rect.size();
        style.cornerRadius = item.cornerRadius;
        batch.SetTexture(batch.whiteTexture());
        batch.Rect(item.rect, {0, 0}, {1, 1}, item.color, style);
    }
    batch.End();
}

}  // namespace velquin::desktop
