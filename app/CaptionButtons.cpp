#include "app/CaptionButtons.h"

#include "widgets/EventHook.h"
#include "widgets/LabelButton.h"
#include "widgets/Skin.h"

#include <QCoreApplication>
#include <QLabel>

namespace tavi {

CaptionButtons::CaptionButtons(QWidget *window, Actions actions,
                               std::vector<std::pair<QWidget *, QRect>> &rightAnchored)
    : QObject(window)
{
    const struct {
        CaptionButton kind;
        const char *name;
        const char *caption; // what the button is called for screen readers
        QRect normal;
        QPoint pressedAt; // highlight and down pictures
        ChromeEvent over, press;
        std::function<void()> action;
    } buttons[] = {
        {CaptionButton::Close, "close", QT_TRANSLATE_NOOP("tavi", "关闭"), QRect(858, 1, 39, 20), QPoint(858, 1), ChromeEvent::MouseOverCloseNormal,
         ChromeEvent::PressOnCloseHighlight, std::move(actions.close)},
        {CaptionButton::Mini, "mini", QT_TRANSLATE_NOOP("tavi", "最小化"), QRect(802, 1, 28, 20), QPoint(801, 1), ChromeEvent::MouseOverMiniNormal,
         ChromeEvent::PressOnMiniHighlight, std::move(actions.minimise)},
        {CaptionButton::Max, "max", QT_TRANSLATE_NOOP("tavi", "最大化"), QRect(830, 1, 28, 20), QPoint(830, 1), ChromeEvent::MouseOverMaxNormal,
         ChromeEvent::PressOnMaxHighlight, std::move(actions.maximise)},
    };
    static const char *const states[] = {"normal", "highlight", "down"};
    for (const auto &button : buttons) {
        auto &pictures = labels_[std::size_t(button.kind)];
        for (int state = 0; state < 3; ++state) {
            const QPixmap face = captionPicture(button.kind, state, button.normal.size());
            QWidget *picture = nullptr;
            if (state == 0) {
                // The normal picture is the button the keyboard and screen readers use;
                // the mouse's highlight and down pictures lie over it.
                auto *key = new LabelButton(window);
                key->setPixmap(face);
                key->setAccessibleName(QCoreApplication::translate("tavi", button.caption));
                QObject::connect(key, &LabelButton::clicked, this, button.action);
                picture = key;
            } else {
                auto *label = new QLabel(window);
                label->setPixmap(face);
                picture = label;
            }
            picture->setObjectName(QStringLiteral("img_%1_%2").arg(QLatin1String(button.name), QLatin1String(states[state])));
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
        for (QWidget *picture : labels_[i])
            picture->raise();
    }
}

} // namespace tavi
