/*
 * Lists the stored versions of one week and lets the user pick one to restore. versionSummary
 * turns each version into a single line, and the dialog shows those lines in the order of
 * versions_. choose() returns the version whose row was restored, or nothing when the window
 * closed any other way.
 */
#include "dialogs/HistoryDialog.h"

#include "notes/DayNote.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QListWidget>
#include <QPushButton>

namespace tavi {
namespace {

// Each day's text is cut to this many characters, with an ellipsis added when it was longer.
constexpr int kWordsPerDay = 8;

} // namespace

QString versionSummary(const WeekVersion &version)
{
    static const char *const days[] = {
        QT_TRANSLATE_NOOP("tavi", "周一"), QT_TRANSLATE_NOOP("tavi", "周二"), QT_TRANSLATE_NOOP("tavi", "周三"),
        QT_TRANSLATE_NOOP("tavi", "周四"), QT_TRANSLATE_NOOP("tavi", "周五"), QT_TRANSLATE_NOOP("tavi", "周六/日"),
    };
    // storedAt counts seconds since the epoch and is shown in local time, to the minute.
    QString line = QDateTime::fromSecsSinceEpoch(version.storedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The side a sync conflict or another program's edit replaced says so: it is what a user looks for.
    if (version.mark == VersionMark::SyncConflict)
        line += QCoreApplication::translate("tavi", "  [同步冲突]");
    else if (version.mark == VersionMark::ReplacedBySync)
        line += QCoreApplication::translate("tavi", "  [同步前]");
    for (int day = 0; day < kDayBoxCount; ++day) {
        // simplified() folds line breaks and runs of spaces into single spaces, so a memo fits on
        // one line. For example, "buy  milk\nand eggs" becomes "buy milk and eggs", which is shown
        // as "buy milk…". Days with no text are left out.
        const QString text = DayNote(version.memos[day]).document().plainText().simplified();
        if (text.isEmpty())
            continue;
        line += QStringLiteral("  %1 %2").arg(QCoreApplication::translate("tavi", days[day]), text.left(kWordsPerDay));
        if (text.size() > kWordsPerDay)
            line += QChar(0x2026);
    }
    return line;
}

HistoryDialog::HistoryDialog(std::vector<WeekVersion> versions, Dialogs &dialogs, QWidget *parent)
    : SkinnedDialog(QSize(524, 286), parent), versions_(std::move(versions)), dialogs_(dialogs)
{
    addTitledFace(QCoreApplication::translate("tavi", "历史版本"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("versions"));
    list_->setAccessibleName(QCoreApplication::translate("tavi", "历史版本"));
    list_->setGeometry(14, 40, 496, 196);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const WeekVersion &version : versions_)
        list_->addItem(versionSummary(version));
    // With no versions, a single placeholder row is shown and the list is disabled, so that row
    // cannot be picked.
    if (versions_.empty())
        list_->addItem(QCoreApplication::translate("tavi", "这一周还没有历史版本。"));
    list_->setEnabled(!versions_.empty());

    restoreButton_ = new QPushButton(QCoreApplication::translate("tavi", "恢  复"), this);
    auto *closeButton = new QPushButton(QCoreApplication::translate("tavi", "关  闭"), this);
    placeButtonRow({restoreButton_, closeButton}, QPoint(400, 248), QSize(52, 24), 58);
    restoreButton_->setEnabled(false);
    // The check on versions_ keeps the placeholder row from ever enabling restore.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { restoreButton_->setEnabled(row >= 0 && !versions_.empty()); });
    // Double-clicking a row presses restore, which does nothing while the button is disabled.
    connect(list_, &QListWidget::itemDoubleClicked, restoreButton_, &QPushButton::click);
    connect(restoreButton_, &QPushButton::clicked, this, [this] {
        const int row = list_->currentRow();
        // Rows map one to one onto versions_ by index, and this check guards that index.
        if (row < 0 || std::size_t(row) >= versions_.size())
            return;
        chosen_ = versions_[std::size_t(row)];
        accept();
    });
    connect(closeButton, &QPushButton::clicked, this, &HistoryDialog::reject);
}

std::optional<WeekVersion> HistoryDialog::choose()
{
    // Cleared on every showing, so a close without restoring gives no version even after an
    // earlier choice.
    chosen_.reset();
    dialogs_.runModal(this);
    return chosen_;
}

} // namespace tavi
