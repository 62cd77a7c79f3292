/*
 * Exercises the backgrounds dialog against a temporary program folder. The fixture builds the
 * dialog with fake dialogs that script the file-open answers and record what was shown, and with a
 * save callback that writes the list to Data/BGPicList.ini. Each test fills the window from that
 * file through fillList, drives add, remove or confirm, then checks the visible entries and the
 * file's exact bytes. The file's first line is the current background and the later lines are the
 * entries. A rewrite uses CR LF, so an LF-only file that stays unchanged proves nothing was saved.
 */
#include "backgrounds/BackgroundList.h"
#include "dialogs/BackgroundsDialog.h"
#include "pictures/BmpReader.h"
#include "pictures/JpegCodec.h"
#include "pictures/PictureConversion.h"
#include "formats/LineFile.h"
#include "tests/support/NotesFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavi;

namespace {

class BackgroundsDialogTest : public ::testing::Test {
protected:
    QString pictures() const { return folder.folder() + QStringLiteral("source/DeskTopBG/"); }
    QString listPath() const { return folder.folder() + QStringLiteral("Data/BGPicList.ini"); }
    QByteArray list() const
    {
        QFile file(listPath());
        // Returns a marker instead of empty bytes, so a missing list never compares equal to an
        // empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void setList(const QByteArray &bytes) { writeFileAtomically(listPath(), bytes); }
    // The window over the list file, as the main window opens it.
    void fillList()
    {
        // Reloads from disk on every call, so the window shows what setList last wrote.
        held.load(listPath(), false);
        frm.showList(held);
    }
    QString outside(const QString &name) const { return elsewhere.filePath(name); }
    void bmp(const QString &path, int width, int height)
    {
        Bitmap picture(width, height, 24);
        picture.row(0)[0] = 9;
        writeBmp(path, picture);
    }
    void add(const QString &chosen)
    {
        // add reads this scripted answer as the name chosen in the file-open dialog.
        dialogs.openAnswers = {chosen};
        frm.add();
    }
    void select(const QString &name)
    {
        const auto found = frm.pictureList()->findItems(name, Qt::MatchExactly);
        // An ASSERT inside a void helper only leaves the helper; the calling test carries on.
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        // When a name appears more than once, the later row is the one selected.
        found.last()->setSelected(true);
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &shown : dialogs.shown)
            if (shown.kind == QLatin1String("message"))
                texts.append(shown.text);
        return texts;
    }

    test::ProgramFolderFixture folder;
    QTemporaryDir elsewhere;
    test::FakeDialogs dialogs;
    BackgroundList held;
    // Declared after folder, dialogs and held, so all of them exist when the dialog is built;
    // every save lands in listPath().
    BackgroundsDialog frm{folder.folder(), dialogs, [this](const BackgroundList &list) { list.save(listPath()); }};
};

} // namespace

TEST_F(BackgroundsDialogTest, TheWindowAndItsControls)
{
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("背景图片选择"));
    EXPECT_EQ(frm.size(), QSize(524, 286));
    EXPECT_TRUE(frm.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frm.isModal());
    EXPECT_EQ(frm.removeButton()->text(), QStringLiteral("移  除"));
    EXPECT_EQ(frm.addButton()->text(), QStringLiteral("添  加"));
    EXPECT_EQ(frm.okButton()->text(), QStringLiteral("确  定"));
    // Tab order runs remove, then add, then ok.
    EXPECT_EQ(frm.removeButton()->nextInFocusChain(), frm.addButton());
    EXPECT_EQ(frm.addButton()->nextInFocusChain(), frm.okButton());
    EXPECT_EQ(frm.hint()->text(), QStringLiteral("注：可添加多个壁纸大 小1024*768/1400*900之间") + QString(36, u' ')
                                      + QStringLiteral("图像格式：") + QString(28, u' ') + QStringLiteral("BMP,JPG"));
    QListWidget *list = frm.pictureList();
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->font().pixelSize(), 12);
}

TEST_F(BackgroundsDialogTest, FillingFromTheListFile)
{
    fillList();
    // The fixture's default list names A1.bmp both as the current picture and as its only entry.
    EXPECT_EQ(list(), QByteArray("A1.bmp\r\nA1.bmp\r\n"));
    EXPECT_EQ(frm.currentPicture(), QStringLiteral("A1.bmp"));
    EXPECT_EQ(frm.entries(), QStringList{QStringLiteral("A1.bmp")});

    // Here B.bmp is current and the rest are entries, blank line included: A1.bmp, "", B.bmp.
    setList("B.bmp\nA1.bmp\n\nB.bmp");
    fillList();
    EXPECT_EQ(frm.currentPicture(), QStringLiteral("B.bmp"));
    EXPECT_EQ(frm.entries(), (QStringList{"A1.bmp", "", "B.bmp"}));

    setList(""); // no lines: what the window had stays
    fillList();
    EXPECT_EQ(frm.currentPicture(), QStringLiteral("B.bmp"));
    EXPECT_EQ(frm.entries().size(), 3);

    // A single line only sets the current picture, so no entries are left.
    setList("A1.bmp\r\n");
    fillList();
    EXPECT_TRUE(frm.entries().isEmpty());
}

