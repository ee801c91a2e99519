#pragma once
// The game's audio output: one OpenAL Soft device and context, a module of the engine's frame.
//
// Opening asks for a small mixing update (64 sample frames by default) so effects start without lag.
// OpenAL Soft takes the update size only from its configuration file, read once per process on the
// first call into it (ALC_REFRESH is ignored for playback devices), so unless ALSOFT_CONF already names
// a file the first open hands it a small one with `period_size`; ALC_REFRESH is passed too, for
// implementations that honour it. configuration() tells what OpenAL actually gave.
//
// Failures never stop the game:
//   - no device (or OpenAL failing to open one): the game runs silent, one warning is logged, and
//     attempts to open follow silently, after `reopenInterval` seconds and then twice as long each
//     time, up to every `longestReopenInterval`;
//   - the device disappears while playing (headphones pulled; ALC_EXT_disconnect): noticed in the frame,
//     one warning, then reopened once a device is available again (ALC_SOFT_reopen_device where the
//     library has it, else a fresh device), tried at the same widening pace; buffers and sources are
//     restored and playing sounds go on from where they would be.
// OpenAL's and ALSA's own messages are turned off (AudioBackendLog) unless `libraryLogs` asks for them,
// so those attempts stay quiet; what they found goes to the engine log at its plain level.
// Meanwhile sources keep time silently, so the game sees clips end as they would have.
//
// Hidden or minimised window: the app calls SetPaused (sounds stop where they are and go on when shown)
// or SetMuted (sounds go on, unheard).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

#include <AL/alc.h>

namespace engine {

class AudioSource;
class AudioClip;

struct AudioConfiguration {
    int sampleRate = 0;                   // Hz; 0 keeps the device's own rate
    int dspBufferSize = 64;               // sample frames mixed per update
    std::string deviceName;               // empty: the system's default output
    float reopenInterval = 1.0f;          // seconds of real time before the first attempt to reopen
    float longestReopenInterval = 16.0f;  // the attempts spread out, twice as long each time, up to this
    bool libraryLogs = false;             // let OpenAL Soft and ALSA write their own messages to stderr
    // Open the output at the end of the first frame rather than at once: opening takes 5-50 ms (more on
    // a sound server than on ALSA), and nothing sounds in the frame that shows the game's first picture.
    // Until then the device behaves as one whose output is missing; clips and sources made meanwhile
    // are uploaded and restored when it opens.
    bool openAfterFirstFrame = false;
};

class AudioDevice final : public EngineModule {
  public:
    using Configuration = AudioConfiguration;

    explicit AudioDevice(Configuration config = {});
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device sources play on; nullptr when none was made.
    static AudioDevice* Current() { return _current; }

    // A device is open and its output connected: sound can be heard (unless paused or muted).
    bool isOpen() const { return _context != nullptr && !_lost; }
    // The configuration in force: the rate and update size OpenAL actually gave while a device is open,
    // else what was asked for. deviceName is the one asked for ("" = default).
    Configuration configuration() const;
    // The name OpenAL reports for the open device; empty when none is open.
    const std::string& deviceName() const { return _openedName; }
    // Applies a new configuration. Playing sounds go on. A different device name reopens the output;
    // otherwise the open device is reset in place. False when no device is open afterwards.
    bool Reset(const Configuration& config);

    void SetPaused(bool paused);
    bool paused() const { return _paused; }
    void SetMuted(bool muted);
    bool muted() const { return _muted; }

    // OpenAL objects may be made and deleted: a context exists, its output connected or not.
    bool hasContext() const { return _context != nullptr; }
    // Asks OpenAL now whether the output is still there.
    bool connected() const;
    // Attempts to reopen a missing or lost output made so far.
    int reopenAttempts() const { return _reopenAttempts; }
    // Times a clip was bound to a pooled source that held another one (or none). OpenAL Soft allocates
    // for every buffer bound, so sources keep their last clip and in steady play this stops growing.
    int64_t bufferBinds() const { return _bufferBinds; }
    // OpenAL sources made on this context so far.
    int sourceCount() const { return static_cast<int>(_sources.size()); }

    void PollEvents() override;
    void EndFrame() override;

    // Sources the pool makes before it lends out idle ones bound to other clips.
    static constexpr int kSourcePoolSize = 64;

  private:
    friend class AudioSource;
    friend class AudioClip;
    friend class AudioStream;
    // An OpenAL source from the pool, set up as a 2D voice; 0 when none can be had. An idle source that
    // last played `buffer` is preferred, so that it plays again without being bound anew.
    unsigned AcquireSource(unsigned buffer = 0);
    // Binds `buffer` to a stopped source unless it holds it already.
    void BindBuffer(unsigned source, unsigned buffer);
    // Back to the pool, still bound to what it played.
    void ReleaseSource(unsigned source);
    // A clip's buffer is about to be deleted: idle sources let go of it.
    void ForgetBuffer(unsigned buffer);
    // Makes the pool's sources; a new 2D source, or 0 when OpenAL has no more.
    void FillPool();
    unsigned NewSource();
    // A source just started; the fallback pause holds it until the device is resumed.
    void OnSourceStarted(unsigned source);

    bool Open(bool reportFailure);
    bool CreateContext(bool reportFailure);
    void TearDown();
    void OnLost();
    void TryReopen();
    void ReadActual();
    void RestoreState();
    std::vector<int> Attributes() const;
    void PauseOutput(bool pause);

    static inline AudioDevice* _current = nullptr;

    Configuration _config;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    bool _lost = false;
    bool _paused = false;
    bool _muted = false;
    bool _failureReported = false;
    bool _openPending = false;             // openAfterFirstFrame, before that frame has ended
    bool _canReopen = false;               // ALC_SOFT_reopen_device
    bool _perSourceDistanceModel = false;  // AL_EXT_source_distance_model
    float _retryTimer = 0;
    float _retryInterval = 0;  // 0: the configuration's
    int _reopenAttempts = 0;
    int _actualRate = 0;
    int _actualUpdateSize = 0;
    std::string _openedName;
    std::vector<unsigned> _sources;  // every OpenAL source made on this context
    // Of those, the ones no voice holds, with the buffer each is still bound to (0: none); the longest
    // idle first.
    struct IdleSource {
        unsigned source = 0;
        unsigned buffer = 0;
    };
    std::vector<IdleSource> _freeSources;
    int64_t _bufferBinds = 0;
    int _poolLimit = kSourcePoolSize;    // fewer when OpenAL gave out before the pool was full
    std::vector<unsigned> _heldByPause;  // sources paused by the fallback pause
    bool _sourceLimitReported = false;
};

}  // namespace engine
