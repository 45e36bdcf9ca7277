#pragma once

#include <QPushButton>

namespace tuvek {

// A push button that behaves as buttons do in the window's design: Alt and its access key
// press it from anywhere in the window (QPushButton does that already), and while it has
// the focus, its access key alone, Enter and the space bar press it too. It is never a
// default button: Enter elsewhere in the window does not reach it.
class MnemonicButton : public QPushButton {
    Q_OBJECT

public:
    explicit MnemonicButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tuvek