TEST_F(BackgroundsDialogTest, AddingAJpegConvertsItBesideItsCopy)
{
    fillList();
    Bitmap photo(64, 48, 24);
    writeFileAtomically(outside(QStringLiteral("Sea.JPG")), encodeJpeg(photo));
    add(outside(QStringLiteral("Sea.JPG")));
    EXPECT_TRUE(messages().isEmpty());
    // The chosen file is copied under its own name and a converted .bmp is written beside it. Only
    // the .bmp name goes into the entries and the list.
    EXPECT_TRUE(QFile::exists(pictures() + QStringLiteral("Sea.JPG")));
    EXPECT_TRUE(QFile::exists(pictures() + QStringLiteral("Sea.bmp")));
    EXPECT_EQ(frm.entries(), (QStringList{"A1.bmp", "Sea.bmp"}));
    EXPECT_EQ(list(), QByteArray("A1.bmp\r\nA1.bmp\r\nSea.bmp\r\n"));
    // The first shown record is the open-file prompt, and its caption carries the filter string.
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("(*.Bmp; *.JPG; *Gif)|*.bmp; *.jpg; *.jpeg; *.gif"));

    // The same file again: a second entry of the same name.
    add(outside(QStringLiteral("Sea.JPG")));
    // Duplicates are not refused.
    EXPECT_EQ(frm.entries(), (QStringList{"A1.bmp", "Sea.bmp", "Sea.bmp"}));
}

TEST_F(BackgroundsDialogTest, WidePicturesAreStretchedTo1280By768)
{
    fillList();
    bmp(outside(QStringLiteral("big.bmp")), 1600, 1200);
    bmp(outside(QStringLiteral("tall.bmp")), 1280, 1024);
    add(outside(QStringLiteral("big.bmp")));
    add(outside(QStringLiteral("tall.bmp")));
    // 1600 by 1200 is forced to exactly 1280 by 768, whatever its shape. 1280 by 1024 is copied
    // byte for byte.
    const Bitmap big = readBmp(pictures() + QStringLiteral("big.bmp"));
    EXPECT_EQ(QSize(big.width(), big.height()), QSize(1280, 768));
    EXPECT_EQ(readWholeFile(pictures() + QStringLiteral("tall.bmp")), readWholeFile(outside(QStringLiteral("tall.bmp"))));
    EXPECT_EQ(frm.entries(), (QStringList{"A1.bmp", "big.bmp", "tall.bmp"}));
}

