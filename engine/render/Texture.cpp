/*
 * Stores pictures as 32-bit pixels, converts them to and from PNG and JPEG, manages render targets
 * and builds sprites with their borders. Rows are kept top to bottom in memory, while pixel
 * coordinates, regions and uv count from the bottom, so most access flips y. Encoded bytes pass
 * through Decode into a plain Decoded struct and are then moved into a texture by Take, which lets
 * the loaders do the slow part on another thread. Render targets may hold newer pixels on the GPU
 * than in the CPU copy, and the reading methods fetch them when needed.
 */
#include "engine/render/Texture.h"
#include "engine/Files.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/Log.h"
#include "engine/render/GpuInternal.h"
#include "engine/render/Graphics.h"

namespace Engine {

namespace {
// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
inline Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
inline Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// The stb writer can deliver its output in several pieces, so the bytes are appended to the vector
// passed as context.
void WriteToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// The GPU handle is left out of the copy, so the new texture starts with an empty one and the two
// destructors do not release the same handle.
Texture::Texture(const Texture& o) : Asset(o), filterMode(o.filterMode), width_(o.width_), height_(o.height_) {
    pixels_ = o.pixels();
    version_ = o.version_ + 1;
}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    Asset::operator=(o);
    filterMode = o.filterMode;
    width_ = o.width_;
    height_ = o.height_;
    pixels_ = o.pixels();
    cpuStale_ = false;
    // The version counts on from this texture's own number instead of taking the other's, so the
    // assignment shows as a change even when both numbers were equal.
    ++version_;
    return *this;
}

Texture::~Texture() { Gpu::Release(gpu_); }

void Texture::FetchFromGpu() const {
    cpuStale_ = false;
    // Only render targets have GPU contents to bring back; for other textures clearing the flag is
    // all that happens.
    if (auto* rt = dynamic_cast<const RenderTexture*>(this)) Gpu::ReadBack(*rt, pixels_);
}

Color32 Texture::Sample32(float u, float v) const {
    // An empty texture samples as opaque white, which leaves a colour multiplied by it unchanged.
    if (width_ == 0 || height_ == 0) return {255, 255, 255, 255};
    // Image rows go top to bottom, texture v goes bottom to top.
    float fx = u * width_ - 0.5f;
    // The half texel puts whole numbers on texel centres: in a picture 4 wide, u = 0.125 gives fx
    // = 0, exactly the first texel.
    float fy = (1.0f - v) * height_ - 0.5f;
    if (filterMode == FilterMode::Point) return PixelAt(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    // Weights are in 1/256 steps. Because x0 comes from floor they stay positive left of the first
    // centre too: fx = -0.25 gives texel -1 and weight 192.
    int wx = static_cast<int>((fx - x0) * 256.0f), wy = static_cast<int>((fy - y0) * 256.0f);
    Color32 a = PixelAt(x0, y0), b = PixelAt(x0 + 1, y0), c = PixelAt(x0, y0 + 1), d = PixelAt(x0 + 1, y0 + 1);
    auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s) {
        int top = p * (256 - wx) + q * wx;
        int bottom = r * (256 - wx) + s * wx;
        // The combined weights total 65536, and the added half makes the shift round to nearest.
        return static_cast<uint8_t>((top * (256 - wy) + bottom * wy + 32768) >> 16);
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

Color Texture::Sample(float u, float v) const { return ToColor(Sample32(u, v)); }

Texture2D::Texture2D(int width, int height, TextureFormat format) : Texture(width, height), format_(format) {
    Fill(Color::White());
}

Color Texture2D::GetPixel(int x, int y) const { return ToColor(PixelAt(x, height_ - 1 - y)); }

void Texture2D::SetPixel(int x, int y, Color c) {
    // Writes outside the picture are dropped, so shapes may be drawn partly over the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 p = ToColor32(c);
    // A format without alpha still stores four bytes, so alpha is held at 255 for blending and
    // sampling.
    if (format_ == TextureFormat::RGB24) p.a = 255;
    pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x] = p;
}

// The result starts with the bottom row, so whole rows are copied in reverse order; pixels within
// a row keep theirs.
std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out[static_cast<size_t>(y) * width_], &pixels_[static_cast<size_t>(height_ - 1 - y) * width_],
                    sizeof(Color32) * width_);
    return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    // The list must match the picture exactly, or the row copies below would read past its end. On
    // a mismatch the picture stays as it was.
    if (colors.size() != pixels_.size()) {
        Log::Error("SetPixels32: wrong number of pixels");
        return;
    }
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(height_ - 1 - y) * width_], &colors[static_cast<size_t>(y) * width_],
                    sizeof(Color32) * width_);
    MarkChanged();
}

