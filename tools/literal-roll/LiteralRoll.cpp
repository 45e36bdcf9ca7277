// The roll's loop walked literally, pass by pass, to its end: the reference from which the
// table of long runs in tests/roll/LongRunTest.cpp was recorded. Each line of standard
// input holds the field texts separated by tabs (decimal comma); each line of output gives
// them again, then how the loop ended, its passes and the four result texts, separated by
// tabs. Nothing but the loop written literally decides them, so a run of 1e11 passes takes
// some ten minutes.
//
//   printf '200\t20\t0,12\t63\t100\n' | tuvek-literal-roll
//       200  20  0,12  63  100  left  750  258,836  4108,5  749,0  43,14
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "LiteralLoop.h"
#include "calculation/RollCalculation.h"
#include "extended/Exception.h"
#include "extended/FloatingPointEnvironment.h"

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

const char* EndName(tuvek::literal::LoopEnd end) {
    switch (end) {
        case tuvek::literal::LoopEnd::Left:
            return "left";
        case tuvek::literal::LoopEnd::NeverEnds:
            return "never ends";
        case tuvek::literal::LoopEnd::Overflow:
            return "overflow";
        case tuvek::literal::LoopEnd::Unfinished:
            break;
    }
    return "unfinished";
}

}  // namespace

int main() {
    tuvek::SetUpFloatingPointEnvironment();
    using X = tuvek::Extended;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> f = Split(line);
        tuvek::RollTexts texts;
        if (f.size() != texts.size()) {
            std::cerr << "expected " << texts.size() << " fields: " << line << '\n';
            return 1;
        }
        std::copy(f.begin(), f.end(), texts.begin());
        // The texts read and tested as the calculation does; the loop is walked here.
        const tuvek::RollCalculation read(texts, ',');
        std::cout << line;
        if (read.Rejected()) {
            std::cout << "\trejected\n";
            continue;
        }
        const tuvek::literal::LoopWalk walk =
            tuvek::literal::WalkLoop<X>({read.Outer(), 0, 0}, read.Thickness(), read.Inner(),
                                        std::numeric_limits<std::uint64_t>::max());
        std::cout << '\t' << EndName(walk.end) << '\t' << walk.passes;
        if (walk.end == tuvek::literal::LoopEnd::Left) {
            const tuvek::RollResults r = tuvek::ResultTexts<X>(
                walk.state.lengthSum, walk.state.turnCount, read.Pitch(), read.Speed(), ',');
            std::cout << '\t' << r.length << '\t' << r.labels << '\t' << r.turns << '\t' << r.time;
        }
        std::cout << '\n' << std::flush;
    }
    return 0;
}