TEST_F(BackgroundsDialogTest, FailedAddsShowTheirMessageAndChangeNothing)
{
    fillList();
    const QByteArray before = list();
    struct Case {
        QString chosen;
        QString message;
    };
    writeFileAtomically(outside(QStringLiteral("X.png")), "png");
    writeFileAtomically(outside(QStringLiteral("broken.jpg")), "\xFF\xD8 not really a JPEG");
    writeFileAtomically(outside(QStringLiteral("broken.bmp")), "BM but nothing else");
    // Both .jpg failures, undecodable or missing, show one message. The png, the truncated bmp and
    // the missing bmp share the other.
    const Case cases[] = {
        {outside(QStringLiteral("X.png")), QStringLiteral("添加背景图片异常，请重试！")},
        {outside(QStringLiteral("broken.jpg")), QStringLiteral("添加失败，请重试！")},
        {outside(QStringLiteral("broken.bmp")), QStringLiteral("添加背景图片异常，请重试！")},
        {outside(QStringLiteral("missing.bmp")), QStringLiteral("添加背景图片异常，请重试！")},
        {outside(QStringLiteral("missing.jpg")), QStringLiteral("添加失败，请重试！")},
    };
    for (const Case &c : cases) {
        dialogs.shown.clear();
        add(c.chosen);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.chosen.toStdString();
    }
    EXPECT_TRUE(QFile::exists(pictures() + QStringLiteral("X.png")));      // copies stay behind
    EXPECT_TRUE(QFile::exists(pictures() + QStringLiteral("broken.jpg")));
    EXPECT_EQ(frm.entries(), QStringList{QStringLiteral("A1.bmp")});
    // Equal bytes mean no failed add saved the list.
    EXPECT_EQ(list(), before);

    // Cancel and an empty name do nothing at all.
    dialogs.shown.clear();
    // An empty name and a cancelled dialog (nullopt) both show nothing.
    add(QString());
    dialogs.openAnswers = {std::nullopt};
    frm.add();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BackgroundsDialogTest, AddingAPictureAlreadyInTheFolderKeepsIt)
{
    fillList();
    bmp(pictures() + QStringLiteral("here.bmp"), 100, 80);
    // Copying a picture onto itself must leave it intact, so its width stays 100.
    add(pictures() + QStringLiteral("here.bmp"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(readBmp(pictures() + QStringLiteral("here.bmp")).width(), 100);
    EXPECT_EQ(frm.entries().last(), QStringLiteral("here.bmp"));
}

TEST_F(BackgroundsDialogTest, Remove)
{
    setList("B.bmp\nA1.bmp\nB.bmp\nC.bmp\n"); // LF only: a rewrite shows as CR LF
    fillList();
    // With no selection nothing is saved, and the LF-only bytes stay.
    frm.remove(); // nothing selected
    EXPECT_EQ(list(), QByteArray("B.bmp\nA1.bmp\nB.bmp\nC.bmp\n"));

    select(QStringLiteral("A1.bmp"));
    frm.remove(); // A1.bmp stays, the file is written all the same
    EXPECT_EQ(list(), QByteArray("B.bmp\r\nA1.bmp\r\nB.bmp\r\nC.bmp\r\n"));

    frm.pictureList()->clearSelection();
    select(QStringLiteral("B.bmp"));
    frm.remove(); // the current background goes: A1.bmp becomes current
    EXPECT_EQ(frm.currentPicture(), QStringLiteral("A1.bmp"));
    // Entries A1, B, C lose B. The first remaining entry, A1.bmp, becomes current, so the first
    // line changes too.
    EXPECT_EQ(list(), QByteArray("A1.bmp\r\nA1.bmp\r\nC.bmp\r\n"));
}

TEST_F(BackgroundsDialogTest, OkWritesOnlyANewChoice)
{
    setList("B.bmp\nA1.bmp\nB.bmp\nC.bmp\n");
    fillList();
    // Confirm accepts the dialog even when nothing is selected.
    frm.confirm(); // nothing selected
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(list(), QByteArray("B.bmp\nA1.bmp\nB.bmp\nC.bmp\n"));
    select(QStringLiteral("B.bmp"));
    frm.confirm(); // the current one
    // Selecting the picture that is already current does not save.
    EXPECT_EQ(list(), QByteArray("B.bmp\nA1.bmp\nB.bmp\nC.bmp\n"));
    frm.pictureList()->clearSelection();
    select(QStringLiteral("C.bmp"));
    frm.confirm();
    EXPECT_EQ(frm.currentPicture(), QStringLiteral("C.bmp"));
    // Only the first line changes to C.bmp, and the rewrite brings CR LF.
    EXPECT_EQ(list(), QByteArray("C.bmp\r\nA1.bmp\r\nB.bmp\r\nC.bmp\r\n"));
}

TEST(ResizePicture, NearestPixelsWithoutBlending)
{
    QTemporaryDir dir;
    Bitmap picture(4, 2, 24);
    for (int x = 0; x < 4; ++x) {
        // The first byte of each 24-bit pixel is read back by qBlue, so it marks the column.
        picture.row(0)[3 * x] = std::uint8_t(10 * (x + 1)); // blue 10, 20, 30, 40 on the top row
        picture.row(1)[3 * x] = std::uint8_t(100 + x);
    }
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    writeBmp(path, picture);
    resizePicture(path, path, 2, 1);
    const Bitmap small = readBmp(path);
    ASSERT_EQ(QSize(small.width(), small.height()), QSize(2, 1));
    EXPECT_EQ(small.bitsPerPixel(), 24);
    EXPECT_EQ(qBlue(small.pixel(0, 0)), 10);
    // Shrinking 4 by 2 to 2 by 1 samples source columns 0 and 2 of one row, which gives 10 and 30
    // with no averaging.
    EXPECT_EQ(qBlue(small.pixel(1, 0)), 30);
    resizePicture(path, path, 4, 3); // and growing repeats pixels
    const Bitmap grown = readBmp(path);
    // Growing 2 by 1 to 4 by 3 maps columns 0,1,2,3 to 0,0,1,1 and repeats the one row, so column
    // 1 holds 10 and column 2 holds 30.
    EXPECT_EQ(qBlue(grown.pixel(1, 2)), 10);
    EXPECT_EQ(qBlue(grown.pixel(2, 2)), 30);
}

TEST_F(BackgroundsDialogTest, CloseButtonPicturesFollowTheMouseAndCloseOnRelease)
{
    frm.show();
    // Picture 0 is the resting close button, 1 appears while the mouse is over it and 2 while it
    // is pressed.
    EXPECT_TRUE(frm.closePicture(0)->isVisible());
    QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frm.closePicture(0), &over);
    EXPECT_TRUE(frm.closePicture(1)->isVisible());
    EXPECT_FALSE(frm.closePicture(0)->isVisible());
    QTest::mousePress(frm.closePicture(1), Qt::LeftButton);
    EXPECT_TRUE(frm.closePicture(2)->isVisible());
    // Releasing over the pressed picture closes the dialog as rejected.
    QTest::mouseRelease(frm.closePicture(2), Qt::LeftButton);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.result(), QDialog::Rejected);
    // After closing, the resting picture is set visible again. isVisibleTo is used because the
    // dialog itself is now hidden.
    EXPECT_TRUE(frm.closePicture(0)->isVisibleTo(&frm));
}
