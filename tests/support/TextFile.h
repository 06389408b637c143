#pragma once
// A file read whole, as the tests read the logs, reports and saves the game writes; empty
// when it cannot be read.
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
