#include "tools/soundgen/Fields.h"

#include <cmath>
#include <sstream>

#include "tools/soundgen/DefinitionError.h"
#include "tools/soundgen/Notes.h"

namespace soundgen {

Fields::Fields(const nlohmann::json& object, std::string where) : _object(object), _where(std::move(where)) {
    if (!_object.is_object()) throw DefinitionError(_where + ": expected an object");
}

bool Fields::Has(const char* key) const {
    return _object.contains(key);
}

void Fields::Fail(const std::string& key, const std::string& message) const {
    throw DefinitionError(_where + "." + key + ": " + message);
}

const nlohmann::json& Fields::Get(const char* key) {
    _used.insert(key);
    return _object.at(key);
}

double Fields::Number(const char* key, double fallback, double min, double max) {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Get(key);
    if (!v.is_number()) Fail(key, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        std::ostringstream s;
        s << d << " is outside " << min << " … " << max;
        Fail(key, s.str());
    }
    return d;
}

int Fields::Integer(const char* key, int fallback, int min, int max) {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Get(key);
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    int i = v.get<int>();
    if (i < min || i > max)
        Fail(key, std::to_string(i) + " is outside " + std::to_string(min) + " … " + std::to_string(max));
    return i;
}

bool Fields::Bool(const char* key, bool fallback) {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Get(key);
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

std::string Fields::String(const char* key, const std::string& fallback) {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Get(key);
    if (!v.is_string()) Fail(key, "expected a string");
    return v.get<std::string>();
}

double Fields::Pitch(const char* key, double fallback) {
    if (!Has(key)) return fallback;
    const nlohmann::json& v = Get(key);
    if (v.is_number()) {
        double hz = v.get<double>();
        if (!(hz > 0 && hz < 20000)) Fail(key, "a pitch must be between 0 and 20000 Hz");
        return hz;
    }
    if (v.is_string()) {
        double hz = 0;
        if (!NoteFrequency(v.get<std::string>(), hz))
            Fail(key, "\"" + v.get<std::string>() + "\" is not a note name like A4 or F#5");
        return hz;
    }
    Fail(key, "expected Hz or a note name");
}

const nlohmann::json& Fields::Raw(const char* key) {
    return Get(key);
}

Fields Fields::Object(const char* key) {
    return Fields(Get(key), _where + "." + key);
}

std::string Fields::Child(const char* key, size_t index) const {
    return _where + "." + key + "[" + std::to_string(index) + "]";
}

void Fields::Finish() const {
    for (auto it = _object.begin(); it != _object.end(); ++it)
        if (!_used.count(it.key())) throw DefinitionError(_where + ": unknown key \"" + it.key() + "\"");
}

}  // namespace soundgen
