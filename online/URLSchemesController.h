#pragma once
// Deep links.
#include "core/Singletons.h"

namespace Project::App {

class URLSchemesController : public Core::DontDestroyMonoSingleton<URLSchemesController> {
public:
    using AppSingletonMarker = Core::AppSingletonAttribute;
    void Init() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

}  // namespace Project::App
