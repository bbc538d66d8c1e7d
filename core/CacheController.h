#pragma once
// Image and video cache under the data folder.
#include "core/Singletons.h"

namespace Project::App {

class CacheController : public Core::DontDestroyMonoSingleton<CacheController> {
public:
    static std::string ImagesFolder();
    static std::string VideoFolder();
    // Creates the cache folders.
    void Load();
};

}  // namespace Project::App
