/*
 * Wraps QTextEdit for the notes. Content is converted to and from the RtfDocument model by the
 * conversion helpers. The RTF bytes come from an IncrementalRtfWriter, made at the first rtf()
 * call and kept in step with the box's font. FirstScreenLayout is told after every content
 * replacement, so until the first paint only the paragraphs that can show are laid out.
 * textChanged is forwarded as changed().
 */
#include "widgets/RichEdit.h"

#include "formats/RichTextConversion.h"
#include "formats/IncrementalRtfWriter.h"
#include "widgets/FirstScreenLayout.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace tavi {

// FirstScreenLayout is a QObject child of this box, so it is deleted with it.
RichEdit::RichEdit(QWidget *parent) : QTextEdit(parent), firstScreen_(new FirstScreenLayout(this))
{
    setAcceptRichText(false); // pasted HTML must not bring foreign layout into a note
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextEdit::textChanged, this, &RichEdit::changed);
}

RichEdit::~RichEdit() = default;

RtfDocument RichEdit::richText() const
{
    return rtfDocumentOf(*document(), font());
}

void RichEdit::setRichText(const RtfDocument &doc)
{
    {
        // The blocker's scope ends before contentReplaced() and the emit below, so only the final
        // changed() reaches listeners.
        const QSignalBlocker quiet(this); // one change event for the whole load
        setRtfDocument(*document(), doc);
    }
    // Only after the new blocks exist, since it hides paragraphs of the current document.
    firstScreen_->contentReplaced();
    setTextCursor(QTextCursor(document())); // caret at the start, as after loading a note
    emit changed();
}

QByteArray RichEdit::rtf() const
{
    // mutable lets this const call build the writer on first use. It keeps the document pointer
    // for the box's lifetime.
    if (!rtf_)
        rtf_ = std::make_unique<IncrementalRtfWriter>(document(), font());
    return rtf_->rtf();
}

void RichEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    // Only an existing writer needs the new font; one made later reads font() itself.
    if (event->type() == QEvent::FontChange && rtf_)
        rtf_->setBaseFont(font()); // unformatted text is written in the box's font
}

QString RichEdit::plainTextCrLf() const
{
    return tavi::plainTextCrLf(*document());
}

void RichEdit::setContentText(const QString &text)
{
    setRichText(plainTextDocument(text));
}

void RichEdit::deleteSelection()
{
    textCursor().removeSelectedText();
}

void RichEdit::replaceSelection(const QString &text)
{
    QTextDocument *content = document();
    content->setUndoRedoEnabled(false);
    textCursor().insertText(text);
    content->setUndoRedoEnabled(true);
}

void RichEdit::setSelectionColor(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    mergeCurrentCharFormat(format);
}

void RichEdit::setHideSelectionOnFocusLoss(bool hide)
{
    hideSelection_ = hide;
    updateSelectionPalette();
}

void RichEdit::setBackgroundColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, color);
    setPalette(pal);
    updateSelectionPalette();
}

void RichEdit::updateSelectionPalette()
{
    QPalette pal = palette();
    const QPalette defaults = QPalette();
    // When hiding, the unfocused selection takes the box's own base and text colours, so it cannot
    // be seen. Otherwise it gets a default QPalette's inactive colours. Rerun after every
    // background change, since Base moved.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 hideSelection_ ? pal.color(QPalette::Base) : defaults.color(QPalette::Inactive, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 hideSelection_ ? pal.color(QPalette::Text)
                                : defaults.color(QPalette::Inactive, QPalette::HighlightedText));
    setPalette(pal);
}

void RichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The box takes the focus first, so the menu's actions apply to this box.
    setFocus(Qt::OtherFocusReason);
    if (contextMenu_)
        contextMenu_->popup(event->globalPos());
    else
        QTextEdit::contextMenuEvent(event);
}

void RichEdit::keyPressEvent(QKeyEvent *event)
{
    // Only matters when Tab moves the focus; otherwise QTextEdit types plain Tab itself. The
    // modifiers must be exactly Ctrl, and a read-only box types nothing.
    if (tabChangesFocus() && event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier && !isReadOnly()) {
        textCursor().insertText(QStringLiteral("\t"));
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // Switching windows or opening a menu keeps the focus within the box.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit focusLost();
}

} // namespace tavi
