#include "tools/soundgen/Notes.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "tools/soundgen/DefinitionError.h"

namespace soundgen {

bool NoteFrequency(const std::string& name, double& hz) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    int octave = name[i] - '0';
    int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

namespace {

double ParseNumber(const std::string& text, const std::string& where, const std::string& step) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(v))
        throw DefinitionError(where + ": step \"" + step + "\": \"" + text + "\" is not a number");
    return v;
}

}  // namespace

Pattern ParsePattern(const std::string& text, double beatsPerBar, const std::string& where) {
    Pattern pattern;
    std::istringstream in(text);
    std::string step;
    double barStart = 0;
    int bar = 1;
    auto closeBar = [&] {
        double inBar = pattern.beats - barStart;
        if (std::abs(inBar - beatsPerBar) > 1e-6) {
            std::ostringstream s;
            s << where << ": bar " << bar << " holds " << inBar << " beats, a bar has " << beatsPerBar;
            throw DefinitionError(s.str());
        }
        barStart = pattern.beats;
        ++bar;
    };
    bool barLines = false;
    while (in >> step) {
        if (step == "|") {
            barLines = true;
            closeBar();
            continue;
        }
        size_t colon = step.find(':');
        if (colon == std::string::npos || colon == 0)
            throw DefinitionError(where + ": step \"" + step + "\" needs NOTES:BEATS");
        std::string notes = step.substr(0, colon);
        std::string rest = step.substr(colon + 1);
        NoteEvent e;
        e.beat = pattern.beats;
        size_t at = rest.find('@');
        if (at != std::string::npos) {
            e.velocity = ParseNumber(rest.substr(at + 1), where, step);
            if (e.velocity < 0 || e.velocity > 1)
                throw DefinitionError(where + ": step \"" + step + "\": velocity is 0 … 1");
            rest = rest.substr(0, at);
        }
        e.beats = ParseNumber(rest, where, step);
        if (!(e.beats > 0)) throw DefinitionError(where + ": step \"" + step + "\": beats must be above 0");
        if (notes != "r") {
            std::istringstream chord(notes);
            std::string note;
            while (std::getline(chord, note, '+')) {
                double hz = 0;
                if (note == "x") {
                    hz = 0;
                } else if (!NoteFrequency(note, hz)) {
                    throw DefinitionError(where + ": step \"" + step + "\": \"" + note +
                                          "\" is not a note name");
                }
                e.frequencies.push_back(hz);
            }
            if (e.frequencies.empty()) throw DefinitionError(where + ": step \"" + step + "\" has no note");
        }
        pattern.beats += e.beats;
        if (!e.frequencies.empty()) pattern.events.push_back(std::move(e));
    }
    if (barLines && pattern.beats > barStart + 1e-9) closeBar();
    if (!barLines && std::abs(std::remainder(pattern.beats, beatsPerBar)) > 1e-6) {
        std::ostringstream s;
        s << where << ": " << pattern.beats << " beats is not a whole number of " << beatsPerBar
          << "-beat bars";
        throw DefinitionError(s.str());
    }
    if (pattern.beats <= 0) throw DefinitionError(where + ": the pattern is empty");
    return pattern;
}

}  // namespace soundgen
