#pragma once
// The key-value store of saved state: ints, floats and strings in SQLite
// under the app's data folder. Values are read and written in memory; a
// commit writes the changes in one durable transaction on the store's own
// thread, so a crash leaves the store as it was before or after a commit,
// never in between, and the frame never waits for the disk.
//
// Large documents need not be turned into text at every change: MarkChanged
// registers a writer that the store asks for the text once, at the next
// commit (the frame loop commits once per frame) or when the key is read.
#include <functional>
#include <string>

namespace Engine {

class SettingsStore {
public:
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // The value whatever its kind, as text (numbers in decimal); "" when missing.
    static std::string GetText(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes and waits until they are on disk; false (and
    // logged) when the write failed. The failed changes stay pending.
    static bool Save();

    // Writes the document's text into `text`; false keeps the last text.
    using DocumentWriter = std::function<bool(std::string& text)>;
    // Marks the document under `key` changed: `write` is called once, at the
    // next commit or read of the key, however often the document was marked.
    // Setting or deleting the key drops the mark. `owner` names the marks
    // that ForgetChanged drops.
    static void MarkChanged(const std::string& key, const void* owner, DocumentWriter write);
    // Writes the owner's marked documents into the store now (the owner is
    // about to go); they reach the disk with the next commit.
    static void WriteChanged(const void* owner);
    // Drops the owner's marks without writing them (the owner goes away);
    // logged, since the changes are lost.
    static void ForgetChanged(const void* owner);
    // Writes the marked documents and hands every change to the store's
    // thread; returns without waiting for the disk. Nothing when not open.
    static void Commit();
    // Commit() and wait for the disk, when the store is open (pause, quit).
    static void Flush();
    static bool IsOpen();
    // Open, but its file could not be opened for writing (a read-only data
    // folder, a full disk): what it holds was read, changes stay in memory
    // and each save tries the file again.
    static bool IsReadOnly();

    // Opens the store file (default: settings.db in the data folder).
    static void Open(const std::string& file = "");
    // Flushes and closes; the next use opens the data folder's store again.
    static void Close();
    static std::string FilePath();
};

}  // namespace Engine
