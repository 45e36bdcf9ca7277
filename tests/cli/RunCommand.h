#pragma once

// The scaffolding of the command's tests: one call runs RollCommand on given arguments,
// input and surroundings and gives back what it wrote and its status; and stream buffers
// that stand in for a full disk, a buffered pipe, and input that comes in pieces or fails.

#include <exception>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "RollCommand.h"

namespace tuvek::test {

// Everything about a run but its arguments.
struct CommandSetUp {
    std::string input{};                   // standard input
    std::string localeDecimalPoint = ",";  // as the user's locale gives it
    bool outputToTerminal = false;
    std::streambuf* inputBuffer = nullptr;   // read instead of `input`
    std::streambuf* outputBuffer = nullptr;  // written instead of the result's output
};

struct RunResult {
    std::string output;  // empty when the set-up gave an output buffer
    std::string errors;
    int status;
};

RunResult RunCommand(const std::vector<std::string>& arguments, const CommandSetUp& setUp = {});

// The columns that a line of UTF-8 takes on a terminal: each multi-byte character (the
// infinity sign) counts once.
//   TerminalWidth("\xE2\x88\x9E m")   3
std::size_t TerminalWidth(std::string_view line);

// An output that refuses every byte, as a full disk does: silently, as a stream buffer that
// gives no reason, or, given an error number, by throwing std::system_error with it, as
// FileOutput does.
class FailingOutput : public std::streambuf {
public:
    explicit FailingOutput(int error = 0) : error_(error) {}

protected:
    int_type overflow(int_type) override;

private:
    int error_;
};

// An output that holds what is written until it is flushed, as the pipe or file behind a
// buffered stream does: Flushed() is what a reader at the other end has received.
class PipeOutput : public std::streambuf {
public:
    const std::string& Flushed() const { return flushed_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::string pending_;
    std::string flushed_;
};

// An input that hands out its chunks one read at a time, then ends, or throws `failure`
// if one is given (a read error, say, or memory run out). Before each read it calls
// `beforeRead` with the number of chunks already handed out.
class ChunkedInput : public std::streambuf {
public:
    explicit ChunkedInput(std::vector<std::string> chunks, std::exception_ptr failure = nullptr)
        : chunks_(std::move(chunks)), failure_(std::move(failure)) {}

    std::function<void(std::size_t chunksRead)> beforeRead;

protected:
    int_type underflow() override;

private:
    std::vector<std::string> chunks_;
    std::exception_ptr failure_;
    std::size_t next_ = 0;
};

}  // namespace tuvek::test
