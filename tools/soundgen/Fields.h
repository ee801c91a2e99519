#pragma once
// Reads one JSON object of a definition: typed values with defaults and ranges, and an error for any key
// nobody asked for, so a typo ("atack") is reported instead of silently ignored.

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace soundgen {

class Fields {
  public:
    // `where` names the object in messages ("coin.json: layers[0]").
    Fields(const nlohmann::json& object, std::string where);

    const std::string& where() const { return _where; }
    bool Has(const char* key) const;
    double Number(const char* key, double fallback, double min, double max);
    int Integer(const char* key, int fallback, int min, int max);
    bool Bool(const char* key, bool fallback);
    std::string String(const char* key, const std::string& fallback);
    // A frequency: a number of Hz or a note name ("A4", "F#5").
    double Pitch(const char* key, double fallback);
    // The value as it is, for arrays; marks the key used.
    const nlohmann::json& Raw(const char* key);
    Fields Object(const char* key);
    // Names an element of an array in messages.
    std::string Child(const char* key, size_t index) const;
    // Throws for keys that were never read.
    void Finish() const;
    [[noreturn]] void Fail(const std::string& key, const std::string& message) const;

  private:
    const nlohmann::json& Get(const char* key);

    const nlohmann::json& _object;
    std::string _where;
    std::set<std::string> _used;
};

}  // namespace soundgen