void Texture2D::Fill(Color c) {
    Color32 p = ToColor32(c);
    if (format_ == TextureFormat::RGB24) p.a = 255;
    std::fill(pixels_.begin(), pixels_.end(), p);
    MarkChanged();
}

void Texture2D::Reinitialize(int width, int height) { Allocate(width, height); }

// Trades buffers with the caller instead of copying: the texture takes the new pixels and the
// caller gets the old storage back to reuse for the next picture. Sizes that do not fit leave both
// sides untouched.
void Texture2D::SwapPixels(int width, int height, std::vector<Color32>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) return;
    // The old pixels are moved out first, because Adopt replaces them.
    std::vector<Color32> old = std::move(pixels_);
    Adopt(width, height, std::move(pixels));
    pixels = std::move(old);
}

namespace {
// Pictures larger than this a side are refused before decoding: a small web
// picture could otherwise take gigabytes once decoded.
constexpr int MaxDecodedSide = 4096;
}  // namespace

// Works on plain memory and touches no texture. The output is written only after decoding has
// succeeded, so a false result leaves it as it was.
bool Texture2D::Decode(const std::vector<uint8_t>& bytes, Decoded& out) {
    if (bytes.empty()) return false;
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, so larger input has to be refused before the casts below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    // A small file can claim a huge picture (8000x8000 from 250 KB): the size
    // is checked from the header before anything is decoded.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0)
        return false;
    if (w > MaxDecodedSide || h > MaxDecodedSide) {
        Log::Warning("Picture of " + std::to_string(w) + "x" + std::to_string(h) + " refused: at most " +
                     std::to_string(MaxDecodedSide) + " pixels a side");
        return false;
    }
    // Asking for 4 channels gives RGBA whatever the file holds, while channels still reports the
    // file's own count.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    std::memcpy(out.pixels.data(), data, static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    // Two channels are grey with alpha and four are RGBA; one and three have no alpha and become
    // RGB24.
    out.format = channels == 4 || channels == 2 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    return true;
}

void Texture2D::Take(Decoded& decoded) {
    // The pixels are moved rather than copied, and the struct is reset afterwards, so the caller
    // is left with an empty Decoded.
    Adopt(decoded.width, decoded.height, std::move(decoded.pixels));
    format_ = decoded.format;
    decoded = Decoded{};
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    Decoded decoded;
    // Decoding goes into a temporary, so a bad file leaves the current picture in place.
    if (!Decode(bytes, decoded)) return false;
    Take(decoded);
    return true;
}

std::shared_ptr<Texture2D> Texture2D::FromDecoded(Decoded& decoded) {
    auto tex = std::make_shared<Texture2D>();
    tex->Take(decoded);
    return tex;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    // An RGB24 picture is packed to three bytes per pixel, so the file carries no alpha channel.
    if (format_ == TextureFormat::RGB24) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            rgb[i * 3] = pixels_[i].r;
            rgb[i * 3 + 1] = pixels_[i].g;
            rgb[i * 3 + 2] = pixels_[i].b;
        }
        stbi_write_png_to_func(WriteToVector, &out, width_, height_, 3, rgb.data(), width_ * 3);
    } else {
        stbi_write_png_to_func(WriteToVector, &out, width_, height_, 4, pixels_.data(), width_ * 4);
    }
    return out;
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    // JPEG has no alpha. It is dropped without blending, so transparent pixels show whatever
    // colour they store.
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        rgb[i * 3] = pixels_[i].r;
        rgb[i * 3 + 1] = pixels_[i].g;
        rgb[i * 3 + 2] = pixels_[i].b;
    }
    stbi_write_jpg_to_func(WriteToVector, &out, width_, height_, 3, rgb.data(), Mathf::Clamp(quality, 1, 100));
    return out;
}

