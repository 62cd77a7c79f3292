#include "wallpaper/WeekPicture.h"

#include "notes/WeekDayName.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>


namespace tavi {
namespace {

// Windows line ends as Qt's text layout wants them: every CR LF, CR or LF one break.
QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}


} // namespace

int scaledLength(int length, double scale)
{
    return int(std::lround(length * scale));
}

Bitmap drawWeekPicture(const WeekTexts &week, const ContentColours &colours, double scale)
{
    // Every place below is in the picture's units of scale 1.
    const auto S = [scale](int length) { return scaledLength(length, scale); };
    const int W = S(kContentWidth), H = S(kContentHeight);
    const int pen = std::max(1, S(1));
    QImage image(W, H, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(S(13));
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);

    const QPen textPen(colours.windowText);

    // The page: white inside, its outline in the pen colour on the first and last rows and columns.
    painter.fillRect(0, 0, W, H, Qt::white);
    painter.fillRect(0, 0, W, pen, colours.windowBackground);
    painter.fillRect(0, H - pen, W, pen, colours.windowBackground);
    painter.fillRect(0, 0, pen, H, colours.windowBackground);
    painter.fillRect(W - pen, 0, pen, H, colours.windowBackground);

    // A line whose end point is not drawn, and a heading on its own white background.
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (y1 == y2)
            painter.fillRect(S(x1), S(y1), S(x2) - S(x1), pen, colours.windowBackground);
        else
            painter.fillRect(S(x1), S(y1), pen, S(y2) - S(y1), colours.windowBackground);
    };
    auto heading = [&](int day, int x, int y) {
        painter.setPen(textPen);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.drawText(QRect(S(x), S(y), W, H), Qt::AlignLeft | Qt::AlignTop, weekdayHeading(day));
        painter.setBackgroundMode(Qt::TransparentMode);
    };

    const int C = kContentWidth / 3;        // 216
    const int R = (kContentHeight - 40) / 2; // 205
    for (int i = 1; i <= 6; ++i) {
        if (i == 1) {
            line(0, 20, kContentWidth, 20);
            heading(1, 24, 3);
        } else if (i <= 3) {
            heading(i, (i - 1) * C + 24, 3);
            line((i - 1) * C, 0, (i - 1) * C, kContentHeight);
        } else if (i == 4) {
            line(0, R + 4, kContentWidth, R + 4);
            line(0, R + 24, kContentWidth, R + 24);
            heading(4, 24, R + 6);
        } else {
            heading(i, (i - 4) * C + 24, R + 6);
        }
    }

    painter.setPen(textPen);
    std::size_t day = 0;
    for (int j = 1; j <= 2; ++j) {
        for (int k = 0; k <= 2; ++k, ++day) {
            const QRect cell(QPoint(S(k * C + 2), S((j - 1) * R + 25)), QPoint(S((k + 1) * C - 2) - 1, S(j * R + 3) - 1));
            painter.setClipRect(cell);
            // Each day's text and an empty second line after it.
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                             withLineFeeds(week[day] + QStringLiteral("\n\r")));
            painter.setClipping(false);
        }
    }
    painter.end();
    return bitmapFromImage(image);
}

} // namespace tavi
