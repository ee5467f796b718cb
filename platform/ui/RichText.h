#pragma once
// The rich-text box: its text, a selection by start and length, the selection's colour, and its
// lines (one per paragraph; the box does not wrap) with the first visible one.

#include "platform/ui/FocusRect.h"

#include <QString>
#include <QTextEdit>

namespace platform {

class RichText : public KeyboardFramed<QTextEdit> {
    Q_OBJECT
public:
    explicit RichText(QWidget* parent = nullptr);

    // The plain text; CR LF and CR line ends become one line break each.
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    // The text colour of the selection (OLE colour).
    void SetSelColor(quint32 oleColor);
    // The colour of the character at position (OLE colour).
    quint32 ColorAt(int position) const;
    int LineCount() const;
    int FirstVisibleLine() const;
    // Scrolls so that line (from 0) is the first visible line, as far as the text allows.
    void ScrollToLine(int line);
};

}  // namespace platform
