/*
 * Lets a focused push button be pressed by its bare access key or Enter; keyPressEvent handles
 * these and passes everything else to QPushButton.
 */
#include "MnemonicButton.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace tuvek {

MnemonicButton::MnemonicButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void MnemonicButton::keyPressEvent(QKeyEvent* event) {
    // Shift and the keypad flag are ignored, so Shift+S and the keypad's Enter count as bare keys.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers == Qt::NoModifier) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text());
        // For "&Save" the mnemonic is Alt+S; key() drops the Alt, leaving Key_S to compare.
        const bool accessKey = !mnemonic.isEmpty() && event->key() == mnemonic[0].key();
        // QPushButton clicks on Enter only as a dialog's (auto-)default button.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (accessKey || enter) {
            event->accept();
            click();
            return;
        }
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace tuvek
