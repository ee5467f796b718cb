#pragma once
// What a caption shows on the screen. Drawn with access-key marks (buttons, check boxes, labels
// with UseMnemonic on), "&x" shows x underlined, "&&" one "&" and a last lone "&" nothing;
// without them the caption shows as it is.

#include "platform/ui/Intrinsics.h"

#include <QString>

inline QString ShownText(const QString& caption, bool accessKeys = true)
{
    if (!accessKeys)
        return caption;
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

inline QString ShownText(const platform::Label& label)
{
    return ShownText(label.Caption(), label.UseMnemonic());
}
