/*
 * Checks password hashing and the two password windows against a PasswordFile in a fresh temporary
 * folder. hashPassword and passwordMatches are called directly. set and clear are checked through
 * the bytes and the mode of the file they write. LoginDialog and PasswordDialog are driven through
 * their fields and buttons, while FakeDialogs records every message so that texts() can compare
 * them by kind and in order.
 */
#include "login/PasswordFile.h"
#include "dialogs/LoginDialog.h"
#include "dialogs/PasswordDialog.h"
#include "formats/LineFile.h"
#include "tests/support/NotesFixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sodium.h>

#include <sys/stat.h>

using namespace tavi;

namespace {

// gtest builds a new fixture for each test, so each test starts with an empty folder and no
// password file unless it writes one.
class PasswordTest : public ::testing::Test {
protected:
    // A file that cannot be read gives the single entry "<missing>", so a comparison of the whole
    // list fails visibly instead of matching an empty list.
    QStringList lines() const { return file.read().value_or(QStringList{QStringLiteral("<missing>")}); }
    // Collects the texts of the recorded dialogs of one kind, such as "box", "message" or "error",
    // in the order they were shown.
    QStringList texts(const char *kind) const
    {
        QStringList result;
        for (const auto &shown : dialogs.shown)
            if (shown.kind == QLatin1String(kind))
                result.append(shown.text);
        return result;
    }

    // Members are initialised in declaration order: path needs dir, and file needs path, so this
    // order must be kept.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("loginstr.db"));
    PasswordFile file{path};
    test::FakeDialogs dialogs;
    // Counts the calls of the end-the-program callback that each test hands to LoginDialog.
    int endRequests = 0;
};

} // namespace

TEST_F(PasswordTest, HashesNeverEqualTheTextAndVerify)
{
    const QString hash = hashPassword(QStringLiteral("秘密 pass"));
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(hash, QStringLiteral("秘密 pass"));
    // Two hashes of the same text differ, so stored lines can only be checked through
    // passwordMatches, never by string equality.
    EXPECT_NE(hashPassword(QStringLiteral("秘密 pass")), hash); // salted
    EXPECT_TRUE(passwordMatches(QStringLiteral("秘密 pass"), hash));
    // Each wrong entry is refused: a change of case, a trailing blank, an empty entry, or the hash
    // prefix on its own.
    for (const char *wrong : {"秘密 PASS", "秘密 pass ", "", "$argon2id$"})
        EXPECT_FALSE(passwordMatches(QString::fromUtf8(wrong), hash)) << wrong;
    EXPECT_FALSE(passwordMatches(hash, hash)); // typing the stored line does not open it

    // Older files hold the text itself: compared exactly.
    EXPECT_TRUE(passwordMatches(QStringLiteral("Abc"), QStringLiteral("Abc")));
    EXPECT_FALSE(passwordMatches(QStringLiteral("abc"), QStringLiteral("Abc")));
    // Two empty strings match under the plain comparison, and the empty-line-one test below relies
    // on this.
    EXPECT_TRUE(passwordMatches(QString(), QString()));
}

TEST_F(PasswordTest, AHashAskingForHugeCostsIsRefusedUnverified)
{
    // A damaged or planted file must not make the login take minutes or all the memory.
    char costly[crypto_pwhash_STRBYTES];
    // Asks for a memory cost of (4 × 65536 + 1024) × 1024 = 269,484,032 bytes, one MiB above 256
    // MiB, with 4 passes. The hash is well formed, but the test expects it to be refused.
    ASSERT_EQ(crypto_pwhash_str(costly, "pass", 4, 1, (4 * 65536 + 1024) * 1024ull), 0);
    EXPECT_FALSE(passwordMatches(QStringLiteral("pass"), QString::fromLatin1(costly)));
    QString rounds = hashPassword(QStringLiteral("pass"));
    // Hashes from hashPassword carry t=2. Raising this to four thousand million passes must also
    // be refused.
    rounds.replace(QStringLiteral(",t=2,"), QStringLiteral(",t=4000000000,"));
    EXPECT_FALSE(passwordMatches(QStringLiteral("pass"), rounds));
}

