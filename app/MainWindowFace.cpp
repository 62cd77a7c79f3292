#include "app/MainWindowFace.h"

#include "app/SidePanel.h"
#include "editing/WeekPage.h"
#include "widgets/RichEdit.h"
#include "widgets/Skin.h"
#include "widgets/WindowMove.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace tavi {
namespace {

constexpr QRect kLeftPanel(4, 80, 302, 441);
constexpr QRect kRightPanel(315, 80, 579, 416);
// The page container's inner margins around the week page.
constexpr int kPageLeft = 4, kPageTop = 4, kPageRightMargin = 4, kPageBottomMargin = 6;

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
    QImage picture = skinImage(QSize(44, 15), scale, Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x5B, 0x7F, 0xB5));
    painter.drawRect(0, 0, 43, 14);
    painter.setFont(songFont(11));
    painter.drawText(QRect(0, 0, 44, 15), Qt::AlignCenter, QStringLiteral("日期"));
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

QPushButton *toolButton(QWidget *window, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus); // the day box being typed in keeps the focus
    button->setGeometry(place);
    return button;
}

QLabel *pictureButton(QWidget *parent, const char *name, const QRect &place)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(place);
    return label;
}

} // namespace

FacePictures FacePictures::draw(qreal scale)
{
    return {programLogoImage(QSize(210, 56), scale),
            buttonPictureImage(QStringLiteral("添加桌面背景"), QSize(120, 28), scale),
            buttonPictureImage(QStringLiteral("应用到桌面"), QSize(84, 29), scale), datePicture(scale),
            colourPicture(scale)};
}

MainWindowFace::MainWindowFace(QWidget *window, std::shared_future<FacePictures> pictures)
{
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

    for (int slot = 1; slot <= 5; ++slot) {
        auto *button = new QPushButton(QString(QChar(u'A' + slot - 1)), window);
        button->setObjectName(QStringLiteral("btn") + button->text());
        button->setFlat(true);
        button->setFont(songFont(16, true));
        button->setFocusPolicy(Qt::NoFocus); // clicking a slot must not take the focus from a box
        button->setGeometry(469 + 26 * (slot - 1), 55, 23, 22);
        weekButtons[slot - 1] = button;
    }

    monthLabel = new QLabel(window);
    monthLabel->setObjectName(QStringLiteral("lblMonth"));
    monthLabel->setFont(songFont(29, true));
    QPalette blue = monthLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    monthLabel->setPalette(blue);
    monthLabel->setCursor(Qt::PointingHandCursor);
    monthLabel->move(635, 49);
    rightAnchored.emplace_back(monthLabel, QRect(635, 49, 0, 0));

    optionsLabel = new QLabel(QStringLiteral("|  选项"), window);
    optionsLabel->setObjectName(QStringLiteral("lblSet"));
    optionsLabel->setFont(songFont(12));
    optionsLabel->setCursor(Qt::PointingHandCursor);
    optionsLabel->move(746, 60);
    optionsLabel->adjustSize();
    rightAnchored.emplace_back(optionsLabel, QRect(746, 60, 0, 0));

    auto *leftPanel = new QFrame(window);
    leftPanel->setObjectName(QStringLiteral("pnlLeft"));
    leftPanel->setGeometry(kLeftPanel);
    sidePanel = new SidePanel(leftPanel);
    sidePanel->setGeometry(1, 1, 300, 250);
    addBackgroundButton = pictureButton(leftPanel, "imgAddToDesk", QRect(1, 262, 120, 28));
    applyButton = pictureButton(window, "imgAppToDesk", QRect(810, 49, 84, 29));
    rightAnchored.emplace_back(applyButton, QRect(810, 49, 84, 29));

    tickButton = toolButton(window, "btnGou", QStringLiteral("√"), QRect(341, 55, 23, 22));
    crossButton = toolButton(window, "btnX", QStringLiteral("X"), QRect(365, 55, 23, 22));
    dateButton = pictureButton(window, "imgDate", QRect(395, 59, 44, 15));
    dateButton->setToolTip(QStringLiteral("插入日期"));
    colourButton = pictureButton(window, "imgRedColor", QRect(441, 61, 20, 11));
    colourButton->setToolTip(QStringLiteral("字体颜色"));
    clearButton = toolButton(window, "btnClearRdt", QStringLiteral("内容清空"), QRect(683, 55, 57, 22));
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
    memoBox->hide();
    pageContainer = new QWidget(rightPanel);
    pageContainer->setObjectName(QStringLiteral("pgcMain"));
    weekPage = new WeekPage(pageContainer);

    const FacePictures &drawn = pictures.get();
    logo->setPixmap(QPixmap::fromImage(drawn.logo));
    addBackgroundButton->setPixmap(QPixmap::fromImage(drawn.addBackground));
    applyButton->setPixmap(QPixmap::fromImage(drawn.apply));
    dateButton->setPixmap(QPixmap::fromImage(drawn.date));
    colourButton->setPixmap(QPixmap::fromImage(drawn.colour));
}

void MainWindowFace::arrange(QSize windowSize)
{
    background->setGeometry(QRect(QPoint(), windowSize));
    const int dx = windowSize.width() - kDesignSize.width();
    const int dy = windowSize.height() - kDesignSize.height();
    for (const auto &[widget, design] : rightAnchored)
        widget->move(design.left() + dx, design.top());
    rightPanel->setGeometry(kRightPanel.adjusted(0, 0, dx, dy));
    memoBox->setGeometry(rightPanel->rect());
    pageContainer->setGeometry(rightPanel->rect());
    weekPage->setGeometry(kPageLeft, kPageTop, pageContainer->width() - kPageLeft - kPageRightMargin,
                          pageContainer->height() - kPageTop - kPageBottomMargin);
}

} // namespace tavi
