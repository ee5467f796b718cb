/*
 * Wraps a text edit so that its selection is a start and a length and its lines are numbered from
 * 0. The selection lives in the widget's own cursor: setters change a copy and put it back.
 * Wrapping is off, so one text block is one visible line, which the line methods rely on.
 */
#include "platform/ui/RichText.h"

#include "platform/ui/SysColors.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>

namespace platform {

RichText::RichText(QWidget* parent) : KeyboardFramed(parent)
{
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
}

void RichText::SetText(const QString& text)
{
    QString t = text;
    // Pairs go first; otherwise the next step would turn each CR LF into two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    setPlainText(t);
}

int RichText::SelStart() const { return textCursor().selectionStart(); }

void RichText::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    // The character count includes the closing paragraph separator, so the last valid position is
    // one less. The move also drops any selection, so set the start before the length.
    c.setPosition(std::clamp(start, 0, int(document()->characterCount()) - 1));
    setTextCursor(c);
}

int RichText::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichText::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    // Puts the anchor at the lower end, even for a selection made backwards.
    c.setPosition(start);
    c.setPosition(std::clamp(start + length, 0, int(document()->characterCount()) - 1), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void RichText::SetSelColor(quint32 oleColor)
{
    QTextCharFormat f;
    f.setForeground(ToQColor(oleColor));
    textCursor().mergeCharFormat(f);
}

quint32 RichText::ColorAt(int position) const
{
    QTextCursor c(document());
    // A cursor reports the format of the character before it, hence the one added.
    c.setPosition(position + 1);
    const QColor color = c.charFormat().foreground().color();
    // Red is the low byte: red 255, green 128, blue 0 gives 0x0080FF.
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

int RichText::LineCount() const { return document()->blockCount(); }

int RichText::FirstVisibleLine() const
{
    // The first line of which more than a pixel shows below the top edge.
    const int top = verticalScrollBar()->value();
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        if (layout->blockBoundingRect(b).bottom() > top + 1)
            return b.blockNumber();
    return std::max(0, LineCount() - 1);
}

void RichText::ScrollToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(std::clamp(line, 0, LineCount() - 1));
    // The first line shows from the top, its margin above it included.
    const qreal top = block.blockNumber() == 0 ? 0 : document()->documentLayout()->blockBoundingRect(block).top();
    verticalScrollBar()->setValue(int(top));
}

}  // namespace platform
