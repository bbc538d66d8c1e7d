#include "backend/Json.h"

#include <charconv>
#include <cfloat>
#include <cstring>

namespace Project::Utils {

JsonError::JsonError(const std::string& reason) : std::runtime_error(reason), reason_(reason), text_(reason) {}

void JsonError::AddPath(std::string_view segment) {
    if (path_.empty())
        path_ = std::string(segment);
    else if (!path_.empty() && path_.front() == '[')
        path_ = std::string(segment) + path_;
    else
        path_ = std::string(segment) + "." + path_;
    text_ = reason_ + " (at '" + path_ + "')";
}

namespace detail {
namespace {

const char* KindName(const JsonValue& j) {
    switch (j.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::boolean: return "a boolean";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned:
        case JsonValue::value_t::number_float: return "a number";
        case JsonValue::value_t::string: return "a string";
        case JsonValue::value_t::array: return "an array";
        case JsonValue::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Non-finite numbers have no JSON number form; they travel as these strings.
bool NonFinite(const JsonValue& j, double& out) {
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}

bool WriteNonFinite(double v, JsonValue& out) {
    if (std::isnan(v)) out = "NaN";
    else if (std::isinf(v)) out = v > 0 ? "Infinity" : "-Infinity";
    else return false;
    return true;
}

// Builds the value tree from the parser's events. nlohmann's own builder
// looks every new member up among its siblings (objects keep text order, so
// that is a linear search), which makes a wide object quadratic: a reply of
// 50 000 members held the main thread for seconds. Here members are appended
// in text order, a repeated name included, so the reader meets every member
// as written. The depth is checked as containers open, so that a hostile
// document cannot make any later recursive walk (copies, our reader) deep.
class TreeBuilder {
public:
    explicit TreeBuilder(JsonValue& root) : root_(root) {}

    bool null() { return Insert(nullptr); }
    bool boolean(bool v) { return Insert(v); }
    bool number_integer(JsonValue::number_integer_t v) { return Insert(v); }
    bool number_unsigned(JsonValue::number_unsigned_t v) { return Insert(v); }
    bool number_float(JsonValue::number_float_t v, const std::string&) { return Insert(v); }
    bool string(JsonValue::string_t& v) { return Insert(std::move(v)); }
    bool binary(JsonValue::binary_t& v) { return Insert(JsonValue::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(JsonValue::object()); }
    bool key(JsonValue::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonValue::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    bool Open(JsonValue container) {
        if (static_cast<int>(open_.size()) >= JsonMaxDepth) {
            error_ = "document nested too deeply";
            return false;
        }
        Insert(std::move(container));
        open_.push_back(last_);
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    // The open containers' addresses stay valid: only the innermost one grows.
    bool Insert(JsonValue value) {
        if (open_.empty()) {
            root_ = std::move(value);
            last_ = &root_;
        } else if (JsonValue& top = *open_.back(); top.is_array()) {
            auto& items = top.get_ref<JsonValue::array_t&>();
            items.push_back(std::move(value));
            last_ = &items.back();
        } else {
            auto& members = static_cast<JsonValue::object_t::Container&>(top.get_ref<JsonValue::object_t&>());
            members.emplace_back(std::move(key_), std::move(value));
            last_ = &members.back().second;
        }
        return true;
    }

    JsonValue& root_;
    std::vector<JsonValue*> open_;
    JsonValue* last_ = nullptr;
    std::string key_;
    std::string error_;
};

}  // namespace

bool ParseInt64(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+') {  // from_chars takes no plus sign
        ++first;
        if (first != last && *first == '-') return false;
    }
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && p == last && first != last;
}

void Fail(const std::string& reason) { throw JsonError(reason); }

void FailKind(const char* expected, const JsonValue& got) {
    throw JsonError(std::string("expected ") + expected + ", got " + KindName(got));
}

void CheckDepth(int depth) {
    if (depth > JsonMaxDepth) Fail("nested too deeply (does an object contain itself?)");
}

namespace {
// The shortest digits that read back as this float; nlohmann would print
// the float widened to double ("0.10000000149011612").
double ShortestDouble(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double d = static_cast<double>(v);
    if (ec == std::errc()) {
        double shortest = 0;
        auto [q, ec2] = std::from_chars(buf, p, shortest);
        // Reading goes text -> double -> float; keep the short form only when
        // that path gives the same float back (it always should).
        if (ec2 == std::errc() && q == p && static_cast<float>(shortest) == v) d = shortest;
    }
    return d;
}
// The finished texts of recently written numbers, kept by their bits: saved
// documents repeat a few values (the looks' colours above all) thousands of
// times. Plain data per thread, so a thread's exit has nothing to run.
template <class Bits, size_t Capacity>
struct RecentNumberText {
    struct Slot {
        Bits bits = 0;
        uint8_t length = 0;  // 0: not written yet
        char text[Capacity];
    };
    // The slot for v, emptied when it held another number.
    template <class Number>
    static Slot& For(Number v) {
        static_assert(sizeof(Number) == sizeof(Bits));
        thread_local Slot recent[512];
        Bits bits;
        std::memcpy(&bits, &v, sizeof bits);
        Slot& slot = recent[(static_cast<uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >> 55];
        if (slot.bits != bits) {
            slot.bits = bits;
            slot.length = 0;
        }
        return slot;
    }
};
}  // namespace

void WriteFloat(float v, JsonValue& out) {
    if (WriteNonFinite(v, out)) return;
    out = ShortestDouble(v);
}

void WriteDouble(double v, JsonValue& out) {
    if (WriteNonFinite(v, out)) return;
    out = v;  // nlohmann prints doubles in their shortest round-trip form
}

void AppendDouble(double v, JsonText& out) {
    if (std::isnan(v)) {
        out += "\"NaN\"";
    } else if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else {
        // nlohmann's own number printer, so that the text matches Dump exactly.
        RecentNumberText<uint64_t, 31>::Slot& slot = RecentNumberText<uint64_t, 31>::For(v);
        if (slot.length == 0) {
            char* end = nlohmann::detail::to_chars(slot.text, slot.text + sizeof slot.text, v);
            slot.length = static_cast<uint8_t>(end - slot.text);
        }
        out.append(slot.text, slot.length);
    }
}

void AppendFloat(float v, JsonText& out) {
    if (!std::isfinite(v)) return AppendDouble(static_cast<double>(v), out);
    // Finding the shortest form costs a conversion each way.
    RecentNumberText<uint32_t, 27>::Slot& slot = RecentNumberText<uint32_t, 27>::For(v);
    if (slot.length == 0) {
        JsonText text;
        AppendDouble(ShortestDouble(v), text);
        const std::string written = text.Take();
        if (written.size() > sizeof slot.text) return out += written;
        std::memcpy(slot.text, written.data(), written.size());
        slot.length = static_cast<uint8_t>(written.size());
    }
    out.append(slot.text, slot.length);
}

void AppendSigned(int64_t v, JsonText& out) {
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(p - buf));
}

void AppendUnsigned(uint64_t v, JsonText& out) {
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(p - buf));
}

void AppendString(std::string_view text, JsonText& out) {
    static const char hex[] = "0123456789abcdef";
    const size_t start = out.size();
    out += '"';
    size_t run = 0;  // start of the stretch that needs no escaping
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) continue;
        if (c >= 0x80) {
            // Beyond ASCII, nlohmann's escaper, which also replaces broken
            // UTF-8 the way Dump does; plain ASCII, by far the common case,
            // is escaped here.
            out.resize(start);
            out += Dump(JsonValue(std::string(text)));
            return;
        }
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default: {
                char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(esc, 6);
            }
        }
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

void AppendFloats(const float* v, int n, JsonText& out) {
    out += '[';
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        AppendFloat(v[i], out);
    }
    out += ']';
}

// A parsed tree as Dump writes it, without nlohmann's serializer: the
// largest saved document is mostly such a tree.
void AppendValue(const JsonValue& j, JsonText& out) {
    using V = JsonValue::value_t;
    switch (j.type()) {
        case V::null: out += "null"; break;
        case V::boolean: out += j.get<bool>() ? "true" : "false"; break;
        case V::number_integer: AppendSigned(j.get<int64_t>(), out); break;
        case V::number_unsigned: AppendUnsigned(j.get<uint64_t>(), out); break;
        case V::number_float: {
            double d = j.get<double>();
            if (std::isfinite(d)) AppendDouble(d, out);
            else out += "null";
            break;
        }
        case V::string: AppendString(j.get_ref<const std::string&>(), out); break;
        case V::array: {
            out += '[';
            bool first = true;
            for (const auto& item : j) {
                if (!first) out += ',';
                first = false;
                AppendValue(item, out);
            }
            out += ']';
            break;
        }
        case V::object: {
            out += '{';
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out += ',';
                first = false;
                AppendString(it.key(), out);
                out += ':';
                AppendValue(it.value(), out);
            }
            out += '}';
            break;
        }
        default: out += Dump(j); break;
    }
}

double ReadDouble(const JsonValue& j) {
    double nf;
    if (NonFinite(j, nf)) return nf;
    if (!j.is_number()) FailKind("a number", j);
    return j.get<double>();
}

float ReadFloat(const JsonValue& j) {
    double d = ReadDouble(j);
    if (!std::isfinite(d)) return static_cast<float>(d);
    // Doubles beyond the float range would be undefined behaviour to convert;
    // those that still round to FLT_MAX are taken as it.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(d) >= limit) Fail("number out of range for a float");
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) return d > 0 ? FLT_MAX : -FLT_MAX;
    return static_cast<float>(d);
}

int64_t ReadSigned(const JsonValue& j, int64_t min, int64_t max) {
    int64_t v;
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) Fail("number out of range for an integer");
        return static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        v = j.get<int64_t>();
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // 2^63 is exactly representable; everything below it converts safely.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            Fail("expected an integer, got " + j.dump());
        v = static_cast<int64_t>(d);
    } else {
        FailKind("an integer", j);
    }
    if (v < min || v > max) Fail("number out of range for an integer");
    return v;
}

