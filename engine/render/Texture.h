#pragma once
// Pictures: the common texture base, decoded images and render targets.
// Each keeps a CPU copy of its pixels. Pictures are sent to the GPU on first
// use and again whenever their pixels change; render targets are drawn on
// the GPU and read back only when their pixels are asked for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Gpu.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };
enum class TextureFormat { RGBA32, RGB24 };

// Pixels are RGBA8, rows top to bottom (row 0 is the top of the picture).
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height) { Allocate(width, height); }
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;

    // The CPU copy (read back first when the GPU drew since). Code that
    // writes it calls MarkChanged so the GPU copy follows.
    Color32* data() { return pixels().data(); }
    const Color32* data() const { return pixels().data(); }
    std::vector<Color32>& pixels() {
        Sync();
        return pixels_;
    }
    const std::vector<Color32>& pixels() const {
        Sync();
        return pixels_;
    }

    // x from the left, y from the top; clamped to the edges.
    Color32 PixelAt(int x, int y) const {
        Sync();
        x = Mathf::Clamp(x, 0, width_ - 1);
        y = Mathf::Clamp(y, 0, height_ - 1);
        return pixels_[static_cast<size_t>(y) * width_ + x];
    }
    // u, v in 0..1 with v = 0 at the bottom, as meshes and sprites address it.
    Color Sample(float u, float v) const;
    Color32 Sample32(float u, float v) const;

    // Incremented whenever the pixels change; caches compare it.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

protected:
    void Allocate(int w, int h) {
        width_ = std::max(0, w);
        height_ = std::max(0, h);
        pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
        cpuStale_ = false;
        ++version_;
    }
    // Takes pixels made elsewhere (width * height of them).
    void Adopt(int w, int h, std::vector<Color32>&& pixels) {
        width_ = w;
        height_ = h;
        pixels_ = std::move(pixels);
        cpuStale_ = false;
        ++version_;
    }
    void Sync() const {
        if (cpuStale_) FetchFromGpu();
    }
    bool cpuStale() const { return cpuStale_; }
    int width_ = 0, height_ = 0;
    mutable std::vector<Color32> pixels_;
    uint64_t version_ = 0;

private:
    friend struct GpuAccess;
    void FetchFromGpu() const;
    mutable GpuHandle gpu_;
    mutable bool cpuStale_ = false;  // the GPU copy is newer
};

// A picture loaded from PNG/JPEG or made by code.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    TextureFormat format() const { return format_; }

    // Coordinates as in the engine: (0, 0) is the bottom-left pixel.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    std::vector<Color32> GetPixels32() const;  // bottom row first
    void SetPixels32(const std::vector<Color32>& colors);  // bottom row first
    void Fill(Color c);
    // Sends the changed pixels to the GPU on next use.
    void Apply() { MarkChanged(); }
    // Re-creates the picture at a new size; contents are cleared, not resampled.
    void Reinitialize(int width, int height);
    // Streaming (video frames): swaps in a whole new picture of width * height
    // pixels, rows top to bottom, and hands the old buffer back for reuse.
    void SwapPixels(int width, int height, std::vector<Color32>& pixels);

    // Decodes PNG/JPEG bytes into this picture; false (and unchanged) when not an image.
    bool LoadImage(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;
    bool SavePNG(const std::string& file) const;
    // Copies a region (y from the bottom) of RenderTexture::active, or of the
    // screen as shown when none is active, into this picture at (destX, destY).
    void ReadPixels(Rect source, int destX, int destY);

    static std::shared_ptr<Texture2D> LoadFile(const std::string& file);
    static std::shared_ptr<Texture2D> FromBytes(const std::vector<uint8_t>& bytes);
    // A picture's pixels decoded from a file, on any thread; made into a
    // Texture2D by FromDecoded (which empties it).
    struct Decoded {
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA32;
        std::vector<Color32> pixels;  // rows top to bottom
    };
    static bool Decode(const std::vector<uint8_t>& bytes, Decoded& out);
    static std::shared_ptr<Texture2D> FromDecoded(Decoded& decoded);
    // A copy scaled to the given size with bilinear filtering.
    static std::shared_ptr<Texture2D> Scaled(const Texture& source, int width, int height);

    static const std::shared_ptr<Texture2D>& whiteTexture();
    static const std::shared_ptr<Texture2D>& blackTexture();

private:
    // Takes the decoded pixels (and leaves `decoded` empty).
    void Take(Decoded& decoded);

    TextureFormat format_ = TextureFormat::RGBA32;
};

// A render target: a framebuffer with colour and an optional depth buffer.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);

    int depth() const { return depthBits_; }
    bool hasDepth() const { return depthBits_ > 0; }

    void Clear(bool clearDepth, bool clearColor, Color background);
    // Contents become undefined; here they are simply cleared.
    void DiscardContents() { Clear(true, true, Color::Clear()); }
    void Release() {}
    bool IsCreated() const { return width_ > 0 && height_ > 0; }

    // The target that reads into pictures come from (ReadPixels).
    static RenderTexture* active;
    // A pooled target of that size; hand it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    static void ClearPool();

    // Copies a region of this target into the picture at (destX, destY);
    // the region's y counts from the bottom.
    void ReadPixelsInto(Texture2D& dest, Rect region, int destX, int destY) const;
    // Just the region's pixels (y from the bottom), rows top to bottom: a
    // part of a large target without reading back all of it.
    std::vector<Color32> ReadRegion(Rect region) const;
    std::shared_ptr<Texture2D> ToTexture2D(TextureFormat format = TextureFormat::RGBA32) const;

private:
    int depthBits_;
};

// A region of a texture with a pivot, as the UI draws it.
class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;
    Rect rect;              // pixels, y from the bottom
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Nine-slice edges in pixels: left, bottom, right, top (x, y, z, w).
    Vector4 border;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // Texture coordinates of the region (0..1, v from the bottom).
    Rect uvRect() const;
};

// Nine-slice edges for the sprites of a folder, from the SpriteBorders.json
// beside them ({"Sprites/UI/Panel": [left, bottom, right, top], ...}; a key
// names the sprite by its resource path, so its file name picks it). Zero
// edges when the file or the entry is missing or malformed.
Vector4 SpriteBorderFor(const std::string& pictureFile);

// Registers the .png/.jpg loaders for Texture2D and Sprite with Resources.
void RegisterTextureLoaders();

}  // namespace Engine
