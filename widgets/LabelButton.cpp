/*
 * Makes a QAbstractButton paint like a QLabel and gives it an accessibility interface of its own.
 * The first LabelButton constructed registers a factory with QAccessible. The factory answers only
 * for the class tavi::LabelButton. The interface it makes reports Button or ButtonMenu from
 * opensMenu(), falls back to the button's text for an empty name or description, and turns either
 * offered action into click().
 */
#include "widgets/LabelButton.h"

#include "widgets/Skin.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

namespace tavi {
namespace {

constexpr Qt::Alignment kLabelAlignment = Qt::AlignLeft | Qt::AlignVCenter; // QLabel's own

// Qt's own button interface has no menu button role for a plain
// QAbstractButton, so the button is described here: its name, its role and
// the press a screen reader offers.
class AccessibleLabelButton : public QAccessibleWidget {
public:
    explicit AccessibleLabelButton(LabelButton *button) : QAccessibleWidget(button, QAccessible::Button) {}
    QAccessible::Role role() const override { return opensMenu() ? QAccessible::ButtonMenu : QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = opensMenu();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        const auto *button = static_cast<const LabelButton *>(widget());
        if (kind == QAccessible::Name && button->accessibleName().isEmpty())
            return button->text();
        // A button named by what it does tells what it shows ("月份": "12") as its description.
        if (kind == QAccessible::Description && button->accessibleDescription().isEmpty())
            return button->text();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        // The button's own action comes first, ahead of the actions the base widget interface
        // offers.
        return QStringList{opensMenu() ? showMenuAction() : pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        // Pressing and opening the menu both end in click(), so both run the same clicked path.
        if (action == pressAction() || action == showMenuAction())
            static_cast<LabelButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    bool opensMenu() const { return static_cast<const LabelButton *>(widget())->opensMenu(); }
};

QAccessibleInterface *labelButtonInterface(const QString &className, QObject *object)
{
    // Any other class gets nullptr and is left to the other factories and Qt's built-in
    // interfaces.
    if (className == QLatin1String("tavi::LabelButton") && object->isWidgetType())
        return new AccessibleLabelButton(static_cast<LabelButton *>(object));
    return nullptr;
}

} // namespace

LabelButton::LabelButton(QWidget *parent) : QAbstractButton(parent)
{
    // A function-local static is initialised once per process, so the factory is installed once
    // however many buttons are made.
    static const bool installed = [] {
        QAccessible::installFactory(labelButtonInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // Tab focus only: a mouse click never moves the keyboard focus here.
    setFocusPolicy(Qt::TabFocus);
}

void LabelButton::setPixmap(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

QSize LabelButton::sizeHint() const
{
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so a HiDPI picture asks
    // for its logical size, not its pixel count.
    if (!picture_.isNull())
        return picture_.deviceIndependentSize().toSize();
    // As QLabel measures: without the vertical centring, whose halving rounds.
    return fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text()).size();
}

void LabelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!picture_.isNull())
        style()->drawItemPixmap(&painter, rect(), int(kLabelAlignment), picture_);
    else
        style()->drawItemText(&painter, rect(), int(kLabelAlignment | Qt::TextForceLeftToRight), palette(), isEnabled(),
                              text(), QPalette::WindowText);
    // Drawn after the content, so the frame lies over the picture or the text.
    if (hasFocus()) {
        painter.setPen(QPen(kSkinButton, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace tavi
