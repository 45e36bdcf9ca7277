#pragma once

#include <string>
#include <vector>

#include "calculation/RollCalculation.h"

namespace tuvek {

// One row of tests/data/cross-platform.tsv: the input texts and a decimal separator, and
// what the reference build gave for them.
struct CrossPlatformRow {
    int line = 0;  // in the file, for messages
    RollTexts texts;
    char separator = '.';
    // The result texts (length, labels, turns, time), or the error's message as the
    // program shows it, with its full stop ("Floating point overflow.").
    std::vector<std::string> expected;
};

// Reads a table: '#' starts a comment line; every other nonempty line holds, separated by
// tabs, a text for each field of kRollFields, the separator, and then a text for each
// result of kRollResults or the error message: ten fields or seven, today.
// Throws std::runtime_error naming the file and line when it cannot be read or a line
// has another form.
//
//   "200\t20\t0,12\t63\t100\t,\t258,836\t4108,5\t749,0\t43,14"
//       texts {"200", "20", "0,12", "63", "100"}, ',', {"258,836", "4108,5", "749,0", "43,14"}
//   "1E309\t20\t0.12\t63\t100\t.\tFloating point overflow."
//       ..., '.', {"Floating point overflow."}
std::vector<CrossPlatformRow> ReadCrossPlatformTable(const std::string& path);

// The table these tests check, read once (its path is the build's
// TUVEK_CROSS_PLATFORM_TABLE).
const std::vector<CrossPlatformRow>& CrossPlatformTable();

// What this build gives for the row's inputs, in the table's form: the four texts, or the
// error's message with a full stop, e.g. {"Floating point overflow."}.
std::vector<std::string> CalculateRow(const CrossPlatformRow& row);

// The row as messages name it, e.g. line 8: "200" "20" "0,12" "63" "100" ','.
std::string Describe(const CrossPlatformRow& row);

// Expected and actual texts side by side, for a failure message.
std::string Compare(const CrossPlatformRow& row, const std::vector<std::string>& actual);

}  // namespace tuvek