uint64_t ReadUnsigned(const JsonValue& j, uint64_t max) {
    uint64_t v;
    if (j.is_number_unsigned()) {
        v = j.get<uint64_t>();
    } else if (j.is_number_integer()) {
        Fail("number out of range for an integer");  // negative
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d >= 18446744073709551616.0)
            Fail("expected an integer, got " + j.dump());
        v = static_cast<uint64_t>(d);
    } else {
        FailKind("an integer", j);
    }
    if (v > max) Fail("number out of range for an integer");
    return v;
}

bool ReadBool(const JsonValue& j) {
    if (!j.is_boolean()) FailKind("a boolean", j);
    return j.get<bool>();
}

void ReadString(const JsonValue& j, std::string& out) {
    if (j.is_string()) out = j.get_ref<const std::string&>();
    else if (j.is_null()) out.clear();
    // Numbers and booleans are taken as their text, as older records sent ids as numbers.
    else if (j.is_number() || j.is_boolean()) out = j.dump();
    else FailKind("a string", j);
}

DateTime ReadDateTime(const JsonValue& j) {
    if (!j.is_string()) FailKind("a date-time string", j);
    auto d = DateTime::ParseIso8601(j.get_ref<const std::string&>());
    if (!d) Fail("\"" + j.get<std::string>() + "\" is not an ISO 8601 date-time");
    return *d;
}

