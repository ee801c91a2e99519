#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/audio/AudioBackendLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// ALC_SOFT_reopen_device came after the headers this is built with; it is looked up at run time.
using ReopenDeviceFn = ALCboolean(ALC_APIENTRY*)(ALCdevice*, const ALCchar*, const ALCint*);

struct Extensions {
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    LPALCRESETDEVICESOFT reset = nullptr;
    ReopenDeviceFn reopen = nullptr;
};
Extensions g_ext;

template <class Fn>
Fn Lookup(ALCdevice* device, const char* extension, const char* function) {
    if (!alcIsExtensionPresent(device, extension)) return nullptr;
    return reinterpret_cast<Fn>(alcGetProcAddress(device, function));
}

// OpenAL Soft reads its configuration once per process, on the first call into it, and takes the update
// size only from there. Unless the player points ALSOFT_CONF at a file of their own, that first call is
// handed a small one naming our period size; it is removed again once read.
class FirstOpenConfig {
  public:
    explicit FirstOpenConfig(int periodSize) {
        static bool done = false;
        if (done) return;
        done = true;
        if (std::getenv("ALSOFT_CONF")) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "floefight-alsoft-XXXXXX").string();
        int fd = mkstemp(pattern.data());
        if (fd < 0) return;
        std::string text = fmt::format("[general]\nperiod_size = {}\n", periodSize);
        bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        _path = pattern;
        if (written) setenv("ALSOFT_CONF", _path.c_str(), 1);
    }
    ~FirstOpenConfig() {
        if (_path.empty()) return;
        unsetenv("ALSOFT_CONF");
        std::error_code ec;
        std::filesystem::remove(_path, ec);
    }

  private:
    std::string _path;
};

// OpenAL Soft 1.19 reports a device it could not open as "Out of Memory" or "Invalid Value": the
// code is kept for the developer's log, the player is told plainly that there is no output.
std::string AlcErrorCode(ALCdevice* device) {
    ALCenum error = alcGetError(device);
    return error == ALC_NO_ERROR ? "no error code" : fmt::format("ALC error {:#x}", error);
}

// The one line a player sees about audio when there is none to be had.
constexpr const char* kNoOutputWarning = "no audio output device; the game runs silent";

}  // namespace

AudioDevice::AudioDevice(Configuration config) : _config(std::move(config)) {
    if (_current) {
        Log::Warning("AudioDevice: one is open already; this second one stays silent");
        return;
    }
    _current = this;
    if (!(_config.longestReopenInterval >= _config.reopenInterval))
        _config.longestReopenInterval = _config.reopenInterval;
    AudioBackendLog::Configure(_config.libraryLogs);
    // Room for as many sources as a game plays at once, so that a new voice mid-run allocates nothing.
    _sources.reserve(kSourcePoolSize);
    _freeSources.reserve(kSourcePoolSize);
    _heldByPause.reserve(kSourcePoolSize);
    if (_config.openAfterFirstFrame)
        _openPending = true;
    else
        Open(true);
}

AudioDevice::~AudioDevice() {
    if (_current != this) return;
    TearDown();
    _current = nullptr;
}

AudioDevice::Configuration AudioDevice::configuration() const {
    Configuration c = _config;
    if (isOpen()) {
        c.sampleRate = _actualRate;
        c.dspBufferSize = _actualUpdateSize;
    }
    return c;
}

std::vector<int> AudioDevice::Attributes() const {
    int rate = _config.sampleRate;
    if (rate <= 0 && _device) alcGetIntegerv(_device, ALC_FREQUENCY, 1, &rate);
    if (rate <= 0) rate = 44100;
    std::vector<int> attributes;
    attributes.reserve(5);
    if (_config.sampleRate > 0) {
        attributes.push_back(ALC_FREQUENCY);
        attributes.push_back(_config.sampleRate);
    }
    if (_config.dspBufferSize > 0) {
        attributes.push_back(ALC_REFRESH);
        attributes.push_back(std::max(1, rate / _config.dspBufferSize));
    }
    attributes.push_back(0);
    return attributes;
}

