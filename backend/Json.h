#pragma once
// The JSON form of saved state and backend records, built on nlohmann-json.
//
// A class declares its JSON members once, next to its fields, in a static
// visitor template; writing, reading into a new object and merging into an
// existing one all walk that declaration:
//
//     class CounterPrefs {
//     public:
//         int Energy = -1;
//         bool IsComplete() const;
//         template <class V> static void JsonMembers(V& v) {
//             v.Member("Energy", &CounterPrefs::Energy);           // public field, own name
//             v.Marked("LoginCount", &CounterPrefs::loginCount);   // field marked with a JSON name
//             v.Getter("IsComplete", &CounterPrefs::IsComplete);   // read-only: written, skipped on read
//             v.Property("Flag", &CounterPrefs::Flag, &CounterPrefs::SetFlag);  // read-write property
//             v.Ignored("IsTutorEndedNow");                        // marked ignored: never written or read
//         }
//     private:
//         int loginCount = 0;
//     };
//
// Entry points (class JSON below): Write(value) -> compact text;
// PopulateObject(text, target) merges; Read<T>(text) -> a new T, populated;
// ToValue / PopulateFromValue / FromValue do the same on parsed JsonValues.
//
// A class with `static constexpr bool JsonOptIn = true;` writes and reads only
// its Marked members. A class with `static constexpr bool JsonAsset = true;`
// (preset assets) is made anew when read as a member instead of being filled
// in place. JsonMembers may call a base class's JsonMembers(v) first.
//
// The form:
//   - text as strings (a number or boolean where text is expected is read as
//     its text), integers as numbers, floats in the shortest form that
//     reads back equal (non-finite ones as "NaN", "Infinity", "-Infinity"),
//     booleans, enumeration values as numbers (read back from a number or a name);
//   - DateTime as ISO 8601 text;
//   - Engine::Vector2/3/4 as [x,y(,z(,w))], Engine::Color as [r,g,b,a];
//   - std::vector, std::set as arrays; std::map/std::unordered_map as objects
//     with text keys, integer keys as decimal text and enumeration keys as the
//     member's name (read back by name or number; the enumeration needs a
//     LUMORA_ENUM_NAMES table);
//   - std::optional, std::shared_ptr, std::unique_ptr: null when empty;
//   - JsonValue members are kept as they are (raw JSON);
//   - other types through a JsonAdapter<T> specialisation (below).
//   Output is compact.
//
// Reading into an existing object (PopulateObject), member by member in text
// order: unknown members are skipped, members the text lacks keep their
// value, lists and sets get the elements appended, maps take each entry by
// key (replacing that key's value, keeping the others), nested objects are
// filled in place, values are replaced. A JSON null empties a text, list,
// map, optional or pointer and resets a nested object to its defaults; null
// for a number, bool, enumeration, vector, colour or date is an error.
// Any error (not JSON, wrong kind, number out of range, unknown enumeration
// name, nesting deeper than JsonMaxDepth) throws JsonError, whose text names
// the member path; the target is then partly filled.
#include <cmath>
#include <algorithm>
#include <concepts>
#include <cstring>
#include <functional>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backend/DateTime.h"
#include "engine/Math.h"

namespace Project::Utils {

// Members keep the order they were written or read in.
using JsonValue = nlohmann::ordered_json;

// Deepest nesting accepted by the reader and the writer.
constexpr int JsonMaxDepth = 256;

class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& reason);
    // Puts a member name (or "[i]") in front of the path; used while unwinding.
    void AddPath(std::string_view segment);
    const std::string& Reason() const { return reason_; }
    const std::string& Path() const { return path_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string reason_, path_, text_;
};

// ---------------------------------------------------------------------------
// Enumeration name tables.
//
//     enum class ImprovementType { HINT = 0, EXTRA_TIME = 1 };
//     LUMORA_ENUM_NAMES(ImprovementType, HINT, EXTRA_TIME)
//
// Put it in the enumeration's namespace, right after it.