TEST_F(PasswordTest, TheFileHoldsHashesTheSentinelAndOnlyTheOwnerMayReadIt)
{
    file.set(QStringLiteral("pw"), QStringLiteral("pw"));
    const QStringList written = lines();
    // set writes three lines: a hash of each argument, then -1. clear writes the same marker on
    // the first two lines and 0 on the third, each line ended by CR LF.
    ASSERT_EQ(written.size(), 3);
    EXPECT_TRUE(passwordMatches(QStringLiteral("pw"), written[0]));
    EXPECT_TRUE(passwordMatches(QStringLiteral("pw"), written[1]));
    EXPECT_EQ(written[2], QStringLiteral("-1"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only the permission bits are compared: the owner may read and write, and group and others
    // get nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    file.clear();
    EXPECT_EQ(readWholeFile(path), QByteArray("NOKEY7302468\r\nNOKEY7302468\r\n0\r\n"));
}

TEST_F(PasswordTest, LoginWindowChecksEachEntry)
{
    file.set(QStringLiteral("Open Sesame"), QStringLiteral("Open Sesame"));
    LoginDialog login(file, dialogs, [this] { ++endRequests; });
    EXPECT_EQ(login.size(), QSize(246, 145));
    EXPECT_EQ(login.forgotButton()->text(), QStringLiteral("忘记密码"));
    login.show();
    // Each wrong entry differs from the stored password only by case or by a trailing blank.
    for (const char *wrong : {"open sesame", "Open Sesame "}) {
        login.passwordField()->setText(QString::fromUtf8(wrong));
        login.confirm();
        EXPECT_TRUE(login.passwordField()->text().isEmpty()) << wrong; // emptied every time
        EXPECT_FALSE(login.passed());
    }
    EXPECT_EQ(texts("box"), QStringList(2, QStringLiteral("密码不正确,请重新输入登录密码!")));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("登陆提示"));

    // Enter in the field works as OK; what is typed shows as stars.
    login.passwordField()->setFocus();
    QTest::keyClicks(login.passwordField(), QStringLiteral("Open Sesame"));
    // Eleven typed characters show as eleven stars.
    EXPECT_EQ(login.passwordField()->displayText(), QString(11, u'*'));
    QTest::keyClick(login.passwordField(), Qt::Key_Return);
    EXPECT_TRUE(login.passed());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    // A successful login never calls the end callback.
    EXPECT_EQ(endRequests, 0);
}

TEST_F(PasswordTest, AnOldFileWithAnEmptyLineOneAcceptsAnEmptyEntry)
{
    // Written raw, without set, so the file looks like an older one whose first line is empty.
    writeFileAtomically(path, "\r\n\r\n-1\r\n");
    LoginDialog login(file, dialogs, [this] { ++endRequests; });
    login.confirm();
    EXPECT_TRUE(login.passed());
}

TEST_F(PasswordTest, CancelAndAVanishedFileEndTheProgram)
{
    file.set(QStringLiteral("x"), QStringLiteral("x"));
    LoginDialog login(file, dialogs, [this] { ++endRequests; });
    // Cancel requests the end once. A confirm after the file is gone requests it a second time
    // instead of passing.
    login.cancel();
    EXPECT_FALSE(login.passed());
    EXPECT_EQ(endRequests, 1);
    QFile::remove(path);
    login.confirm();
    EXPECT_EQ(endRequests, 2);
    EXPECT_FALSE(login.passed());
}

TEST_F(PasswordTest, SettingsWindowMessagesInTheirOrder)
{
    // Starts from a cleared file, so its third line reads 0 and any write would be seen.
    file.clear();
    PasswordDialog settings(file, dialogs);
    EXPECT_EQ(settings.size(), QSize(442, 222));
    EXPECT_EQ(settings.applyButton()->text(), QStringLiteral("应   用"));
    EXPECT_EQ(settings.closeButton()->toolTip(), QStringLiteral("关闭"));
    settings.enableBox()->setChecked(true);
    struct Step {
        const char *first, *second, *message;
    };
    // The checks are met in this order. An empty first entry is reported whatever the second
    // holds, then an empty second entry, then a mismatch. The mismatch check is case-sensitive.
    const Step steps[] = {
        {"", "", "请输入登录密码!"},
        {"", "only second", "请输入登录密码!"},
        {"only first", "", "请再次输入登录密码!"},
        {"Secret", "secret", "两次输入的密码不一致!"},
    };
    for (const Step &step : steps) {
        dialogs.shown.clear();
        settings.firstEntry()->setText(QString::fromUtf8(step.first));
        settings.secondEntry()->setText(QString::fromUtf8(step.second));
        settings.apply();
        EXPECT_EQ(texts("message"), QStringList{QString::fromUtf8(step.message)}) << step.first << "/" << step.second;
        // After each refusal the file stays cleared.
        EXPECT_EQ(lines()[2], QStringLiteral("0")) << "nothing written";
    }
    dialogs.shown.clear();
    settings.firstEntry()->setText(QStringLiteral("   "));
    settings.secondEntry()->setText(QStringLiteral("   "));
    settings.apply(); // blanks only is a password like any other
    EXPECT_EQ(texts("box"), QStringList{QStringLiteral("设置登录密码成功!")});
    // Blanks are stored as they were typed, not trimmed.
    EXPECT_TRUE(passwordMatches(QStringLiteral("   "), lines()[0]));

    dialogs.shown.clear();
    settings.enableBox()->setChecked(false);
    settings.apply();
    EXPECT_EQ(texts("box"), QStringList{QStringLiteral("取消密码成功!")});
    // Unchecking the box and applying writes the cleared layout again.
    EXPECT_EQ(lines(), (QStringList{"NOKEY7302468", "NOKEY7302468", "0"}));
}

TEST_F(PasswordTest, OpeningChecksButNeverUnchecks)
{
    PasswordDialog settings(file, dialogs);
    settings.show(); // no file: the read error is reported and the window opens unchecked
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(texts("error").size(), 1);
    EXPECT_FALSE(settings.enableBox()->isChecked());
    settings.hide();

    file.set(QStringLiteral("a"), QStringLiteral("a"));
    settings.show();
    // A stored password checks the box when the window opens, but the entries still open empty.
    EXPECT_TRUE(settings.enableBox()->isChecked());
    EXPECT_TRUE(settings.firstEntry()->text().isEmpty());
    settings.hide();

    file.clear(); // the box stays as the user left it
    settings.show();
    EXPECT_TRUE(settings.enableBox()->isChecked());
}
