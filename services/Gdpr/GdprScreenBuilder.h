#pragma once
// Builds the consent screen's widgets (canvas, the three steps, their buttons, the two switches, the
// partner grid and its button template) under the consent manager's object and fills the manager's
// fields with them. The manager calls it at its creation when it has no screen yet; a scene made in
// code may call it earlier to adjust the widgets first.
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Velquin::GameUtils {

class GdprManager;

class GdprScreenBuilder {
public:
    static void Build(GdprManager& manager);

private:
    static engine::GameObject* Panel(engine::GameObject& parent, const std::string& name);
    static engine::Text* Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                               float top, float height, int fontSize);
    static engine::Button* MakeButton(engine::GameObject& parent, const std::string& name,
                                      const std::string& caption, float top);
    static engine::Toggle* MakeToggle(engine::GameObject& parent, const std::string& name,
                                      const std::string& caption, float top);
};

}  // namespace Velquin::GameUtils
