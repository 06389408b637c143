#include "platform/window/browser/BrowserDownload.h"

#include <emscripten.h>

namespace platform::window {

namespace {

// Copies the bytes out of the program's memory (which may grow and move) into the Blob; the
// link's address is let go a minute later, long after the browser has read it. Returns 0, or
// the page's reason in `why` (`whySize` bytes) and 1.
// clang-format off
EM_JS(int, browserOfferDownload, (const char* name, const char* type, const unsigned char* data, int size,
                                  char* why, int whySize), {
    try {
        var blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(type)});
        var url = URL.createObjectURL(blob);
        var link = document.createElement('a');
        link.href = url;
        link.download = UTF8ToString(name);
        link.style.display = 'none';
        document.body.appendChild(link);
        link.click();
        document.body.removeChild(link);
        setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
        return 0;
    } catch (e) {
        stringToUTF8(String(e && e.message || e), why, whySize);
        return 1;
    }
});
// clang-format on

}  // namespace

bool offerDownload(const std::string& name, const std::string& mimeType,
                   const std::vector<unsigned char>& bytes, std::string& error) {
    char why[256] = {};
    if (browserOfferDownload(name.c_str(), mimeType.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                             why, sizeof why) == 0)
        return true;
    error = why[0] ? why : "the page refused it";
    return false;
}

}  // namespace platform::window
