/*
 * Builds every control of the main window at fixed design places on the given window, then fills
 * the picture controls from FacePictures, which may be drawn elsewhere beforehand and handed over
 * as a shared_future. The constructor only creates, names and places the controls; arrange() must
 * then be called with the window size to fit them. It moves the right-anchored controls by the
 * width gained over kDesignSize, grows the right panel by both differences, and fits the memo box,
 * page container and week page inside that panel.
 */
#include "app/MainWindowFace.h"

#include "app/SidePanel.h"
#include "editing/WeekPage.h"
#include "widgets/RichEdit.h"
#include "widgets/FocusFrame.h"
#include "widgets/LabelButton.h"
#include "widgets/Skin.h"
#include "widgets/WindowMove.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace tavi {
namespace {

// The left panel keeps this rect at every window size; arrange() never touches it.
constexpr QRect kLeftPanel(4, 80, 302, 441);
// The right panel's place at the design size; arrange() adds the window's growth to its width and
// height.
constexpr QRect kRightPanel(315, 80, 579, 416);
// The page container's inner margins around the week page.
constexpr int kPageLeft = 4, kPageTop = 4, kPageRightMargin = 4, kPageBottomMargin = 6;

// Sized in pixels rather than points, so the text matches the fixed pixel geometry of the controls
// it sits in.
QFont songFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Plain pictures for the date and colour buttons until the skins arrive.
QImage datePicture(qreal scale)
{
    // In the 44×15 design coordinates, drawRect(0, 0, 43, 14) with a one-pixel pen covers columns
    // 0–43 and rows 0–14, so the outline stays inside the picture.
    QImage picture = skinImage(QSize(44, 15), scale, Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x5B, 0x7F, 0xB5));
    painter.drawRect(0, 0, 43, 14);
    painter.setFont(songFont(11));
    painter.drawText(QRect(0, 0, 44, 15), Qt::AlignCenter, QCoreApplication::translate("tavi", "日期"));
    return picture;
}

QImage colourPicture(qreal scale)
{
    QImage picture = skinImage(QSize(20, 11), scale, QColor(255, 0, 0));
    QPainter painter(&picture);
    painter.setPen(QColor(0x80, 0, 0));
    painter.drawRect(0, 0, 19, 10);
    return picture;
}

// A flat push button at a fixed design place that never takes the focus.
QPushButton *toolButton(QWidget *window, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus); // the day box being typed in keeps the focus
    button->setGeometry(place);
    return button;
}

// The picture is not set here; the constructor sets it at the end, from FacePictures.
LabelButton *pictureButton(QWidget *parent, const char *name, const QRect &place, const QString &accessibleName)
{
    auto *button = new LabelButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(place);
    button->setAccessibleName(accessibleName);
    return button;
}

// adjustSize() comes last so that the size follows the text and font set just before it.
LabelButton *textButton(QWidget *window, const char *name, const QString &text, const QFont &font, QPoint at)
{
    auto *button = new LabelButton(window);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setOpensMenu(true);
    button->move(at);
    button->adjustSize();
    return button;
}

} // namespace

// The braces follow the field order logo, addBackground, apply, date, colour. Each size matches
// the geometry its control gets in the constructor, for example 84×29 for applyButton.
FacePictures FacePictures::draw(qreal scale)
{
    return {programLogoImage(QSize(210, 56), scale),
            buttonPictureImage(QCoreApplication::translate("tavi", "添加桌面背景"), QSize(120, 28), scale),
            buttonPictureImage(QCoreApplication::translate("tavi", "应用到桌面"), QSize(84, 29), scale), datePicture(scale),
            colourPicture(scale)};
}

