#pragma once
// The name a file handed to the person as a download gets (the browser's screenshot): the
// name comes from outside (the page's address), so it is reduced to a plain base name before
// it is used.
//
//   downloadName("../shots/level 3", ".png") == "level 3.png"
#include <string>
#include <string_view>

namespace platform::window {

// The last part of `wanted` after any '/' or '\', without leading dots or spaces, its control
// characters and those file systems refuse (<>:"|?*) each made '_', cut to 120 bytes of name,
// with `extension` appended unless it ends so already (in any case); "screenshot" when
// nothing is left of it.
std::string downloadName(std::string_view wanted, std::string_view extension);

}  // namespace platform::window
