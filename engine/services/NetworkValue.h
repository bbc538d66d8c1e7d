#pragma once
// One value of what the networking service carries for a networked object
// (its creation data): a flat array of simple values, which may nest arrays.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class NetworkValue {
public:
    using Array = std::vector<NetworkValue>;
    using Storage = std::variant<std::nullptr_t, bool, int, float, std::string, Color, Vector3, Array>;

    NetworkValue() : value_(nullptr) {}
    NetworkValue(std::nullptr_t) : value_(nullptr) {}
    NetworkValue(bool v) : value_(v) {}
    NetworkValue(int v) : value_(v) {}
    NetworkValue(float v) : value_(v) {}
    NetworkValue(std::string v) : value_(std::move(v)) {}
    NetworkValue(const char* v) : value_(std::string(v)) {}
    NetworkValue(Color v) : value_(v) {}
    NetworkValue(Vector3 v) : value_(v) {}
    NetworkValue(Array v) : value_(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value_); }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(value_);
    }
    // The value when it is of that kind, else null.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&value_);
    }
    const Storage& storage() const { return value_; }

private:
    Storage value_;
};

}  // namespace Engine
