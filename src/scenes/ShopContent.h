#pragma once
// The shop dialog's content, as an editor would store it: the gem counter, the tabs, the three
// pages, the tile template and its four button templates.
namespace engine {
class Transform;
}
namespace Controllers {
class PopupShop;
}

namespace Scenes {

/// Fills the shop's body (the panel under its ribbon) and wires the shop's fields.
void BuildShop(Controllers::PopupShop& shop, engine::Transform& body);

}  // namespace Scenes
