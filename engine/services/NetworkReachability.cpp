/*
 * Answers from the installed replacement when there is one, and otherwise scans this machine's
 * interface list afresh on every call, so a changed connection shows at the next query.
 */
#include "engine/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Engine {

namespace {
std::shared_ptr<INetworkReachability>& Custom() {
    static std::shared_ptr<INetworkReachability> custom;
    return custom;
}
}  // namespace

NetworkReachability LocalNetworkReachability::Current() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // Entries can come without an address, and the family is read through this pointer below.
        if (!a->ifa_addr) continue;
        const unsigned flags = a->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        const int family = a->ifa_addr->sa_family;
        // Only IPv4 and IPv6 count; an interface listed just with its link-layer address does not
        // make the network reachable.
        found = family == AF_INET || family == AF_INET6;
    }
    ::freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkReachability Network::internetReachability() {
    if (auto& custom = Custom()) return custom->Current();
    static LocalNetworkReachability local;
    return local.Current();
}

void Network::SetReachability(std::shared_ptr<INetworkReachability> reachability) { Custom() = std::move(reachability); }

}  // namespace Engine