void WriteFloats(const float* v, int n, JsonValue& out) {
    out = JsonValue::array();
    for (int i = 0; i < n; ++i) {
        JsonValue item;
        WriteFloat(v[i], item);
        out.push_back(std::move(item));
    }
}

void ReadFloats(const JsonValue& j, float* v, int n) {
    if (!j.is_array()) FailKind("an array of numbers", j);
    if (j.size() != static_cast<size_t>(n))
        Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
    for (int i = 0; i < n; ++i) WithPath("[" + std::to_string(i) + "]", [&] { v[i] = ReadFloat(j[static_cast<size_t>(i)]); });
}

std::string Dump(const JsonValue& j) {
    // Text that came from outside may hold broken UTF-8; replace it rather than fail the save.
    return j.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

JsonValue Parse(std::string_view text) {
    // The parser takes a NUL byte for the end of the text and would accept
    // whatever follows it; a raw NUL is never valid JSON, so refuse it here.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        throw JsonError("unexpected NUL byte at offset " + std::to_string(nul));
    JsonValue root;
    TreeBuilder builder(root);
    if (!JsonValue::sax_parse(text.begin(), text.end(), &builder))
        throw JsonError(builder.Error().empty() ? "parse error" : builder.Error());
    return root;
}

void AppendMember(JsonValue& object, std::string key, JsonValue value) {
    auto& members = static_cast<JsonValue::object_t::Container&>(object.get_ref<JsonValue::object_t&>());
    members.emplace_back(std::move(key), std::move(value));
}

}  // namespace detail
}  // namespace Project::Utils
