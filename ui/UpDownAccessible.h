#pragma once

#include "ActionAccessible.h"

namespace tuvek {

class UpDown;

// What assistive technologies see of a step button: a button named by the window (after
// its field) with two actions, "nahoru" and "dolů", each one press of its arrow. The
// button itself takes no focus: these and its field's keys step a field without a mouse.
class UpDownAccessible : public ActionAccessible {
public:
    explicit UpDownAccessible(UpDown* upDown);

    // Makes the toolkit use this interface for every step button; once is enough.
    static void Install();
};

}  // namespace tuvek
