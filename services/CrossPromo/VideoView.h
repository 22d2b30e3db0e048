#pragma once
// The surface of the cross-promotion box that shows the video: holds the last frame copied into it.
#include "engine/core/Component.h"
#include "sdk/video/VideoFrame.h"

namespace Velquin::GameUtils {

class VideoView : public engine::Component {
public:
    void Show(const sdk::VideoFrame& picture);
    const sdk::VideoFrame& frame() const { return _frame; }

private:
    sdk::VideoFrame _frame;
};

}  // namespace Velquin::GameUtils
