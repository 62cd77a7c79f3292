/*
 * Implements the Dialogs interface with Qt's stock widgets. Message boxes, the yes/no question,
 * the colour chooser and the file dialogs run modally on the stack and return once the user closes
 * them; a cancel becomes std::nullopt. Two windows outlive the call that opens them. One is a
 * notice box that deletes itself when closed. The other is a single page browser, reused while it
 * lives and tracked through a QPointer.
 */
#include "widgets/QtDialogs.h"

#include <QCoreApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>

#include <exception>

namespace tavi {
namespace {

void showModal(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    // Only an Ok button; exec() blocks until the box is closed and its result is not needed.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace

void QtDialogs::showMessage(QWidget *owner, const QString &text)
{
    showModal(owner, QMessageBox::NoIcon, applicationTitle_, text);
}

void QtDialogs::showMessageBox(QWidget *owner, const QString &caption, const QString &text)
{
    showModal(owner, QMessageBox::NoIcon, caption, text);
}

void QtDialogs::showError(QWidget *owner, const QString &text)
{
    showModal(owner, QMessageBox::Critical, applicationTitle_, errorReportText(text));
}

void QtDialogs::showNotice(QWidget *owner, const QString &text)
{
    // Made on the heap and shown without exec(), so this returns at once. WA_DeleteOnClose frees
    // the box when it is closed, and deleting the owner would free it earlier.
    auto *box = new QMessageBox(QMessageBox::Information, applicationTitle_, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse); // the command can be copied
    box->show();
}

bool QtDialogs::askYesNo(QWidget *owner, const QString &text)
{
    // Built with no standard buttons so that the two captions can be translated.
    QMessageBox box(QMessageBox::Question, applicationTitle_, text, QMessageBox::NoButton, owner);
    QPushButton *yes = box.addButton(QCoreApplication::translate("tavi", "是"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QCoreApplication::translate("tavi", "否"), QMessageBox::NoRole);
    // No is both the default and the escape button, so Enter, Esc or closing the box answers no;
    // only a click on yes returns true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<QColor> QtDialogs::chooseColor(QWidget *owner, const QColor &initial)
{
    // Qt's chooser always shows the custom colours: it is "fully open" by design.
    QColorDialog dialog(initial, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}

std::optional<QString> QtDialogs::saveFileName(QWidget *owner, const QString &filter, const QString &proposedName)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An existing file is accepted without Qt's overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The description alone: the bracketed patterns are for the dialog, not the reader.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(dialogNameFilter(filter));
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no file selected returns an empty string, not std::nullopt.
    return chosen.isEmpty() ? QString() : chosen.first();
}

std::optional<QString> QtDialogs::openFileName(QWidget *owner, const QString &filter)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a typed name of a file that does not exist, so the returned path may be
    // missing.
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name need not exist
    // The description alone: the bracketed patterns are for the dialog, not the reader.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(dialogNameFilter(filter));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void QtDialogs::runModal(QDialog *window)
{
    window->exec();
}

void QtDialogs::openUrl(const QUrl &page)
{
    QDesktopServices::openUrl(page); // xdg-open: the user's browser
}

void QtDialogs::showPage(QWidget *owner, const QString &caption, const QString &html)
{
    // After the window is closed, WA_DeleteOnClose deletes it and the QPointer turns null, so a
    // new one is made. A reused window keeps the owner it was first made with.
    if (!pageWindow_) {
        pageWindow_ = new QTextBrowser(owner);
        pageWindow_->setWindowFlags(Qt::Window);
        pageWindow_->setAttribute(Qt::WA_DeleteOnClose);
        // A clicked link only emits anchorClicked; the browser does not navigate.
        pageWindow_->setOpenLinks(false); // nothing is loaded from elsewhere
        pageWindow_->resize(600, 640);
    }
    pageWindow_->setWindowTitle(caption);
    pageWindow_->setHtml(html);
    // show, raise and activateWindow bring an already open window to the front with its new page.
    pageWindow_->show();
    pageWindow_->raise();
    pageWindow_->activateWindow();
}

} // namespace tavi