bool Texture2D::SavePNG(const std::string& file) const {
    auto bytes = EncodeToPNG();
    // Returning here keeps an empty picture from truncating a file that already exists.
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also ends up as false, because the stream stays in its
    // failed state through the write.
    return static_cast<bool>(out);
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    // Reads from the active render target when one is set, otherwise from the frame on show.
    const RenderTexture& from = RenderTexture::active ? *RenderTexture::active : Graphics::shownFrame();
    from.ReadPixelsInto(*this, source, destX, destY);
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(const std::vector<uint8_t>& bytes) {
    auto tex = std::make_shared<Texture2D>();
    // Bytes that cannot be decoded give null rather than an empty texture.
    if (!tex->LoadImage(bytes)) return nullptr;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    if (!Files::ReadAll(file, bytes)) return nullptr;
    return FromBytes(bytes);
}

std::shared_ptr<Texture2D> Texture2D::Scaled(const Texture& source, int width, int height) {
    auto out = std::make_shared<Texture2D>(width, height);
    // With nothing to sample, the caller gets the new picture as the constructor filled it, in
    // white.
    if (width <= 0 || height <= 0 || source.width() == 0 || source.height() == 0) return out;
    // Pixel centres map onto pixel centres, so a same-size scale is an exact copy.
    float sx = static_cast<float>(source.width()) / width, sy = static_cast<float>(source.height()) / height;
    for (int y = 0; y < height; ++y) {
        // Halving a picture 4 wide gives positions 0.5 and 2.5, so the two results average texels
        // 0 with 1 and 2 with 3. When enlarging, the first position is negative and the last lies
        // past the final centre, so PixelAt is asked for texels just outside.
        float fy = (y + 0.5f) * sy - 0.5f;
        int y0 = static_cast<int>(std::floor(fy));
        float ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            float fx = (x + 0.5f) * sx - 0.5f;
            int x0 = static_cast<int>(std::floor(fx));
            float tx = fx - x0;
            Color32 a = source.PixelAt(x0, y0), b = source.PixelAt(x0 + 1, y0);
            Color32 c = source.PixelAt(x0, y0 + 1), d = source.PixelAt(x0 + 1, y0 + 1);
            auto mix = [&](float p, float q, float r, float s) {
                float v = (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty;
                // Adding a half before the cut to a byte rounds to nearest; the clamp keeps the
                // result in range.
                return static_cast<uint8_t>(Mathf::Clamp(v + 0.5f, 0.0f, 255.0f));
            };
            out->pixels()[static_cast<size_t>(y) * width + x] = {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g),
                                                                 mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
        }
    }
    out->MarkChanged();
    return out;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    // The constructor already fills with white. The one object is shared by all callers, so
    // drawing into it would change it for everyone.
    static auto tex = std::make_shared<Texture2D>(4, 4);
    return tex;
}

const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
    static auto tex = [] {
        auto t = std::make_shared<Texture2D>(4, 4);
        t->Fill(Color::Black());
        return t;
    }();
    return tex;
}

RenderTexture* RenderTexture::active = nullptr;

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(std::max(0, depthBits)) {}

void RenderTexture::Clear(bool clearDepth, bool clearColor, Color background) {
    // Without a GPU context a colour clear fills the CPU pixels and ends there; depth has no CPU
    // copy to clear.
    if (!Gpu::HasContext() && clearColor) {
        // Nothing drawn on the GPU yet: the CPU copy is the picture.
        std::fill(pixels_.begin(), pixels_.end(), ToColor32(background));
        MarkChanged();
        return;
    }
    // The target must be bound before ClearBox, which acts on whatever is bound. A target without
    // pixels, or one that cannot be bound, is left alone.
    if (width_ == 0 || height_ == 0 || !Gpu::BindTarget(*this)) return;
    Gpu::ClearBox(0, 0, width_, height_, clearColor, clearDepth && hasDepth(), background);
    Gpu::MarkRendered(*this);
}

