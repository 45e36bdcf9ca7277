#pragma once

#include <QWidget>

namespace tuvek {

// The step button beside a field: a narrow vertical pair of arrows, up above and down
// below. It never takes the focus. So far it only shows itself; stepping its field is
// still to come.
class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tuvek