bool AudioDevice::Open(bool reportFailure) {
    {
        FirstOpenConfig firstOpen(_config.dspBufferSize);
        _device = alcOpenDevice(_config.deviceName.empty() ? nullptr : _config.deviceName.c_str());
    }
    if (!_device) {
        const std::string code = AlcErrorCode(nullptr);
        if (reportFailure && !_failureReported) {
            _failureReported = true;
            Log::Info(fmt::format(
                "AudioDevice: OpenAL could not open {} ({})",
                _config.deviceName.empty() ? "the default output" : "\"" + _config.deviceName + "\"", code));
            Log::Warning(kNoOutputWarning);
        }
        return false;
    }
    if (!CreateContext(reportFailure)) {
        alcCloseDevice(_device);
        _device = nullptr;
        return false;
    }
    return true;
}

bool AudioDevice::CreateContext(bool reportFailure) {
    std::vector<int> attributes = Attributes();
    _context = alcCreateContext(_device, attributes.data());
    // An OpenAL that takes no mixing hints (the browser's, over Web Audio, refuses ALC_REFRESH) still
    // plays with its own defaults.
    if (!_context && attributes.size() > 1) {
        Log::Info(
            fmt::format("AudioDevice: OpenAL refused the output's rate and buffer size ({}); trying its "
                        "defaults",
                        AlcErrorCode(_device)));
        const int none[] = {0};
        _context = alcCreateContext(_device, none);
    }
    if (!_context || !alcMakeContextCurrent(_context)) {
        if (reportFailure && !_failureReported) {
            _failureReported = true;
            Log::Info(fmt::format("AudioDevice: OpenAL opened an output but could not start on it ({})",
                                  AlcErrorCode(_device)));
            Log::Warning(kNoOutputWarning);
        }
        if (_context) alcDestroyContext(_context);
        _context = nullptr;
        return false;
    }
    g_ext.pause = Lookup<LPALCDEVICEPAUSESOFT>(_device, "ALC_SOFT_pause_device", "alcDevicePauseSOFT");
    g_ext.resume = Lookup<LPALCDEVICERESUMESOFT>(_device, "ALC_SOFT_pause_device", "alcDeviceResumeSOFT");
    if (!g_ext.pause || !g_ext.resume) g_ext.pause = nullptr, g_ext.resume = nullptr;
    g_ext.reset = Lookup<LPALCRESETDEVICESOFT>(_device, "ALC_SOFT_HRTF", "alcResetDeviceSOFT");
    g_ext.reopen = Lookup<ReopenDeviceFn>(_device, "ALC_SOFT_reopen_device", "alcReopenDeviceSOFT");
    _canReopen = g_ext.reopen != nullptr;
    _perSourceDistanceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    if (_perSourceDistanceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
    const ALCchar* name = alcGetString(_device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name || !*name) name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
    _openedName = name ? name : "";
    _lost = false;
    _failureReported = false;
    _retryInterval = _config.reopenInterval;
    ReadActual();
    RestoreState();
    Log::Info(fmt::format("AudioDevice: playing on \"{}\" at {} Hz, {} frames per update", _openedName,
                          _actualRate, _actualUpdateSize));
    FillPool();
    AudioClip::UploadAll();
    AudioSource::RestoreAll();
    return true;
}

void AudioDevice::FillPool() {
    // Made at once: OpenAL Soft allocates as it makes a source, which a sound mid-run must not wait for.
    while (static_cast<int>(_sources.size()) < _poolLimit) {
        const unsigned source = NewSource();
        if (!source) break;
        _freeSources.push_back({source, 0});
    }
}

void AudioDevice::ReadActual() {
    ALCint rate = 0;
    ALCint refresh = 0;
    alcGetIntegerv(_device, ALC_FREQUENCY, 1, &rate);
    alcGetIntegerv(_device, ALC_REFRESH, 1, &refresh);
    _actualRate = rate;
    _actualUpdateSize = refresh > 0 ? static_cast<int>(std::lround(static_cast<double>(rate) / refresh)) : 0;
}

void AudioDevice::RestoreState() {
    alListenerf(AL_GAIN, _muted ? 0.0f : 1.0f);
    _heldByPause.clear();
    if (_paused) PauseOutput(true);
}

void AudioDevice::TearDown() {
    // Voices forget their OpenAL sources first and keep time on their own.
    AudioSource::DetachAll();
    if (_context) {
        if (!_sources.empty()) alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
        AudioClip::ReleaseAll();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        _context = nullptr;
    }
    _sources.clear();
    _freeSources.clear();
    _poolLimit = kSourcePoolSize;
    _heldByPause.clear();
    if (_device) alcCloseDevice(_device);
    _device = nullptr;
    _openedName.clear();
    _actualRate = 0;
    _actualUpdateSize = 0;
}

bool AudioDevice::connected() const {
    if (!_device) return false;
    ALCint connected = 1;
    alcGetIntegerv(_device, ALC_CONNECTED, 1, &connected);
    return connected != 0;
}

void AudioDevice::OnLost() {
    Log::Warning(fmt::format(
        "AudioDevice: the audio output \"{}\" was lost; reopening it when one is available", _openedName));
    _lost = true;
    _retryTimer = 0;
    _retryInterval = _config.reopenInterval;
    // With ALC_SOFT_reopen_device the context, buffers and sources stay; otherwise everything goes.
    if (!_canReopen) TearDown();
}

void AudioDevice::TryReopen() {
    if (_context && _canReopen) {
        std::vector<int> attributes = Attributes();
        const char* name = _config.deviceName.empty() ? nullptr : _config.deviceName.c_str();
        if (!g_ext.reopen(_device, name, attributes.data()) || !connected()) return;
        _lost = false;
        ReadActual();
        RestoreState();
        Log::Info(fmt::format("AudioDevice: the audio output is back at {} Hz, {} frames per update",
                              _actualRate, _actualUpdateSize));
        AudioSource::RestoreAll();
        return;
    }
    if (_context) TearDown();
    Open(false);
}

void AudioDevice::EndFrame() {
    if (!_openPending || _current != this) return;
    _openPending = false;
    Open(true);
}

void AudioDevice::PollEvents() {
    if (_current != this || _openPending) return;
    if (isOpen()) {
        if (!connected()) OnLost();
        return;
    }
    const float interval = _retryInterval > 0 ? _retryInterval : _config.reopenInterval;
    _retryTimer += Time::unscaledDeltaTime();
    if (_retryTimer < interval) return;
    _retryTimer = 0;
    ++_reopenAttempts;
    TryReopen();
    // Each attempt costs the sound library a search of the machine's outputs: ask less and less often.
    if (!isOpen()) _retryInterval = std::min(interval * 2, _config.longestReopenInterval);
}

bool AudioDevice::Reset(const Configuration& config) {
    if (_current != this) return false;
    const Configuration old = _config;
    _config = config;
    _openPending = false;  // opened now, with the new configuration
    if (!(_config.reopenInterval > 0)) _config.reopenInterval = 1.0f;
    if (!(_config.longestReopenInterval >= _config.reopenInterval))
        _config.longestReopenInterval = _config.reopenInterval;
    if (!_context || _config.deviceName != old.deviceName) {
        // A missing output already said so; asking again for the same one must not say it twice.
        if (_config.deviceName != old.deviceName) {
            _failureReported = false;
            _retryInterval = _config.reopenInterval;
        }
        TearDown();
        _lost = false;
        _retryTimer = 0;
        return Open(true);
    }
    _retryInterval = _config.reopenInterval;
    if (_lost) return false;
    const bool sameRate = _config.sampleRate <= 0 || _config.sampleRate == _actualRate;
    const bool sameSize = _config.dspBufferSize <= 0 || _config.dspBufferSize == _actualUpdateSize;
    if (sameRate && sameSize) return true;
    if (g_ext.reset) {
        std::vector<int> attributes = Attributes();
        if (!g_ext.reset(_device, attributes.data()))
            Log::Warning("AudioDevice: OpenAL refused the new audio configuration; the old one stays");
        ReadActual();
        Log::Info(
            fmt::format("AudioDevice: reset to {} Hz, {} frames per update (asked for {} Hz, {} frames)",
                        _actualRate, _actualUpdateSize, _config.sampleRate, _config.dspBufferSize));
    }
    return isOpen();
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (hasContext()) PauseOutput(paused);
}

void AudioDevice::PauseOutput(bool pause) {
    if (g_ext.pause) {
        pause ? g_ext.pause(_device) : g_ext.resume(_device);
        return;
    }
    // Without ALC_SOFT_pause_device each playing source is held and let go again.
    if (pause) {
        for (unsigned s : _sources) {
            ALint state = AL_STOPPED;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(s);
                _heldByPause.push_back(s);
            }
        }
    } else {
        for (unsigned s : _heldByPause)
            alSourcePlay(s);
        _heldByPause.clear();
    }
}

