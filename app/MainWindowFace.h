#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace tavi {

class LabelButton;
class RichEdit;
class SidePanel;
class WeekPage;

// Everything the main window shows, made on the window in its design places
// with its object names, fonts and pictures, and nothing connected: the
// window decides what each control does.
struct MainWindowFace {
    static constexpr QSize kDesignSize{898, 501};

    // Builds the face on window (its background first, so that everything lies over it).
    explicit MainWindowFace(QWidget *window);
    // Follows the window's size: controls on the right keep their distance from
    // the right edge, the week page takes the room that grows.
    void arrange(QSize windowSize);

    QLabel *background = nullptr;
    QLabel *dateLabel = nullptr;
    std::array<QPushButton *, 5> weekButtons{};
    LabelButton *monthLabel = nullptr;
    LabelButton *optionsLabel = nullptr;
    SidePanel *sidePanel = nullptr;
    LabelButton *addBackgroundButton = nullptr;
    LabelButton *applyButton = nullptr;
    QPushButton *tickButton = nullptr;
    QPushButton *crossButton = nullptr;
    LabelButton *dateButton = nullptr;
    LabelButton *colourButton = nullptr;
    QPushButton *clearButton = nullptr;
    QFrame *rightPanel = nullptr;
    RichEdit *memoBox = nullptr;
    QWidget *pageContainer = nullptr;
    WeekPage *weekPage = nullptr;
    // Controls that keep their distance from the right edge, with their design places.
    std::vector<std::pair<QWidget *, QRect>> rightAnchored;
};

} // namespace tavi
