#include "engine/platform/BackgroundFileWriter.h"

#include <system_error>

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__)
constexpr bool kThreaded = false;
#else
constexpr bool kThreaded = true;
#endif
}  // namespace

BackgroundFileWriter::BackgroundFileWriter() {
    if (!kThreaded) return;
    try {
        _thread = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        // No thread to be had: every write happens at once instead.
    }
}

BackgroundFileWriter::~BackgroundFileWriter() {
    if (!_thread.joinable()) return;
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void BackgroundFileWriter::Write(const std::string& path, std::string_view text) {
    if (!_thread.joinable()) {
        FileResult r = FileIO::WriteTextAtomically(path, text);
        std::lock_guard lock(_mutex);
        ++_finished;
        if (!r.ok && !_failure) _failure = std::move(r);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _queuedPath.assign(path);
        _queuedText.assign(text);
        _queued = true;
    }
    _wake.notify_one();
}

void BackgroundFileWriter::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_queued && !_writing; });
}

std::optional<FileResult> BackgroundFileWriter::TakeFailure() {
    std::lock_guard lock(_mutex);
    std::optional<FileResult> failure = std::move(_failure);
    _failure.reset();
    return failure;
}

long BackgroundFileWriter::finished() const {
    std::lock_guard lock(_mutex);
    return _finished;
}

void BackgroundFileWriter::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _queued || _stop; });
        // What was asked for is written before the thread ends.
        if (!_queued) return;
        _path.swap(_queuedPath);
        _text.swap(_queuedText);
        _queued = false;
        _writing = true;
        lock.unlock();
        FileResult r = FileIO::WriteTextAtomically(_path, _text);
        lock.lock();
        _writing = false;
        ++_finished;
        if (!r.ok && !_failure) _failure = std::move(r);
        if (!_queued) _idle.notify_all();
    }
}

}  // namespace engine
