#pragma once

// The length sum over a run of passes in which every rounding works on a fixed grid: the
// diameter steps by a constant number of its units, the product diameter x 3.14159 stays
// in one binade, the sum stays in one binade and keeps its sign. Then every quantity of
// pass j is a linear function of j or a rounding of one, and the sum after any number of
// passes follows from the Euclidean induction of RotationProduct, exactly, at a cost that
// grows with the logarithm of the number of passes (docs/loop-engine.md, claims 4 to 15).
//
// Everything is counted in a local unit 2^e in which the exact product of a pass is an
// integer N: the diameter's units times the 53-bit significand of 3.14159. The sum is
// oriented so that it is positive: N is the product times the sum's sign.

#include <cstdint>
#include <memory>

#include "extended/WideInteger.h"

namespace tuvek::internal {

// The grids of the three roundings of a pass's addition, as exponents of the local unit.
struct SumRoundings {
    int product = 0;  // the product's rounding to 64 bits leaves multiples of 2^product
    int sum = 0;      // the sum's rounding to 64 bits leaves multiples of 2^sum (>= product)
    int store = 0;    // the sum's unit as a double is 2^store (>= sum + 2)
};

// What one pass adds to the sum, in units of 2^store, as the roundings give it: `units`,
// or, when the store meets a tie (`tie`), `units` or `units` - 1, whichever leaves the sum
// an even number of units.
struct Increment {
    SWide units = 0;
    bool tie = false;

    friend bool operator==(const Increment&, const Increment&) = default;
};

// The three roundings of the product N one after the other, each to nearest with ties to
// even: the reference for the formula below.
//   ExactIncrement(3 << 10, {0, 0, 11})   {2, true}: 1.5 units
Increment ExactIncrement(SWide product, const SumRoundings& roundings);

// The same from one floor and a few fixed residues (claims 6 and 7): with
// Y = N + c + 2^(store - 1), where c puts the first two roundings' halves in, and
// x = Y mod 2^store, the increment is floor(Y / 2^store), one less where `lowered` holds,
// and a tie of the store where x < tieEnd, but for that lowered point.
struct TieWindow {
    UWide end = 0;               // ties for 0 <= x < end
    bool loweredAtZero = false;  // x == 0: one unit less and no tie
};
inline SWide RoundingOffset(const SumRoundings& roundings) {
    SWide offset = 0;
    if (roundings.product > 0) {
        offset += SWide{1} << (roundings.product - 1);
    }
    if (roundings.sum > roundings.product) {
        offset += SWide{1} << (roundings.sum - 1);
    }
    return offset;
}

// The table of claim 7.
inline TieWindow TieWindowOf(const SumRoundings& roundings) {
    const int product = roundings.product;
    const int sum = roundings.sum;
    const UWide grid = Bit(sum);
    if (sum == 0) {
        return {1, false};
    }
    if (product == 0 || product == sum) {
        return {grid + 1, false};
    }
    if (sum == product + 1) {
        return {grid + grid / 2, true};
    }
    return {grid + Bit(product) + 1, false};
}

Increment IncrementByFormula(SWide product, const SumRoundings& roundings);

// A run of passes for the sum: the sum's units in [2^binade, 2^(binade + 1)) as a double,
// or 2^(binade + 1) for a sum at a power of two whose passes take it lower, its unit
// 2^ulpExponent, the local unit 2^localExponent, and the products of the passes, N of the
// first and its change from pass to pass.
struct SumRun {
    std::uint64_t units = 0;
    int binade = 0;
    int ulpExponent = 0;
    int localExponent = 0;
    SWide product = 0;
    SWide productStep = 0;
    SumRoundings roundings;
};

// The grids of a pass's roundings for a sum of units in the binade 2^binade on the grid
// 2^ulpExponent (claims 4 and 5), with products in the local unit 2^localExponent whose
// rounding to 64 bits drops `productDrop` bits:
//   SumRoundingsOf(52, -30, -97, 0)   {0, 4, 67}
inline SumRoundings SumRoundingsOf(int binade, int ulpExponent, int localExponent,
                                   int productDrop) {
    const int store = ulpExponent - localExponent;
    const int sumGrid = ulpExponent + binade - 63 - localExponent;
    return {productDrop, productDrop > sumGrid ? productDrop : sumGrid, store};
}

// Whether the sum's next pass may cross into another binade: `Within` stops before the
// first pass whose exact sum leaves the binade; `Across` takes that pass too, in integers,
// and goes on in the binade it reaches.
enum class Binades { Within, Across };

// Adds up to `passes` passes of the run to the sum, and gives the passes added. Within its
// binade, or, `Across`, in the binades it reaches, until a pass lands where it cannot
// follow in integers: on zero or beyond it, more than two binades lower, outside the double
// range, or where the product's grid comes within two bits of the sum's unit. The run then
// describes the sum before that pass. The caller keeps the products of those passes on the
// side of zero of the first, and passes x |productStep| below 2^112, as a product that
// stays in one binade does.
std::uint64_t AddPasses(SumRun& run, std::uint64_t passes, Binades binades = Binades::Within);

// What a SumAdder has done, over all its calls: the measure of its cost that claim 17 bounds.
struct AdderWork {
    std::uint64_t runs = 0;           // runs in one binade that added passes or tried to
    std::uint64_t integerPasses = 0;  // passes walked one by one in integers, crossings included
    std::uint64_t inductions = 0;     // runs, or what was left of them, added up by the induction
    std::uint64_t levels = 0;         // levels of the rotation that the inductions built

    friend bool operator==(const AdderWork&, const AdderWork&) = default;
};

// The same, for one run after another: it keeps the storage of its evaluation. In each
// binade it walks at most 2 x 1024 passes one by one and then, if the run goes on there,
// adds up the rest by the induction (claim 17).
class SumAdder {
public:
    SumAdder();
    ~SumAdder();
    SumAdder(const SumAdder&) = delete;
    SumAdder& operator=(const SumAdder&) = delete;

    std::uint64_t Add(SumRun& run, std::uint64_t passes, Binades binades = Binades::Within);

    const AdderWork& Work() const noexcept { return work_; }

private:
    std::uint64_t AddInBinade(SumRun& run, std::uint64_t passes);
    std::uint64_t Induce(SumRun& run, std::uint64_t passes, const TieWindow& window, SWide y);

    struct Storage;
    std::unique_ptr<Storage> storage_;
    AdderWork work_;
};

}  // namespace tuvek::internal