void AudioDevice::OnSourceStarted(unsigned source) {
    if (_paused && !g_ext.pause && hasContext()) {
        alSourcePause(source);
        _heldByPause.push_back(source);
    }
}

void AudioDevice::SetMuted(bool muted) {
    _muted = muted;
    if (hasContext()) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

unsigned AudioDevice::AcquireSource(unsigned buffer) {
    if (!hasContext()) return 0;
    auto idle = _freeSources.end();
    if (buffer)
        idle = std::find_if(_freeSources.begin(), _freeSources.end(),
                            [buffer](const IdleSource& s) { return s.buffer == buffer; });
    // Of the sources holding no clip, the one given back last: the sources in use stay few.
    if (idle == _freeSources.end()) {
        auto unbound = std::find_if(_freeSources.rbegin(), _freeSources.rend(),
                                    [](const IdleSource& s) { return s.buffer == 0; });
        if (unbound != _freeSources.rend()) idle = std::prev(unbound.base());
    }
    // A new source while the pool has room, so that each clip keeps sources of its own; past that the
    // longest idle one is bound anew.
    const bool grow = idle == _freeSources.end() && static_cast<int>(_sources.size()) < _poolLimit;
    if (!grow && idle == _freeSources.end() && !_freeSources.empty()) idle = _freeSources.begin();
    if (idle != _freeSources.end()) {
        const unsigned source = idle->source;
        _freeSources.erase(idle);
        return source;
    }
    const unsigned source = NewSource();
    if (!source) {
        if (!_freeSources.empty()) {
            const unsigned idleSource = _freeSources.front().source;
            _freeSources.erase(_freeSources.begin());
            return idleSource;
        }
        if (!_sourceLimitReported) {
            _sourceLimitReported = true;
            Log::Warning(
                fmt::format("AudioDevice: OpenAL has no more sources ({} in use); more sounds stay silent",
                            _sources.size()));
        }
        return 0;
    }
    return source;
}

unsigned AudioDevice::NewSource() {
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // OpenAL has fewer sources than the pool would hold: idle ones are bound anew from here on.
        _poolLimit = static_cast<int>(_sources.size());
        return 0;
    }
    _sources.push_back(source);
    // Sources are 2D: at the listener, never attenuated or panned by distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    ALfloat limit = 1.0f;
    alGetFloatv(AL_GAIN_LIMIT_SOFT, &limit);
    if (alGetError() == AL_NO_ERROR && limit > 1.0f) alSourcef(source, AL_MAX_GAIN, limit);
    return source;
}

void AudioDevice::BindBuffer(unsigned source, unsigned buffer) {
    if (!source || !hasContext()) return;
    ALint bound = 0;
    alGetSourcei(source, AL_BUFFER, &bound);
    if (static_cast<unsigned>(bound) == buffer) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (buffer) ++_bufferBinds;
}

void AudioDevice::ReleaseSource(unsigned source) {
    if (!source || !hasContext()) return;
    alSourceStop(source);
    ALint bound = 0;
    alGetSourcei(source, AL_BUFFER, &bound);
    _heldByPause.erase(std::remove(_heldByPause.begin(), _heldByPause.end(), source), _heldByPause.end());
    _freeSources.push_back({source, static_cast<unsigned>(bound)});
}

void AudioDevice::ForgetBuffer(unsigned buffer) {
    if (!buffer || !hasContext()) return;
    for (IdleSource& s : _freeSources) {
        if (s.buffer != buffer) continue;
        alSourcei(s.source, AL_BUFFER, 0);
        s.buffer = 0;
    }
}

}  // namespace engine
