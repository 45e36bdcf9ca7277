#pragma once

#include "ActionAccessible.h"

namespace tuvek {

class MouseLabel;

// What assistive technologies see of a label that stands for a web address (the window's
// link): a link, named by its text, with the address as its value and one action, a
// press, "otevřít", that clicks it as the left mouse button does.
class LinkAccessible : public ActionAccessible {
public:
    explicit LinkAccessible(MouseLabel* label);

    // Makes the toolkit use this interface for every label with an address; once is
    // enough.
    static void Install();

    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

private:
    MouseLabel* label_;
};

}  // namespace tuvek
