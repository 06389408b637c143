#pragma once
// Flags the command line accepts (they are part of its contract) but that nothing in this
// build uses yet, because what they steer is not built. Each one given says so in one line
// on stderr; the run goes on. When the feature lands, its row goes.
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// One line per unused flag given, in the table's order: "--ads-fill is not used yet: ...".
std::vector<std::string> unusedFlagNotes(const Options& options);

}  // namespace app
