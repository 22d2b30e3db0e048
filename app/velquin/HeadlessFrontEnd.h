#pragma once
// The null front end of the headless runner: no surface, no events of its own (its input comes
// from a script or the bot, through the frame loop's FrontEndInput), nothing drawn, never in the
// background. The window and a browser page are its twins over the same frame loop.
#include "app/velquin/FrontEnd.h"

namespace velquin {

class HeadlessFrontEnd final : public FrontEnd {
public:
    void PollEvents(FrontEndInput&) override {}
    void Present(engine::Engine&, const sdk::SdkScreens&, bool) override {}
};

}  // namespace velquin