template <class E>
class EnumNames {
public:
    EnumNames(const char* commaSeparatedNames, std::initializer_list<E> values) {
        std::string_view rest(commaSeparatedNames);
        for (E v : values) {
            size_t comma = rest.find(',');
            std::string_view name = rest.substr(0, comma);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
            entries_.emplace_back(v, std::string(name));
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    // The member's name, or null for a value that has none.
    const std::string* Name(E value) const {
        for (auto& [v, n] : entries_)
            if (v == value) return &n;
        return nullptr;
    }
    std::optional<E> Parse(std::string_view name) const {
        for (auto& [v, n] : entries_)
            if (n == name) return v;
        return std::nullopt;
    }
    // In declaration order.
    const std::vector<std::pair<E, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<E, std::string>> entries_;
};

#define LUMORA_ENUM_NAMES(E, ...)                                                              \
    [[maybe_unused]] inline const ::Project::Utils::EnumNames<E>& LumoraEnumNames(E*) {        \
        using enum E;                                                                          \
        static const ::Project::Utils::EnumNames<E> names(#__VA_ARGS__, {__VA_ARGS__});        \
        return names;                                                                          \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* p) { LumoraEnumNames(p); };

template <NamedEnum E>
const EnumNames<E>& EnumNamesOf() {
    return LumoraEnumNames(static_cast<E*>(nullptr));
}

// The member's name, or the number as text for a value without one.
template <NamedEnum E>
std::string EnumToString(E value) {
    if (auto* n = EnumNamesOf<E>().Name(value)) return *n;
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

namespace detail {
bool ParseInt64(std::string_view text, int64_t& out);
}

// By name, or by number written as decimal text.
template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
    if (auto v = EnumNamesOf<E>().Parse(text)) {
        out = *v;
        return true;
    }
    int64_t n;
    using U = std::underlying_type_t<E>;
    if (!detail::ParseInt64(text, n)) return false;
    if constexpr (std::is_signed_v<U>) {
        if (n < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
            n > static_cast<int64_t>(std::numeric_limits<U>::max()))
            return false;
    } else {
        if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<U>::max())) return false;
    }
    out = static_cast<E>(static_cast<U>(n));
    return true;
}

// ---------------------------------------------------------------------------
// Customisation: specialise for a type that is neither declared with
// JsonMembers nor one of the kinds above.
//
//     template <> struct JsonAdapter<Curve> {
//         static void Write(const Curve& c, JsonValue& out);
//         static void Read(const JsonValue& in, Curve& target);  // throw JsonError on bad input
//     };
template <class T>
struct JsonAdapter;

// ---------------------------------------------------------------------------
// Traits.

template <class T>
class JsonDeclaration;

template <class T>
concept JsonDeclared = requires(JsonDeclaration<T>& d) { T::JsonMembers(d); };

template <class T>
concept JsonAdapted = requires(const T& c, T& m, JsonValue& j) {
    JsonAdapter<T>::Write(c, j);
    JsonAdapter<T>::Read(j, m);
};

template <class T>
constexpr bool IsJsonOptIn() {
    if constexpr (requires { T::JsonOptIn; }) return T::JsonOptIn;
    return false;
}
template <class T>
constexpr bool IsJsonAsset() {
    if constexpr (requires { T::JsonAsset; }) return T::JsonAsset;
    return false;
}

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsSet : std::false_type {};
template <class T, class C, class A> struct IsSet<std::set<T, C, A>> : std::true_type {};
template <class T, class H, class E, class A> struct IsSet<std::unordered_set<T, H, E, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A> struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSmartPtr : std::false_type {};
template <class T> struct IsSmartPtr<std::shared_ptr<T>> : std::true_type {};
template <class T, class D> struct IsSmartPtr<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
constexpr bool IsFloatArray = std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3> ||
                              std::is_same_v<T, Engine::Vector4> || std::is_same_v<T, Engine::Color>;

// The text the writer appends to: a buffer whose single characters cost a
// store, not a call (std::string's push_back is out of line).
class JsonText {
public:
    explicit JsonText(size_t reserve = 0) { buf_.resize(reserve < 64 ? 64 : reserve); }
    [[gnu::always_inline]] void operator+=(char c) {
        if (len_ == buf_.size()) Grow(1);
        buf_[len_++] = c;
    }
    [[gnu::always_inline]] void append(const char* p, size_t n) {
        if (buf_.size() - len_ < n) Grow(n);
        std::memcpy(buf_.data() + len_, p, n);
        len_ += n;
    }
    [[gnu::always_inline]] void operator+=(std::string_view text) { append(text.data(), text.size()); }
    [[gnu::always_inline]] void operator+=(const char* text) { append(text, std::strlen(text)); }
    size_t size() const { return len_; }
    void resize(size_t n) { len_ = n; }  // only to cut back
    std::string Take() {
        buf_.resize(len_);
        len_ = 0;
        return std::move(buf_);
    }

private:
    void Grow(size_t n) { buf_.resize(std::max(buf_.size() * 2, len_ + n)); }
    std::string buf_;
    size_t len_ = 0;
};

// Non-template helpers (Json.cpp).
void WriteFloat(float v, JsonValue& out);
void WriteDouble(double v, JsonValue& out);
// The text forms of the same values, byte for byte what Dump makes of the trees above.
void AppendFloat(float v, JsonText& out);
void AppendDouble(double v, JsonText& out);
void AppendSigned(int64_t v, JsonText& out);
void AppendUnsigned(uint64_t v, JsonText& out);
void AppendString(std::string_view text, JsonText& out);
void AppendFloats(const float* v, int n, JsonText& out);
void AppendValue(const JsonValue& j, JsonText& out);
float ReadFloat(const JsonValue& j);
double ReadDouble(const JsonValue& j);
int64_t ReadSigned(const JsonValue& j, int64_t min, int64_t max);
uint64_t ReadUnsigned(const JsonValue& j, uint64_t max);
bool ReadBool(const JsonValue& j);
void ReadString(const JsonValue& j, std::string& out);
DateTime ReadDateTime(const JsonValue& j);
void WriteFloats(const float* v, int n, JsonValue& out);
void ReadFloats(const JsonValue& j, float* v, int n);
[[noreturn]] void Fail(const std::string& reason);
[[noreturn]] void FailKind(const char* expected, const JsonValue& got);
void CheckDepth(int depth);
std::string Dump(const JsonValue& j);
JsonValue Parse(std::string_view text);
// Adds a member without looking for one of the same name: for keys known to be
// unique (map keys, declared names), where a lookup would make writing quadratic.
void AppendMember(JsonValue& object, std::string key, JsonValue value);
template <class F>
void WithPath(std::string_view segment, F&& f) {
    try {
        f();
    } catch (JsonError& e) {
        e.AddPath(segment);
        throw;
    }
}

// How deep the reader is, and whether it may take values out of the parsed
// tree instead of copying them (true when the tree is its own, throw-away copy).
struct ReadContext {
    int depth = 0;
    bool movable = false;
    ReadContext Deeper() const { return {depth + 1, movable}; }
};

template <class T> void Write(const T& value, JsonValue& out, int depth);
template <class T> void WriteText(const T& value, JsonText& out, int depth);
template <class T> void ReadInto(const JsonValue& j, T& target, ReadContext ctx);

template <class I>
I ReadInteger(const JsonValue& j) {
    if constexpr (std::is_signed_v<I>)
        return static_cast<I>(ReadSigned(j, std::numeric_limits<I>::min(), std::numeric_limits<I>::max()));
    else
        return static_cast<I>(ReadUnsigned(j, std::numeric_limits<I>::max()));
}

template <class K>
std::string KeyToText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        static_assert(NamedEnum<K>, "an enumeration used as a map key needs LUMORA_ENUM_NAMES");
        return EnumToString(key);
    } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
        return std::to_string(key);
    } else {
        static_assert(sizeof(K) == 0, "map keys are text, integers or named enumerations");
    }
}

