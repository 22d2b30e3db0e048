#pragma once
// What the frame loop needs of a front end: the window, the headless runner's null front end and a
// browser page are its implementations, and none of them steps the engine itself.
//
// How a front end plugs in:
//   engine::Engine engine;                  // the front end sets engine.screen() to what it shows
//   MyFrontEnd frontEnd(...);               // implements FrontEnd below
//   StartGame(engine, options);             // content, store, SDK stand-ins, the scene
//   FrameLoop loop(engine, frontEnd, settings);
//   loop.input().PlayScript(script);        // optional: a --script plays through the same path
//   loop.Run();                             // native: frames until quit, the last frame or done
// A browser, whose page is called back once per animation frame, calls loop.RunFrame() from that
// callback instead and stops being called back once it returns false.
//
// Every frame, the loop
//   1. asks the front end for the platform's events (PollEvents), which it hands to the loop's
//      FrontEndInput as engine::InputEvent values in the engine's screen pixels (origin bottom-left,
//      relative to the part of the surface the game is drawn in): the SDK stand-ins' screens
//      (sdk/SdkScreens.h) take the pointer events that fall on them, the rest reach the game;
//   2. stops on quitRequested(), and pauses the game while inBackground() (focus lost, minimised,
//      page hidden): the frame that finds it announces the pause, then WhilePaused() is called
//      instead of frames until the front end is back;
//   3. feeds the script's events due at the frame, steps the engine, and calls Present(), which
//      draws the scene and then, over everything, the SDK screens' picture (SdkScreens::Picture).
// Nothing here names SDL, OpenGL or a browser type.
namespace engine {
class Engine;
}
namespace sdk {
class SdkScreens;
}

namespace velquin {

class FrontEndInput;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Hands what the platform delivered since the last frame to `input` (pointer, touches, keys)
    // and keeps engine.screen() at the size of the game's part of the surface.
    virtual void PollEvents(FrontEndInput& input) = 0;
    // Draws the frame just stepped, the SDK screens last; `last` is true on the run's last frame.
    virtual void Present(engine::Engine& engine, const sdk::SdkScreens& screens, bool last) = 0;
    // The player asked to leave (the window was closed).
    virtual bool quitRequested() const { return false; }
    // The application is in the background: the game stands still meanwhile, as on a phone.
    virtual bool inBackground() const { return false; }
    // Called instead of a frame while in the background: a native front end waits a little for its
    // events here (handing them to `input`) and may redraw what is still in view.
    virtual void WhilePaused(FrontEndInput& input) { (void)input; }
};

}  // namespace velquin
