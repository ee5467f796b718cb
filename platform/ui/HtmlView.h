#pragma once
// The HTML view: shows a page from a file or a Qt resource ("qrc:/..." or ":/..."), scrolled to
// the anchor after "#", or HTML text set directly. A page that cannot be found shows a short
// error page naming it.
//
// A page set as text shows its marquee elements moving (Marquee.h), drawn over the room the page
// keeps for them; their contents take the page's default font and their own styles, not those of
// the elements around them. They move only while the view shows on the screen (InView.h): hidden,
// minimised or covered by other windows, they stand still, and go on from there when it shows
// again.

#include "platform/ui/FocusRect.h"
#include "platform/ui/Marquee.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTextBrowser>

#include <memory>
#include <vector>

namespace platform {

class InViewWatch;
class Timer;

class HtmlView : public KeyboardFramed<QTextBrowser> {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    // address: a path of this machine or a resource, optionally followed by "#anchor".
    void Navigate(const QString& address);
    // The address last navigated to ("" after SetHtml).
    QString LocationURL() const { return location_; }
    // True when the last Navigate found no page and shows the error page.
    bool ShowsErrorPage() const { return error_; }
    void SetHtml(const QString& html);
    // A picture the pages refer to by that file name, supplied by the program.
    void SetImage(const QString& fileName, const QImage& image);

    enum class PrintOutcome { Printed, Cancelled, Failed };
    // Prints the shown page after the print dialog (platform::dialogs().ChoosePrinter): into the
    // PDF file named in that dialog, to the chosen printer, or, when the choice names neither a
    // file nor an installed printer, into a PDF file whose name a save dialog asks for. Failed
    // comes with *error.
    PrintOutcome PrintWithDialog(QString* error = nullptr);

    // The page's marquees, in the page's order: how many, the box of one in the view's viewport
    // (pixels), where its content's top left lies in its box now, and whether they move now.
    int MarqueeCount() const { return int(marquees_.size()); }
    QRect MarqueeBox(int index) const;
    QPoint MarqueePosition(int index) const;
    bool MarqueesMoving() const;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Marquee {
        MarqueeSpec spec;
        int block = -1;        // the page's paragraph that keeps its room
        qint64 steps = 0;      // steps made so far
        mutable std::unique_ptr<QTextDocument> doc;   // the content laid out
        QImage content;        // drawn once for the width and scale it was drawn at
        int drawnWidth = -1;
        qreal drawnRatio = 0;
        mutable QSize size;    // the content's size, laid out at sizedWidth
        mutable int sizedWidth = -1;
        mutable QRect pageBox;      // the box in the page, while the page keeps its layout
        mutable bool boxKnown = false;
        QRect groundBox;       // the box (in the page) whose ground was looked at, and whether
        bool plainGround = false;   // the page shows one colour under the whole of it,
        QColor ground;              // this one
    };
    // A marquee's content laid out: across in one line; up or down in a width set later.
    std::unique_ptr<QTextDocument> NewMarqueeDocument(const MarqueeSpec& spec) const;
    // The marquee's content laid out, up or down in the box's width.
    QTextDocument& MarqueeDocument(const Marquee& marquee, int width) const;
    const QImage& MarqueeContent(Marquee& marquee, int width) const;
    QSize MarqueeContentSize(const Marquee& marquee, int width) const;
    void SetUpMarquees(std::vector<MarqueeSpec> specs, std::vector<std::unique_ptr<QTextDocument>> laidOut);
    void RunMarquees(bool run);
    void AdvanceMarquees();
    // Whether the page shows one colour under the whole of the marquee's box (in the page),
    // looked at again when the box moved or changed size.
    bool PlainGround(Marquee& marquee, const QRect& pageBox);
    // The marquee's box in the page (not scrolled), looked up again after the page's layout changed.
    QRect PageBox(int index) const;
    void ForgetMarqueeBoxes();

    QHash<QString, QImage> images_;
    QString location_;
    bool error_ = false;
    std::vector<Marquee> marquees_;
    Timer* marqueeTimer_ = nullptr;
    InViewWatch* marqueeWatch_ = nullptr;
    qint64 marqueeTime_ = 0;    // milliseconds the marquees have moved
    quint32 lastTick_ = 0;
};

}  // namespace platform
