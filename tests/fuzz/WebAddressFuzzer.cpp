// Web addresses as the game takes them (the probe and collector flags, the consent links):
// whatever the text, an accepted address is http or https with a host, holds no byte a
// browser, an opener program or a terminal could take for something else, and reads back as
// itself; and the log form of any text is one printable line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "platform/core/Printable.h"
#include "platform/device/WebAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::expectPrintable(platform::WebAddress::printable(text), "printable address");
    std::string why;
    const std::optional<platform::WebAddress> a = platform::WebAddress::parse(text, &why);
    if (!a) {
        fuzz::expect(!why.empty(), "a refusal without a reason");
        fuzz::expectPrintable(why, "refusal reason");
        return 0;
    }
    const std::string& t = a->text();
    fuzz::expect(t.rfind("http://", 0) == 0 || t.rfind("https://", 0) == 0, "not http or https", t);
    fuzz::expect(a->scheme() == "http" || a->scheme() == "https", "scheme", t);
    fuzz::expect(!a->host().empty(), "no host", t);
    for (unsigned char c : platform::bytesOf(t))
        fuzz::expect(c > 0x20 && c < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' && c != '`',
                     "a raw byte that has no place in an address", t);
    const size_t hostStart = t.find("://") + 3;
    const std::string authority = t.substr(hostStart, t.find_first_of("/?#", hostStart) - hostStart);
    fuzz::expect(authority.find('@') == std::string::npos, "user information kept", t);
    const std::optional<platform::WebAddress> again = platform::WebAddress::parse(t);
    fuzz::expect(again && again->text() == t, "the normal form does not read back as itself", t);
    return 0;
}
