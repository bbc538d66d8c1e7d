#pragma once
// A saved-state object: one JSON document under its own key of the settings
// store, loaded once at start-up and written back whole at each change.
//
// Concrete classes derive from Prefs<Self>, declare their JSON members
// (backend/Json.h), name their key and give themselves the destructor that
// keeps a change saved just before they go (PREFS_DESTRUCTOR):
//
//     class CounterPrefs : public Prefs<CounterPrefs> {
//     public:
//         PREFS_DESTRUCTOR(CounterPrefs);
//         std::string PREFS_KEY() const override { return "Counter"; }
//         template <class V> static void JsonMembers(V& v) { BasePrefs::JsonMembers(v); ... }
//     };
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "backend/Json.h"

// The document is made from the object when the store writes, at the end of
// the frame. An object saved and then destroyed in the same frame hands its
// text over in its own destructor, while its members still exist (by the time
// a base class's destructor runs they are gone).
#define PREFS_DESTRUCTOR(Self)                         \
    ~Self() override { WriteChangeBeforeGoing(); }     \
    using PrefsWithDestructor = Self

namespace Project::App {

class BasePrefs {
public:
    virtual ~BasePrefs();

    // The key in the settings store; never part of the document.
    virtual std::string PREFS_KEY() const = 0;
    // Fills the object from its stored document, if there is one. A document
    // that cannot be read is logged ("{key} Load(): {error}"), kept under
    // BackupKey(key), and replaced by the object's fresh defaults.
    virtual void Load();
    // Marks the document changed: the settings store writes it whole at the
    // end of the frame (or when the key is read, or at a flush), once however
    // often it was saved. Does nothing before Load(), so an object that was
    // never loaded cannot overwrite saved data.
    virtual void Save();

    bool IsLoaded() const { return isLoaded; }
    // Starts parsing the stored documents under these keys on other cores,
    // so that their Load finds them parsed (start-up asks for the largest
    // early). A document changed meanwhile is read afresh by Load.
    static void ReadAhead(const std::vector<std::string>& keys);
    // Where unreadable documents are kept aside: the newest under
    // BackupKey(key), older ones under BackupKey(key, 1) and on, up to
    // MaxBackups copies per key; the oldest is dropped first.
    static constexpr int MaxBackups = 5;
    static std::string BackupKey(const std::string& prefsKey, int age = 0) {
        return prefsKey + ".unreadable" + (age > 0 ? "." + std::to_string(age) : std::string());
    }

    template <class V>
    static void JsonMembers(V& v) {
        v.Ignored("PREFS_KEY");
    }

protected:
    BasePrefs() = default;
    // Copies and assignments carry data only: whether an object was loaded
    // belongs to the object, not to its values (resetting to defaults relies on it).
    BasePrefs(const BasePrefs&) {}
    BasePrefs& operator=(const BasePrefs&) { return *this; }

    // Writes a change saved but not yet written into the store now; what
    // PREFS_DESTRUCTOR calls.
    void WriteChangeBeforeGoing();

    // Members a newer build wrote that this one does not know: kept from the
    // stored document and written back unchanged, after the known ones.
    void KeepUnknownMembers(Utils::JsonValue& parsed, const std::function<bool(const std::string&)>& known);
    std::string WithUnknownMembers(std::string text) const;

    virtual std::string WriteDocument() const = 0;
    virtual void ReadDocument(const std::string& text) = 0;  // throws on bad text
    // The same from the document already parsed (ours alone: its values may be moved out).
    virtual void ReadParsed(Utils::JsonValue& parsed) = 0;  // throws on a bad document
    // Back to the values of a new object (and whatever else a new object gets before loading).
    virtual void ResetToDefaults() = 0;

private:
    bool isLoaded = false;
    Utils::JsonValue unknownMembers_;  // an object, or null when there are none
};

template <class T>
concept HasPrefsDestructor =
    requires { typename T::PrefsWithDestructor; } && std::is_same_v<typename T::PrefsWithDestructor, T>;

// Walks the concrete class's JSON declaration for BasePrefs.
template <class Derived>
class Prefs : public BasePrefs {
public:
    ~Prefs() override {
        static_assert(HasPrefsDestructor<Derived>,
                      "a saved-state class needs PREFS_DESTRUCTOR(itself), or a change saved just before it goes is lost");
    }

protected:
    std::string WriteDocument() const override;
    void ReadDocument(const std::string& text) override;
    void ReadParsed(Utils::JsonValue& parsed) override;
    void ResetToDefaults() override { static_cast<Derived&>(*this) = Derived(); }
};

}  // namespace Project::App

#include "backend/Json.h"

namespace Project::App {

template <class Derived>
std::string Prefs<Derived>::WriteDocument() const {
    return WithUnknownMembers(Utils::JSON::Write(static_cast<const Derived&>(*this)));
}

template <class Derived>
void Prefs<Derived>::ReadDocument(const std::string& text) {
    Utils::JsonValue parsed = Utils::JSON::Parse(text);
    ReadParsed(parsed);
}

template <class Derived>
void Prefs<Derived>::ReadParsed(Utils::JsonValue& parsed) {
    Utils::JSON::PopulateParsed(parsed, static_cast<Derived&>(*this));
    // What the reader skipped is still in the tree.
    KeepUnknownMembers(parsed, [](const std::string& name) { return Utils::JsonMemberTable<Derived>::Get().Knows(name); });
}

}  // namespace Project::App
