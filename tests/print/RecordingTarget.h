#pragma once
// A drawing target for tests that records every call: outlines and lines, texts with their pixel
// rectangles and flags, pictures, font switches, pen widths and the page breaks its owner marks.
// Its device has 96 dots per inch (15 twips a pixel); a line of text is twice the font's size in
// pixels high (10 pt: 20 pixels, 300 twips) and each character 7 pixels wide.

#include "platform/runtime/DrawTarget.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class RecordingTarget : public platform::DrawTargetBase {
public:
    struct Op {
        enum Kind { Box, Line, Text, Picture, Page } kind = Text;
        // Box and Line: pixels; Picture: working unit (x, y, width, height).
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QString text;
        platform::PixelRect rect;
        unsigned flags = 0;
        int pen = 0;
        const platform::FontObject* font = nullptr;
        quint32 color = 0;
        bool colored = false;
    };

    // A drawing area of widthTwips x heightTwips.
    RecordingTarget(double widthTwips, double heightTwips) : DrawTargetBase(96, 96)
    {
        SetAreaPixels(widthTwips / 15, heightTwips / 15);
    }
    void SetHeightTwips(double twips) { SetAreaPixels(WidthPixels(), twips / 15); }
    // Marks a page break in the log (the owner's NewPage handler calls it).
    void MarkPage() { ops.push_back(Make(Op::Page)); }

    void SetFont(const platform::FontRef& font) override
    {
        ++fontSwitches;
        DrawTargetBase::SetFont(font);
    }
    int DrawText(const QString& text, platform::PixelRect& rect, unsigned format) override
    {
        const int lines = platform::TextLineCount(text);
        const int height = lines * LinePx();
        if (format & platform::TF_CALCRECT) {
            int widest = 0;
            for (const QString& line : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
                widest = std::max(widest, int(line.size()));
            rect.Right = rect.Left + 7 * widest;
            rect.Bottom = rect.Top + height;
            return height;
        }
        Op op = Make(Op::Text);
        op.text = text;
        op.rect = rect;
        op.flags = format;
        op.font = Font().get();
        ops.push_back(op);
        return height;
    }
    void PaintPicture(const platform::PictureRef& picture, double x, double y, double w, double h) override
    {
        if (failPictures)
            throw std::runtime_error("cannot paint");
        Op op = Make(Op::Picture);
        op.x1 = x;
        op.y1 = y;
        op.x2 = w;
        op.y2 = h;
        ops.push_back(op);
    }

    // The texts drawn, in order, page breaks as "|".
    QStringList Texts() const
    {
        QStringList out;
        for (const Op& op : ops)
            if (op.kind == Op::Text)
                out << op.text;
            else if (op.kind == Op::Page)
                out << QStringLiteral("|");
        return out;
    }
    std::vector<Op> Of(Op::Kind kind) const
    {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
    // The text op drawing `text` (the n-th one).
    const Op* TextOp(const QString& text, int n = 0) const
    {
        for (const Op& op : ops)
            if (op.kind == Op::Text && op.text == text && n-- == 0)
                return &op;
        return nullptr;
    }

    std::vector<Op> ops;
    int fontSwitches = 0;
    bool failPictures = false;

protected:
    double LineHeightPixels() override { return LinePx(); }
    void LinePixels(double x1, double y1, double x2, double y2, bool box, std::optional<quint32> color) override
    {
        Op op = Make(box ? Op::Box : Op::Line);
        op.x1 = x1;
        op.y1 = y1;
        op.x2 = x2;
        op.y2 = y2;
        op.pen = DrawWidth();
        op.colored = color.has_value();
        op.color = color.value_or(0);
        ops.push_back(op);
    }
    void PicturePixels(const platform::PictureRef&, double, double, double, double, double, double) override {}

private:
    static Op Make(Op::Kind kind)
    {
        Op op;
        op.kind = kind;
        return op;
    }
    int LinePx() const { return Font() ? int(Font()->Size * 2) : 26; }
};