namespace {
// Idle targets are filed by size. A multimap is used because several can share a size, with
// different depth bits or the same.
std::multimap<std::pair<int, int>, std::shared_ptr<RenderTexture>>& Pool() {
    static std::multimap<std::pair<int, int>, std::shared_ptr<RenderTexture>> pool;
    return pool;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& pool = Pool();
    auto it = pool.find({width, height});
    for (; it != pool.end() && it->first == std::make_pair(width, height); ++it)
        if (it->second->depthBits_ == depthBits) {
            // The pointer is copied before the entry is erased, since erasing destroys the pool's
            // own. Once out of the pool, the target cannot be handed to a second caller.
            auto rt = it->second;
            pool.erase(it);
            // The previous user's picture is discarded, so the caller has to clear or redraw the
            // whole target.
            rt->DiscardContents();
            return rt;
        }
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    // A pooled target must not stay active, or drawing would continue into something the next
    // caller receives.
    if (active == rt.get()) active = nullptr;
    auto& pool = Pool();
    // The pool keeps at most 8 idle targets. Beyond that the target is not stored and goes away
    // with its last owner. The caller should stop using a released target, because GetTemporary
    // may hand it out again.
    if (pool.size() < 8) pool.emplace(std::make_pair(rt->width(), rt->height()), rt);
}

void RenderTexture::ClearPool() { Pool().clear(); }

std::vector<Color32> RenderTexture::ReadRegion(Rect region) const {
    const int x0 = static_cast<int>(region.x), y0 = static_cast<int>(region.y);
    // The size is cut at the right and top edges: x = 90 and width 20 in a picture 100 wide leaves
    // 10 columns. A negative corner is not cut but gives an empty result.
    const int w = std::clamp(static_cast<int>(region.width), 0, std::max(0, width_ - x0));
    const int h = std::clamp(static_cast<int>(region.height), 0, std::max(0, height_ - y0));
    std::vector<Color32> out;
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0) return out;
    // When the CPU copy is out of date, just the region is read from the GPU, which spares
    // fetching the whole picture. If that fails, the code below goes through the full copy.
    if (cpuStale() && Gpu::ReadBackRegion(*this, x0, y0, w, h, out)) return out;
    const std::vector<Color32>& src = pixels();
    out.resize(static_cast<size_t>(w) * h);
    // The region's y counts from the bottom but the output starts with its top row. In a picture
    // 100 high, y = 10 and height 20 cover stored rows 70 to 89.
    for (int r = 0; r < h; ++r)
        std::memcpy(&out[static_cast<size_t>(r) * w], &src[static_cast<size_t>(height_ - y0 - h + r) * width_ + x0],
                    sizeof(Color32) * w);
    return out;
}

