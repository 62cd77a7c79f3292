#pragma once

#include "backgrounds/BackgroundList.h"
#include "dialogs/SkinnedDialog.h"

#include <QString>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tavi {

class Dialogs;

// The background selection window: the pictures of the background list,
// with add, remove and choosing the current background. Every change is
// handed on at once, for the list file to be written before the next one.
// Created once and shown modally.
class BackgroundsDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr const char16_t *kOpenFilter = u"(*.Bmp; *.JPG; *Gif)|*.bmp; *.jpg; *.jpeg; *.gif";

    // listChanged gets the whole list after each change; what it throws is
    // reported and the window goes on.
    using ListChanged = std::function<void(const BackgroundList &)>;

    BackgroundsDialog(const QString &programFolder, Dialogs &dialogs, ListChanged listChanged,
                      QWidget *parent = nullptr);

    // Shows backgrounds modally; gives the list as the window held it when it closed.
    BackgroundList choose(const BackgroundList &backgrounds);

    // Shows the current background and the pictures (the entries after the first).
    void showList(const BackgroundList &backgrounds);
    // The current background and the pictures shown, as the list file holds them.
    BackgroundList list() const;

    // "添  加": copies a picture into the picture folder as a BMP and lists it.
    void add();
    // "移  除": takes the selected entry off the list (never the default background).
    void remove();
    // "确  定": the selected entry becomes the current background.
    void confirm();

    QString currentPicture() const { return current_; }
    QListWidget *pictureList() const { return list_; }
    QStringList entries() const;
    QLabel *hint() const { return hint_; }
    QPushButton *removeButton() const { return removeButton_; }
    QPushButton *addButton() const { return addButton_; }
    QPushButton *okButton() const { return okButton_; }
    using SkinnedDialog::closePicture;

private:
    QListWidgetItem *selectedEntry() const;

    QString pictureFolder_;
    Dialogs &dialogs_;
    ListChanged listChanged_;
    QString current_;
    QListWidget *list_ = nullptr;
    QLabel *hint_ = nullptr;
    QPushButton *removeButton_ = nullptr;
    QPushButton *addButton_ = nullptr;
    QPushButton *okButton_ = nullptr;
};

} // namespace tavi
