/*
 * Keeps one shared loader in a function-local static that starts as the local implementation; Set
 * swaps null for a new local one, so Current can dereference it unchecked.
 */
#include "engine/services/NetworkLevelLoader.h"

namespace Engine {
namespace {
std::shared_ptr<NetworkLevelLoader>& Slot() {
    static std::shared_ptr<NetworkLevelLoader> s = std::make_shared<LocalNetworkLevelLoader>();
    return s;
}
}  // namespace

NetworkLevelLoader& NetworkLevelLoader::Current() { return *Slot(); }

void NetworkLevelLoader::Set(std::shared_ptr<NetworkLevelLoader> loader) {
    Slot() = loader ? std::move(loader) : std::make_shared<LocalNetworkLevelLoader>();
}

}  // namespace Engine
