/*
 * Turns JSON text into the tinygltf value tree stored as extras, recursing through objects and
 * arrays so that nested data keeps its shape.
 */
#include "GlbBuilder.h"

#include <nlohmann/json.hpp>

namespace ModelTest {

namespace {
tinygltf::Value ToValue(const nlohmann::json& j) {
    if (j.is_object()) {
        tinygltf::Value::Object o;
        for (auto& [k, v] : j.items()) o[k] = ToValue(v);
        return tinygltf::Value(o);
    }
    if (j.is_array()) {
        tinygltf::Value::Array a;
        for (auto& v : j) a.push_back(ToValue(v));
        return tinygltf::Value(a);
    }
    if (j.is_boolean()) return tinygltf::Value(j.get<bool>());
    // Integers are tested before the general number case, which they would match too: 3 stays an
    // int, 0.5 becomes a double.
    if (j.is_number_integer()) return tinygltf::Value(j.get<int>());
    if (j.is_number()) return tinygltf::Value(j.get<double>());
    if (j.is_string()) return tinygltf::Value(j.get<std::string>());
    return tinygltf::Value();
}
}  // namespace

tinygltf::Value GlbBuilder::Parse(const std::string& json) { return ToValue(nlohmann::json::parse(json)); }

}  // namespace ModelTest
