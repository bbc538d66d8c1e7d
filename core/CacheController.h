#pragma once
// Pictures and videos from the backend, kept on the device so that each is
// fetched once: pictures in memory by key and as JPEG files, videos as files.
//
// Keys are image ids as decimal text, or "post_" + id for a picture posted by
// players. Ids come from backend replies, so anything that is not a plain
// decimal number is refused before it can become part of a file name.
//
// Files are written beside their final name and renamed when complete, and
// the index (CacheControllerPrefs) lists the pictures written completely;
// Load() deletes the others, so a crash never leaves half a picture behind.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "core/prefs/CacheControllerPrefs.h"
#include "engine/Routine.h"

namespace Engine {
class Texture2D;
}

namespace Project::App {

class CacheController : public Core::DontDestroyMonoSingleton<CacheController> {
public:
    using Texture = std::shared_ptr<Engine::Texture2D>;
    using TextureCallback = std::function<void(Texture)>;
    using ErrorCallback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;

    // Decoded pictures by key.
    std::map<std::string, Texture> Images;
    // Picture files known to the cache: survivors of the start-up check and those written since.
    std::vector<std::string> ImagesPaths;
    // Video files found at start-up.
    std::vector<std::string> VideoPaths;

    static std::string ImagesFolder();
    static std::string VideoFolder();

    // Once per run: reads the index, makes the folders, deletes unlisted pictures.
    void Load();
    bool IsInit() const { return isInit; }

    // From memory before returning, else from the file a frame or more later.
    // error and progress may be empty.
    void GetTexture(const std::string& id, bool usePost, TextureCallback callback, ErrorCallback error = nullptr,
                    ProgressCallback progress = nullptr);
    bool IsTextureCached(const std::string& id, bool usePost) const;
    // Keeps the picture in memory (unless one is already there) and writes it as JPEG.
    void SaveTexture(const std::string& id, Texture texture, bool usePost);
    // Forgets the picture in memory under exactly this key; the file stays.
    void UnloadTexture(const std::string& key);
    // Forgets every picture in memory; files stay.
    void ClearLoaded();

    // Where the video goes, whether or not it is there; "" for an id that is not a number.
    std::string GetVideoFilePath(const std::string& id) const;
    bool IsVideoDownloaded(const std::string& id) const;
    // The path when the file exists, else "".
    std::string GetExistVideoFilePath(const std::string& id) const;
    void DeleteVideo(const std::string& id);
    // Deletes every cached file; pictures in memory stay.
    void ClearCache();

    // "post_" + id when usePost; "" when the id is not a decimal number.
    static std::string CacheKey(const std::string& id, bool usePost);
    // The picture file of a key made by CacheKey; "" for any other text.
    static std::string ImagePath(const std::string& key);
    static bool IsCacheId(const std::string& id);

    const CacheControllerPrefs& Index() const { return prefs; }

protected:
    void OnReleaseResource() override;

private:
    static Engine::Routine LoadFileRoutine(Engine::Ref<CacheController> self, std::string key, std::string path,
                                           TextureCallback callback, ErrorCallback error, ProgressCallback progress);
    void Forget(const std::string& path);

    CacheControllerPrefs prefs;
    bool isInit = false;
};

}  // namespace Project::App
