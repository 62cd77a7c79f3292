/*
 * Draws a dotted focus rectangle as a sibling widget laid over a control, leaving the control's
 * own painting alone. An event filter on the control calls follow() on each focus, move, resize,
 * show or hide event. The frame ignores the mouse and is deleted once the control is destroyed.
 */
#include "widgets/FocusFrame.h"

#include "widgets/Skin.h"

#include <QEvent>
#include <QPainter>

namespace tavi {

FocusFrame::FocusFrame(QWidget *control) : QWidget(control->parentWidget()), control_(control)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
}

bool FocusFrame::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return false;
}

void FocusFrame::follow()
{
    // Both widgets share a parent, so the control's geometry is already in this frame's
    // coordinates.
    setGeometry(control_->geometry());
    setVisible(control_->hasFocus() && control_->isVisible());
    raise();
}

void FocusFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(kSkinButton, 1, Qt::DotLine));
    // The -1 keeps the 1-pixel pen's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tavi
