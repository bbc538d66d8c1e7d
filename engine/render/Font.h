#pragma once
// TrueType fonts (stb_truetype) with a glyph cache per pixel size, and text layout.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct Glyph {
    int width = 0, height = 0;
    int xoff = 0, yoff = 0;  // from the pen position on the baseline, y down
    float advance = 0;
    std::vector<uint8_t> mask;
    // Where the renderer's glyph atlas holds it (page -1: not yet).
    mutable int atlasPage = -1;
    mutable int atlasX = 0, atlasY = 0;
    mutable uint64_t atlasGeneration = 0;
};

// One glyph placed by the layout, in pixels relative to the text box's
// top-left corner (y down).
struct PlacedGlyph {
    const Glyph* glyph;
    float x, y;
    size_t source = 0;  // index of its code point in the laid-out text
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float width = 0, height = 0;  // extent of the text
    // Caret positions: x of each character boundary and its line, for input fields.
    std::vector<Vector2> caretStops;
};

struct TextLayoutSettings {
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    Vector2 box{100, 20};  // pixels
};

class Font : public Asset {
public:
    ~Font() override;
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> data);
    static std::shared_ptr<Font> LoadFile(const std::string& file);
    // The font packed with the game (Fonts/Comfortaa-Bold, else Fonts/DejaVuSans).
    static std::shared_ptr<Font> Default();

    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    float LineHeight(int pixelSize) const;
    float Ascent(int pixelSize) const;
    float Kerning(uint32_t a, uint32_t b, int pixelSize) const;

    TextLayout Layout(const std::string& utf8, const TextLayoutSettings& settings);
    // Size the text needs without wrapping (or wrapped at maxWidth when > 0).
    Vector2 PreferredSize(const std::string& utf8, int fontSize, float lineSpacing = 1.0f, float maxWidth = 0);

private:
    Font() = default;
    float Scale(int pixelSize) const;
    std::vector<uint8_t> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::map<std::pair<uint32_t, int>, Glyph> cache_;
};

std::vector<uint32_t> DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::vector<uint32_t>& codepoints);

void RegisterFontLoader();

}  // namespace Engine
