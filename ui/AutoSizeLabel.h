#pragma once

#include <QLabel>
#include <QString>

namespace tuvek {

// A label of the window: plain text on one line, left-aligned, and always exactly as
// large as its text, in whatever font it has. Assistive technologies hear its text, after
// the caption of what it shows when one is set (the result labels: "Délka pásu [m]:
// 258,836").
class AutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit AutoSizeLabel(const QString& caption, QWidget* parent = nullptr);

    // The one way to set the text: the label takes its size and its accessible name.
    void SetCaption(const QString& caption);

    // What the text is the value of, for assistive technologies.
    void SetAccessibleCaption(const QString& accessibleCaption);

protected:
    void changeEvent(QEvent* event) override;

private:
    // QLabel's own ways of setting the text, which would keep the old size and the old
    // accessible name: every caption goes through SetCaption.
    using QLabel::clear;
    using QLabel::setNum;
    using QLabel::setText;

    void UpdateAccessibleName();

    QString accessibleCaption_;
};

}  // namespace tuvek
