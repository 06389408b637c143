// The guard in front of the TOML reader: the nesting check and the parse, on any text. Text
// the check lets through must parse without running the reader out of stack (ASan reports a
// stack overflow), and every fault is one printable line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/DataFile.h"
#include "fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string deep = content::nestingFault(text);
    fuzz::expectPrintable(deep, "nesting fault");
    std::string fault;
    std::optional<toml::table> table = content::parseToml(text, "data.toml", fault);
    fuzz::expect(table.has_value() == fault.empty(), "a parse both failed and passed");
    fuzz::expect(deep.empty() || !table, "text nesting too deep was parsed");
    fuzz::expectPrintable(fault, "parse fault");
    return 0;
}
