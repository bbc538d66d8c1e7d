/*
 * Turns font bytes into placed glyphs. A font comes from FromBytes, directly or through LoadFile
 * and Default, and keeps the file's bytes for as long as it lives because the parser reads from
 * them on each query. Layout decodes UTF-8 to code points, breaks them into lines, then places
 * glyphs and caret stops; PreferredSize runs the same layout and keeps only its size. Measuring
 * and placing both go through GetGlyph, which rasterises a glyph at its first use for a pixel size
 * and then answers from the cache.
 */
#include "engine/render/Font.h"
#include "engine/Files.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/Application.h"
#include "engine/Log.h"

namespace Engine {

// Holds the parser's state and the vertical metrics in the font's own units; Scale turns them into
// pixels. Kept out of the header so that users of Font need not include stb_truetype.
struct Font::Info {
    stbtt_fontinfo font;
    int ascent = 0, descent = 0, lineGap = 0;
};

// Defined here, where Info is a complete type, because the unique_ptr to it cannot be destroyed
// from the header alone.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> data) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<Font> f(new Font());
    // The bytes move into the font before the parser sees them: stbtt_InitFont keeps a pointer
    // into this buffer, so data_ must not be resized or replaced afterwards.
    f->data_ = std::move(data);
    f->info_ = std::make_unique<Info>();
    // The empty test comes first so that the parser is not handed a buffer without bytes. Index 0
    // picks the first font when the file is a collection. Null is returned for data it does not
    // accept.
    if (f->data_.empty() ||
        !stbtt_InitFont(&f->info_->font, f->data_.data(), stbtt_GetFontOffsetForIndex(f->data_.data(), 0)))
        return nullptr;
    stbtt_GetFontVMetrics(&f->info_->font, &f->info_->ascent, &f->info_->descent, &f->info_->lineGap);
    return f;
}

// Null when the file cannot be read or does not parse; name and path are left for the caller to
// set, as Default does.
std::shared_ptr<Font> Font::LoadFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!Files::ReadAll(file, bytes)) return nullptr;
    return FromBytes(std::move(bytes));
}

std::shared_ptr<Font> Font::Default() {
    // Kept for the whole run: every text without a font of its own uses it.
    static std::shared_ptr<Font> font = [] {
        // The rounded one first; the plain one where a game ships without it.
        for (const char* name : {"Comfortaa-Bold", "DejaVuSans"}) {
            // The running game's resources are tried first, then the folder compiled in as
            // LUMORA_RESOURCES_DIR, before the next name gets its turn.
            const std::string file = std::string("/Fonts/") + name + ".ttf";
            std::shared_ptr<Font> f = LoadFile(Application::resourcesPath() + file);
            if (!f) f = LoadFile(std::string(LUMORA_RESOURCES_DIR) + file);
            if (!f) continue;
            f->name = name;
            f->path = std::string("Fonts/") + name;
            return f;
        }
        // A failed search is kept too: the static holds null from then on, so the files are not
        // searched again and this error is logged once.
        Log::Error("The default font Fonts/Comfortaa-Bold is missing; texts will not show");
        return std::shared_ptr<Font>();
    }();
    return font;
}

// Pixels per font unit, with the em square mapped to pixelSize. A font of 2048 units per em at 16
// pixels gives 16 / 2048 = 1/128.
float Font::Scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(pixelSize));
}

// Descent lies below the baseline and is normally negative, so subtracting it adds its depth. With
// ascent 1900, descent -500, no gap and a scale of 1/128 the line is 2400 / 128 = 18.75 pixels
// high.
float Font::LineHeight(int pixelSize) const {
    return (info_->ascent - info_->descent + info_->lineGap) * Scale(pixelSize);
}

float Font::Ascent(int pixelSize) const { return info_->ascent * Scale(pixelSize); }

// The change in distance when b follows a, often negative and 0 for pairs the font does not list;
// the order of the two matters.
float Font::Kerning(uint32_t a, uint32_t b, int pixelSize) const {
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * Scale(pixelSize);
}

// The reference stays good for the font's life: map nodes do not move when others are added, and
// nothing here erases from the cache. PlacedGlyph relies on this when it stores the address.
const Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    auto key = std::make_pair(codepoint, pixelSize);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Glyph g;
    float scale = Scale(pixelSize);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &lsb);
    g.advance = advance * scale;
    int x0, y0, x1, y1;
    // The box is in whole pixels around the pen position with y down, so y0 is negative for a
    // glyph that rises above the baseline.
    stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.xoff = x0;
    g.yoff = y0;
    // A space has an empty box. It is still cached with its advance, and its empty mask tells
    // Layout that there is nothing to draw.
    if (g.width > 0 && g.height > 0) {
        g.mask.assign(static_cast<size_t>(g.width) * g.height, 0);
        // One byte of coverage per pixel; the second width is the row stride, so rows follow each
        // other without padding.
        stbtt_MakeCodepointBitmap(&info_->font, g.mask.data(), g.width, g.height, g.width, scale, scale,
                                  static_cast<int>(codepoint));
    }
    return cache_.emplace(key, std::move(g)).first->second;
}

