#pragma once
// Text helpers of the screens that show what players typed: lower case for
// the word filters, and lengths counted in characters, not bytes.
#include <cstddef>
#include <string>

namespace Project::App::WorldText {

// Lower case of ASCII and of the Cyrillic and Latin-1 capitals the word lists need.
std::string Lower(const std::string& text);
// Characters (code points) of UTF-8 text.
size_t Length(const std::string& text);
// At most `limit` characters of the text, never a broken one.
std::string Clip(const std::string& text, size_t limit);

}  // namespace Project::App::WorldText
