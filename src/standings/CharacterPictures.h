#pragma once
// The characters the upgrade panel offers, one row each. A character's name is its picture's
// name, and so the key of its saved upgrade level (and, followed by "Cost", of its next
// price): renaming one loses the player's upgrades of it. The colours are how the window
// draws its picture.
#include <array>
#include <string_view>

#include "platform/math/Vec.h"

namespace standings {

struct CharacterPicture {
    std::string_view name;   // picture name and saved key
    platform::Color body;    // suit
    platform::Color accent;  // helmet, belt and shoes
};

inline constexpr std::array<CharacterPicture, 6> kCharacterPictures = {{
    {.name = "Blaze", .body = {0.93f, 0.33f, 0.22f, 1}, .accent = {0.99f, 0.80f, 0.25f, 1}},
    {.name = "Frost", .body = {0.35f, 0.70f, 0.95f, 1}, .accent = {0.95f, 0.97f, 1.00f, 1}},
    {.name = "Moss", .body = {0.32f, 0.72f, 0.36f, 1}, .accent = {0.55f, 0.36f, 0.20f, 1}},
    {.name = "Nova", .body = {0.62f, 0.38f, 0.88f, 1}, .accent = {0.98f, 0.55f, 0.85f, 1}},
    {.name = "Rust", .body = {0.78f, 0.48f, 0.22f, 1}, .accent = {0.25f, 0.25f, 0.28f, 1}},
    {.name = "Volt", .body = {0.98f, 0.86f, 0.20f, 1}, .accent = {0.15f, 0.20f, 0.45f, 1}},
}};

// The picture of a name, or none for a name not in the table.
inline const CharacterPicture* characterPicture(std::string_view name) {
    for (const CharacterPicture& c : kCharacterPictures)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace standings
