/*
 * The picture-list window for backgrounds. It keeps the current background in current_ and the
 * other entries as rows of list_, and list() joins them back into a BackgroundList with the
 * current name first. add(), remove() and confirm() each change that state, then pass the whole
 * list to listChanged, which runs before the user can make the next change. choose() fills the
 * window, runs it modally and returns list() however the window closed.
 */
#include "dialogs/BackgroundsDialog.h"

#include "backgrounds/BackgroundList.h"
#include "pictures/PictureConversion.h"
#include "pictures/BmpReader.h"
#include "platform/Dialogs.h"
#include "widgets/EventHook.h"
#include "formats/LineFile.h"
#include "formats/ParseError.h"
#include "platform/FolderPaths.h"
#include "platform/ProgramFolder.h"
#include "widgets/Skin.h"
#include "widgets/WindowMove.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace tavi {
namespace {

// Pictures wider than this after conversion are resized in place to kMaxPictureWidth by
// kResizedHeight, so a 1600-wide BMP is passed on as 1280 by 768.
constexpr int kMaxPictureWidth = 1280;
constexpr int kResizedHeight = 768;

QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// Copies a file over target as the file system's copy would; the outcome is
// left for the conversion to find. A file copied onto itself stays as it is.
void copyReplacing(const QString &source, const QString &target)
{
    const QFileInfo from(source), to(target);
    // canonicalFilePath needs both files to exist. When they resolve to the same file, even
    // through a link, nothing is written.
    if (to.exists() && from.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return;
    try {
        writeFileAtomically(target, readWholeFile(source));
    } catch (const FileError &) {
        // not looked at: a missing target shows up as a failed conversion or load
    }
}


} // namespace

BackgroundsDialog::BackgroundsDialog(const QString &programFolder, Dialogs &dialogs, ListChanged listChanged,
                                     QWidget *parent)
    : SkinnedDialog(QSize(524, 286), parent), pictureFolder_(FolderPaths(programFolder).picturesSlash() + u'/'),
      dialogs_(dialogs), listChanged_(std::move(listChanged))
{
    setWindowTitle(QCoreApplication::translate("tavi", "背景图片选择"));

    // The background picture: pressing on it moves the window.
    QLabel *face = addFace(QStringLiteral("background: %1;").arg(kSkinLight.lighter(106).name()));
    auto *logo = new QLabel(this);
    logo->setPixmap(programLogo(QSize(150, 32)));
    logo->setGeometry(10, 4, 150, 32);
    addClosePictures(face, QSize(39, 20));

    auto *frame = new QFrame(this);
    frame->setGeometry(14, 40, 322, 230);
    frame->setStyleSheet(QStringLiteral("border: 1px solid rgb(64, 128, 128);"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("LVpic"));
    list_->setAccessibleName(QCoreApplication::translate("tavi", "背景图片"));
    list_->setGeometry(15, 41, 320, 228);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFont(pixelFont(QStringLiteral("宋体"), 12));

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("lblTishi"));
    hint_->setText(QCoreApplication::translate("tavi", "注：可添加多个壁纸大 小1024*768/1400*900之间") + QString(36, u' ')
                   + QCoreApplication::translate("tavi", "图像格式：") + QString(28, u' ') + QStringLiteral("BMP,JPG"));
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint_->setAttribute(Qt::WA_TranslucentBackground);
    hint_->setFont(pixelFont(QStringLiteral("幼圆"), 15));
    hint_->setGeometry(350, 44, 160, 150);

    removeButton_ = new QPushButton(QCoreApplication::translate("tavi", "移  除"), this);
    addButton_ = new QPushButton(QCoreApplication::translate("tavi", "添  加"), this);
    okButton_ = new QPushButton(QCoreApplication::translate("tavi", "确  定"), this);
    placeButtonRow({removeButton_, addButton_, okButton_}, QPoint(350, 245), QSize(52, 24), 56);
    setTabOrder(removeButton_, addButton_);
    setTabOrder(addButton_, okButton_);
    removeButton_->setFocus();
    // Turns a member function into a clicked slot that runs it under runReportingErrors. Anything
    // the handler lets escape is then reported through dialogs_, and the window stays usable.
    auto reported = [this](void (BackgroundsDialog::*handler)()) {
        return [this, handler] { runReportingErrors(dialogs_, this, [this, handler] { (this->*handler)(); }); };
    };
    connect(removeButton_, &QPushButton::clicked, this, reported(&BackgroundsDialog::remove));
    connect(addButton_, &QPushButton::clicked, this, reported(&BackgroundsDialog::add));
    connect(okButton_, &QPushButton::clicked, this, reported(&BackgroundsDialog::confirm));
}

BackgroundList BackgroundsDialog::choose(const BackgroundList &backgrounds)
{
    showList(backgrounds);
    // Changes made by add and remove stay in the returned list even if OK was never pressed.
    dialogs_.runModal(this);
    return list();
}

void BackgroundsDialog::showList(const BackgroundList &backgrounds)
{
    current_ = backgrounds.current;
    list_->clear();
    // The first entry is the current name and gets no row. For example, current a.bmp with entries
    // a.bmp, x.bmp and y.bmp shows only x.bmp and y.bmp.
    list_->addItems(backgrounds.entries.mid(1));
}

BackgroundList BackgroundsDialog::list() const
{
    // Rebuilt with current_ in front, so the example above comes back as current a.bmp with
    // entries a.bmp, x.bmp and y.bmp.
    return BackgroundList{current_, QStringList{current_} + entries()};
}

QStringList BackgroundsDialog::entries() const
{
    QStringList names;
    for (int i = 0; i < list_->count(); ++i)
        names.append(list_->item(i)->text());
    return names;
}

QListWidgetItem *BackgroundsDialog::selectedEntry() const
{
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    // With SingleSelection there is at most one selected row, and the result is null when nothing
    // is selected.
    return selected.isEmpty() ? nullptr : selected.first();
}

void BackgroundsDialog::add()
{
    const std::optional<QString> chosen = dialogs_.openFileName(this, QString::fromUtf16(kOpenFilter));
    // Cancelling the file dialog gives no name or an empty one, and nothing changes.
    if (!chosen || chosen->isEmpty())
        return;
    QString picture;
    try {
        // The picture is copied into the picture folder under its own file name, replacing any
        // file of that name, and the copy is what gets converted.
        const QString target = pictureFolder_ + fileNamePart(*chosen);
        copyReplacing(*chosen, target);
        picture = convertToBmp(target);
    } catch (const std::exception &) {
        dialogs_.showMessage(this, QCoreApplication::translate("tavi", "添加失败，请重试！"));
        return;
    }
    try {
        // Three cases give the second message: an empty name from convertToBmp, a BMP that cannot
        // be read and a failed resize. Throws from copying or converting give the first message
        // instead.
        if (picture.isEmpty())
            throw ParseError("not a BMP, JPEG or GIF file");
        if (readBmp(picture).width() > kMaxPictureWidth)
            resizePicture(picture, picture, kMaxPictureWidth, kResizedHeight);
    } catch (const std::exception &) {
        dialogs_.showMessage(this, QCoreApplication::translate("tavi", "添加背景图片异常，请重试！"));
        return;
    }
    // The row shows only the file name of the converted picture, as the list file holds it.
    list_->addItem(fileNamePart(picture));
    listChanged_(list());
}

void BackgroundsDialog::remove()
{
    QListWidgetItem *entry = selectedEntry();
    if (!entry)
        return;
    try {
        const QString name = entry->text();
        // Removing the current picture makes the default background current.
        if (name == current_)
            current_ = QString::fromLatin1(kDefaultBackground);
        // The default background's row is never deleted, but listChanged still gets the list.
        if (name != QLatin1String(kDefaultBackground))
            delete entry;
        listChanged_(list());
    } catch (const std::exception &) {
        // remove fails quietly; the list shows what it holds
    }
}

void BackgroundsDialog::confirm()
{
    QListWidgetItem *entry = selectedEntry();
    // Nothing is handed on when no row is selected or when the selected row is already current.
    if (entry && entry->text() != current_) {
        current_ = entry->text();
        try {
            listChanged_(list());
        } catch (const std::exception &) {
            // OK closes whatever happens
        }
    }
    accept();
}

} // namespace tavi
