#pragma once
// Hands bytes the program made to the person as a file download of the page: a Blob of them
// and a hidden link to it with `download=NAME`, clicked. The browser saves it where its
// downloads go (or asks where), under NAME or a name of its own choosing when that is taken.
#include <string>
#include <vector>

namespace platform::window {

// False with `error` set to what the page said when it could not offer the download.
// `name` is used as it is: make it with downloadName (DownloadName.h) first.
bool offerDownload(const std::string& name, const std::string& mimeType,
                   const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace platform::window
