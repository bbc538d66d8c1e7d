#pragma once
// The platform's report of whether any network is reachable at all (not
// whether the internet answers). The local service looks at this machine's
// network interfaces; tests put their own in place.
#include <memory>

namespace Engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual NetworkReachability Current() = 0;
};

// Reachable when an interface other than loopback is up and has an address.
class LocalNetworkReachability : public INetworkReachability {
public:
    NetworkReachability Current() override;
};

class Network {
public:
    // Main thread.
    static NetworkReachability internetReachability();
    // Null restores the local one.
    static void SetReachability(std::shared_ptr<INetworkReachability> reachability);
};

}  // namespace Engine
