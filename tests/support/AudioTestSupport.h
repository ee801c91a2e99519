#pragma once
// Pieces the audio tests share: tone clips made in memory, a fixture that owns an engine and an audio
// device and ticks them in step with the wall clock (OpenAL plays in real time), and a log counter.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestSupport.h"

namespace floe::test {

// A sine tone with 5 ms fades; interleaved copies when stereo.
inline engine::AudioClipPtr MakeTone(const std::string& name, float seconds, float frequency = 440,
                                     float amplitude = 0.5f, int channels = 1, int rate = 44100) {
    const int frames = static_cast<int>(seconds * rate);
    const int fade = rate / 200;
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        float env = std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(frames - 1 - i) / fade});
        float v = amplitude * env * std::sin(2.0f * 3.14159265f * frequency * i / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<int16_t>(v * 32767));
    }
    return engine::AudioClip::Create(name, std::move(samples), channels, rate);
}

// Counts what is written to the engine log while it lives.
class LogCounter {
  public:
    LogCounter() {
        _id = engine::Log::Subscribe([this](const engine::LogEvent& e) {
            if (e.kind == engine::LogKind::Warning) ++_warnings;
            if (e.kind == engine::LogKind::Error || e.kind == engine::LogKind::Exception) ++_errors;
            _lines.emplace_back(e.message);
        });
    }
    ~LogCounter() { engine::Log::Unsubscribe(_id); }
    int warnings() const { return _warnings; }
    int errors() const { return _errors; }
    const std::vector<std::string>& lines() const { return _lines; }

  private:
    int _id = 0;
    int _warnings = 0;
    int _errors = 0;
    std::vector<std::string> _lines;
};

// A fresh engine and audio device per test, with one scene object to put sources on.
class AudioFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _device = std::make_unique<engine::AudioDevice>();
        _engine->AddModule(_device.get());
        _object = engine::SceneObject::Create("Audio");
    }
    void TearDown() override {
        _engine->RemoveModule(_device.get());
        EngineFixture::TearDown();  // sources go first: they hand their OpenAL sources back
        _device.reset();
    }

    engine::AudioSource* AddSource(engine::AudioSource::Def def = {}) {
        def.playOnAwake = false;
        return _object->AddComponent<engine::AudioSource>(def);
    }

    // Ticks frames of 10 ms, each after 10 ms of wall time, so the game's clock follows OpenAL's.
    void PlayFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / 0.01f));
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            _engine->Tick(0.01f);
        }
    }

    std::unique_ptr<engine::AudioDevice> _device;
    engine::SceneObject* _object = nullptr;
};

}  // namespace floe::test
