/*
 * Stores the frame it is given, replacing the previous one on each call.
 */
#include "services/CrossPromo/VideoView.h"

#include "engine/resources/Registration.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(VideoView)

void VideoView::Show(const sdk::VideoFrame& picture) {
    _frame = picture;
}

}  // namespace Velquin::GameUtils
