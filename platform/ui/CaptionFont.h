#pragma once
// The font members of a control whose caption is drawn in one font: bold, italic, name, size,
// strike-through and underline, each a property of its own that stores under its bag key.
// The control derives from CaptionFontMembers<itself> and provides, for this class only,
//     QFont CaptionFont() const;                                  the caption's font
//     void ApplyCaptionFont(const QFont& font, const QString& key); apply it, report key changed

#include <QFont>
#include <QString>

namespace platform {

template <class Control>
class CaptionFontMembers {
public:
    bool FontBold() const { return Font().bold(); }
    void SetFontBold(bool on) { Change([on](QFont& f) { f.setBold(on); }, "FontBold"); }
    bool FontItalic() const { return Font().italic(); }
    void SetFontItalic(bool on) { Change([on](QFont& f) { f.setItalic(on); }, "FontItalic"); }
    QString FontName() const { return Font().family(); }
    void SetFontName(const QString& name) { Change([&name](QFont& f) { f.setFamily(name); }, "FontName"); }
    float FontSize() const { return static_cast<float>(Font().pointSizeF()); }
    // A size of 0 or less is no font size; the font keeps its size.
    void SetFontSize(float points)
    {
        Change([points](QFont& f) {
            if (points > 0)
                f.setPointSizeF(points);
        },
               "FontSize");
    }
    bool FontStrikeThru() const { return Font().strikeOut(); }
    void SetFontStrikeThru(bool on) { Change([on](QFont& f) { f.setStrikeOut(on); }, "FontStrikethru"); }
    bool FontUnderLine() const { return Font().underline(); }
    void SetFontUnderLine(bool on) { Change([on](QFont& f) { f.setUnderline(on); }, "FontUnderline"); }

private:
    QFont Font() const { return static_cast<const Control*>(this)->CaptionFont(); }
    template <typename Edit>
    void Change(Edit&& edit, const char* key)
    {
        QFont font = Font();
        edit(font);
        static_cast<Control*>(this)->ApplyCaptionFont(font, QString::fromLatin1(key));
    }
};

}  // namespace platform
