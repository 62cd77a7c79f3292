#pragma once

#include <QObject>

class QSize;
class QTextEdit;

namespace tavi {

// Until a text box is first painted, lays out only the paragraphs that can
// show in it. Qt lays out a thousand characters of a new content at once, and
// again when a scroll bar appears; a week of long notes is six such boxes, and
// the window would wait for text no one sees yet. The rest is laid out right
// after the first paint, or before the box takes any input, whichever comes
// first. The content is whole all along: only its layout waits.
class FirstScreenLayout : public QObject {
public:
    explicit FirstScreenLayout(QTextEdit *box);

    // Call after the box's content was replaced.
    void contentReplaced();
    // Lays out every paragraph now.
    void layOutAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showOnlyWhatFits(const QSize &viewport);
    void firstPaint();

    QTextEdit *box_;
    bool painted_ = false;
    bool waiting_ = false; // some paragraphs are not laid out yet
};

} // namespace tavi
