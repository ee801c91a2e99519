#pragma once
// Writes a file atomically (FileIO::WriteTextAtomically) on a thread of its own, so that the disk's
// syncs, a few milliseconds on a busy disk, never hold up a frame. One write at a time; a write asked
// for while another waits its turn replaces the waiting one, as the newer text holds all the older
// did. Without threads (the browser build) each write happens at once, in the caller's thread.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/FileIO.h"

namespace engine {

class BackgroundFileWriter {
  public:
    BackgroundFileWriter();
    // Finishes what was asked for, then ends the thread.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Queues `text` for `path`. The text is copied into kept buffers: nothing is allocated once they are
    // as large as the file.
    void Write(const std::string& path, std::string_view text);
    // Returns when nothing is queued or being written.
    void Wait();
    // The first failure among the writes finished since the last call, if one failed.
    std::optional<FileResult> TakeFailure();
    // Writes finished so far, for tests.
    long finished() const;

  private:
    void Loop();

    mutable std::mutex _mutex;
    std::condition_variable _wake;  // a write queued, or the end
    std::condition_variable _idle;  // nothing queued or being written
    std::string _queuedPath, _queuedText;
    std::string _path, _text;  // what the thread writes, outside the lock
    bool _queued = false;
    bool _writing = false;
    bool _stop = false;
    std::optional<FileResult> _failure;
    long _finished = 0;
    std::thread _thread;
};

}  // namespace engine