MainWindowFace::MainWindowFace(QWidget *window, std::shared_future<FacePictures> pictures)
{
    // A default shared_future is invalid, so the pictures are drawn here and wrapped in a ready
    // future; the code below then reads them the same way in both cases.
    if (!pictures.valid()) {
        std::promise<FacePictures> drawn;
        drawn.set_value(FacePictures::draw(skinScale()));
        pictures = drawn.get_future().share();
    }
    // The background: white with a thin light-blue outline. Pressing any button on it moves the
    // window, or resizes it near an edge.
    background = new QLabel(window);
    background->setObjectName(QStringLiteral("imgBG"));
    background->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(216, 227, 243);"));
    background->setMouseTracking(true);
    new WindowMove(background, 4);

    auto *logo = new QLabel(window);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setGeometry(55, 11, 210, 56);

    dateLabel = new QLabel(window);
    dateLabel->setFont(songFont(12));
    dateLabel->move(343, 19);

    // Slot 1 gets "A" and the name "btnA", through to slot 5 with "E". The x position is 469 + 26
    // × (slot − 1): slot 1 sits at 469 and slot 5 at 573, and each button is 23 wide with a
    // 3-pixel gap.
    for (int slot = 1; slot <= 5; ++slot) {
        auto *button = new QPushButton(QString(QChar(u'A' + slot - 1)), window);
        button->setObjectName(QStringLiteral("btn") + button->text());
        button->setFlat(true);
        button->setFont(songFont(16, true));
        // Tab reaches a slot, a click leaves the focus in the box being typed in.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(QCoreApplication::translate("tavi", "%1 周").arg(button->text()));
        new FocusFrame(button); // a flat button shows no focus of its own
        button->setGeometry(469 + 26 * (slot - 1), 55, 23, 22);
        weekButtons[slot - 1] = button;
    }

    // Made with empty text, so adjustSize() gives it only an empty label's size until the window
    // sets the month.
    monthLabel = textButton(window, "lblMonth", QString(), songFont(29, true), QPoint(635, 49));
    monthLabel->setAccessibleName(QCoreApplication::translate("tavi", "月份"));
    QPalette blue = monthLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    monthLabel->setPalette(blue);
    // arrange() reads only the left and top of a design rect, so a zero size here does no harm.
    rightAnchored.emplace_back(monthLabel, QRect(635, 49, 0, 0));

    optionsLabel = textButton(window, "lblSet", QCoreApplication::translate("tavi", "|  选项"), songFont(12), QPoint(746, 60));
    optionsLabel->setAccessibleName(QCoreApplication::translate("tavi", "选项"));
    rightAnchored.emplace_back(optionsLabel, QRect(746, 60, 0, 0));

    auto *leftPanel = new QFrame(window);
    leftPanel->setObjectName(QStringLiteral("pnlLeft"));
    leftPanel->setGeometry(kLeftPanel);
    sidePanel = new SidePanel(leftPanel);
    sidePanel->setGeometry(1, 1, 300, 250);
    // Placed in leftPanel's coordinates, so it stays put; applyButton sits on the window and
    // follows the right edge.
    addBackgroundButton = pictureButton(leftPanel, "imgAddToDesk", QRect(1, 262, 120, 28),
                                        QCoreApplication::translate("tavi", "添加桌面背景"));
    applyButton = pictureButton(window, "imgAppToDesk", QRect(810, 49, 84, 29), QCoreApplication::translate("tavi", "应用到桌面"));
    rightAnchored.emplace_back(applyButton, QRect(810, 49, 84, 29));

    tickButton = toolButton(window, "btnGou", QStringLiteral("√"), QRect(341, 55, 23, 22));
    tickButton->setAccessibleName(QCoreApplication::translate("tavi", "打V"));
    crossButton = toolButton(window, "btnX", QStringLiteral("X"), QRect(365, 55, 23, 22));
    crossButton->setAccessibleName(QCoreApplication::translate("tavi", "打X"));
    // The toolbar works on the day box being typed in, which keeps the focus: its keys are shortcuts.
    dateButton = pictureButton(window, "imgDate", QRect(395, 59, 44, 15), QCoreApplication::translate("tavi", "插入日期"));
    dateButton->setToolTip(dateButton->accessibleName());
    dateButton->setFocusPolicy(Qt::NoFocus);
    colourButton = pictureButton(window, "imgRedColor", QRect(441, 61, 20, 11), QCoreApplication::translate("tavi", "字体颜色"));
    colourButton->setToolTip(colourButton->accessibleName());
    colourButton->setFocusPolicy(Qt::NoFocus);
    clearButton = toolButton(window, "btnClearRdt", QCoreApplication::translate("tavi", "内容清空"), QRect(683, 55, 57, 22));
    clearButton->setFont(songFont(12));
    rightAnchored.emplace_back(clearButton, QRect(683, 55, 57, 22));

    rightPanel = new QFrame(window);
    rightPanel->setObjectName(QStringLiteral("pngRight"));
    rightPanel->setGeometry(kRightPanel);
    // The memo box lies under the page container and is never seen. Hidden, it
    // is never laid out: a long unbroken line from content.ini would take
    // minutes to lay out on the first show.
    memoBox = new RichEdit(rightPanel);
    memoBox->setObjectName(QStringLiteral("rdtMain"));
    memoBox->setAccessibleName(QCoreApplication::translate("tavi", "备忘"));
    memoBox->hide();
    pageContainer = new QWidget(rightPanel);
    pageContainer->setObjectName(QStringLiteral("pgcMain"));
    weekPage = new WeekPage(pageContainer);

    // get() waits here, after every control is built, so the build overlaps with drawing done
    // elsewhere. If drawing threw an exception, get() rethrows it.
    const FacePictures &drawn = pictures.get();
    logo->setPixmap(QPixmap::fromImage(drawn.logo));
    addBackgroundButton->setPixmap(QPixmap::fromImage(drawn.addBackground));
    applyButton->setPixmap(QPixmap::fromImage(drawn.apply));
    dateButton->setPixmap(QPixmap::fromImage(drawn.date));
    colourButton->setPixmap(QPixmap::fromImage(drawn.colour));
}

// Example: at 1000×600, dx = 102 and dy = 99. applyButton moves from x 810 to 912, and the right
// panel becomes 681×515 at (315, 80). The week page becomes 673×505 at (4, 4).
void MainWindowFace::arrange(QSize windowSize)
{
    background->setGeometry(QRect(QPoint(), windowSize));
    const int dx = windowSize.width() - kDesignSize.width();
    const int dy = windowSize.height() - kDesignSize.height();
    for (const auto &[widget, design] : rightAnchored)
        widget->move(design.left() + dx, design.top());
    rightPanel->setGeometry(kRightPanel.adjusted(0, 0, dx, dy));
    // The memo box gets the same rect as the page container, so it stays underneath it.
    memoBox->setGeometry(rightPanel->rect());
    pageContainer->setGeometry(rightPanel->rect());
    weekPage->setGeometry(kPageLeft, kPageTop, pageContainer->width() - kPageLeft - kPageRightMargin,
                          pageContainer->height() - kPageTop - kPageBottomMargin);
}

} // namespace tavi
