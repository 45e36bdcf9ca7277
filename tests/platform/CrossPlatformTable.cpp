#include "CrossPlatformTable.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

#include "Exception.h"

namespace tuvek {

namespace {

std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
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
        ++lineNumber;
        // A checkout that turned the line ends into CR LF still reads the same.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::vector<std::string> fields = SplitTabs(line);
        if ((fields.size() != 10 && fields.size() != 7) || fields[5].size() != 1) {
            throw std::runtime_error(path + ":" + std::to_string(lineNumber) +
                                     ": expected 5 texts, a separator and 4 results or an error");
        }
        CrossPlatformRow row;
        row.line = lineNumber;
        row.texts = {fields[0], fields[1], fields[2], fields[3], fields[4]};
        row.separator = fields[5][0];
        row.expected.assign(fields.begin() + 6, fields.end());
        rows.push_back(std::move(row));
    }
    if (file.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    return rows;
}

const std::vector<CrossPlatformRow>& CrossPlatformTable() {
    static const std::vector<CrossPlatformRow> table =
        ReadCrossPlatformTable(TUVEK_CROSS_PLATFORM_TABLE);
    return table;
}

std::vector<std::string> CalculateRow(const CrossPlatformRow& row) {
    try {
        const RollResults results = CalculateRoll(row.texts, row.separator);
        return {results.length, results.labels, results.turns, results.time};
    } catch (const Exception& error) {
        // Worded as the program shows it.
        return {error.Message() + "."};
    }
}

std::string Describe(const CrossPlatformRow& row) {
    const RollTexts& texts = row.texts;
    return "line " + std::to_string(row.line) + ": " +
           Join({texts.outer, texts.inner, texts.thickness, texts.pitch, texts.speed}) + " '" +
           row.separator + "'";
}

std::string Compare(const CrossPlatformRow& row, const std::vector<std::string>& actual) {
    return Describe(row) + "\n  recorded " + Join(row.expected) + "\n  here     " + Join(actual);
}

}  // namespace tuvek
