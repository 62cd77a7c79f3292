/*
 * Implements the shared frameless dialog. The constructor fixes its size and modality, and the add
 * helpers let a window stack its face, title strip and close pictures as child widgets, later ones
 * lying over earlier ones. The close button is three pictures at one spot. showClosePicture keeps
 * exactly one of them visible, switched by mouse events hooked through onEvent and onClick.
 * showEvent runs at each opening: it sets the first focus and places the window before the base
 * class shows it.
 */
#include "dialogs/SkinnedDialog.h"

#include "widgets/EventHook.h"
#include "widgets/FocusFrame.h"
#include "widgets/LabelButton.h"
#include "widgets/Skin.h"
#include "widgets/WindowMove.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace tavi {

SkinnedDialog::SkinnedDialog(const QSize &size, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(size);
    setModal(true);
}

QLabel *SkinnedDialog::addFace(const QString &styleSheet)
{
    auto *face = new QLabel(this);
    // Covers the whole window, so it must be added before the controls that should lie above it.
    face->setGeometry(rect());
    face->setStyleSheet(styleSheet);
    new WindowMove(face);
    return face;
}

QLabel *SkinnedDialog::addTitleStrip(int height)
{
    auto *strip = new QLabel(this);
    // Inset one pixel on the left, top and right, leaving the face's border visible around it.
    strip->setGeometry(1, 1, width() - 2, height);
    strip->setStyleSheet(QStringLiteral("background: %1;").arg(kSkinLight.name()));
    new WindowMove(strip);
    return strip;
}

void SkinnedDialog::addTitledFace(const QString &title)
{
    setWindowTitle(title);
    // lighter(106) brightens the skin colour by six percent.
    QLabel *face = addFace(QStringLiteral("background: %1;").arg(kSkinLight.lighter(106).name()));
    auto *label = new QLabel(title, this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(14, 12);
    label->adjustSize();
    addClosePictures(face, QSize(39, 20));
}

void SkinnedDialog::addClosePictures(QWidget *face, const QSize &size)
{
    static const char *const names[] = {"img_close_normal", "img_close_highlight", "img_close_down"};
    for (int state = 0; state < 3; ++state) {
        const QPixmap face = captionPicture(CaptionButton::Close, state, size);
        QWidget *picture = nullptr;
        if (state == 0) {
            // Only the normal picture is a LabelButton that can be clicked and take the focus; the
            // other two are plain labels.
            auto *key = new LabelButton(this);
            key->setPixmap(face);
            key->setAccessibleName(QCoreApplication::translate("tavi", "关闭"));
            connect(key, &LabelButton::clicked, this, &SkinnedDialog::reject);
            picture = key;
        } else {
            auto *label = new QLabel(this);
            label->setPixmap(face);
            picture = label;
        }
        picture->setObjectName(QLatin1String(names[state]));
        // All three lie on the same rectangle at the top-right corner. For a 39 by 20 size on a
        // 560-wide window, that is x 521 to 560, y 0 to 20.
        picture->setGeometry(width() - size.width(), 0, size.width(), size.height());
        picture->setToolTip(QCoreApplication::translate("tavi", "关闭"));
        closePictures_[std::size_t(state)] = picture;
    }
    // Mouse tracking lets MouseMove arrive with no button held, which the hover switching below
    // needs.
    closePictures_[0]->setMouseTracking(true);
    face->setMouseTracking(true);
    // Moving onto the face restores the normal picture. Moving onto the normal picture swaps in
    // the highlight, which then covers it. A press on the highlight shows the down picture.
    onEvent(face, QEvent::MouseMove, [this] { showClosePicture(0); });
    onEvent(closePictures_[0], QEvent::MouseMove, [this] { showClosePicture(1); });
    onEvent(closePictures_[1], QEvent::MouseButtonPress, [this] { showClosePicture(2); });
    for (int state : {1, 2}) {
        // Clicks on the highlight and down pictures also close the window. They reset to the
        // normal picture first, so the next opening starts from it.
        onClick(closePictures_[std::size_t(state)], [this] {
            showClosePicture(0);
            reject();
        });
    }
    showClosePicture(0);
}

void SkinnedDialog::showClosePicture(int state)
{
    for (int i = 0; i < 3; ++i)
        closePictures_[std::size_t(i)]->setVisible(i == state);
}

void SkinnedDialog::placeButtonRow(std::initializer_list<QPushButton *> buttons, QPoint topLeft, QSize size, int step)
{
    for (QPushButton *button : buttons) {
        button->setFlat(true);
        // With auto-default off, none of the buttons becomes the one Enter presses.
        button->setAutoDefault(false);
        button->setGeometry(QRect(topLeft, size));
        new FocusFrame(button); // a flat button shows no focus of its own
        topLeft.rx() += step;
    }
}

void SkinnedDialog::showEvent(QShowEvent *event)
{
    // Acts only when the window has close pictures and nothing holds the focus yet.
    if (closePictures_[0] && !focusWidget()) {
        // The close button is made before the window's own controls, yet the
        // window opens with the focus on its first control, as it always did;
        // Tab reaches the close button after the last one.
        for (QWidget *next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
            if (next != closePictures_[0] && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled()
                && !next->isHidden()) {
                next->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    // Example: a 442 by 222 window on an area centred at (800, 450) is moved to (579, 339).
    if (centreOn_.isValid())
        move(centreOn_.center() - QPoint(width() / 2, height() / 2));
    else
        centreOver(this, parentWidget());
    QDialog::showEvent(event);
}

} // namespace tavi
