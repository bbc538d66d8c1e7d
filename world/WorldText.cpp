/*
 * Works on UTF-8 bytes directly, without decoding to code points: a lead byte and its trail byte
 * are matched as a pair, and characters are counted by skipping bytes of the form 10xxxxxx.
 */
#include "world/WorldText.h"

#include <cctype>

namespace Project::App::WorldText {

std::string Lower(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(std::tolower(c));
            continue;
        }
        if (i + 1 < text.size()) {
            unsigned char d = static_cast<unsigned char>(text[i + 1]);
            // Cyrillic А..Я (D0 90..D0 AF) -> а..я; Ё -> ё.
            if (c == 0xD0 && d >= 0x90 && d <= 0x9F) { out += char(0xD0); out += char(d + 0x20); ++i; continue; }
            // Small letters from р on have lead byte D1, so both bytes change: Р, D0 A0, becomes
            // D1 80.
            if (c == 0xD0 && d >= 0xA0 && d <= 0xAF) { out += char(0xD1); out += char(d - 0x20); ++i; continue; }
            if (c == 0xD0 && d == 0x81) { out += char(0xD1); out += char(0x91); ++i; continue; }
            // Latin-1 À..Þ (C3 80..C3 9E, not ×) -> à..þ.
            if (c == 0xC3 && d >= 0x80 && d <= 0x9E && d != 0x97) { out += char(0xC3); out += char(d + 0x20); ++i; continue; }
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string Clip(const std::string& text, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // With limit 2, "aяb" is cut at b, byte 3, keeping both bytes of я; count grows on lead
        // bytes only, and limit 0 gives an empty text.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit) return text.substr(0, i);
    }
    return text;
}

size_t Length(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace Project::App::WorldText
