/*
 * Gives each object a rising instance id and a shared alive flag, and builds its log text from its
 * name and its readable runtime class name.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Engine {
namespace {
int g_nextInstanceId = 1;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && raw) ? raw : type.name();
    // __cxa_demangle allocates with malloc, so its text is copied above and released here; free
    // accepts null.
    std::free(raw);
    // Keep the last name, outside any template arguments: "A::B<C::D>" -> "B<C::D>".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<') ++depth;
        else if (ch == '>') --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // Skips both colons; a later separator at depth 0 overwrites this, so the last one
            // wins.
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

Object::Object() : instanceId_(g_nextInstanceId++), alive_(std::make_shared<bool>(true)) {}

// Handles hold the flag weakly, but a copied token can outlive the object and must then read
// false.
Object::~Object() { *alive_ = false; }

std::string Object::ToString() const { return name_ + " (" + DemangledName(typeid(*this)) + ")"; }

}  // namespace Engine
