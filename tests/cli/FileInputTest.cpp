/*
 * Reads pipes, directories and closed descriptors through a FileInput placed under a std::istream.
 * The pipe tests write from a second thread while the main thread reads, and join it only after
 * the end has been reached. The error tests look for the errno value inside the std::system_error
 * that the buffer throws.
 */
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

#include "Pipe.h"

namespace tuvek {
namespace {

using test::Pipe;

std::string ReadAll(int descriptor) {
    FileInput buffer(descriptor);
    std::istream input(&buffer);
    input.exceptions(std::ios::badbit);
    // The iterators work on the buffer directly, so white space is kept and an exception from the
    // buffer goes straight to the caller.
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
        // The running number makes each line different, so a lost, repeated or swapped block shows
        // in the comparison.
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
    // No exception mask is set here, so getline catches what the buffer throws and keeps it as
    // badbit.
    EXPECT_TRUE(input.bad());
    close(directory);
}

TEST(FileInput, AClosedDescriptorStaysClosedWhenItsNumberIsTakenAgain) {
    Pipe pipe;
    const int number = pipe.ReadEnd();
    pipe.CloseReadEnd();
    // Built after the close but before the number is taken again. Reading /dev/zero would succeed,
    // so EBADF shows that the buffer remembers the state it found.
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
