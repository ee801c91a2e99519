#pragma once
// Attack, decay, sustain, release. While the note is held the level rises linearly over `attack`, then
// falls towards `sustain` (most of the way within `decay`); after the note ends it fades to exactly zero
// over `release`, along a curve without a corner, so no envelope ever clicks.

namespace soundgen {

class Envelope {
  public:
    Envelope() = default;
    Envelope(double attack, double decay, double sustain, double release);

    double attack() const { return _attack; }
    double release() const { return _release; }
    // Level at `t` seconds into a note held for `held` seconds.
    double At(double t, double held) const;

  private:
    double HeldLevel(double t) const;

    double _attack = 0.005;
    double _decay = 0.1;
    double _sustain = 1;
    double _release = 0.05;
};

}  // namespace soundgen
