#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <future>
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

// The face's pictures. The ones with text are slow to draw, as each size of
// a Chinese face loads a font of its own; the program draws them on a thread
// of their own while it builds the rest of the window.
struct FacePictures {
    QImage logo, addBackground, apply, date, colour;
    static FacePictures draw(qreal scale);
};

// Everything the main window shows, made on the window in its design places
// with its object names, fonts and pictures, and nothing connected: the
// window decides what each control does.
struct MainWindowFace {
    static constexpr QSize kDesignSize{898, 501};

    // Builds the face on window (its background first, so that everything lies
    // over it). Waits for pictures when it places them; without them, draws them.
    explicit MainWindowFace(QWidget *window, std::shared_future<FacePictures> pictures = {});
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
