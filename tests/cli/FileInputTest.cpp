#include "FileInput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

namespace tuvek {
namespace {

// A pipe whose ends close with it.
class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe(ends_), 0); }
    ~Pipe() {
        CloseReadEnd();
        CloseWriteEnd();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }
    void CloseReadEnd() { Close(ends_[0]); }
    void CloseWriteEnd() { Close(ends_[1]); }

    // Writes all of `text` and closes the write end, from a thread of its own, so that a
    // text larger than the pipe holds can be read on the calling thread.
    std::thread WriteAndClose(std::string text) {
        return std::thread([this, text = std::move(text)] {
            std::size_t written = 0;
            while (written < text.size()) {
                const ssize_t count =
                    write(WriteEnd(), text.data() + written, text.size() - written);
                if (count <= 0) {
                    break;
                }
                written += static_cast<std::size_t>(count);
            }
            CloseWriteEnd();
        });
    }

private:
    static void Close(int& end) {
        if (end != -1) {
            close(end);
            end = -1;
        }
    }

    int ends_[2] = {-1, -1};
};

std::string ReadAll(int descriptor) {
    FileInput buffer(descriptor);
    std::istream input(&buffer);
    input.exceptions(std::ios::badbit);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
}

// The error with which reading the whole of `descriptor` fails, or 0.
int ReadError(int descriptor) {
    try {
        ReadAll(descriptor);
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    return 0;
}

std::string LinesOf(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(i) + "\t20\t0,12\t63\t100\n";
    }
    return text;
}

TEST(FileInput, ReadsAPipeToItsEnd) {
    Pipe pipe;
    // Several times the buffer and the pipe's capacity.
    const std::string text = LinesOf(20000);
    std::thread writer = pipe.WriteAndClose(text);
    EXPECT_EQ(ReadAll(pipe.ReadEnd()), text);
    writer.join();
}

TEST(FileInput, WaitsForANonBlockingDescriptor) {
    Pipe pipe;
    ASSERT_EQ(fcntl(pipe.ReadEnd(), F_SETFL, fcntl(pipe.ReadEnd(), F_GETFL) | O_NONBLOCK), 0);
    const std::string text = LinesOf(10000);
    std::thread writer = pipe.WriteAndClose(text);
    EXPECT_EQ(ReadAll(pipe.ReadEnd()), text);
    writer.join();
}

TEST(FileInput, ADirectoryIsAReadError) {
    const int directory = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_NE(directory, -1);
    EXPECT_EQ(ReadError(directory), EISDIR);
    close(directory);
}

TEST(FileInput, AFailedReadSetsBadbitNotOnlyEof) {
    const int directory = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_NE(directory, -1);
    FileInput buffer(directory);
    std::istream input(&buffer);
    std::string line;
    std::getline(input, line);
    EXPECT_TRUE(input.bad());
    close(directory);
}

TEST(FileInput, AClosedDescriptorStaysClosedWhenItsNumberIsTakenAgain) {
    Pipe pipe;
    const int number = pipe.ReadEnd();
    pipe.CloseReadEnd();
    FileInput buffer(number);
    // The lowest free number: most likely the one just closed.
    const int other = open("/dev/zero", O_RDONLY);
    ASSERT_NE(other, -1);
    std::istream input(&buffer);
    input.exceptions(std::ios::badbit);
    try {
        input.get();
        ADD_FAILURE() << "read from a closed descriptor";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EBADF);
    }
    close(other);
}

}  // namespace
}  // namespace tuvek
