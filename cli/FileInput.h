#pragma once

#include <array>
#include <streambuf>

namespace tuvek {

// A read-only stream buffer on an open file descriptor (standard input), which reports a
// failed read instead of taking it for the end of the input as the standard streams do.
//
// A read that fails (reading a directory gives EISDIR, a closed descriptor EBADF, a failing
// device EIO) throws std::system_error with that error from underflow, at the start of the
// input or after any number of bytes. A std::istream on the buffer then sets badbit, and
// rethrows the error when badbit is among its exceptions():
//
//   FileInput buffer(STDIN_FILENO);
//   std::istream input(&buffer);
//   input.exceptions(std::ios::badbit);
//   std::getline(input, line);   // throws std::system_error(EISDIR) for tuvek-roll < .
//
// Interrupted reads are repeated; a descriptor in non-blocking mode is waited for.
class FileInput : public std::streambuf {
public:
    // Takes the descriptor as it is now: a descriptor that is closed stays reported as
    // closed (EBADF), even where the number is later given to another file.
    explicit FileInput(int descriptor);

    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

protected:
    int_type underflow() override;

private:
    int descriptor_;
    int closedError_ = 0;
    std::array<char, 65536> buffer_{};
};

}  // namespace tuvek