template <class K>
K KeyFromText(const std::string& text) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        static_assert(NamedEnum<K>, "an enumeration used as a map key needs LUMORA_ENUM_NAMES");
        K v{};
        if (!TryParseEnum(text, v)) Fail("\"" + text + "\" is not a member of the enumeration");
        return v;
    } else {
        int64_t n;
        if (!ParseInt64(text, n)) Fail("\"" + text + "\" is not an integer key");
        JsonValue j = n;
        return ReadInteger<K>(j);
    }
}
}  // namespace detail

// ---------------------------------------------------------------------------
// The member table of a declared class, built once from its JsonMembers.

template <class T>
class JsonMemberTable {
public:
    struct Entry {
        std::string name;
        std::function<void(const T&, JsonValue&, int)> write;
        std::function<void(const T&, detail::JsonText&, int)> writeText;  // the same, straight to text
        std::function<void(T&, const JsonValue&, detail::ReadContext)> read;  // empty: read-only
    };
    static const JsonMemberTable& Get() {
        static const JsonMemberTable table = [] {
            JsonMemberTable t;
            JsonDeclaration<T> d(t);
            T::JsonMembers(d);
            return t;
        }();
        return table;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    const Entry* Find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &entries_[it->second];
    }
    // Declared in any way, ignored members included.
    bool Knows(const std::string& name) const { return byName_.count(name) || ignored_.count(name); }

private:
    friend class JsonDeclaration<T>;
    void Add(Entry e) {
        auto it = byName_.find(e.name);
        if (it != byName_.end()) {
            entries_[it->second] = std::move(e);  // a later declaration of a name wins (derived over base)
        } else {
            byName_.emplace(e.name, entries_.size());
            entries_.push_back(std::move(e));
        }
    }
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_set<std::string> ignored_;
};

