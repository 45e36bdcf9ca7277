#pragma once

#include <QColor>
#include <QPoint>
#include <QUrl>

#include "AutoSizeLabel.h"

namespace tuvek {

// A label that reports the mouse as the window's design expects of its labels: every press
// and release of a button on it, and a click, a left press and release both over it.
//
// The left button keeps the label's hold until it is released, so the release is reported
// wherever it happens; the other buttons only report a release over the label. A click is
// reported before the release that completes it. The second press of a double click is a
// press too, but its release is no click: a double click clicks once.
//
// A label given an address stands for it: assistive technologies see a link to it, which
// they can press (LinkAccessible).
class MouseLabel : public AutoSizeLabel {
    Q_OBJECT

public:
    explicit MouseLabel(const QString& caption, QWidget* parent = nullptr);

    QColor FontColor() const;
    // Repaints the text in `color`; the colour it already has changes nothing.
    void SetFontColor(const QColor& color);

    // The address that the label stands for, none by default. It changes nothing but what
    // assistive technologies see; what a click does is the handlers' business.
    QUrl Address() const { return address_; }
    void SetAddress(const QUrl& address);

    // One click of the left button, without the mouse: the press, the click and the
    // release are reported as for a click at the label's centre.
    void Press();

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A left press whose release over the label will be a click.
    bool clickPending_ = false;
    QUrl address_;
};

}  // namespace tuvek
