#pragma once
// The strip of promoted applications on the level-complete popup. (Its place and notifications
// only: the tiles are filled once the promotion list arrives.)
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace ISPlugins::CrossPromo {

class CrossPromoContainer : public engine::Component {
public:
    /// Run for each tile that is filled, with the promoted package.
    std::function<void(const std::string&)> OnPromoItemShow;
    /// Run when a tile is tapped, with the promoted package.
    std::function<void(const std::string&)> OnPromoItemClick;
};

}  // namespace ISPlugins::CrossPromo
