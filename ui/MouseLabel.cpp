/*
 * Turns a label's mouse events into MouseDown, MouseUp and Click signals. A left press arms
 * clickPending_, a double click's second press disarms it, and the left release consumes it to
 * decide whether a Click goes out; Press emits the same sequence without touching that flag.
 */
#include "MouseLabel.h"

#include <QMouseEvent>
#include <QPalette>
#include <utility>

#include "LinkAccessible.h"

namespace tuvek {

MouseLabel::MouseLabel(const QString& caption, QWidget* parent) : AutoSizeLabel(caption, parent) {
    LinkAccessible::Install();
}

QColor MouseLabel::FontColor() const {
    return palette().color(QPalette::WindowText);
}

void MouseLabel::SetFontColor(const QColor& color) {
    if (FontColor() == color) {
        return;
    }
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, color);
    setPalette(changed);
}

void MouseLabel::SetAddress(const QUrl& address) {
    address_ = address;
}

void MouseLabel::Press() {
    const QPoint centre = rect().center();
    emit MouseDown(Qt::LeftButton, Qt::NoModifier, centre);
    emit Click();
    emit MouseUp(Qt::LeftButton, Qt::NoModifier, centre);
}

void MouseLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        clickPending_ = true;
    }
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void MouseLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Qt sends press, release, double click, release: the first release has clicked already,
        // so the second must find nothing pending.
        clickPending_ = false;
    }
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void MouseLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const bool over = rect().contains(position);
    if (event->button() == Qt::LeftButton) {
        // The exchange stands first so that a release outside the label clears the flag too, and
        // before any Click handler runs.
        if (std::exchange(clickPending_, false) && over) {
            emit Click();
        }
        emit MouseUp(event->button(), event->modifiers(), position);
    } else if (over) {
        emit MouseUp(event->button(), event->modifiers(), position);
    }
}

}  // namespace tuvek
