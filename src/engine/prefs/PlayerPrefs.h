#pragma once

#include <string>

namespace engine {

/// Integer key-value preferences in "prefs.json" in the persistent data path; every change is saved at once
/// (atomically). A start that reads the file keeps a copy ("prefs.json.bak"); a damaged file is kept aside
/// and the copy takes its place. Whole numbers are read however they are written (1.0 is 1) and held to the
/// range of int; other members are kept and written back untouched.
class PlayerPrefs {
  public:
    /// The stored value, or defaultValue if the key is absent.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores and saves; a failed save is logged, keeps the value and is retried by the next change or Save.
    static void SetInt(const std::string& key, int value);
    /// True if a value is stored under key.
    static bool HasKey(const std::string& key);
    /// Removes one key and writes at once (failures as for SetInt).
    static void DeleteKey(const std::string& key);
    /// Removes every key and writes at once (failures as for SetInt).
    static void DeleteAll();
    /// Writes now if something is unsaved; returns false if that write failed.
    static bool Save();
    /// True while a change could not be written yet.
    static bool HasUnsavedChanges();
    /// Forgets the in-memory state (logging any unsaved values); the next call reads the current data path.
    static void Reload();
};

}  // namespace engine
