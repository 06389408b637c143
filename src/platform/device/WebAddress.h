#pragma once
// A checked web address: the only kind of address the game hands to the system browser or
// fetches with a web GET.
//
// Accepted: "http://" or "https://" (scheme in any case) followed by a non-empty host, an
// optional numeric port and an optional path, query and fragment. Refused: any other scheme,
// a missing "//", an empty host, control characters anywhere, and spaces or other characters
// that have no place in the host part. In the path, query and fragment, spaces, bytes outside
// ASCII and the characters that are never legal raw in an address (" < > \ ^ ` { | }) are
// percent-encoded, as a browser does when an address is pasted; everything else passes as it
// is. The normalised text has a lower-case scheme and host.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class WebAddress {
  public:
    // The address, or nothing with the reason in *whyNot.
    static std::optional<WebAddress> parse(std::string_view text, std::string* whyNot = nullptr);

    const std::string& text() const { return text_; }      // normalised, safe to pass on
    const std::string& scheme() const { return scheme_; }  // "http" or "https"
    const std::string& host() const { return host_; }      // lower case; IPv6 keeps its brackets
    int port() const { return port_; }                     // -1 when the address names none
    bool secure() const { return scheme_ == "https"; }

    // Outside input made fit for one log line: control characters and bytes outside ASCII
    // shown as \xNN, cut to at most maxLength characters with "..." after it.
    static std::string printable(std::string_view raw, size_t maxLength = 160);
    // An address (checked or not) as a log line shows it: the query and fragment, where a
    // service's key or token travels, and any user information before the host (a password)
    // are each left out as "...", and the rest is printable(). "https://u:pw@h/p?key=1" shows
    // as "https://...@h/p?...".
    static std::string forLog(std::string_view raw, size_t maxLength = 160);

  private:
    WebAddress() = default;

    std::string text_;
    std::string scheme_;
    std::string host_;
    int port_ = -1;
};

}  // namespace platform
