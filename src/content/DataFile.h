#pragma once
// Reading the game's TOML data files (courses, the hub) safely, whatever file a player or a
// test hands the game: only a regular file of at most kMaxDataFileBytes is read (a FIFO, a
// device such as /dev/zero or a folder is refused without blocking on it), and text whose keys
// or brackets nest deeper than kMaxTomlNesting is refused before the TOML parser, which
// recurses once per level, could run out of stack on it.
//
// Each refusal is one fault line that names the file.
#include <toml++/toml.h>
#include <cstddef>
#include <optional>
#include <string>

namespace content {

// Far above any course or hub file (the twenty courses are under 10 KB).
inline constexpr size_t kMaxDataFileBytes = 4u << 20;
// Our files nest three deep ([[level]], segments = [ { ... } ]); dotted keys have one part.
inline constexpr int kMaxTomlNesting = 32;

// The contents of the file at `path`, or nothing and one fault line ("PATH: ...") in `fault`.
std::optional<std::string> readDataFile(const std::string& path, std::string& fault);

// The first place where `text` nests deeper than `maxDepth` (brackets, or parts of a dotted
// key), as "line N: ..."; empty when it does not.
std::string nestingFault(std::string_view text, int maxDepth = kMaxTomlNesting);

// Parses `text` after the nesting check. Nothing and one fault line ("ORIGIN: line N: ...")
// when the text nests too deep or is not TOML.
std::optional<toml::table> parseToml(const std::string& text, const std::string& origin, std::string& fault);

}  // namespace content
