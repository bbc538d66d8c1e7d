#pragma once
// Something that holds a resource and can let go of it early.

namespace Project::App {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Project::App
