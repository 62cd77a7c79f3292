#pragma once

#include "notes/DayNote.h"

#include <QWidget>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QMenu;

namespace tavi {

class RichEdit;

// The week page: six day boxes, Monday to Friday and Saturday with Sunday,
// under their weekday headings, between the page's lines. It shows a week's
// notes and hands back what the boxes hold; it knows nothing of where they
// are stored.
class WeekPage : public QWidget {
    Q_OBJECT
public:
    explicit WeekPage(QWidget *parent = nullptr);

    // Shows the week with the boxes' signals blocked, so a load never echoes
    // back as an edit. None: empty boxes that take no typing (a week that
    // could not be read, whose typing could never be stored).
    void setWeek(const std::optional<WeekNote> &week);
    // What the boxes hold, as it would be stored.
    WeekNote week() const;
    // The boxes' plain texts with CR LF line ends, Monday first.
    WeekTexts texts() const;

    const std::array<RichEdit *, kDayBoxCount> &boxes() const { return boxes_; }
    // The box holding the keyboard focus, or nullptr when the focus is
    // elsewhere or nowhere, or the box takes no typing.
    RichEdit *focusedBox() const;
    void setContextMenu(QMenu *menu);

signals:
    // A box was changed by the user, or lost the focus.
    void edited();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<RichEdit *, kDayBoxCount> boxes_{};
    std::array<QLabel *, kDayBoxCount> headings_{};
    std::array<QLabel *, 2> titleStrips_{};
    // left edge, the two column lines, right edge, bottom
    std::array<QFrame *, 5> lines_{};
};

} // namespace tavi
