#include "app/CaptionButtons.h"

#include "widgets/EventHook.h"
#include "widgets/Skin.h"

#include <QLabel>

namespace tavi {

CaptionButtons::CaptionButtons(QWidget *window, Actions actions,
                               std::vector<std::pair<QWidget *, QRect>> &rightAnchored)
    : QObject(window)
{
    const struct {
        CaptionButton kind;
        const char *name;
        QRect normal;
        QPoint pressedAt; // highlight and down pictures
        ChromeEvent over, press;
        std::function<void()> action;
    } buttons[] = {
        {CaptionButton::Close, "close", QRect(858, 1, 39, 20), QPoint(858, 1), ChromeEvent::MouseOverCloseNormal,
         ChromeEvent::PressOnCloseHighlight, std::move(actions.close)},
        {CaptionButton::Mini, "mini", QRect(802, 1, 28, 20), QPoint(801, 1), ChromeEvent::MouseOverMiniNormal,
         ChromeEvent::PressOnMiniHighlight, std::move(actions.minimise)},
        {CaptionButton::Max, "max", QRect(830, 1, 28, 20), QPoint(830, 1), ChromeEvent::MouseOverMaxNormal,
         ChromeEvent::PressOnMaxHighlight, std::move(actions.maximise)},
    };
    static const char *const states[] = {"normal", "highlight", "down"};
    for (const auto &button : buttons) {
        auto &pictures = labels_[std::size_t(button.kind)];
        for (int state = 0; state < 3; ++state) {
            auto *picture = new QLabel(window);
            picture->setObjectName(QStringLiteral("img_%1_%2").arg(QLatin1String(button.name), QLatin1String(states[state])));
            picture->setPixmap(captionPicture(button.kind, state, button.normal.size()));
            const QRect place(state == 0 ? button.normal.topLeft() : button.pressedAt, button.normal.size());
            picture->setGeometry(place);
            rightAnchored.emplace_back(picture, place);
            pictures[std::size_t(state)] = picture;
        }
        pictures[0]->setMouseTracking(true);
        onEvent(pictures[0], QEvent::MouseMove, [this, event = button.over] { apply(event); });
        onEvent(pictures[1], QEvent::MouseButtonPress, [this, event = button.press] { apply(event); });
        // The press shows the down picture over the highlight; the release may reach either.
        onClick(pictures[1], button.action);
        onClick(pictures[2], button.action);
    }
    apply(ChromeEvent::MouseOverBackground);
}

void CaptionButtons::apply(ChromeEvent event)
{
    pictures_ = applyChromeEvent(pictures_, event);
    const ChromePictures::Button *states[] = {&pictures_.close, &pictures_.mini, &pictures_.max};
    for (std::size_t i = 0; i < 3; ++i) {
        labels_[i][0]->setVisible(states[i]->normal);
        // The highlight stays under the down picture: hiding the picture that took
        // the press would make Qt drop the release, and the click with it.
        labels_[i][1]->setVisible(states[i]->highlight || states[i]->down);
        labels_[i][2]->setVisible(states[i]->down);
        for (QLabel *picture : labels_[i])
            picture->raise();
    }
}

} // namespace tavi
