/*
 * Caches pictures and videos on disk under names built from numeric ids, and keeps loaded textures
 * in memory by key. Load prepares the folders and deletes leftovers, sparing the pictures recorded
 * in the saved preferences. GetTexture answers from memory or starts a coroutine that reads the
 * file, while SaveTexture fills the memory, the file and that record. For videos the code supplies
 * paths, existence checks and deletion.
 */
#include "core/CacheController.h"

#include <algorithm>
#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/web/WebRequest.h"

namespace Project::App {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPostPrefix = "post_";
constexpr const char* kFilePrefix = "id_";

// Every file directly in the folder with this extension, by name.
std::vector<std::string> FilesWithExtension(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error code form does not throw on file system errors: a missing folder gives an empty
    // list. Directory order is unspecified, hence the sort below.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == extension) out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // An empty path is how the path builders report a refused id, so it counts as a missing file.
    return !path.empty() && fs::is_regular_file(path, ec);
}
}  // namespace

std::string CacheController::ImagesFolder() { return Engine::Application::persistentDataPath() + "/Cache/Images/"; }
std::string CacheController::VideoFolder() { return Engine::Application::persistentDataPath() + "/Cache/Video/"; }

bool CacheController::IsCacheId(const std::string& id) {
    // Digits only, because the id becomes part of a file name: no separator or dot can lead out of
    // the cache folder.
    return !id.empty() && id.size() <= 18 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CacheController::CacheKey(const std::string& id, bool usePost) {
    if (!IsCacheId(id)) return "";
    // The prefix keeps two pictures with the same number apart: id 42 gives "42", or "post_42" for
    // a post.
    return usePost ? kPostPrefix + id : id;
}

std::string CacheController::ImagePath(const std::string& key) {
    const std::string prefix = kPostPrefix;
    // Takes a key, not a bare id, and checks the digits left after the prefix. Key "post_42" gives
    // the file id_post_42.jpg and key "42" gives id_42.jpg.
    const std::string id = key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key;
    if (!IsCacheId(id)) return "";
    return ImagesFolder() + kFilePrefix + key + ".jpg";
}

void CacheController::Load() {
    if (isInit) return;
    isInit = true;
    // The record must be read before the folder is compared with it below; against an empty record
    // every cached picture would be deleted.
    prefs.Load();

    std::error_code ec;
    fs::create_directories(ImagesFolder(), ec);
    if (ec) Engine::Log::Error("CacheController: cannot create " + ImagesFolder() + ": " + ec.message());
    fs::create_directories(VideoFolder(), ec);
    if (ec) Engine::Log::Error("CacheController: cannot create " + VideoFolder() + ": " + ec.message());

    // Writes that a stop cut short never got their final name.
    for (auto& folder : {ImagesFolder(), VideoFolder()})
        for (auto& part : FilesWithExtension(folder, ".part")) RemoveFile(part);

    ImagesPaths = FilesWithExtension(ImagesFolder(), ".jpg");
    VideoPaths = FilesWithExtension(VideoFolder(), ".mp4");

    // A picture written but not yet listed when the app stopped is not trusted.
    bool removed = false;
    // Runs from the end, so erasing an entry does not shift those still to be visited. The
    // unsigned index is tested before it is lowered: three entries give 2, 1, 0 and an empty list
    // gives none. The match is on the whole path string.
    for (size_t i = ImagesPaths.size(); i-- > 0;) {
        if (prefs.SavedFiles.count(ImagesPaths[i])) continue;
        RemoveFile(ImagesPaths[i]);
        ImagesPaths.erase(ImagesPaths.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) prefs.Save();
}

void CacheController::GetTexture(const std::string& id, bool usePost, TextureCallback callback, ErrorCallback error,
                                 ProgressCallback progress) {
    const std::string key = CacheKey(id, usePost);
    if (key.empty()) {
        Engine::Log::Warning("CacheController: not an image id: \"" + id + "\"");
        if (error) error();
        return;
    }
    // A texture in memory is delivered before GetTexture returns, so callers must be ready for the
    // callback during the call. A null entry counts as not loaded.
    if (auto it = Images.find(key); it != Images.end() && it->second) {
        // This own share keeps the texture alive even if a callback removes it from Images.
        Texture texture = it->second;
        if (progress) progress(1.0f);
        if (callback) callback(texture);
        return;
    }
    StartCoroutine(LoadFileRoutine(this, key, ImagePath(key), std::move(callback), std::move(error), std::move(progress)));
}

// The arguments are taken by value because the routine goes on after the call that started it has
// returned, when references to the caller's strings could be gone.
Engine::Routine CacheController::LoadFileRoutine(Engine::Ref<CacheController> self, std::string key, std::string path,
                                                 TextureCallback callback, ErrorCallback error,
                                                 ProgressCallback progress) {
    // One frame apart, so that a list of pictures spreads its reads.
    co_await Engine::WaitForNextFrame();
    auto request = Engine::WebRequest::GetTexture("file://" + path);
    request->Send();
    while (!request->isDone) {
        if (progress) progress(request->downloadProgress());
        co_await Engine::WaitForNextFrame();
    }
    // If the cache is gone by now, the routine ends without calling either callback or error.
    if (!self) co_return;
    // A failed read, such as a missing file, is only reported; the file is deleted only when it
    // was read but gave no picture.
    if (request->result() != Engine::WebResult::Success) {
        if (error) error();
        co_return;
    }
    Texture texture = request->texture();
    if (!texture) {
        // Not a picture any more: it would fail every time.
        Engine::Log::Warning("CacheController: unreadable picture removed " + path);
        RemoveFile(path);
        self->Forget(path);
        if (error) error();
        co_return;
    }
    // Stored before the callback runs, so that a repeated request from inside it is answered from
    // memory.
    self->Images[key] = texture;
    if (callback) callback(texture);
}

bool CacheController::IsTextureCached(const std::string& id, bool usePost) const {
    const std::string key = CacheKey(id, usePost);
    if (key.empty()) return false;
    if (auto it = Images.find(key); it != Images.end() && it->second) return true;
    // On disk only the file's presence is tested, so true does not promise that GetTexture can
    // decode it.
    return FileExists(ImagePath(key));
}

void CacheController::SaveTexture(const std::string& id, Texture texture, bool usePost) {
    const std::string key = CacheKey(id, usePost);
    if (key.empty() || !texture) {
        Engine::Log::Warning("CacheController: picture not cached for id \"" + id + "\"");
        return;
    }
    const std::string path = ImagePath(key);
    std::vector<uint8_t> bytes = texture->EncodeToJPG();
    // A texture already held under the key stays, so its users go on sharing the same one.
    if (!Images.count(key) || !Images[key]) Images[key] = texture;

    std::string error;
    if (bytes.empty() || !Engine::Files::WriteAllBytes(path, bytes, &error)) {
        // Most often a full disk; the picture still shows from memory.
        Engine::Log::Warning("CacheController: " + (error.empty() ? "nothing to write for " + path : error));
        return;
    }
    if (std::find(ImagesPaths.begin(), ImagesPaths.end(), path) == ImagesPaths.end()) ImagesPaths.push_back(path);
    Engine::Log::Info("Saved image to cache " + path);
    // Recorded only after the file is fully written. If the app stops in between, the next Load
    // finds an unrecorded picture and removes it.
    prefs.SavedFiles.insert(path);
    prefs.Save();
}

// Expects the cache key, so a post's picture needs "post_42" rather than "42". The file stays, and
// the next GetTexture reads it again.
void CacheController::UnloadTexture(const std::string& key) { Images.erase(key); }

// Textures are shared: a picture still on screen keeps its own reference.
void CacheController::ClearLoaded() { Images.clear(); }

std::string CacheController::GetVideoFilePath(const std::string& id) const {
    if (!IsCacheId(id)) return "";
    return VideoFolder() + kFilePrefix + id + ".mp4";
}

bool CacheController::IsVideoDownloaded(const std::string& id) const { return FileExists(GetVideoFilePath(id)); }

std::string CacheController::GetExistVideoFilePath(const std::string& id) const {
    std::string path = GetVideoFilePath(id);
    // An empty string means the video is not on disk, or the id was refused.
    return FileExists(path) ? path : "";
}

void CacheController::DeleteVideo(const std::string& id) {
    const std::string path = GetVideoFilePath(id);
    if (path.empty()) return;
    RemoveFile(path);
    // Has no effect for a video that was never listed, as with one downloaded since Load.
    VideoPaths.erase(std::remove(VideoPaths.begin(), VideoPaths.end(), path), VideoPaths.end());
    Engine::Log::Info("Delete video from cache " + path);
}

// Clears the disk and its record only. Textures already loaded stay in Images and are still handed
// out until they are unloaded.
void CacheController::ClearCache() {
    for (auto& path : VideoPaths) RemoveFile(path);
    VideoPaths.clear();
    // Videos downloaded during this run are not listed; the player asked for all of them to go.
    for (auto& path : FilesWithExtension(VideoFolder(), ".mp4")) RemoveFile(path);
    Engine::Log::Info("Delete all videos");
    for (auto& path : ImagesPaths) RemoveFile(path);
    ImagesPaths.clear();
    Engine::Log::Info("Delete all textures");
    prefs.SavedFiles.clear();
    prefs.Save();
}

void CacheController::Forget(const std::string& path) {
    ImagesPaths.erase(std::remove(ImagesPaths.begin(), ImagesPaths.end(), path), ImagesPaths.end());
    // The preferences are written only if the path was really recorded.
    if (prefs.SavedFiles.erase(path)) prefs.Save();
}

// Only lists in memory are dropped here. The files and their saved record remain for the next run.
void CacheController::OnReleaseResource() {
    Images.clear();
    ImagesPaths.clear();
}

}  // namespace Project::App
