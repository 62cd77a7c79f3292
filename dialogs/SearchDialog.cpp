/*
 * Shows a modal search window in which each change to the typed text reruns the given search
 * function and rebuilds the result list, one row per hit. A row stores the hit's place as its
 * display text and the excerpt's three parts under custom roles. The private delegate draws these
 * side by side with the match highlighted. hits_ keeps the hits in row order, so a row number
 * indexes it directly. choose returns the hit picked by activating a row or pressing Enter, or
 * nothing when the window is closed any other way.
 */
#include "dialogs/SearchDialog.h"

#include "notes/WeekDayName.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tavi {
namespace {

// The roles start at Qt::UserRole, so they cannot clash with the roles Qt uses for display or
// accessibility text.
enum Role { BeforeRole = Qt::UserRole, MatchRole, AfterRole };

// A row: the place, then the words around the match with the match marked.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // The text is cleared so the style draws only the background, selection and focus, leaving
        // the words to the calls below.
        plain.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, option.widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // Four pixels of margin on each side. room's left edge then advances by each part's width,
        // so the parts follow one another on one line.
        QRect room = option.rect.adjusted(4, 0, -4, 0);
        const auto draw = [&](const QString &part, const QColor &colour, const QColor &under) {
            const int width = option.fontMetrics.horizontalAdvance(part);
            if (under.isValid())
                painter->fillRect(QRect(room.left(), room.top() + 1, width, room.height() - 2), under);
            painter->setPen(colour);
            painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, part);
            room.setLeft(room.left() + width);
        };
        // save/restore keeps the pen set here from carrying over to later painting with the same
        // painter.
        painter->save();
        draw(index.data(Qt::DisplayRole).toString() + QStringLiteral("  "), text, {});
        draw(index.data(BeforeRole).toString(), text, {});
        // The match is drawn black on pale yellow whatever the selection state, so it stays
        // readable on a highlighted row.
        draw(index.data(MatchRole).toString(), Qt::black, QColor(255, 230, 120));
        draw(index.data(AfterRole).toString(), text, {});
        painter->restore();
    }
};

} // namespace

QString hitPlace(const SearchHit &hit)
{
    return QCoreApplication::translate("tavi", "%1年%2月 %3 %4")
        .arg(hit.year)
        .arg(hit.month)
        .arg(QChar(u'A' + hit.slot - 1))
        .arg(weekdayHeading(hit.day + 1));
}

SearchDialog::SearchDialog(Search search, Dialogs &dialogs, QWidget *parent)
    : SkinnedDialog(QSize(560, 360), parent), search_(std::move(search)), dialogs_(dialogs)
{
    addTitledFace(QCoreApplication::translate("tavi", "查找"));

    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("searchText"));
    field_->setPlaceholderText(QCoreApplication::translate("tavi", "要查找的文字"));
    field_->setAccessibleName(field_->placeholderText());
    field_->setGeometry(14, 40, 532, 24);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("searchResults"));
    results_->setAccessibleName(QCoreApplication::translate("tavi", "查找结果"));
    results_->setGeometry(14, 72, 532, 272);
    results_->setItemDelegate(new HitDelegate(results_));
    results_->setUniformItemSizes(true);
    connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { chooseRow(results_->row(item)); });
}

std::optional<SearchHit> SearchDialog::choose()
{
    // Reset first, so a window closed without choosing returns nothing rather than the hit from
    // the previous run.
    chosen_.reset();
    field_->setFocus();
    field_->selectAll();
    // Blocks until the window closes; chooseRow's accept is one way it ends.
    dialogs_.runModal(this);
    return chosen_;
}

void SearchDialog::refresh()
{
    results_->clear();
    try {
        hits_ = search_(field_->text());
    } catch (const std::exception &error) {
        hits_.clear();
        dialogs_.showError(this, QString::fromUtf8(error.what()));
    }
    for (const SearchHit &hit : hits_) {
        const Excerpt excerpt = excerptOf(hit);
        auto *item = new QListWidgetItem(hitPlace(hit), results_);
        item->setData(BeforeRole, excerpt.before);
        item->setData(MatchRole, excerpt.match);
        item->setData(AfterRole, excerpt.after);
        // A screen reader reads the row as drawn: the place, then the words around the match.
        item->setData(Qt::AccessibleTextRole, hitPlace(hit) + QStringLiteral("  ") + excerpt.before + excerpt.match + excerpt.after);
    }
    // The first hit becomes current, so Enter in the field picks it without the list being
    // touched.
    if (!hits_.empty())
        results_->setCurrentRow(0);
}

void SearchDialog::chooseRow(int row)
{
    // Guards against the -1 that currentRow gives when no row is current.
    if (row < 0 || std::size_t(row) >= hits_.size())
        return;
    chosen_ = hits_[std::size_t(row)];
    accept();
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter in the field chooses the row under the cursor, and the arrows move it.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseRow(results_->currentRow());
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // The new row is clamped to the list: Up on the first row stays there, and Down on the
        // last row stays there.
        results_->setCurrentRow(std::clamp(results_->currentRow() + (event->key() == Qt::Key_Down ? 1 : -1), 0,
                                           results_->count() - 1));
        return;
    default:
        SkinnedDialog::keyPressEvent(event);
    }
}

} // namespace tavi
