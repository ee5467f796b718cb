// The tree control's pictures drawn when first needed: the same pixels as pictures given at once,
// each drawn once, the ones out of view not at all until they are asked for.
#include "platform/ui/TreeView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::TreeView;

namespace {

QIcon Dot(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv(index * 37 % 360, 70, 250));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

// Two roots of 40 nodes each, the second root expanded.
void Fill(TreeView& tree, bool lazy, std::vector<int>* drawn)
{
    int n = 0;
    for (int root = 0; root < 2; ++root) {
        const int parent = lazy ? tree.AddNode(0, QStringLiteral("r%1").arg(root), QStringLiteral("Root %1").arg(root),
                                               [drawn, k = n] { drawn->push_back(k); return Dot(k); })
                                : tree.AddNode(0, QStringLiteral("r%1").arg(root), QStringLiteral("Root %1").arg(root), Dot(n));
        ++n;
        for (int i = 0; i < 40; ++i, ++n) {
            const QString text = QStringLiteral("Node %1").arg(n);
            if (lazy)
                tree.AddNode(parent, QString(), text, [drawn, k = n] { drawn->push_back(k); return Dot(k); });
            else
                tree.AddNode(parent, QString(), text, Dot(n));
        }
    }
    tree.SetExpanded(42, true);
    tree.resize(200, 160);
}

}  // namespace

TEST(TreeViewPictures, DrawnWhenFirstNeededOnceAndAsGivenAtOnce)
{
    std::vector<int> drawn;
    TreeView lazy, given;
    Fill(lazy, true, &drawn);
    Fill(given, false, nullptr);
    lazy.show();
    given.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lazy));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&given));
    QApplication::processEvents();
    EXPECT_EQ(lazy.grab().toImage(), given.grab().toImage());

    // The nodes in view, not the 82 of the tree; each once.
    EXPECT_FALSE(drawn.empty());
    EXPECT_LT(drawn.size(), 20u);
    std::vector<int> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    // A node out of view is drawn when its picture is asked for, once.
    const size_t before = drawn.size();
    EXPECT_EQ(lazy.Item(80)->icon(0).pixmap(16, 16).toImage(), given.Item(80)->icon(0).pixmap(16, 16).toImage());
    lazy.Item(80)->icon(0);
    ASSERT_EQ(drawn.size(), before + 1);
    EXPECT_EQ(drawn.back(), 79);

    // A picture set later replaces the one to be drawn.
    lazy.Item(81)->setIcon(0, Dot(3));
    EXPECT_EQ(lazy.Item(81)->icon(0).pixmap(16, 16).toImage(), Dot(3).pixmap(16, 16).toImage());
    EXPECT_EQ(drawn.size(), before + 1);
}