void RenderTexture::ReadPixelsInto(Texture2D& dest, Rect region, int destX, int destY) const {
    int x0 = static_cast<int>(region.x), y0 = static_cast<int>(region.y);
    int w = static_cast<int>(region.width), h = static_cast<int>(region.height);
    const std::vector<Color32>& src = pixels();
    std::vector<Color32>& out = dest.pixels();
    for (int y = 0; y < h; ++y) {
        int sy = y0 + y, dy = destY + y;
        // Source and destination are clipped separately, row by row and pixel by pixel, so a
        // region hanging over either picture copies just the overlap and leaves the rest of the
        // destination as it was.
        if (sy < 0 || sy >= height_ || dy < 0 || dy >= dest.height()) continue;
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x, dx = destX + x;
            if (sx < 0 || sx >= width_ || dx < 0 || dx >= dest.width()) continue;
            // Both pictures are flipped with their own height, so bottom rows line up even when
            // the heights differ.
            Color32 p = src[static_cast<size_t>(height_ - 1 - sy) * width_ + sx];
            if (dest.format() == TextureFormat::RGB24) p.a = 255;
            out[static_cast<size_t>(dest.height() - 1 - dy) * dest.width() + dx] = p;
        }
    }
    dest.MarkChanged();
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D(TextureFormat format) const {
    auto tex = std::make_shared<Texture2D>(width_, height_, format);
    ReadPixelsInto(*tex, Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), 0, 0);
    return tex;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    // A rectangle without width and height stands for the whole texture.
    if (texture && rect.width <= 0 && rect.height <= 0)
        rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (texture) {
        // Name and path have to be read before the pointer is moved into the sprite below.
        s->name = texture->name;
        s->path = texture->path;
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

Rect Sprite::uvRect() const {
    // Without a usable size the full 0..1 range is returned, which also avoids dividing by zero.
    if (!texture || texture->width() == 0 || texture->height() == 0) return Rect(0, 0, 1, 1);
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // For example, the rectangle (64, 0, 64, 32) in a 128x64 texture becomes (0.5, 0, 0.5, 0.5).
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

namespace {
// File name without folder and extension.
std::string Stem(const std::string& path) {
    // Both kinds of slash count as separators, and only the last extension is cut: "ui/ok.big.png"
    // gives "ok.big".
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The borders file of one folder, by sprite name.
std::map<std::string, Vector4> ReadBorders(const std::string& file) {
    std::map<std::string, Vector4> out;
    std::ifstream in(file, std::ios::binary);
    // A folder without a borders file is normal, so it gives an empty map and no warning.
    if (!in) return out;
    // With exceptions turned off, a syntax error yields a discarded value, which the object test
    // below catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("Ignoring the unreadable sprite borders " + file);
        return out;
    }
    for (auto& [key, value] : j.items()) {
        // A malformed entry is skipped on its own, so the other sprites in the file keep their
        // borders.
        if (!value.is_array() || value.size() != 4) continue;
        float e[4];
        bool ok = true;
        for (int i = 0; i < 4; ++i) {
            // Once ok is false the rest of the condition is not evaluated, so get is not called on
            // something that is not a number.
            ok = ok && value[i].is_number() && value[i].get<double>() >= 0 && value[i].get<double>() < 1e5;
            if (ok) e[i] = value[i].get<float>();
        }
        // Keys lose folder and extension just like the looked-up file name, so "button" and
        // "button.png" mean the same sprite.
        if (ok) out[Stem(key)] = Vector4(e[0], e[1], e[2], e[3]);
    }
    return out;
}
}  // namespace

Vector4 SpriteBorderFor(const std::string& pictureFile) {
    size_t slash = pictureFile.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : pictureFile.substr(0, slash + 1);
    static std::mutex mutex;
    static std::map<std::string, std::map<std::string, Vector4>> folders;
    // Pictures may be loaded from several threads, so the lock covers both the lookup and the
    // reading of the file.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = folders.find(folder);
    // Each folder is read once and kept, even when it has no borders file. Later edits to the file
    // are therefore not seen while the program runs.
    if (it == folders.end()) it = folders.emplace(folder, ReadBorders(folder + "SpriteBorders.json")).first;
    auto b = it->second.find(Stem(pictureFile));
    return b == it->second.end() ? Vector4() : b->second;
}

void RegisterTextureLoaders() {
    // Both loaders accept the same extensions, so the requested type decides whether a picture
    // arrives as a texture or as a sprite.
    static const std::vector<std::string> kExtensions{".png", ".jpg", ".jpeg"};
    // Read and decoded on any thread (so pictures can be read ahead); null
    // when the file cannot be read or is no picture.
    const auto decode = [](const std::string& file) -> std::shared_ptr<Texture2D::Decoded> {
        std::vector<uint8_t> bytes;
        auto decoded = std::make_shared<Texture2D::Decoded>();
        if (!Files::ReadAll(file, bytes) || !Texture2D::Decode(bytes, *decoded)) return nullptr;
        return decoded;
    };
    Resources::RegisterTwoStepLoader<Texture2D, Texture2D::Decoded>(
        kExtensions, decode, [](const std::string& file, Texture2D::Decoded* decoded) -> std::shared_ptr<Asset> {
            if (!decoded) {
                Log::Warning("Could not decode the picture " + file);
                return nullptr;
            }
            // The second step creates the texture from pixels already decoded, and FromDecoded
            // empties the struct as it takes them.
            return Texture2D::FromDecoded(*decoded);
        });
    Resources::RegisterTwoStepLoader<Sprite, Texture2D::Decoded>(
        kExtensions, decode, [](const std::string& file, Texture2D::Decoded* decoded) -> std::shared_ptr<Asset> {
            if (!decoded) return nullptr;
            auto sprite = Sprite::Create(Texture2D::FromDecoded(*decoded));
            // Borders are looked up by the file's path, since the picture itself does not carry
            // them.
            sprite->border = SpriteBorderFor(file);
            return sprite;
        });
}

}  // namespace Engine
