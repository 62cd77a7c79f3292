/*
 * Carries out the editing commands on whichever day box WeekPage reports as focused, and does
 * nothing when it reports none. Marks and date stamps all go through insertMark, which replaces
 * the selection. The colour command remembers the last chosen colour for the next dialog. Clearing
 * the week empties every box with its signals blocked, then calls the save callback once.
 */
#include "editing/EditingCommands.h"

#include "editing/WeekPage.h"
#include "notes/WeekDayName.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/RichEdit.h"

#include <QWidget>

namespace tavi {

QString dateStampText(const QDate &date)
{
    // A leading space, then the date as year.month.day with zero-padded month and day, then the
    // short weekday name in parentheses.
    return u' ' + date.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" (") + weekdayShortName(date.dayOfWeek())
        + u')';
}

EditingCommands::EditingCommands(WeekPage &page, const Clock &clock, Dialogs &dialogs, std::function<void()> saveWeek)
    : page_(page), clock_(clock), dialogs_(dialogs), saveWeek_(std::move(saveWeek))
{
}

void EditingCommands::copy()
{
    // focusedBox skips read-only boxes, so these commands do nothing while the page holds no week.
    if (RichEdit *box = page_.focusedBox())
        box->copy();
}

void EditingCommands::paste()
{
    if (RichEdit *box = page_.focusedBox())
        box->paste();
}

void EditingCommands::cut()
{
    if (RichEdit *box = page_.focusedBox())
        box->cut();
}

void EditingCommands::deleteSelection()
{
    if (RichEdit *box = page_.focusedBox())
        box->deleteSelection();
}

void EditingCommands::undo()
{
    if (RichEdit *box = page_.focusedBox())
        box->undo();
}

void EditingCommands::tick()
{
    insertMark(QStringLiteral("\u221A"));
}

void EditingCommands::cross()
{
    insertMark(QStringLiteral("\u00D7"));
}

void EditingCommands::stampDate()
{
    insertMark(dateStampText(clock_.today()));
}

void EditingCommands::insertMark(const QString &text)
{
    if (RichEdit *box = page_.focusedBox())
        box->replaceSelection(text);
}

void EditingCommands::chooseColour(QWidget *owner)
{
    RichEdit *box = page_.focusedBox();
    if (!box)
        return;
    const std::optional<QColor> colour = dialogs_.chooseColor(owner, lastColour_);
    // Cancelling the dialog leaves both the text colour and lastColour_ unchanged.
    if (!colour)
        return;
    lastColour_ = *colour;
    box->setSelectionColor(*colour);
}

void EditingCommands::clearWeek()
{
    // One save of the emptied week, not one per box: the week as it was before is kept as a version.
    for (RichEdit *box : page_.boxes()) {
        // Blocking the box's signals keeps WeekPage::edited from firing for each emptied box.
        const QSignalBlocker quiet(box);
        box->setContentText(QString());
    }
    // saveWeek_ may be empty, in which case the boxes are cleared without saving.
    if (saveWeek_)
        saveWeek_();
}

} // namespace tavi
