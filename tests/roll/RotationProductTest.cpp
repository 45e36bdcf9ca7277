// The product along a rotation's orbit against the orbit visited point by point, with the
// free monoid (strings of piece names) so that every element and its order show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestRandom.h"
#include "loop/RotationProduct.h"

namespace tuvek {
namespace {

using internal::UWide;

struct Word {
    std::string letters;
    friend Word operator*(const Word& a, const Word& b) { return {a.letters + b.letters}; }
};

struct Orbit {
    UWide modulus = 1;
    UWide step = 0;
    std::vector<UWide> starts;  // ascending from 0
    UWide start = 0;
    std::uint32_t visits = 0;
};

std::string Describe(const Orbit& orbit) {
    const auto text = [](UWide value) {
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
            value /= 10;
        } while (value != 0);
        return digits;
    };
    std::string pieces;
    for (const UWide start : orbit.starts) {
        pieces += " " + text(start);
    }
    return "modulus " + text(orbit.modulus) + ", step " + text(orbit.step) + ", pieces at" +
           pieces + ", " + std::to_string(orbit.visits) + " visits from " + text(orbit.start);
}

// The orbit point by point: one letter per visit, 'a' for the first piece.
std::string Visit(const Orbit& orbit) {
    std::string letters;
    UWide x = orbit.start;
    for (std::uint32_t visit = 0; visit < orbit.visits; ++visit) {
        const auto piece = std::upper_bound(orbit.starts.begin(), orbit.starts.end(), x) -
                           orbit.starts.begin() - 1;
        letters += static_cast<char>('a' + piece);
        x = x >= orbit.modulus - orbit.step ? x - (orbit.modulus - orbit.step) : x + orbit.step;
    }
    return letters;
}

Word Product(const Orbit& orbit, const std::function<internal::SWide(const Word&)>& margin,
             std::uint64_t& taken) {
    std::vector<RotationProduct<Word>::Piece> pieces;
    for (std::size_t p = 0; p < orbit.starts.size(); ++p) {
        pieces.push_back({orbit.starts[p], {std::string(1, static_cast<char>('a' + p))}});
    }
    RotationProduct<Word> rotation(orbit.modulus, orbit.step, pieces.data(),
                                   static_cast<int>(pieces.size()));
    Word product;
    taken = rotation.Append(product, orbit.start, orbit.visits, margin);
    return product;
}

UWide Below(TestRandom& random, UWide limit) {
    const UWide wide = (UWide{random.Next()} << 64) | random.Next();
    return wide % limit;
}

Orbit RandomOrbit(TestRandom& random, int bits, std::uint32_t maxVisits) {
    Orbit orbit;
    orbit.modulus = std::max<UWide>(1, Below(random, internal::Bit(bits)) + 1);
    switch (random.Between(0, 3)) {
        case 0:  // a step near the modulus: many turns per visit, few visits per turn
            orbit.step = orbit.modulus - 1 - Below(random, std::min<UWide>(orbit.modulus, 8));
            break;
        case 1:  // a small step: long excursions
            orbit.step = Below(random, std::min<UWide>(orbit.modulus, 16));
            break;
        default:
            orbit.step = Below(random, orbit.modulus);
            break;
    }
    orbit.starts = {0};
    const int pieces = random.Between(1, 6);
    for (int p = 1; p < pieces; ++p) {
        const UWide start = Below(random, orbit.modulus);
        if (start != 0 &&
            std::find(orbit.starts.begin(), orbit.starts.end(), start) == orbit.starts.end()) {
            orbit.starts.push_back(start);
        }
    }
    std::sort(orbit.starts.begin(), orbit.starts.end());
    orbit.start = Below(random, orbit.modulus);
    orbit.visits = static_cast<std::uint32_t>(random.Between(0, static_cast<int>(maxVisits)));
    return orbit;
}

TEST(RotationProduct, EightOfThreeOnEight) {
    // 0 3 6 1 4 7 2 5: a for [0, 2), b for [2, 8)
    Orbit orbit{8, 3, {0, 2}, 0, 8};
    std::uint64_t taken = 0;
    EXPECT_EQ(Product(
                  orbit, [](const Word&) { return internal::SWide{0}; }, taken)
                  .letters,
              "abbabbbb");
    EXPECT_EQ(taken, 8u);
}

// Every visit of an orbit, without a budget, on circles of a few bits (many short orbits)
// and of up to 110 bits (fewer, longer ones).
struct OrbitSweep {
    const char* what;
    std::uint64_t seed;
    int count;
    int fewestBits, mostBits;
    std::uint32_t maxVisits;
};

const OrbitSweep kOrbitSweeps[] = {
    {"small circles", 21, 40000, 1, 7, 300},
    {"wide circles", 22, 6000, 8, 110, 2000},
};

TEST(RotationProduct, OrbitsVisitByVisit) {
    for (const OrbitSweep& sweep : kOrbitSweeps) {
        SCOPED_TRACE(sweep.what);
        TestRandom random(sweep.seed);
        for (int i = 0; i < sweep.count; ++i) {
            const Orbit orbit = RandomOrbit(
                random, random.Between(sweep.fewestBits, sweep.mostBits), sweep.maxVisits);
            SCOPED_TRACE(Describe(orbit));
            std::uint64_t taken = 0;
            ASSERT_EQ(Product(
                          orbit, [](const Word&) { return internal::SWide{0}; }, taken)
                          .letters,
                      Visit(orbit));
            ASSERT_EQ(taken, orbit.visits);
        }
    }
}

// Cut short by a budget on the visits of the first piece: the longest prefix within it.
// The margin is the visits to spare, which falls unevenly, so that both the interpolation
// and the bisection of the search are needed.
TEST(RotationProduct, StopsBeforeTheFirstVisitBeyondTheBudget) {
    TestRandom random(23);
    for (int i = 0; i < 30000; ++i) {
        const Orbit orbit = RandomOrbit(random, random.Between(1, 90), 400);
        const auto budget = static_cast<std::size_t>(random.Between(0, 40));
        SCOPED_TRACE(Describe(orbit) + ", at most " + std::to_string(budget) + " a");
        const std::string all = Visit(orbit);
        std::string prefix;
        std::size_t count = 0;
        for (const char letter : all) {
            if (letter == 'a' && ++count > budget) {
                break;
            }
            prefix += letter;
        }
        std::uint64_t taken = 0;
        const auto margin = [budget](const Word& word) {
            return static_cast<internal::SWide>(budget) -
                   std::count(word.letters.begin(), word.letters.end(), 'a');
        };
        ASSERT_EQ(Product(orbit, margin, taken).letters, prefix);
        ASSERT_EQ(taken, prefix.size());
    }
}

// A long orbit in a monoid that only counts, against the visits counted by hand: the
// first piece of [0, 2^100) by a step that is close to a rational multiple.
struct Count {
    std::uint64_t first = 0;
    std::uint64_t all = 0;
    friend Count operator*(const Count& a, const Count& b) {
        return {a.first + b.first, a.all + b.all};
    }
};

TEST(RotationProduct, CountsALongOrbit) {
    const UWide modulus = internal::Bit(100);
    const UWide step = modulus / 3 + 12345;
    const RotationProduct<Count>::Piece pieces[] = {{0, {1, 1}}, {modulus / 3, {0, 1}}};
    RotationProduct<Count> rotation(modulus, step, pieces, 2);
    Count count;
    const std::uint64_t visits = 3'000'000;
    EXPECT_EQ(rotation.Append(count, 0, visits, [](const Count&) { return internal::SWide{0}; }),
              visits);
    std::uint64_t first = 0;
    UWide x = 0;
    for (std::uint64_t visit = 0; visit < visits; ++visit) {
        first += x < modulus / 3 ? 1 : 0;
        x = x >= modulus - step ? x - (modulus - step) : x + step;
    }
    EXPECT_EQ(count.first, first);
    EXPECT_EQ(count.all, visits);
}

// As many pieces as the rotation has room for, one of them at modulus - step, which is
// what the contract allows: every level's cuts then fill its room (and, with assertions
// on, as in the asan build, the rotation checks that none overflows it).
TEST(RotationProduct, AsManyPiecesAsThereIsRoomFor) {
    constexpr int kRoom = RotationProduct<Word>::kMaxPieces;
    TestRandom random(24);
    for (int i = 0; i < 5000; ++i) {
        Orbit orbit;
        orbit.modulus = Below(random, internal::Bit(random.Between(4, 100))) + 2 * kRoom;
        orbit.step = Below(random, orbit.modulus - 1) + 1;
        orbit.starts = {0, orbit.modulus - orbit.step};
        while (static_cast<int>(orbit.starts.size()) < kRoom) {
            const UWide start = Below(random, orbit.modulus);
            if (std::find(orbit.starts.begin(), orbit.starts.end(), start) == orbit.starts.end()) {
                orbit.starts.push_back(start);
            }
        }
        std::sort(orbit.starts.begin(), orbit.starts.end());
        orbit.start = Below(random, orbit.modulus);
        orbit.visits = static_cast<std::uint32_t>(random.Between(0, 3000));
        SCOPED_TRACE(Describe(orbit));
        std::uint64_t taken = 0;
        ASSERT_EQ(Product(
                      orbit, [](const Word&) { return internal::SWide{0}; }, taken)
                      .letters,
                  Visit(orbit));
    }
}

// The orbit of a rotation by the golden ratio, the slowest case of Euclid's algorithm: its
// levels are the most that a modulus allows for the visits (consecutive Fibonacci numbers,
// every quotient 1), here some 60 for 2^40 visits, counted against floor sums.
TEST(RotationProduct, TheGoldenRotationClimbsTheMostLevels) {
    UWide smaller = 1;
    UWide larger = 2;
    while (larger < internal::Bit(70)) {
        const UWide next = smaller + larger;
        smaller = larger;
        larger = next;
    }
    const UWide modulus = larger;
    const UWide step = smaller;
    const UWide cut = modulus / 5;
    const RotationProduct<Count>::Piece pieces[] = {{0, {1, 1}}, {cut, {0, 1}}};
    RotationProduct<Count> rotation(modulus, step, pieces, 2);
    Count count;
    const std::uint64_t visits = std::uint64_t{1} << 40;
    ASSERT_EQ(rotation.Append(count, 0, visits, [](const Count&) { return internal::SWide{0}; }),
              visits);
    EXPECT_GT(rotation.Levels(), 50u);
    EXPECT_LE(rotation.Levels(), static_cast<std::size_t>(RotationProduct<Count>::kMaxLevels));
    // The visits below the cut: sum over j of floor((j step + modulus) / modulus) -
    // floor((j step + modulus - cut) / modulus), each a floor sum.
    const auto floorSum = [](UWide n, UWide m, UWide a, UWide b) {
        UWide sum = 0;
        while (true) {
            if (a >= m) {
                sum += n * (n - 1) / 2 * (a / m);
                a %= m;
            }
            if (b >= m) {
                sum += n * (b / m);
                b %= m;
            }
            const UWide y = a * n + b;
            if (y < m) {
                return sum;
            }
            n = y / m;
            b = y % m;
            std::swap(m, a);
        }
    };
    const UWide below =
        floorSum(visits, modulus, step, modulus) - floorSum(visits, modulus, step, modulus - cut);
    EXPECT_EQ(count.first, static_cast<std::uint64_t>(below));
    EXPECT_EQ(count.all, visits);
}

}  // namespace
}  // namespace tuvek
