#pragma once

#include <QWidget>

namespace tavi {

// A thin dotted frame in the skin's button colour over a control that draws
// no focus of its own (a text view without a frame), shown only while the
// control has the keyboard focus, so its picture without the focus stays as
// it was. Made beside the control, which owns it.
class FocusFrame : public QWidget {
    Q_OBJECT
public:
    explicit FocusFrame(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QWidget *control_;
};

} // namespace tavi