// What JsonMembers receives.
template <class T>
class JsonDeclaration {
public:
    explicit JsonDeclaration(JsonMemberTable<T>& table) : table_(table) {}

    // A public field under its own name.
    template <class C, class M>
        requires(!std::is_function_v<M> && std::is_base_of_v<C, T>)
    void Member(const char* name, M C::*field) {
        if constexpr (!IsJsonOptIn<T>()) Field(name, field);
    }
    // A field marked as a JSON member, under the given JSON name.
    template <class C, class M>
        requires(!std::is_function_v<M> && std::is_base_of_v<C, T>)
    void Marked(const char* jsonName, M C::*field) {
        Field(jsonName, field);
    }
    // A read-only property: written, skipped when read.
    template <class C, class R>
        requires std::is_base_of_v<C, T>
    void Getter(const char* name, R (C::*getter)() const) {
        if constexpr (IsJsonOptIn<T>()) return;
        typename JsonMemberTable<T>::Entry e;
        e.name = name;
        e.write = [getter](const T& obj, JsonValue& out, int depth) {
            detail::Write<std::remove_cvref_t<R>>((static_cast<const C&>(obj).*getter)(), out, depth);
        };
        e.writeText = [getter](const T& obj, detail::JsonText& out, int depth) {
            detail::WriteText<std::remove_cvref_t<R>>((static_cast<const C&>(obj).*getter)(), out, depth);
        };
        table_.Add(std::move(e));
    }
    // A read-write property: read into a copy of the current value, then set.
    template <class C, class R, class A>
        requires std::is_base_of_v<C, T>
    void Property(const char* name, R (C::*getter)() const, void (C::*setter)(A)) {
        if constexpr (IsJsonOptIn<T>()) return;
        using V = std::remove_cvref_t<R>;
        typename JsonMemberTable<T>::Entry e;
        e.name = name;
        e.write = [getter](const T& obj, JsonValue& out, int depth) {
            detail::Write<V>((static_cast<const C&>(obj).*getter)(), out, depth);
        };
        e.writeText = [getter](const T& obj, detail::JsonText& out, int depth) {
            detail::WriteText<V>((static_cast<const C&>(obj).*getter)(), out, depth);
        };
        e.read = [getter, setter](T& obj, const JsonValue& j, detail::ReadContext ctx) {
            V value = (static_cast<C&>(obj).*getter)();
            detail::ReadInto(j, value, ctx);
            (static_cast<C&>(obj).*setter)(std::move(value));
        };
        table_.Add(std::move(e));
    }
    // Marked as ignored: listed so that the declaration shows every member.
    void Ignored(const char* name) { table_.ignored_.insert(name); }

private:
    template <class C, class M>
    void Field(const char* name, M C::*field) {
        typename JsonMemberTable<T>::Entry e;
        e.name = name;
        e.write = [field](const T& obj, JsonValue& out, int depth) {
            detail::Write(static_cast<const C&>(obj).*field, out, depth);
        };
        e.writeText = [field](const T& obj, detail::JsonText& out, int depth) {
            detail::WriteText(static_cast<const C&>(obj).*field, out, depth);
        };
        e.read = [field](T& obj, const JsonValue& j, detail::ReadContext ctx) {
            detail::ReadInto(j, static_cast<C&>(obj).*field, ctx);
        };
        table_.Add(std::move(e));
    }
    JsonMemberTable<T>& table_;
};

