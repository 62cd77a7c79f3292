/*
 * Builds the week page: six rich-text day boxes with their headings, light title strips and black
 * one-pixel lines. resizeEvent places them all from the geometry that ArrangeWeekPage computes.
 * setWeek loads a week into the boxes, or empties them and makes them read-only when there is
 * none; week and texts read the boxes back in day order. Each box's changed and focusLost signals
 * both feed the page's edited signal, which setWeek keeps quiet by blocking signals while it
 * loads.
 */
#include "editing/WeekPage.h"

#include "editing/WeekPageLayout.h"
#include "widgets/RichEdit.h"
#include "widgets/Skin.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

namespace tavi {
namespace {

const QColor kDayBoxGrey(0xF7, 0xF7, 0xF7); // the Saturday/Sunday box
// Where the page lies inside its container, which the arithmetic counts from.
constexpr int kPageLeft = 4, kPageTop = 4;

// Sets the palette's window colour and turns on auto-fill, without which a plain widget or label
// does not paint its background.
void fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

} // namespace

WeekPage::WeekPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsMain"));
    fill(this, Qt::white);
    // The strips and lines are made before the boxes and headings, so the later siblings lie above
    // them.
    for (QLabel *&strip : titleStrips_) {
        strip = new QLabel(this);
        fill(strip, kSkinLight);
    }
    for (QFrame *&line : lines_) {
        line = new QFrame(this);
        fill(line, Qt::black);
    }
    static const char *const weekdays[] = {
        QT_TRANSLATE_NOOP("tavi", "周 一"), QT_TRANSLATE_NOOP("tavi", "周 二"), QT_TRANSLATE_NOOP("tavi", "周 三"),
        QT_TRANSLATE_NOOP("tavi", "周 四"), QT_TRANSLATE_NOOP("tavi", "周 五"), QT_TRANSLATE_NOOP("tavi", "周 六/日"),
    };
    QFont headingFont(QStringLiteral("宋体"));
    headingFont.setPixelSize(12);
    for (int day = 0; day < kDayBoxCount; ++day) {
        auto *box = new RichEdit(this);
        box->setObjectName(QStringLiteral("redt%1").arg(day + 1));
        box->setAccessibleName(QCoreApplication::translate("tavi", weekdays[day]).remove(u' ')); // "周一", read without the gap
        box->setFont(dayNoteFont());
        box->setBackgroundColor(day == 5 ? kDayBoxGrey : QColor(Qt::white));
        box->setHideSelectionOnFocusLoss(day != 0 && day != 5);
        box->setTabChangesFocus(true); // Ctrl+Tab types a tab
        // Both signals go to edited, so a change is reported as it happens and again when the box
        // loses the focus.
        connect(box, &RichEdit::changed, this, &WeekPage::edited);
        connect(box, &RichEdit::focusLost, this, &WeekPage::edited);
        boxes_[day] = box;

        auto *heading = new QLabel(QCoreApplication::translate("tavi", weekdays[day]), this);
        heading->setFont(headingFont);
        heading->setAttribute(Qt::WA_TranslucentBackground);
        heading->adjustSize();
        headings_[day] = heading;
    }
    // Headings lie over the title strips.
    for (QLabel *heading : headings_)
        heading->raise();
}

void WeekPage::setWeek(const std::optional<WeekNote> &week)
{
    // With no week, six default-constructed documents are loaded, so the boxes show empty.
    const std::array<RtfDocument, kDayBoxCount> documents = week ? tavi::documents(*week) : decltype(documents){};
    for (int day = 0; day < kDayBoxCount; ++day) {
        const QSignalBlocker quiet(boxes_[day]);
        boxes_[day]->setRichText(documents[day]);
        // The boxes are read-only without a week, which also makes focusedBox pass over them.
        boxes_[day]->setReadOnly(!week);
    }
}

WeekNote WeekPage::week() const
{
    WeekNote notes;
    for (int day = 0; day < kDayBoxCount; ++day)
        notes[day] = DayNote(boxes_[day]->rtf());
    return notes;
}

WeekTexts WeekPage::texts() const
{
    WeekTexts texts;
    for (int day = 0; day < kDayBoxCount; ++day)
        texts[day] = boxes_[day]->plainTextCrLf();
    return texts;
}

RichEdit *WeekPage::focusedBox() const
{
    for (RichEdit *box : boxes_) {
        // A focused but read-only box counts as none, so the editing commands do nothing on an
        // empty page.
        if (box->hasFocus() && !box->isReadOnly())
            return box;
    }
    return nullptr;
}

void WeekPage::setContextMenu(QMenu *menu)
{
    for (RichEdit *box : boxes_)
        box->setContextMenu(menu);
}

void WeekPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    const WeekPageGeometry g = ArrangeWeekPage(w, h, kPageLeft, kPageTop);
    // lines_[0] and lines_[3] are the left and right edges, and lines_[1] and lines_[2] are
    // vertical lines at the positions the layout gives. lines_[4] is a horizontal rule across the
    // bottom, kButtonLineHeight tall.
    lines_[0]->setGeometry(0, 0, 1, h);
    lines_[1]->setGeometry(g.yearLine1Left, 0, 1, h);
    lines_[2]->setGeometry(g.yearLine2Left, 0, 1, h);
    lines_[3]->setGeometry(w - 1, 0, 1, h);
    lines_[4]->setGeometry(0, h - kButtonLineHeight, w, kButtonLineHeight);
    titleStrips_[0]->setGeometry(0, 0, w, kTitleStripHeight);
    titleStrips_[1]->setGeometry(0, g.title2Top, w, kTitleStripHeight);
    for (int day = 0; day < kDayBoxCount; ++day) {
        boxes_[day]->setGeometry(g.boxes[day]);
        headings_[day]->move(g.labels[day]);
    }
    // The grey of the Saturday/Sunday box is set again on every resize, as in the constructor.
    boxes_[5]->setBackgroundColor(kDayBoxGrey);
}

} // namespace tavi
