/*
 * Reads the recorded table, recalculates its rows and words the differences.
 * ReadCrossPlatformTable turns each data line into a row, and CrossPlatformTable keeps the rows of
 * the configured file for all callers. CalculateRow returns its texts in the same form as a row's
 * expected ones, so that a test can compare the two vectors directly and pass them to Compare on a
 * mismatch.
 */
#include "CrossPlatformTable.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "extended/Exception.h"

namespace tuvek {

namespace {

std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // Without a further tab the count is huge and substr stops at the end of the line. Empty
        // fields are kept: "a\t\tb" gives "a", "" and "b".
        fields.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

std::string Join(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        joined += (joined.empty() ? "\"" : " \"") + text + "\"";
    }
    return joined;
}

}  // namespace

std::vector<CrossPlatformRow> ReadCrossPlatformTable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<CrossPlatformRow> rows;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        // Counted before comments and empty lines are skipped, so that messages give the line's
        // place in the file.
        ++lineNumber;
        // A checkout that turned the line ends into CR LF still reads the same.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields = SplitTabs(line);
        // The size is tested first, which guarantees that the separator's field exists when its
        // length is read.
        if ((fields.size() != kFieldCount + 1 + kResultCount && fields.size() != kFieldCount + 2) ||
            fields[kFieldCount].size() != 1) {
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": expected " +
                                     std::to_string(kFieldCount) + " texts, a separator and " +
                                     std::to_string(kResultCount) + " results or an error");
        }
        CrossPlatformRow row;
        row.line = lineNumber;
        std::copy(fields.begin(), fields.begin() + kFieldCount, row.texts.begin());
        row.separator = fields[kFieldCount][0];
        // Takes whatever follows the separator: the result texts, or the single error message.
        row.expected.assign(fields.begin() + kFieldCount + 1, fields.end());
        rows.push_back(std::move(row));
    }
    // The loop ends alike at the end of the file and on a read error; only bad() tells a table cut
    // short by an error from a complete one.
    if (file.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    return rows;
}

const std::vector<CrossPlatformRow>& CrossPlatformTable() {
    // Initialised on the first call, even if several threads make it at once; if reading throws,
    // the next call tries again.
    static const std::vector<CrossPlatformRow> table =
        ReadCrossPlatformTable(TUVEK_CROSS_PLATFORM_TABLE);
    return table;
}

std::vector<std::string> CalculateRow(const CrossPlatformRow& row) {
    // Only the calculation's own Exception becomes a text; other exceptions reach the caller.
    try {
        const std::array<std::string, kResultCount> texts =
            CalculateRoll(row.texts, row.separator).Texts();
        return {texts.begin(), texts.end()};
    } catch (const Exception& error) {
        // Worded as the program shows it.
        return {error.Message() + "."};
    }
}

std::string Describe(const CrossPlatformRow& row) {
    return "line " + std::to_string(row.line) + ": " + Join({row.texts.begin(), row.texts.end()}) +
           " '" + row.separator + "'";
}

std::string Compare(const CrossPlatformRow& row, const std::vector<std::string>& actual) {
    return Describe(row) + "\n  recorded " + Join(row.expected) + "\n  here     " + Join(actual);
}

}  // namespace tuvek
