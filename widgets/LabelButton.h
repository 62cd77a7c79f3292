#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tavi {

// A button that looks exactly like the label it took the place of: its
// picture, or its text in the label's font and colour, at the left and
// centred from top to bottom, and nothing else. Screen readers and the
// keyboard get a real button; the pictures stay as they were. With the
// keyboard focus it draws a thin frame in the skin's button colour (the
// focus comes by Tab or a key only, never by a click).
class LabelButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LabelButton(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &picture);
    // Opens a menu: screen readers announce it as a menu button.
    void setOpensMenu(bool opens) { opensMenu_ = opens; }
    bool opensMenu() const { return opensMenu_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap picture_;
    bool opensMenu_ = false;
};

} // namespace tavi
