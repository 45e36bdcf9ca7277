/*
 * Runs the command in memory and supplies the stream buffers its tests plug in. RunCommand builds
 * the streams around either the set-up's buffers or local strings, then collects the text after
 * the run. The output buffers have no put area, so their overrides see every write, while the
 * input buffer exposes one chunk at a time.
 */
#include "RunCommand.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <system_error>

namespace tuvek::test {

RunResult RunCommand(const std::vector<std::string>& arguments, const CommandSetUp& setUp) {
    std::istringstream inputText(setUp.input);
    // A caller's buffer takes precedence; the result's output then stays empty because nothing
    // reaches outputText.
    std::istream input(setUp.inputBuffer != nullptr ? setUp.inputBuffer : inputText.rdbuf());
    std::ostringstream outputText;
    std::ostream output(setUp.outputBuffer != nullptr ? setUp.outputBuffer : outputText.rdbuf());
    std::ostringstream errors;
    RollCommand command(input, output, errors,
                        {.localeDecimalPoint = setUp.localeDecimalPoint,
                         .outputToTerminal = setUp.outputToTerminal});
    const int status = command.Run(arguments);
    return {outputText.str(), errors.str(), status};
}

std::size_t TerminalWidth(std::string_view line) {
    std::size_t width = 0;
    for (const char c : line) {
        // Continuation bytes have the form 10xxxxxx and add nothing: E2 88 9E counts 1 for E2 and
        // 0 for the other two.
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return width;
}

FailingOutput::int_type FailingOutput::overflow(int_type) {
    if (error_ != 0) {
        throw std::system_error(error_, std::generic_category(), "write");
    }
    return traits_type::eof();
}

PipeOutput::int_type PipeOutput::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_ += traits_type::to_char_type(c);
    }
    // For eof there is nothing to store, yet the return must differ from eof, which would signal
    // failure.
    return traits_type::not_eof(c);
}

std::streamsize PipeOutput::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
}

int PipeOutput::sync() {
    flushed_ += pending_;
    pending_.clear();
    return 0;
}

ChunkedInput::int_type ChunkedInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Also called on the read that finds the end; next_ then includes any empty chunks skipped.
    if (beforeRead) {
        beforeRead(next_);
    }
    // An empty chunk would read as the end of the input: skip it.
    while (next_ < chunks_.size() && chunks_[next_].empty()) {
        ++next_;
    }
    if (next_ == chunks_.size()) {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return traits_type::eof();
    }
    std::string& chunk = chunks_[next_++];
    // The pointers refer into chunks_ itself, so its strings must stay unchanged while they are
    // being read.
    setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace tuvek::test
