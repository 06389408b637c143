#pragma once
// The part of a web request's state that its handle and its delivery read on every backend:
// the desktop's worker thread (WebRequest.cpp) and the browser's fetch (browser/FetchRequest.cpp)
// each build their State on it. The handle's own operations, shared by both, are in
// WebRequestCommon.cpp.
#include <string>

#include "platform/device/WebRequest.h"

namespace platform {

struct WebRequest::Common {
    std::string url;  // as sent; printable when the address was refused
    bool post = false;
    Completion completion;         // frame thread
    WebResponse response;          // written before the delivery is posted to the frame thread
    bool failureIsAnswer = false;  // its failure line is a message (Settings::failureIsAnswer)
    bool logNetworkError = true;   // Settings::logNetworkError
    bool delivered = false;        // frame thread
};

}  // namespace platform
