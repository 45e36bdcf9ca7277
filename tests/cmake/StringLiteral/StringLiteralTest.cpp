// Each literal holds exactly the bytes of its text: prints the cases that differ and fails.
#include <cstdio>
#include <cstring>

#include "Cases.h"

int main() {
    int failures = 0;
    for (const StringLiteralCase& testCase : kCases) {
        if (testCase.literalSize != testCase.bytesSize ||
            std::memcmp(testCase.literal, testCase.bytes, testCase.bytesSize) != 0) {
            std::printf("%s: the literal holds %zu bytes, the text %zu, or other bytes\n",
                        testCase.name, testCase.literalSize - 1, testCase.bytesSize - 1);
            ++failures;
        }
    }
    const int cases = static_cast<int>(sizeof kCases / sizeof kCases[0]);
    std::printf("%d passed, %d failed\n", cases - failures, failures);
    return failures == 0 ? 0 : 1;
}
