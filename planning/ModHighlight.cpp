/*
 * Turns the bytes of a model log into report text and finds words and the failure line in such
 * text. ReadLogItems splits the decoded bytes, GamsLogText joins the items again, and LogCauseLine
 * searches a text from its end, falling back on ErrorWords and WholeWordSpans. The functions keep
 * no state between calls.
 */
#include "planning/ModHighlight.h"

#include "platform/runtime/Ansi.h"
#include "platform/runtime/RegExp.h"

namespace zeltan {

QStringList ReadLogItems(const QByteArray& bytes)
{
    const QString text = platform::Ansi::Decode(bytes);
    QStringList items;
    const int n = int(text.size());
    int i = 0;
    auto atLineEnd = [&](int k) { return k < n && (text[k] == u'\r' || text[k] == u'\n'); };
    auto skipLineEnd = [&](int& k) {
        if (k < n && text[k] == u'\r')
            ++k;
        if (k < n && text[k] == u'\n')
            ++k;
    };
    while (i < n) {
        while (i < n && text[i] == u' ')
            ++i;
        QString item;
        if (i < n && text[i] == u'"') {
            // Without a closing quote the item runs to the end of the text, line ends included.
            const int close = int(text.indexOf(u'"', i + 1));
            const int end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            // Anything after the closing quote up to the delimiter is passed over.
            while (i < n && text[i] != u',' && !atLineEnd(i))
                ++i;
        } else {
            const int start = i;
            while (i < n && text[i] != u',' && !atLineEnd(i))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        // Here i stands at a comma, a line end or n, so one delimiter is consumed and the outer
        // loop moves on. A comma that ends the text adds no empty item after it.
        if (i < n && text[i] == u',')
            ++i;
        else
            skipLineEnd(i);
    }
    return items;
}

QString GamsLogText(const QByteArray& log)
{
    const QStringList items = ReadLogItems(log);
    bool started = false;
    for (const QString& item : items)
        started = started || item.contains(QLatin1String("--- Starting execution"));
    QString text;
    bool shown = !started;   // no execution phase: the whole log
    for (const QString& item : items) {
        shown = shown || item.contains(QLatin1String("--- Starting execution"));
        // Items were split at commas too, so a log line "a, b" comes out as two lines, "a" and
        // "b".
        if (shown)
            text += item + QLatin1String("\r\n");
    }
    return text;
}

QString LogCauseLine(const QString& reportText)
{
    QString text = reportText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    // Both passes run backwards, so the first hit is the last such line.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->contains(QLatin1String("*** Error")))
            return it->trimmed();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        for (const QString& word : ErrorWords())
            if (!WholeWordSpans(*it, word).empty())
                return it->trimmed();
    return {};
}

// The words overlap: in "MODEL STATUS", the first gives span 0, 12 and "STATUS" gives 6, 6.
QStringList StatusWords() { return QStringLiteral("MODEL STATUS|SOLVER STATUS|STATUS|Status|Normal completion").split(u'|'); }
QStringList ErrorWords() { return QStringLiteral("ERROR|Error").split(u'|'); }

std::vector<TextSpan> WholeWordSpans(const QString& text, const QString& word)
{
    std::vector<TextSpan> spans;
    if (word.trimmed().isEmpty())
        return spans;
    platform::RegExp re;
    re.IgnoreCase = false;
    re.Global = true;
    // The word enters the pattern unescaped and the span takes its length, so it must be plain
    // text.
    re.Pattern = QStringLiteral("\\b") + word + QStringLiteral("\\b");
    for (const platform::RegExp::Match& match : re.Execute(text))
        if (!match.Value.isEmpty())
            spans.push_back({match.FirstIndex, int(word.size())});
    return spans;
}

}  // namespace zeltan
