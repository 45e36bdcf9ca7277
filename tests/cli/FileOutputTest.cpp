#include "FileOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include "Pipe.h"

namespace tuvek {
namespace {

using test::Pipe;

std::string LinesOf(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(i) + "\t4108,5\t749,0\t43,14\n";
    }
    return text;
}

// Writes `text` line by line through a FileOutput on `descriptor` and flushes it.
void WriteLines(int descriptor, const std::string& text) {
    FileOutput buffer(descriptor);
    std::ostream output(&buffer);
    output.exceptions(std::ios::badbit);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start) + 1;
        output << std::string_view(text).substr(start, end - start);
        start = end;
    }
    output.flush();
}

// What a reader at the other end of a pipe receives of `text` written line by line, the
// write end in non-blocking mode or not.
std::string ThroughAPipe(const std::string& text, bool nonBlocking) {
    Pipe pipe;
    if (nonBlocking) {
        EXPECT_EQ(fcntl(pipe.WriteEnd(), F_SETFL, fcntl(pipe.WriteEnd(), F_GETFL) | O_NONBLOCK), 0);
    }
    std::string received;
    std::thread reader = pipe.ReadToTheEnd(received);
    WriteLines(pipe.WriteEnd(), text);
    pipe.CloseWriteEnd();
    reader.join();
    return received;
}

TEST(FileOutput, WritesAPipeInFull) {
    // Several times the buffer and the pipe's capacity.
    const std::string text = LinesOf(20000);
    EXPECT_EQ(ThroughAPipe(text, false), text);
}

TEST(FileOutput, WaitsForANonBlockingDescriptor) {
    const std::string text = LinesOf(20000);
    EXPECT_EQ(ThroughAPipe(text, true), text);
}

TEST(FileOutput, HoldsAShortTextUntilFlushed) {
    Pipe pipe;
    ASSERT_EQ(fcntl(pipe.ReadEnd(), F_SETFL, fcntl(pipe.ReadEnd(), F_GETFL) | O_NONBLOCK), 0);
    FileOutput buffer(pipe.WriteEnd());
    std::ostream output(&buffer);
    output << std::string(FileOutput::kBufferBytes, 'x');
    char byte = 0;
    EXPECT_EQ(read(pipe.ReadEnd(), &byte, 1), -1);
    output.flush();
    EXPECT_EQ(read(pipe.ReadEnd(), &byte, 1), 1);
}

// Ignores SIGPIPE for as long as it lives, so that a write into a pipe without a reader
// fails with EPIPE instead of ending the process.
class SigpipeIgnored {
public:
    SigpipeIgnored() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~SigpipeIgnored() { std::signal(SIGPIPE, previous_); }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

private:
    void (*previous_)(int);
};

struct WriteErrorCase {
    const char* name;
    // Gives a descriptor of its own to write to, from `pipe` or not.
    std::function<int(Pipe& pipe)> open;
    int error;
};

void PrintTo(const WriteErrorCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

const WriteErrorCase kWriteErrors[] = {
    {"FullDevice", [](Pipe&) { return open("/dev/full", O_WRONLY); }, ENOSPC},
    {"ReadOnlyDescriptor", [](Pipe&) { return open("/dev/null", O_RDONLY); }, EBADF},
    {"PipeWithoutReader",
     [](Pipe& pipe) {
         pipe.CloseReadEnd();
         return dup(pipe.WriteEnd());
     },
     EPIPE},
};

class FileOutputErrors : public testing::TestWithParam<WriteErrorCase> {};

// The error comes out of the flush of a short text, and out of the write itself of one
// longer than the buffer.
TEST_P(FileOutputErrors, ThrowTheirReason) {
    const SigpipeIgnored sigpipeIgnored;
    for (const std::size_t size : {std::size_t{10}, FileOutput::kBufferBytes * 3}) {
        SCOPED_TRACE(size);
        Pipe pipe;
        const int descriptor = GetParam().open(pipe);
        ASSERT_NE(descriptor, -1);
        FileOutput buffer(descriptor);
        std::ostream output(&buffer);
        output.exceptions(std::ios::badbit);
        try {
            output << std::string(size, 'x');
            output.flush();
            ADD_FAILURE() << "the write did not fail";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), GetParam().error);
        }
        EXPECT_TRUE(output.bad());
        close(descriptor);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FileOutputErrors, testing::ValuesIn(kWriteErrors),
                         [](const testing::TestParamInfo<WriteErrorCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FileOutput, AClosedDescriptorStaysClosedWhenItsNumberIsTakenAgain) {
    Pipe other;
    int number = -1;
    {
        const Pipe closed;
        number = closed.WriteEnd();
    }
    FileOutput buffer(number);
    // The number now writes into the other pipe.
    ASSERT_EQ(dup2(other.WriteEnd(), number), number);
    std::string received;
    std::thread reader = other.ReadToTheEnd(received);
    std::ostream output(&buffer);
    output.exceptions(std::ios::badbit);
    try {
        output << "258,836\n";
        output.flush();
        ADD_FAILURE() << "wrote to a closed descriptor";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EBADF);
    }
    close(number);
    other.CloseWriteEnd();
    reader.join();
    EXPECT_EQ(received, "");
}

}  // namespace
}  // namespace tuvek
