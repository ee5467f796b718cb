/*
 * Turns the marquee elements of a page into specs and placeholder pictures, and computes where a
 * marquee's content stands at a given step. ExtractMarquees finds the elements, has SpecOf read
 * their attributes and names each placeholder after its spec's index in the vector, which
 * MarqueeOfSpaceName reads back from the name. MarqueeOffset keeps no state: it makes pixels
 * travelled out of the step count, and Along makes a position out of those, so steps may be asked
 * for in any order.
 */
#include "platform/ui/Marquee.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

const QString kSpacePrefix = QStringLiteral("marquee-space-");

// The whole text must be a number that is not negative: "50%" or "-3" gives the fallback.
int NumberAttribute(const QString& text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

MarqueeSpec SpecOf(const QString& attributes, const QString& content)
{
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z-]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))?)re"));
    MarqueeSpec spec;
    spec.html = content;
    bool trueSpeed = false;
    for (auto it = attribute.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        // At most one of the three value groups (double quotes, single quotes, bare) matches and
        // the others are empty, so joining them gives the value.
        const QString value = (m.captured(2) + m.captured(3) + m.captured(4)).trimmed().toLower();
        if (name == QLatin1String("direction")) {
            if (value == QLatin1String("right"))
                spec.direction = MarqueeSpec::Direction::Right;
            else if (value == QLatin1String("up"))
                spec.direction = MarqueeSpec::Direction::Up;
            else if (value == QLatin1String("down"))
                spec.direction = MarqueeSpec::Direction::Down;
        } else if (name == QLatin1String("behavior")) {
            if (value == QLatin1String("alternate"))
                spec.behavior = MarqueeSpec::Behavior::Alternate;
            else if (value == QLatin1String("slide"))
                spec.behavior = MarqueeSpec::Behavior::Slide;
        } else if (name == QLatin1String("scrollamount")) {
            spec.amount = NumberAttribute(value, spec.amount);
        } else if (name == QLatin1String("scrolldelay")) {
            spec.delay = NumberAttribute(value, spec.delay);
        } else if (name == QLatin1String("height")) {
            spec.height = NumberAttribute(value, 0);
        } else if (name == QLatin1String("truespeed")) {
            trueSpeed = true;
        }
    }
    // A scrolldelay of 30 becomes 60, or stays 30 with truespeed, where 0 still becomes 1.
    spec.delay = std::max(spec.delay, trueSpeed ? 1 : 60);
    return spec;
}

// Where a content of length `content` lies along a box of length `box` after `travel` pixels, for a
// marquee running towards the start (left, up) or towards the end (right, down).
int Along(MarqueeSpec::Behavior behavior, bool towardsStart, qint64 box, qint64 content, qint64 travel)
{
    switch (behavior) {
    case MarqueeSpec::Behavior::Scroll: {
        // One round takes the content from just outside one edge to just outside the other. Box
        // 100 and content 40 give a period of 140: running left, travel 0 is at 100, 130 at -30,
        // and 140 at 100 again.
        const qint64 period = std::max<qint64>(1, box + content);
        const qint64 t = travel % period;
        return int(towardsStart ? box - t : t - content);
    }
    case MarqueeSpec::Behavior::Slide:
        // With box 100 and content 40, running left stops at 0 and running right at 60.
        return int(towardsStart ? std::max(box - travel, qint64(0)) : std::min(travel - content, box - content));
    case MarqueeSpec::Behavior::Alternate: {
        // Between the two ends where the content's edges meet the box's, starting at the far end.
        const qint64 low = std::min<qint64>(0, box - content), high = std::max<qint64>(0, box - content);
        const qint64 span = high - low;
        // Content as long as the box has no way to go, and the remainder below would divide by
        // zero.
        if (span == 0)
            return int(low);
        const qint64 t = travel % (2 * span);
        // The second half of the round runs back: with span 60, travel 90 counts as 30 gone.
        const qint64 gone = t <= span ? t : 2 * span - t;
        return int(towardsStart ? high - gone : low + gone);
    }
    }
    return 0;
}

}  // namespace

QString MarqueeSpaceName(int index) { return kSpacePrefix + QString::number(index); }

int MarqueeOfSpaceName(const QString& name)
{
    if (!name.startsWith(kSpacePrefix))
        return -1;
    bool ok = false;
    const int n = name.mid(kSpacePrefix.size()).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QString ExtractMarquees(const QString& html, std::vector<MarqueeSpec>* marquees,
                        const std::function<int(const MarqueeSpec&)>& height)
{
    // The shortest match ends an element at the first closing tag; one without a closing tag is
    // not matched and stays in the page.
    static const QRegularExpression element(QStringLiteral(R"re(<marquee\b([^>]*)>(.*?)</marquee\s*>)re"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype done = 0;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        MarqueeSpec spec = SpecOf(m.captured(1), m.captured(2));
        // The callback is asked only when no usable height was given, and at least 1 pixel is
        // kept.
        const int h = std::max(1, spec.height > 0 ? spec.height : height(spec));
        out += QStringView(html).mid(done, m.capturedStart() - done);
        out += QStringLiteral(R"(<p style="margin: 0"><img src="%1" width="1" height="%2"></p>)")
                   .arg(MarqueeSpaceName(int(marquees->size())))
                   .arg(h);
        // The spec carries the height the picture got, so both agree on the box.
        spec.height = h;
        marquees->push_back(std::move(spec));
        done = m.capturedEnd();
    }
    out += QStringView(html).mid(done);
    return out;
}

QPoint MarqueeOffset(const MarqueeSpec& marquee, QSize box, QSize content, qint64 steps)
{
    // Multiplied in 64 bits, so a long-running step count does not overflow an int; negative steps
    // count as 0.
    const qint64 travel = std::max<qint64>(0, steps) * marquee.amount;
    using D = MarqueeSpec::Direction;
    const bool towardsStart = marquee.direction == D::Left || marquee.direction == D::Up;
    if (marquee.Vertical())
        return {0, Along(marquee.behavior, towardsStart, box.height(), content.height(), travel)};
    // Across, the content stands in the middle of the box's height.
    return {Along(marquee.behavior, towardsStart, box.width(), content.width(), travel),
            std::max(0, (box.height() - content.height()) / 2)};
}

}  // namespace platform
