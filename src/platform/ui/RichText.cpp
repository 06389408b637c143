/*
 * Turns size markup into runs in three passes: tokenize cuts the string into text and tag
 * candidates, matchPairs marks the tags that belong together, and parseRichText walks the tokens
 * with a stack of sizes. Deciding the pairs before the walk lets a tag without a partner come out
 * as ordinary text. plainText uses the same path, so both agree on what is markup.
 */
#include "platform/ui/RichText.h"

#include <cstdlib>
#include <optional>

namespace platform {

namespace {

enum class TokenKind { Text, Open, Close };

// raw is a view into the string given to tokenize and is valid only while that string lives.
struct Token {
    TokenKind kind;
    std::string_view raw;  // the source text of the token
    float size = 0;        // for Open
    bool matched = false;  // for Open and Close: part of a well-formed pair
};

// "size=N" with N digits and at most one '.', at least one digit.
std::optional<float> sizeTagValue(std::string_view inner) {
    constexpr std::string_view kPrefix = "size=";
    // substr shortens its count at the end of the view, so a body shorter than the prefix just
    // compares unequal.
    if (inner.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    std::string_view number = inner.substr(kPrefix.size());
    int digits = 0, points = 0;
    for (char c : number) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    // strtof needs a terminated string, which a view doesn't promise, hence the copy. "40." and
    // ".5" both get this far.
    return std::strtof(std::string(number).c_str(), nullptr);
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> tokens;
    // textStart marks the first character not yet put in a token; it moves only past a recognised
    // tag.
    size_t textStart = 0, i = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) tokens.push_back({TokenKind::Text, s.substr(textStart, end - textStart)});
    };
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        size_t close = s.find('>', i + 1);
        if (close == std::string_view::npos) break;  // the rest is text
        // A '<' inside the would-be tag starts a later tag instead.
        size_t inner = s.find('<', i + 1);
        if (inner != std::string_view::npos && inner < close) {
            i = inner;
            continue;
        }
        std::string_view body = s.substr(i + 1, close - i - 1);
        std::string_view raw = s.substr(i, close - i + 1);
        if (body == "/size") {
            flushText(i);
            tokens.push_back({TokenKind::Close, raw});
            textStart = close + 1;
        } else if (std::optional<float> size = sizeTagValue(body)) {
            flushText(i);
            tokens.push_back({TokenKind::Open, raw, *size});
            textStart = close + 1;
        }
        // An unknown tag such as "<b>" is stepped over without moving textStart, so it stays
        // inside the surrounding text token.
        i = close + 1;
    }
    flushText(s.size());
    return tokens;
}

// Pairs each "</size>" with the nearest unpaired opening tag before it.
void matchPairs(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a partner. In "<size=60>a<size=40>b</size>" the
    // closing tag takes the 40, and the 60 stays unmatched.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == TokenKind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
}

void append(std::vector<RichTextRun>& runs, std::string_view text, float size) {
    if (text.empty()) return;
    // Joins an unmatched tag, which is a token of its own, with the text around it when the size
    // is the same.
    if (!runs.empty() && runs.back().size == size)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), size});
}

}  // namespace

std::vector<RichTextRun> parseRichText(std::string_view text, float baseSize) {
    std::vector<Token> tokens = tokenize(text);
    matchPairs(tokens);
    std::vector<RichTextRun> runs;
    // The label's size lies at the bottom and is never popped, because a matched closing tag has
    // its opening tag's push before it.
    std::vector<float> sizes{baseSize};
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Text || !t.matched)
            append(runs, t.raw, sizes.back());
        else if (t.kind == TokenKind::Open)
            sizes.push_back(t.size);
        else
            sizes.pop_back();
    }
    return runs;
}

std::string plainText(std::string_view text) {
    // The base size has no effect here, since only the text of the runs is kept.
    std::string out;
    for (const RichTextRun& r : parseRichText(text, 0)) out += r.text;
    return out;
}

}  // namespace platform
