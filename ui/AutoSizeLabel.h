#pragma once

#include <QLabel>
#include <QString>

namespace tuvek {

// A label of the window: plain text on one line, left-aligned, and always exactly as
// large as its text. Assistive technologies hear its text, after the caption of what it
// shows when one is set (the result labels: "Délka pásu [m]: 258,836").
class AutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit AutoSizeLabel(const QString& caption, QWidget* parent = nullptr);

    void SetCaption(const QString& caption);

    // What the text is the value of, for assistive technologies.
    void SetAccessibleCaption(const QString& accessibleCaption);

private:
    void UpdateAccessibleName();

    QString accessibleCaption_;
};

}  // namespace tuvek
