#pragma once

#include "app/WindowChrome.h"

#include <QObject>
#include <QRect>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

namespace tavi {

// The close, minimise and maximise pictures of the frameless window, each in
// its normal, highlight and down picture, following the mouse as the state
// table (applyChromeEvent) says. A click on a button's highlight or down
// picture runs its action. The normal pictures are buttons that Tab reaches
// and screen readers name ("关闭", "最小化", "最大化").
class CaptionButtons : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> close, minimise, maximise;
    };
    // Made on window; every picture is added to rightAnchored with its design place.
    CaptionButtons(QWidget *window, Actions actions, std::vector<std::pair<QWidget *, QRect>> &rightAnchored);

    void apply(ChromeEvent event);
    const ChromePictures &pictures() const { return pictures_; }

private:
    ChromePictures pictures_;
    // close, minimise and maximise: normal, highlight and down pictures each
    std::array<std::array<QWidget *, 3>, 3> labels_{};
};

} // namespace tavi
