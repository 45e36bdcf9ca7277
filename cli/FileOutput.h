#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

namespace tuvek {

// A write-only stream buffer on an open file descriptor (standard output), which reports a
// failed write with its reason, as the standard streams do not.
//
// A write that fails (a full disk gives ENOSPC, a closed descriptor EBADF, a pipe whose
// reader has gone EPIPE where SIGPIPE is ignored) throws std::system_error with that error
// from overflow or sync, at the first write or after any number of bytes; what was not
// written is dropped. A std::ostream on the buffer then sets badbit, and rethrows the error
// when badbit is among its exceptions():
//
//   FileOutput buffer(STDOUT_FILENO);
//   std::ostream output(&buffer);
//   output.exceptions(std::ios::badbit);
//   output << "258.836\n";
//   output.flush();   // throws std::system_error(ENOSPC) for tuvek-roll >/dev/full.
//
// The text goes out in blocks of kBufferBytes, and whenever it is flushed; what is still
// held when the buffer is destroyed is lost, so the owner flushes first. Interrupted and
// partial writes are carried on; a descriptor in non-blocking mode is waited for.
class FileOutput : public std::streambuf {
public:
    static constexpr std::size_t kBufferBytes = 8192;

    // Takes the descriptor as it is now: a descriptor that is closed stays reported as
    // closed (EBADF), even where the number is later given to another file.
    explicit FileOutput(int descriptor);

    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes what the buffer holds and empties it; throws std::system_error on failure.
    void WritePending();

    int descriptor_;
    int closedError_ = 0;
    std::array<char, kBufferBytes> buffer_{};
};

}  // namespace tuvek