// Bad input does not stop decoding: a stray or cut-off sequence yields U+FFFD. The euro sign,
// bytes E2 82 AC, starts as 2, becomes 0x82 after the second byte and 0x20AC after the third.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        // The leading bits give the sequence length: 0 for one byte, 110 for two, 1110 for three
        // and 11110 for four. A continuation byte in this place matches none of them.
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else if ((c >> 3) == 30) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Steps over one byte only, so an intact character right after a broken lead byte is still
        // decoded.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The reverse of DecodeUtf8, choosing the shortest form by value. 0xE9 takes two bytes: 0xC0 | 3 =
// C3, then 0x80 | 0x29 = A9.
std::string EncodeUtf8(const std::vector<uint32_t>& cps) {
    std::string out;
    for (uint32_t cp : cps) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

TextLayout Font::Layout(const std::string& utf8, const TextLayoutSettings& st) {
    TextLayout out;
    auto cps = DecodeUtf8(utf8);
    // A size of zero or less would give no usable scale, so one pixel is the smallest.
    int size = std::max(1, st.fontSize);
    float lineH = LineHeight(size) * st.lineSpacing;
    // Zero stands for no wrapping, which also covers a wrapped box without width.
    float maxW = st.wrap ? st.box.x : 0;

    // Break into lines: explicit newlines, then word wrap at spaces (or
    // inside a word longer than the line).
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    // Kerning towards the next character is charged to the first of the pair. Breaking and placing
    // both use this sum, so a line's measured width matches where its glyphs end up.
    auto advanceOf = [&](size_t i) {
        float a = GetGlyph(cps[i], size).advance;
        if (i + 1 < cps.size()) a += Kerning(cps[i], cps[i + 1], size);
        return a;
    };
    size_t lineStart = 0;
    float width = 0;
    // The last space on the current line, or SIZE_MAX for none, with the line's width before that
    // space. Every line break clears it.
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float a = advanceOf(i);
        // A space never starts a new line; it may hang past the edge. Requiring i > lineStart
        // leaves at least one character on each wrapped line, so a glyph wider than the box cannot
        // stall the loop. The 0.01 absorbs rounding when the text fits exactly.
        if (maxW > 0 && width + a > maxW + 0.01f && i > lineStart && cps[i] != ' ') {
            if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                // With advances of 10 and a limit of 35, "ab cd" reaches c at width 30. The line
                // ends at the space with width 20, the space is dropped, and c starts the next
                // line.
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                width = 0;
                // The characters after the space move down with the word, so their width is summed
                // afresh before the current one is added.
                for (size_t k = lineStart; k < i; ++k) width += advanceOf(k);
            } else {
                lines.push_back({lineStart, i, width});
                lineStart = i;
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (cps[i] == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
    }
    // The last line is added even when empty, so empty text still has one line's height and a
    // place for the caret.
    lines.push_back({lineStart, cps.size(), width});

    out.height = lineH * static_cast<float>(lines.size());
    float ascent = Ascent(size);
    // Depends on the order of TextAnchor, three columns to a row: MiddleRight is 5, so 5 / 3 = 1
    // is the middle and 5 % 3 = 2 the right.
    int vert = static_cast<int>(st.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    int horiz = static_cast<int>(st.alignment) % 3;
    // Text taller than its box is not clipped: a height of 30 in a box of 20, centred, starts at
    // -5.
    float top = vert == 0 ? 0 : vert == 1 ? (st.box.y - out.height) * 0.5f : st.box.y - out.height;
    out.caretStops.assign(cps.size() + 1, Vector2{0, top});
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& L = lines[li];
        out.lineWidths.push_back(L.width);
        out.width = std::max(out.width, L.width);
        float x = horiz == 0 ? 0 : horiz == 1 ? (st.box.x - L.width) * 0.5f : st.box.x - L.width;
        float lineTop = top + lineH * static_cast<float>(li);
        // Extra line spacing is split evenly above and below. With a line height of 20 and spacing
        // 1.5, lineH is 30 and the baseline sits 5 pixels lower.
        float baseline = lineTop + ascent + (lineH - LineHeight(size)) * 0.5f;
        for (size_t i = L.begin; i < L.end; ++i) {
            out.caretStops[i] = {x, lineTop};
            const Glyph& g = GetGlyph(cps[i], size);
            if (!g.mask.empty()) out.glyphs.push_back({&g, x + g.xoff, baseline + g.yoff, i});
            x += advanceOf(i);
        }
        // The stop after the line's last character, which is also the newline's or dropped space's
        // own. Where a word was split, this index begins the next line, whose pass then overwrites
        // it.
        out.caretStops[L.end] = {x, lineTop};
    }
    return out;
}

// Lays the text out in a box of no height, aligned upper left, and rounds up so that a box of
// whole pixels holds it.
Vector2 Font::PreferredSize(const std::string& utf8, int fontSize, float lineSpacing, float maxWidth) {
    TextLayoutSettings st;
    st.fontSize = fontSize;
    st.lineSpacing = lineSpacing;
    st.wrap = maxWidth > 0;
    st.box = {maxWidth, 0};
    TextLayout l = Layout(utf8, st);
    return {std::ceil(l.width), std::ceil(l.height)};
}

void RegisterFontLoader() {
    Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const std::string& file) -> std::shared_ptr<Asset> {
        return Font::LoadFile(file);
    });
}

}  // namespace Engine
