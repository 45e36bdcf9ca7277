#pragma once

#include <cstdint>
#include <map>

#include "planning/RollProbe.h"

namespace tuvek {

// The forward calculations of one search, each made once however often the search looks
// at its grid point.
class ProbeCache {
public:
    // The probe at index `k`, made by make(k) the first time.
    //   cache.At(5, make)   calls make(5)
    //   cache.At(5, make)   the same probe, without a call
    template <class Make>
    const RollProbe& At(std::uint64_t k, Make&& make) {
        const auto [place, isNew] = probes_.try_emplace(k);
        if (isNew) {
            place->second = make(k);
        }
        return place->second;
    }

    // The probes made so far.
    std::uint64_t Count() const noexcept { return probes_.size(); }

private:
    std::map<std::uint64_t, RollProbe> probes_;
};

}  // namespace tuvek
