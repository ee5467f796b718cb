#pragma once
// Moving texts of an HTML page, as the browsers of the page's time show its <marquee> elements:
// a box as wide as the block it stands in, whose content (any HTML) runs across it or up and down
// it in steps of scrollamount pixels, one step every scrolldelay milliseconds.
//
//   direction   left (the default), right, up, down
//   behavior    scroll (the default: in at one edge, out at the other, again and again),
//               alternate (back and forth between the box's two edges), slide (in, then stays)
//   scrollamount  pixels a step (6); scrolldelay  milliseconds a step (85; at least 60 unless
//   truespeed is given); height  the box's height in pixels (else its content's)

#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace platform {

struct MarqueeSpec {
    enum class Direction { Left, Right, Up, Down };
    enum class Behavior { Scroll, Alternate, Slide };
    Direction direction = Direction::Left;
    Behavior behavior = Behavior::Scroll;
    int amount = 6;    // pixels a step
    int delay = 85;    // milliseconds a step
    int height = 0;    // the box's height in pixels; 0: its content's
    QString html;      // the content

    bool Vertical() const { return direction == Direction::Up || direction == Direction::Down; }
};

// Takes every marquee element out of html: each one becomes a paragraph of its own holding only a
// picture named MarqueeSpaceName(i), 1 pixel wide and height(spec) high, which keeps the box's
// room in the page's layout; the specs come out in the page's order. Marquees are not nested.
QString ExtractMarquees(const QString& html, std::vector<MarqueeSpec>* marquees,
                        const std::function<int(const MarqueeSpec&)>& height);
// The picture name of marquee i's room, and the marquee a picture name stands for (-1: none).
QString MarqueeSpaceName(int index);
int MarqueeOfSpaceName(const QString& name);

// Where the content's top left lies in the box after `steps` steps.
QPoint MarqueeOffset(const MarqueeSpec& marquee, QSize box, QSize content, qint64 steps);

}  // namespace platform
