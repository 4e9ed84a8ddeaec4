#pragma once

namespace Components {

/// The three skin kinds of the shop; the names also appear in analytics texts.
enum class ShopType { Background = 0, BirdSkin = 1, Branch = 2 };

/// "Background", "BirdSkin", "Branch".
inline const char* ShopTypeName(ShopType type) {
    switch (type) {
        case ShopType::Background: return "Background";
        case ShopType::BirdSkin: return "BirdSkin";
        case ShopType::Branch: return "Branch";
    }
    return "Background";
}

}  // namespace Components
