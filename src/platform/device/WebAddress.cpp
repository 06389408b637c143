/*
 * Turns outside text into a checked, normalised address, or into something fit for a log line.
 * parse() works left to right through scheme, authority and tail, giving up at the first problem
 * with a reason, and builds the object only once every part has passed. The host is checked
 * strictly, while the tail is repaired by percent-encoding. printable() and forLog() accept any
 * text, because refused addresses get logged too.
 */
#include "platform/device/WebAddress.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Printable.h"

namespace platform {

namespace {

// The character tests take unsigned char so that bytes from 0x80 up do not turn negative, and
// compare plain ranges so that the locale has no say.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}
bool isAlpha(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isHex(unsigned char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

// Host names: letters, digits and the few marks that appear in real names or their escapes.
bool isHostChar(unsigned char c) {
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
}

// Characters that are never legal raw in an address; a browser escapes them on paste.
bool needsEscape(unsigned char c) {
    // Encoding goes byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9".
    if (c >= 0x80) return true;
    switch (c) {
        case ' ':
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            return false;
    }
}

// The reason is optional: callers that pass no whyNot still get the refusal.
bool fail(std::string* whyNot, std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return false;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text, std::string* whyNot) {
    if (text.empty()) {
        fail(whyNot, "empty address");
        return std::nullopt;
    }
    // Runs over the whole text before any splitting, which is why needsEscape has no case for
    // control characters.
    for (unsigned char c : bytesOf(text)) {
        if (isControl(c)) {
            fail(whyNot, "control character in address");
            return std::nullopt;
        }
    }

    // Scheme: a letter, then letters, digits, '+', '-' or '.', up to the first ':'.
    size_t colon = text.find(':');
    // Ruling out a colon at position 0 also guarantees that rawScheme[0] below exists.
    if (colon == std::string_view::npos || colon == 0) {
        fail(whyNot, "no scheme");
        return std::nullopt;
    }
    std::string_view rawScheme = text.substr(0, colon);
    bool schemeWellFormed = isAlpha(static_cast<unsigned char>(rawScheme[0]));
    for (unsigned char c : bytesOf(rawScheme))
        schemeWellFormed = schemeWellFormed && (isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.');
    if (!schemeWellFormed) {
        fail(whyNot, "no scheme");
        return std::nullopt;
    }
    std::string scheme = lowered(rawScheme);
    // An address typed without a scheme can end here: "example.com:80/x" reads as scheme
    // "example.com" and is refused.
    if (scheme != "http" && scheme != "https") {
        fail(whyNot, "scheme \"" + printable(scheme, 32) + "\" is not http or https");
        return std::nullopt;
    }

    std::string_view rest = text.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        fail(whyNot, "no host");
        return std::nullopt;
    }
    rest.remove_prefix(2);
    size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    // Credentials before the host only serve to disguise where an address leads.
    if (authority.find('@') != std::string_view::npos) {
        fail(whyNot, "user information in address");
        return std::nullopt;
    }

    std::string_view host;
    std::string_view portText;
    bool hasPort = false;
    // A bracketed IPv6 host contains colons itself, so the port's colon is looked for only after
    // the ']'.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            fail(whyNot, "unclosed [ in host");
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        for (unsigned char c : bytesOf(host.substr(1, host.size() - 2))) {
            if (!isHex(c) && c != ':' && c != '.') {
                fail(whyNot, "bad character in host");
                return std::nullopt;
            }
        }
        // Size 2 is just the brackets, "[]".
        if (host.size() == 2) {
            fail(whyNot, "empty host");
            return std::nullopt;
        }
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') {
                fail(whyNot, "bad character in host");
                return std::nullopt;
            }
            hasPort = true;
            portText = after.substr(1);
        }
    } else {
        // The first colon splits host from port; in "h:80:90" the port text is "80:90", which the
        // digit check refuses.
        size_t portColon = authority.find(':');
        host = authority.substr(0, portColon);
        if (portColon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(portColon + 1);
        }
        if (host.empty()) {
            fail(whyNot, "empty host");
            return std::nullopt;
        }
        for (unsigned char c : bytesOf(host)) {
            if (!isHostChar(c)) {
                fail(whyNot, "bad character in host");
                return std::nullopt;
            }
        }
    }

    int port = -1;
    if (hasPort && !portText.empty()) {
        // Five digits at most keep the sum below within 99999, so it cannot overflow; 65536 gets
        // past this test and fails the range check.
        if (portText.size() > 5) {
            fail(whyNot, "bad port");
            return std::nullopt;
        }
        port = 0;
        for (unsigned char c : bytesOf(portText)) {
            if (!isDigit(c)) {
                fail(whyNot, "bad port");
                return std::nullopt;
            }
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) {
            fail(whyNot, "bad port");
            return std::nullopt;
        }
    }

    WebAddress address;
    address.scheme_ = std::move(scheme);
    address.host_ = lowered(host);
    address.port_ = port;
    address.text_ = address.scheme_ + "://" + address.host_;
    if (port >= 0) address.text_ += ":" + std::to_string(port);
    static const char kHexDigits[] = "0123456789ABCDEF";
    for (unsigned char c : bytesOf(tail)) {
        // '%' is not escaped, so an existing "%20" stays as it is instead of becoming "%2520".
        if (needsEscape(c)) {
            address.text_ += '%';
            // High half first, then low: byte 0xE9 gives 'E' and '9'.
            address.text_ += kHexDigits[c >> 4];
            address.text_ += kHexDigits[c & 0xf];
        } else {
            address.text_ += static_cast<char>(c);
        }
    }
    return address;
}

std::string WebAddress::printable(std::string_view raw, size_t maxLength) {
    std::string out;
    for (unsigned char c : bytesOf(raw)) {
        // Tested before a byte is added, so text that exactly fills the limit gets no "...".
        if (out.size() >= maxLength) {
            out += "...";
            break;
        }
        if (isControl(c) || c >= 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string WebAddress::forLog(std::string_view raw, size_t maxLength) {
    const size_t scheme = raw.find("://");
    // Without "://" the text is treated as starting at the host, so user information is still
    // found in "u:pw@h/p".
    const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t authorityEnd = std::min(raw.find_first_of("/?#", hostStart), raw.size());
    std::string shown(raw.substr(0, hostStart));
    // Takes the last '@' before the path, so a password that contains one is hidden whole:
    // "u:p@w@h" shows as "...@h".
    const size_t at = raw.substr(0, authorityEnd).rfind('@');
    // An '@' ahead of the "://" is not user information and is shown as it stands.
    if (at != std::string_view::npos && at >= hostStart) {
        shown += "...";
        shown += raw.substr(at, authorityEnd - at);
    } else {
        shown += raw.substr(hostStart, authorityEnd - hostStart);
    }
    const std::string_view tail = raw.substr(authorityEnd);
    const size_t query = tail.find_first_of("?#");
    shown += tail.substr(0, query);
    if (query != std::string_view::npos) {
        // Keeps the '?' or '#' itself, so the log still tells that something followed the path.
        shown += tail[query];
        shown += "...";
    }
    // Escaping and cutting come last, so the length limit applies to what is shown, not to the
    // parts left out.
    return printable(shown, maxLength);
}

}  // namespace platform
