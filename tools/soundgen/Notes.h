#pragma once
// Note names and the pattern text of the music definitions.
//
// A pattern is a line of steps, each `NOTES:BEATS`, optionally `@VELOCITY` (0–1):
//   "E5:1 G5:0.5 A5:0.5 | C4+E4+G4:2@0.7 r:2"
// NOTES is a note name (C4 is middle C, A4 = 440 Hz; sharps with #, flats with b), several joined by +
// for a chord, `x` for the instrument's own pitch (drums), or `r` for a rest. `|` marks a bar line: every
// bar must hold exactly the beats of a bar.

#include <string>
#include <vector>

namespace soundgen {

struct NoteEvent {
    double beat = 0;                  // start, in beats from the start of the pattern
    double beats = 0;                 // length of the step
    std::vector<double> frequencies;  // Hz; 0 stands for the instrument's own pitch; empty for none
    double velocity = 1;
};

struct Pattern {
    std::vector<NoteEvent> events;
    double beats = 0;
};

// "A4" → 440. False for anything that is not a note name from C0 to B9.
bool NoteFrequency(const std::string& name, double& hz);

// Throws DefinitionError naming `where`, the step and what is wrong.
Pattern ParsePattern(const std::string& text, double beatsPerBar, const std::string& where);

}  // namespace soundgen
