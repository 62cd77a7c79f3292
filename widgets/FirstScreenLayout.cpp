#include "widgets/FirstScreenLayout.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tavi {

FirstScreenLayout::FirstScreenLayout(QTextEdit *box) : QObject(box), box_(box)
{
    box_->installEventFilter(this);
    box_->viewport()->installEventFilter(this);
}

void FirstScreenLayout::contentReplaced()
{
    if (painted_)
        return;
    // A box not shown yet learns its size as it is shown: the measuring waits
    // until then, and the face of a box never shown is never loaded.
    if (box_->viewport()->testAttribute(Qt::WA_PendingResizeEvent))
        waiting_ = true;
    else
        showOnlyWhatFits(box_->viewport()->size());
}

void FirstScreenLayout::showOnlyWhatFits(const QSize &viewport)
{
    // Paragraphs are measured in the box's own face, wide and narrow
    // characters apart, with three lines to spare. Should that come out
    // short (smaller print, another face), the first paint lays out the rest
    // before it draws.
    waiting_ = false;
    if (box_->document()->blockCount() < 2)
        return; // nothing to hold back: a paragraph is laid out whole
    const QFontMetrics metrics(box_->font());
    const int wide = std::max(1, metrics.horizontalAdvance(QChar(0x4E2D)));
    const int narrow = std::max(1, metrics.horizontalAdvance(u'n'));
    const int lineWidth = std::max(wide, viewport.width());
    int room = viewport.height() + 3 * metrics.lineSpacing();
    for (QTextBlock block = box_->document()->begin(); block.isValid(); block = block.next()) {
        waiting_ = waiting_ || room <= 0;
        block.setVisible(!waiting_);
        if (!waiting_) {
            int width = 0;
            for (const QChar c : block.text())
                width += c.unicode() >= 0x1100 ? wide : narrow;
            room -= metrics.lineSpacing() * (1 + width / lineWidth);
        }
    }
}

void FirstScreenLayout::layOutAll()
{
    if (painted_) {
        // Nothing is held back from now on.
        box_->removeEventFilter(this);
        box_->viewport()->removeEventFilter(this);
    }
    if (!std::exchange(waiting_, false))
        return;
    // From the first hidden paragraph: edits may have moved it since it was hidden.
    QTextDocument *document = box_->document();
    int from = -1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible()) {
            from = from < 0 ? block.position() : from;
            block.setVisible(true);
        }
    }
    if (from >= 0)
        document->markContentsDirty(from, document->characterCount() - from);
}

void FirstScreenLayout::firstPaint()
{
    if (std::exchange(painted_, true))
        return;
    if (!waiting_) {
        layOutAll();
        return;
    }
    // What is laid out must fill the box, or this paint would show it short.
    const qreal shown = box_->verticalScrollBar()->value() + box_->viewport()->height();
    if (box_->document()->size().height() < shown)
        layOutAll();
    else
        QTimer::singleShot(0, this, &FirstScreenLayout::layOutAll);
}

bool FirstScreenLayout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Before the box lays its content out at the new width.
        if (watched == box_->viewport() && waiting_)
            showOnlyWhatFits(static_cast<QResizeEvent *>(event)->size());
        break;
    case QEvent::Paint:
        if (watched == box_->viewport())
            firstPaint();
        break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::DragEnter:
    case QEvent::ContextMenu:
        layOutAll(); // they move through the laid-out text
        break;
    default:
        break;
    }
    return false;
}

} // namespace tavi
