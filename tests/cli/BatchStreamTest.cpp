// Lines on standard input as the streams behind it deliver them: read errors at any point,
// memory running out, lines of any length, and when the answers reach the reader.
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "RunCommand.h"

namespace tuvek {
namespace {

using test::ChunkedInput;
using test::PipeOutput;
using test::RunCommand;
using test::RunResult;

// A valid line: five fields separated by tabs, with decimal commas. It must stay defined above
// kReadErrors, which copies it while the statics are initialised in order.
const std::string kLine = "200\t20\t0,12\t63\t100\n";
// The answer to kLine, line end included, so that repeating it gives the whole expected output.
const std::string kAnswer = "258,836\t4108,5\t749,0\t43,14\n";

// Holds the exception without throwing it, for the input to raise once its chunks are used up. The
// generic category turns the errno value into the system's wording, such as "Is a directory".
std::exception_ptr ReadError(int error) {
    return std::make_exception_ptr(std::system_error(error, std::generic_category(), "read"));
}

struct ReadErrorCase {
    const char* name;
    std::vector<std::string> chunks;  // what is read before the error
    int error;
    std::string expectedOutput;
    std::string expectedErrors;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ReadErrorCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

// clang-format off
const ReadErrorCase kReadErrors[] = {
    {"DirectoryAtTheStart", {}, EISDIR, "", "tuvek-roll: cannot read the input: Is a directory\n"},
    {"ClosedAtTheStart", {}, EBADF, "", "tuvek-roll: cannot read the input: Bad file descriptor\n"},
    {"AfterTwoLines", {kLine, kLine}, EIO, kAnswer + kAnswer,
     "tuvek-roll: cannot read the input: Input/output error\n"},
    {"InTheMiddleOfALine", {kLine + "200\t20\t0,"}, EIO, kAnswer,
     "tuvek-roll: cannot read the input: Input/output error\n"},
    {"AfterAShortLine", {kLine, "200\t20\n"}, EIO, kAnswer + "\n",
     "tuvek-roll: line 2: expected 5 fields separated by tabs, found 2\n"
     "tuvek-roll: cannot read the input: Input/output error\n"},
    {"WhileSkippingALongLine", {kLine, std::string(RollCommand::kMaxLineBytes + 10, ' ')}, EIO,
     kAnswer, "tuvek-roll: cannot read the input: Input/output error\n"},
};
// clang-format on

class ReadErrorTable : public testing::TestWithParam<ReadErrorCase> {};

// Complete lines read before the error keep their answers, and the status is 1 all the same. A
// line cut off by the error gets neither an answer nor a message of its own, even while an
// overlong one is being skipped. A short line that was complete still has its empty output line
// and its message.
TEST_P(ReadErrorTable, NamedAfterTheLinesAlreadyAnswered) {
    const ReadErrorCase& testCase = GetParam();
    ChunkedInput input(testCase.chunks, ReadError(testCase.error));
    const RunResult result = RunCommand({}, {.inputBuffer = &input});
    EXPECT_EQ(result.output, testCase.expectedOutput);
    EXPECT_EQ(result.errors, testCase.expectedErrors);
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadErrorTable, testing::ValuesIn(kReadErrors),
                         [](const testing::TestParamInfo<ReadErrorCase>& info) {
                             // GoogleTest appends this to the test's name, so the names in the
                             // table must be unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The same path as a read error, but bad_alloc has its own message, without "cannot read the
// input".
TEST(BatchStream, OutOfMemoryEndsTheRunWithAMessage) {
    ChunkedInput input({kLine, kLine}, std::make_exception_ptr(std::bad_alloc()));
    const RunResult result = RunCommand({}, {.inputBuffer = &input});
    EXPECT_EQ(result.output, kAnswer + kAnswer);
    EXPECT_EQ(result.errors, "tuvek-roll: out of memory\n");
    EXPECT_EQ(result.status, 1);
}

// A field of 100 MB of blanks is refused as it streams past, and the next line is answered.
TEST(BatchStream, HugeFieldIsSkippedUnread) {
    const std::string blanks(1 << 20, ' ');
    // The long line starts in one chunk and runs through the next hundred, so its length can't be
    // judged from a single read.
    std::vector<std::string> chunks = {kLine, "1\t2\t3\t4\t"};
    chunks.insert(chunks.end(), 100, blanks);
    // The line end and the next valid line share a chunk: skipping has to stop right after the
    // line end, or the last answer would be lost.
    chunks.push_back("\n" + kLine);
    ChunkedInput input(chunks);
    const RunResult result = RunCommand({}, {.inputBuffer = &input});
    EXPECT_EQ(result.output, kAnswer + "\n" + kAnswer);
    EXPECT_EQ(result.errors, "tuvek-roll: line 2: longer than 65536 bytes\n");
    EXPECT_EQ(result.status, 1);
}

// What a reader at the other end of the output has received each time the command reads
// another line, and at the end.
struct Delivery {
    // Each entry holds everything received so far, not just what is new since the last read.
    std::vector<std::string> beforeEachRead;
    std::string atTheEnd;
    int status;
};

Delivery Deliver(const std::vector<std::string>& arguments, bool outputToTerminal) {
    ChunkedInput input({kLine, kLine, kLine});
    PipeOutput output;
    Delivery delivery;
    // Runs before the command gets its next chunk. Three chunks and the read that finds the end
    // make four entries.
    input.beforeRead = [&](std::size_t) { delivery.beforeEachRead.push_back(output.Flushed()); };
    delivery.status = RunCommand(arguments, {.outputToTerminal = outputToTerminal,
                                             .inputBuffer = &input,
                                             .outputBuffer = &output})
                          .status;
    // Taken after the command has returned, so it includes what was written out on finishing.
    delivery.atTheEnd = output.Flushed();
    return delivery;
}

TEST(BatchOutput, IntoAFileOrPipeIsWrittenInBlocks) {
    const Delivery delivery = Deliver({}, false);
    EXPECT_EQ(delivery.status, 0);
    // Three answers are 81 bytes, too few to fill a block, so nothing arrives even before the read
    // that finds the end.
    EXPECT_EQ(delivery.beforeEachRead, std::vector<std::string>(4, ""));
    EXPECT_EQ(delivery.atTheEnd, kAnswer + kAnswer + kAnswer);
}

TEST(BatchOutput, LineBufferedAnswersEachLineBeforeReadingOn) {
    const Delivery delivery = Deliver({"--line-buffered"}, false);
    EXPECT_EQ(delivery.status, 0);
    // Entry n holds n answers, counting from 0: a program that waits for each answer before
    // sending its next line would otherwise hang. The extra parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(delivery.beforeEachRead, (std::vector<std::string>{"", kAnswer, kAnswer + kAnswer,
                                                                 kAnswer + kAnswer + kAnswer}));
    EXPECT_EQ(delivery.atTheEnd, kAnswer + kAnswer + kAnswer);
}

// A terminal gets the same delivery as --line-buffered without the option being given.
TEST(BatchOutput, TerminalAnswersEachLineBeforeReadingOn) {
    const Delivery delivery = Deliver({}, true);
    EXPECT_EQ(delivery.status, 0);
    EXPECT_EQ(delivery.beforeEachRead, (std::vector<std::string>{"", kAnswer, kAnswer + kAnswer,
                                                                 kAnswer + kAnswer + kAnswer}));
}

}  // namespace
}  // namespace tuvek
