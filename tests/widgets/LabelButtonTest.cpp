/*
 * These tests check that LabelButton draws and sizes exactly like a QLabel given the same font,
 * palette and text or pixmap. They also check that screen readers see it as a button, or as a menu
 * button, whose action emits clicked. A helper grabs any widget on a white window slightly larger
 * than the widget, so two grabs compare pixel for pixel.
 */
#include "widgets/LabelButton.h"
#include "widgets/Skin.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

QFont pixelFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("宋体"));
    // A pixel size keeps the glyph height fixed whatever the screen's resolution is.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// What a widget draws on a white window of its own.
QImage drawn(QWidget &widget)
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    // Parenting the widget puts the white background behind it in the grab; it is unparented
    // afterwards, since the window deletes its children when it goes out of scope.
    widget.setParent(&window);
    widget.move(0, 0);
    // The 4 extra pixels catch any drawing that spills past the widget's own size.
    window.resize(widget.size() + QSize(4, 4));
    const QImage picture = window.grab().toImage();
    widget.setParent(nullptr); // it is the caller's
    return picture;
}

} // namespace

// The buttons took the place of labels on every window: the pictures must not change by a pixel.
TEST(LabelButtonTest, DrawsAndMeasuresAsTheLabelItReplaces)
{
    const struct {
        QString text;
        QFont font;
        QPixmap picture;
    } cases[] = {
        {QStringLiteral("12"), pixelFont(29, true), {}},
        {QStringLiteral("2025年12月"), pixelFont(29, true), {}},
        {QStringLiteral("|  选项"), pixelFont(12, false), {}},
        {{}, pixelFont(12, false), buttonPicture(QStringLiteral("应用到桌面"), QSize(84, 29))},
        {{}, pixelFont(12, false), captionPicture(CaptionButton::Mini, 0, QSize(28, 20))},
    };
    for (const auto &c : cases) {
        QLabel label;
        LabelButton button;
        label.setFont(c.font);
        button.setFont(c.font);
        // Both get the same blue text, so a palette mix-up would show in the pixels.
        QPalette blue = label.palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        label.setPalette(blue);
        button.setPalette(blue);
        if (c.picture.isNull()) {
            label.setText(c.text);
            button.setText(c.text);
        } else {
            label.setPixmap(c.picture);
            button.setPixmap(c.picture);
        }
        // Both take their size hint, so the size comparison tests the hints themselves.
        label.adjustSize();
        button.adjustSize();
        EXPECT_EQ(button.size(), label.size()) << c.text.toStdString();
        EXPECT_EQ(drawn(button), drawn(label)) << c.text.toStdString();
    }
}

TEST(LabelButtonTest, ScreenReadersGetAButtonOrAMenuButtonThatPresses)
{
    for (const bool menu : {false, true}) {
        LabelButton button;
        button.setText(QStringLiteral("|  选项"));
        button.setAccessibleName(QStringLiteral("选项"));
        button.setOpensMenu(menu);
        int clicks = 0;
        QObject::connect(&button, &LabelButton::clicked, [&clicks] { ++clicks; });
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), menu ? QAccessible::ButtonMenu : QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("选项"));
        ASSERT_NE(face->actionInterface(), nullptr);
        // Triggering the first action name must emit clicked exactly once, whatever the role.
        face->actionInterface()->doAction(face->actionInterface()->actionNames().first());
        EXPECT_EQ(clicks, 1);
    }
}