// ---------------------------------------------------------------------------
// Writing and reading values of every supported kind.

namespace detail {

template <class T>
void Write(const T& value, JsonValue& out, int depth) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        WriteDouble(static_cast<double>(value), out);
    } else if constexpr (std::is_integral_v<T>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        CheckDepth(depth);
        out = value;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = value.ToIso8601();
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        WriteFloats(&value.x, 2, out);
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        WriteFloats(&value.x, 3, out);
    } else if constexpr (std::is_same_v<T, Engine::Vector4>) {
        WriteFloats(&value.x, 4, out);
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        WriteFloats(&value.r, 4, out);
    } else if constexpr (IsOptional<T>::value || IsSmartPtr<T>::value || std::is_pointer_v<T>) {
        if (value)
            Write(*value, out, depth);
        else
            out = nullptr;
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        CheckDepth(depth);
        out = JsonValue::array();
        for (const auto& e : value) {
            JsonValue item;
            Write<std::remove_cvref_t<decltype(e)>>(e, item, depth + 1);
            out.push_back(std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        CheckDepth(depth);
        out = JsonValue::object();
        for (const auto& [k, v] : value) {
            JsonValue item;
            Write(v, item, depth + 1);
            AppendMember(out, KeyToText(k), std::move(item));
        }
    } else if constexpr (JsonAdapted<T>) {
        JsonAdapter<T>::Write(value, out);
    } else if constexpr (JsonDeclared<T>) {
        CheckDepth(depth);
        out = JsonValue::object();
        for (const auto& e : JsonMemberTable<T>::Get().Entries()) {
            JsonValue item;
            WithPath(e.name, [&] { e.write(value, item, depth + 1); });
            AppendMember(out, e.name, std::move(item));  // the table holds each name once
        }
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare JsonMembers or a JsonAdapter");
    }
}

// The same walk as Write, appending the compact text instead of building a
// tree: a save of a large document then costs one pass and no allocations
// beyond the text itself. The output is byte for byte Dump(tree).
template <class T>
void WriteText(const T& value, JsonText& out, int depth) {
    if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(value, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendDouble(static_cast<double>(value), out);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            AppendSigned(static_cast<int64_t>(value), out);
        else
            AppendUnsigned(static_cast<uint64_t>(value), out);
    } else if constexpr (std::is_enum_v<T>) {
        WriteText(static_cast<std::underlying_type_t<T>>(value), out, depth);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(value, out);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        CheckDepth(depth);
        AppendValue(value, out);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        AppendString(value.ToIso8601(), out);
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        AppendFloats(&value.x, 2, out);
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        AppendFloats(&value.x, 3, out);
    } else if constexpr (std::is_same_v<T, Engine::Vector4>) {
        AppendFloats(&value.x, 4, out);
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        AppendFloats(&value.r, 4, out);
    } else if constexpr (IsOptional<T>::value || IsSmartPtr<T>::value || std::is_pointer_v<T>) {
        if (value)
            WriteText(*value, out, depth);
        else
            out += "null";
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        CheckDepth(depth);
        out += '[';
        bool first = true;
        for (const auto& e : value) {
            if (!first) out += ',';
            first = false;
            WriteText<std::remove_cvref_t<decltype(e)>>(e, out, depth + 1);
        }
        out += ']';
    } else if constexpr (IsMap<T>::value) {
        CheckDepth(depth);
        out += '{';
        bool first = true;
        for (const auto& [k, v] : value) {
            if (!first) out += ',';
            first = false;
            AppendString(KeyToText(k), out);
            out += ':';
            WriteText(v, out, depth + 1);
        }
        out += '}';
    } else if constexpr (JsonAdapted<T>) {
        JsonValue tree;
        JsonAdapter<T>::Write(value, tree);
        AppendValue(tree, out);
    } else if constexpr (JsonDeclared<T>) {
        CheckDepth(depth);
        out += '{';
        bool first = true;
        for (const auto& e : JsonMemberTable<T>::Get().Entries()) {
            if (!first) out += ',';
            first = false;
            AppendString(e.name, out);
            out += ':';
            WithPath(e.name, [&] { e.writeText(value, out, depth + 1); });
        }
        out += '}';
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare JsonMembers or a JsonAdapter");
    }
}

template <class T>
void ReadInto(const JsonValue& j, T& target, ReadContext ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        target = ReadBool(j);
    } else if constexpr (std::is_same_v<T, float>) {
        target = ReadFloat(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        target = static_cast<T>(ReadDouble(j));
    } else if constexpr (std::is_integral_v<T>) {
        target = ReadInteger<T>(j);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (j.is_string()) {
            if constexpr (NamedEnum<T>) {
                if (TryParseEnum(j.get_ref<const std::string&>(), target)) return;
            } else {
                int64_t n;
                if (ParseInt64(j.get_ref<const std::string&>(), n)) {
                    JsonValue number = n;
                    target = static_cast<T>(ReadInteger<U>(number));
                    return;
                }
            }
            Fail("\"" + j.get<std::string>() + "\" is not a member of the enumeration");
        }
        target = static_cast<T>(ReadInteger<U>(j));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (ctx.movable && j.is_string())
            target = std::move(const_cast<JsonValue&>(j).get_ref<std::string&>());
        else
            ReadString(j, target);
    } else if constexpr (std::is_same_v<T, JsonValue>) {
        CheckDepth(ctx.depth);
        if (ctx.movable)
            target = std::move(const_cast<JsonValue&>(j));
        else
            target = j;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        target = ReadDateTime(j);
    } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
        ReadFloats(j, &target.x, 2);
    } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
        ReadFloats(j, &target.x, 3);
    } else if constexpr (std::is_same_v<T, Engine::Vector4>) {
        ReadFloats(j, &target.x, 4);
    } else if constexpr (std::is_same_v<T, Engine::Color>) {
        ReadFloats(j, &target.r, 4);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            target.reset();
            return;
        }
        if (!target) target.emplace();
        ReadInto(j, *target, ctx);
    } else if constexpr (IsSmartPtr<T>::value) {
        using E = typename T::element_type;
        if (j.is_null()) {
            target.reset();
            return;
        }
        if (!target || IsJsonAsset<E>()) {
            auto fresh = T(new E());
            ReadInto(j, *fresh, ctx);
            target = std::move(fresh);
            return;
        }
        ReadInto(j, *target, ctx);
    } else if constexpr (IsVector<T>::value || IsSet<T>::value) {
        using E = typename T::value_type;
        if (j.is_null()) {
            target.clear();
            return;
        }
        if (!j.is_array()) FailKind("an array", j);
        CheckDepth(ctx.depth);
        size_t index = 0;
        for (const auto& item : j) {
            E element{};
            WithPath("[" + std::to_string(index++) + "]", [&] { ReadInto(item, element, ctx.Deeper()); });
            if constexpr (IsVector<T>::value)
                target.push_back(std::move(element));
            else
                target.insert(std::move(element));
        }
    } else if constexpr (IsMap<T>::value) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        if (j.is_null()) {
            target.clear();
            return;
        }
        if (!j.is_object()) FailKind("an object", j);
        CheckDepth(ctx.depth);
        for (const auto& kv : j.items()) {
            // Named references, not structured bindings: lambdas may not capture those everywhere yet.
            const std::string& text = kv.key();
            const JsonValue& item = kv.value();
            WithPath(text, [&] {
                K key = KeyFromText<K>(text);
                V value{};
                ReadInto(item, value, ctx.Deeper());
                target.insert_or_assign(std::move(key), std::move(value));
            });
        }
    } else if constexpr (JsonAdapted<T>) {
        JsonAdapter<T>::Read(j, target);
    } else if constexpr (JsonDeclared<T>) {
        if (j.is_null()) {
            if constexpr (std::is_move_assignable_v<T>) {
                target = T();
                return;
            } else {
                FailKind("an object", j);
            }
        }
        if (!j.is_object()) FailKind("an object", j);
        CheckDepth(ctx.depth);
        const auto& table = JsonMemberTable<T>::Get();
        if constexpr (IsJsonAsset<T>()) {
            T fresh{};
            for (const auto& kv : j.items()) {
                const JsonValue& item = kv.value();
                if (auto* e = table.Find(kv.key()); e && e->read)
                    WithPath(kv.key(), [&] { e->read(fresh, item, ctx.Deeper()); });
            }
            target = std::move(fresh);
        } else {
            for (const auto& kv : j.items()) {
                const JsonValue& item = kv.value();
                if (auto* e = table.Find(kv.key()); e && e->read)
                    WithPath(kv.key(), [&] { e->read(target, item, ctx.Deeper()); });
            }
        }
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: declare JsonMembers or a JsonAdapter");
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------
// The entry points.

class JSON {
public:
    // The compact JSON text of a value, written straight from its declaration.
    template <class T>
    static std::string Write(const T& value) {
        // Documents of a kind keep about their size from one save to the next.
        thread_local size_t lastSize = 0;
        detail::JsonText out(lastSize + lastSize / 8);
        detail::WriteText(value, out, 0);
        lastSize = out.size();
        return out.Take();
    }
    // Merges the JSON text into target (see the rules at the top). Throws JsonError.
    template <class T>
    static void PopulateObject(std::string_view text, T& target) {
        // The parsed tree is ours alone, so its values may be moved out.
        JsonValue parsed = detail::Parse(text);
        Populate(parsed, target, {0, true});
    }
    // The same from a document parsed already (Parse), which is the caller's
    // to give up: its values may be moved out. Throws JsonError.
    template <class T>
    static void PopulateParsed(JsonValue& parsed, T& target) {
        Populate(parsed, target, {0, true});
    }
    // A new T made by its own constructor, then populated. Throws JsonError.
    template <class T>
    static T Read(std::string_view text) {
        T value{};
        PopulateObject(text, value);
        return value;
    }

    // The same on parsed values, for records nested in other JSON.
    template <class T>
    static JsonValue ToValue(const T& value) {
        JsonValue out;
        detail::Write(value, out, 0);
        return out;
    }
    template <class T>
    static void PopulateFromValue(const JsonValue& j, T& target) {
        Populate(j, target, {0, false});
    }
    template <class T>
    static T FromValue(const JsonValue& j) {
        T value{};
        PopulateFromValue(j, value);
        return value;
    }
    // Parses text into a JsonValue (depth-limited). Throws JsonError.
    static JsonValue Parse(std::string_view text) { return detail::Parse(text); }
    // Compact text of a parsed value.
    static std::string Dump(const JsonValue& j) { return detail::Dump(j); }

private:
    template <class T>
    static void Populate(const JsonValue& j, T& target, detail::ReadContext ctx) {
        // A document has to be an object; null is no document.
        if constexpr (JsonDeclared<T>)
            if (!j.is_object()) detail::FailKind("an object", j);
        detail::ReadInto(j, target, ctx);
    }
};

}  // namespace Project::Utils
