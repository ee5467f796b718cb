// The combo box: layout, button pictures, drop-down, items and events, list file and bag.
#include "controls/inputs/combobox/FlatCombo.h"

#include "ControlInput.h"
#include "TestEnv.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/RunError.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;
using zeltan::FlatCombo;

namespace {

struct Placed {
    QWidget host;
    FlatCombo* combo = new FlatCombo(&host);
    int changes = 0;
    Placed()
    {
        host.resize(300, 200);
        combo->Move(0, 0, 1500, 600);
        host.show();
        QObject::connect(combo, &FlatCombo::Change, combo, [this] { ++changes; });
    }
};

// The combo initialised as the editors' combos are, 4500 twips wide, showing text in face at
// points (no face: the initialised font).
void ShowInFont(Placed& p, const char* face, double points, const QString& text)
{
    p.combo->InitProperties();
    p.combo->Move(0, 0, 4500, 315);
    if (*face)
        p.combo->SetFont(MakeFont(QString::fromLatin1(face), points));
    p.combo->SetText(text);
}

}  // namespace

TEST(FlatCombo, LayoutFollowsWidthAndFont)
{
    Placed p;
    p.combo->Move(0, 0, 300, 900);
    EXPECT_EQ(p.combo->Width(), 400);
    EXPECT_EQ(p.combo->Height(), 315);
    EXPECT_EQ(p.combo->JImgCbo->Left(), 400 - 285);
    EXPECT_EQ(p.combo->JTexto->Width(), 400 - 375);
    // The text's place: 60 twips down, 15 less for each point above 8. The box itself starts a
    // pixel higher, for the selection band above the text.
    const struct {
        double points;
        double top;
    } fonts[] = {{8, 60 - 15}, {8.25, 60 - 15}, {9.75, 30 - 15}, {12, 0}};
    for (const auto& f : fonts) {
        QFont font = p.combo->Font();
        font.setPointSizeF(f.points);
        p.combo->SetFont(font);
        EXPECT_EQ(p.combo->JTexto->Top(), f.top) << f.points;
    }
}

// The text box shows a text whole, the underscores of element names below the baseline included:
// it is as high as the font's cell and lies inside the frame. Its pixels are those of the same
// text in a box of ample height.
TEST(FlatCombo, TheTextBoxShowsTheFontsDescent)
{
    const QString text = QStringLiteral("centr_Steam_turbine_1_1");
    const auto inkOf = [](QLineEdit* edit) {
        const QImage image = edit->grab().toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    // No face: the font of a combo that is only initialised, as the editors' combos are.
    for (const auto& [face, points] : {std::pair{"", 0.0}, std::pair{"MS Sans Serif", 8.25}, std::pair{"Tahoma", 8.0},
                                       std::pair{"Tahoma", 9.75}, std::pair{"Tahoma", 12.0}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(face)).arg(points).toStdString());
        Placed p;
        ShowInFont(p, face, points, text);
        auto* edit = p.combo->JTexto->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        const QFontMetrics fm(edit->font());
        EXPECT_GE(edit->height(), fm.height());
        EXPECT_LE(p.combo->JTexto->Top() + p.combo->JTexto->Height(), p.combo->Height() - 15);

        QLineEdit ample;
        ample.setFrame(false);
        ample.setFont(edit->font());
        ample.setText(text);
        ample.setCursorPosition(0);
        ample.resize(edit->width(), fm.height() * 2);
        EXPECT_EQ(inkOf(edit), inkOf(&ample));
    }
}

// Selected, the text lies on the highlight over its whole height: the highlight reaches below the
// underscores of element names, so that they (drawn in the highlighted-text colour) stand out from
// the white box instead of merging with it.
TEST(FlatCombo, TheSelectionCoversTheUnderscores)
{
    const QString text = QStringLiteral("distr_Steam_turbine_1_1");
    for (const auto& [face, points] : {std::pair{"", 0.0}, std::pair{"Tahoma", 8.0}, std::pair{"Tahoma", 9.75}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(face)).arg(points).toStdString());
        Placed p;
        ShowInFont(p, face, points, text);
        QLineEdit* edit = p.combo->JTexto->Edit();
        // Where the underscores are: the ink of the unselected text below the baseline.
        const QImage plain = edit->grab().toImage();
        edit->selectAll();
        const QImage selected = edit->grab().toImage();
        const QRgb highlight = edit->palette().color(QPalette::Highlight).rgb();
        const int baseline = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().top() + QFontMetrics(edit->font()).ascent();
        int underscores = 0;
        for (int x = 0; x < plain.width(); ++x) {
            int lowest = -1;
            for (int y = baseline + 1; y < plain.height(); ++y)
                if (qGray(plain.pixel(x, y)) < 128)
                    lowest = y;
            if (lowest < 0)
                continue;
            ++underscores;
            ASSERT_LT(lowest + 1, selected.height()) << "no room below the underscore at x " << x;
            EXPECT_EQ(selected.pixel(x, lowest + 1) & 0xFFFFFF, highlight & 0xFFFFFF) << "below the underscore at x " << x;
        }
        EXPECT_GE(underscores, 4 * 3);   // four underscores, a few pixels wide each
    }
}

TEST(FlatCombo, ButtonPicturesAreDrawnToTheirLooks)
{
    // Border, face and the chevron pointing down, two pixels thick.
    const struct {
        int index;
        COLORREF border, face, chevron;
    } looks[] = {
        {0, RGB(127, 157, 185), RGB(193, 211, 251), RGB(77, 97, 133)},
        {1, RGB(127, 157, 185), RGB(224, 233, 254), RGB(77, 97, 133)},
        {2, RGB(97, 127, 165), RGB(152, 181, 236), RGB(45, 60, 110)},
        {3, RGB(201, 199, 186), RGB(245, 244, 234), RGB(201, 185, 150)},
    };
    for (const auto& l : looks) {
        const QImage img = FlatCombo::ButtonPicture(l.index).Image();
        ASSERT_EQ(img.size(), QSize(17, 17));
        const auto at = [&](int x, int y) { return FromQRgb(img.pixel(x, y)); };
        EXPECT_EQ(at(0, 0), l.border) << l.index;
        EXPECT_EQ(at(16, 16), l.border) << l.index;
        EXPECT_EQ(at(8, 3), l.face) << l.index;
        EXPECT_EQ(at(8, 6), l.face) << l.index;   // the gap between the chevron's arms
        for (const QPoint pt : {QPoint(4, 6), QPoint(5, 6), QPoint(11, 6), QPoint(12, 6), QPoint(7, 9), QPoint(9, 9),
                                QPoint(8, 10)})
            EXPECT_EQ(at(pt.x(), pt.y()), l.chevron) << l.index << " at " << pt.x() << "," << pt.y();
    }
}

TEST(FlatCombo, DropDownPicksAnItem)
{
    Placed p;
    p.combo->SetEnabled(true);
    for (const char* item : {"Coal", "Gas", "Oil"})
        p.combo->AddItem(QString::fromLatin1(item));
    p.changes = 0;
    controlinput::SendMouse(p.combo->JImgCbo, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(p.combo->ShownPicture(), 1);   // hot
    controlinput::SendMouse(p.combo->JImgCbo, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_EQ(p.combo->ShownPicture(), 0);   // back to normal after the press
    ASSERT_TRUE(p.combo->JCombo->IsOpen());
    EXPECT_EQ(p.combo->JCombo->width(), p.combo->width());
    EXPECT_EQ(p.combo->JCombo->List()->count(), 3);
    QListWidget* list = p.combo->JCombo->List();
    const QRect row = list->visualItemRect(list->item(1));
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonPress, row.center());
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonRelease, row.center());
    EXPECT_FALSE(p.combo->JCombo->IsOpen());
    EXPECT_EQ(p.combo->Text(), "Gas");
    EXPECT_EQ(p.combo->ListIndex(), 1);
    EXPECT_EQ(p.changes, 1);

    // Disabled: the disabled look, and the button opens nothing.
    p.combo->SetEnabled(false);
    EXPECT_EQ(p.combo->ShownPicture(), 3);
    EXPECT_EQ(p.combo->ShapeBorder->BorderColor(), FlatCombo::kDisabledFrame);
    controlinput::SendMouse(p.combo->JImgCbo, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_FALSE(p.combo->JCombo->IsOpen());
    p.combo->SetEnabled(true);
    EXPECT_EQ(p.combo->ShownPicture(), 0);
    EXPECT_EQ(p.combo->ShapeBorder->BorderColor(), FlatCombo::kFrameColor);
}

// The keys of a desktop combo box, pressed in the edit box: Up and Down step through the items
// with the events of a pick in the list, Alt+Down (also Alt+Up, F4) opens the list on the current
// item; a window's own KeyDown handler that takes a key leaves it to the window.
TEST(FlatCombo, KeysStepThroughTheItemsAndOpenTheList)
{
    Placed p;
    p.combo->SetEnabled(true);
    for (const char* item : {"Coal", "Gas", "Oil"})
        p.combo->AddItem(QString::fromLatin1(item));
    p.combo->SetListIndex(0);
    QList<int> picked;
    QObject::connect(p.combo->JCombo, &DropDownList::Picked, p.combo, [&picked](int row) { picked << row; });
    QLineEdit* edit = p.combo->JTexto->Edit();
    edit->setFocus();
    // What a click on row 1 of the open list raises, for comparison.
    p.combo->JCombo->Open(p.combo, p.combo->Items().Items(), 0);
    QListWidget* list = p.combo->JCombo->List();
    const QRect row = list->visualItemRect(list->item(1));
    p.changes = 0;
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonPress, row.center());
    controlinput::SendMouse(list->viewport(), QEvent::MouseButtonRelease, row.center());
    const auto clicked = std::pair{p.changes, picked};
    ASSERT_EQ(clicked, (std::pair{1, QList<int>{1}}));
    p.combo->SetListIndex(0);

    const struct {
        Qt::Key key;
        int index;
        const char* text;
        int events;   // Change and Picked, each
    } steps[] = {{Qt::Key_Down, 1, "Gas", 1}, {Qt::Key_Down, 2, "Oil", 1}, {Qt::Key_Down, 2, "Oil", 0},
                 {Qt::Key_Up, 1, "Gas", 1},   {Qt::Key_Up, 0, "Coal", 1},  {Qt::Key_Up, 0, "Coal", 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        p.changes = 0;
        picked.clear();
        QTest::keyClick(edit, s.key);
        EXPECT_EQ(p.combo->ListIndex(), s.index);
        EXPECT_EQ(p.combo->Text(), s.text);
        EXPECT_EQ(p.changes, s.events);
        EXPECT_EQ(picked.size(), s.events);
        EXPECT_FALSE(p.combo->JCombo->IsOpen());
    }
    // No current item: Down picks the first.
    p.combo->SetListIndex(-1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(p.combo->ListIndex(), 0);

    // Alt+Down opens the list on the current item; Down and Enter in it pick the next one.
    p.combo->SetListIndex(1);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_Up, Qt::AltModifier},
                                         std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        QTest::keyClick(edit, key, modifiers);
        ASSERT_TRUE(p.combo->JCombo->IsOpen()) << key;
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_EQ(p.combo->ListIndex(), 1);
        p.combo->JCombo->hide();
    }
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(p.combo->JCombo->IsOpen());
    EXPECT_EQ(p.combo->Text(), "Oil");

    // A window that takes the key itself keeps it; a disabled combo neither steps nor opens.
    QObject::connect(p.combo, &FlatCombo::KeyDown, p.combo, [](int& KeyCode, int&) {
        if (KeyCode == 38)
            KeyCode = 0;
    });
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(p.combo->ListIndex(), 2);
    p.combo->SetEnabled(false);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(p.combo->JCombo->IsOpen());
    p.combo->SetEnabled(true);
    p.combo->SetListIndex(0);
    p.combo->SetEnabled(false);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(p.combo->ListIndex(), 0);
}

TEST(FlatCombo, ItemsAndTheirEvents)
{
    Placed p;
    p.combo->AddItem(QStringLiteral("Coal"));
    EXPECT_EQ(p.combo->ListCount(), 1);
    EXPECT_EQ(p.combo->ListIndex(), 0);
    EXPECT_EQ(p.combo->Text(), "Coal");
    EXPECT_EQ(p.changes, 2);   // the text and the explicit raise
    p.changes = 0;
    p.combo->Clear();
    EXPECT_EQ(p.combo->Text(), "Coal");
    EXPECT_EQ(p.changes, 0);
    p.combo->UpdateItem(QStringLiteral("x"), 5);
    p.combo->RemoveItem();
    EXPECT_EQ(p.changes, 0);
    p.combo->AddItem(QStringLiteral("A"));
    p.combo->AddItem(QStringLiteral("B"));
    p.changes = 0;
    p.combo->SetListIndex(0);
    EXPECT_EQ(p.combo->Text(), "A");
    EXPECT_EQ(p.changes, 1);
    int start = 0;
    p.combo->SetTagCode(true);
    EXPECT_FALSE(p.combo->SetTagCode(QStringLiteral("nothing"), start));
    EXPECT_EQ(p.combo->ListIndex(), -1);
    EXPECT_EQ(p.combo->Text(), "");
}

TEST(FlatCombo, ListFileSavedAtomicallyAndReadBack)
{
    const QString dir = testenv::FreshDir(QStringLiteral("combo"));
    Placed p;
    p.combo->SetTagCode(true);
    p.combo->AddItem(QStringLiteral(" 12 = Coal "));
    p.combo->AddItem(QString::fromUtf8("14=G\u00e4s"));
    p.combo->SetFileName(dir + QStringLiteral("/fuels.txt"));
    p.combo->SaveToFile();
    EXPECT_EQ(ReadFileBytes(dir + QStringLiteral("/fuels.txt")), QByteArray("12=Coal\r\n14=G\xe4s\r\n"));

    Placed q;
    q.combo->SetFileName(dir + QStringLiteral("/fuels.txt"));
    q.changes = 0;
    ASSERT_TRUE(q.combo->LoadedFromFile());
    EXPECT_TRUE(q.combo->TagCode());
    EXPECT_EQ(q.combo->GetItem(1), QString::fromUtf8("14=G\u00e4s"));
    EXPECT_EQ(q.combo->ListIndex(), -1);
    EXPECT_EQ(q.changes, 0);
    q.combo->SetFileName(dir + QStringLiteral("/missing.txt"));
    EXPECT_FALSE(q.combo->LoadedFromFile());
    EXPECT_EQ(q.combo->ListCount(), 2);

    // A file that cannot be replaced stays as it was, and the error names it.
    QDir().mkpath(dir + QStringLiteral("/taken"));
    p.combo->SetFileName(dir + QStringLiteral("/taken"));
    try {
        p.combo->SaveToFile();
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(dir + QStringLiteral("/taken")));
    }
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/taken")).isDir());
    // Without a name the file lies in the program folder.
    p.combo->SetFileName(QStringLiteral("  "));
    EXPECT_TRUE(p.combo->ListFilePath().endsWith(QStringLiteral("/FlatCombo.Txt")));
}

TEST(FlatCombo, BagKeysDefaultsAndOrder)
{
    QWidget host;
    auto* c = new FlatCombo(&host);
    PropertyBag empty;
    c->ReadProperties(empty);
    EXPECT_EQ(c->Text(), "0");
    EXPECT_FALSE(c->Enabled());              // read False ...
    EXPECT_TRUE(c->JTexto->isEnabled());     // ... yet working
    PropertyBag none;
    c->WriteProperties(none);
    EXPECT_TRUE(none.Keys().isEmpty()) << none.Keys().join(',').toStdString();

    c->SetText(QStringLiteral("Gas"));
    c->SetBackColor(0x00EEEEEE);
    c->SetForeColor(0x000000FF);
    c->SetLocked(true);
    c->SetMaxLength(12);
    c->SetToolTipText(QStringLiteral("pick"));
    c->SetFieldName(QStringLiteral("Fuel"));
    c->SetEnabled(true);
    c->SetTagCode(true);
    c->SetFileName(QStringLiteral("C:\\Zeltan\\fuels.txt"));
    PropertyBag bag;
    c->WriteProperties(bag);
    EXPECT_EQ(bag.Keys().join(',').toStdString(),
              "Text,BackColor,ForeColor,Locked,MaxLength,ToolTipText,FieldName,Enabled,TagCode,FileName");
    bag.SetEntry(QStringLiteral("ListIndex"), 2);   // ignored on an empty list
    auto* r = new FlatCombo(&host);
    r->ReadProperties(bag);
    EXPECT_EQ(r->Text(), "Gas");
    EXPECT_EQ(r->BackColor(), 0x00EEEEEEu);
    EXPECT_EQ(r->ForeColor(), 0x000000FFu);
    EXPECT_TRUE(r->Locked());
    EXPECT_EQ(r->MaxLength(), 12);
    EXPECT_EQ(r->ToolTipText(), "pick");
    EXPECT_EQ(r->FieldName(), "Fuel");
    EXPECT_TRUE(r->Enabled());
    EXPECT_TRUE(r->TagCode());
    EXPECT_EQ(r->FileName(), "C:\\Zeltan\\fuels.txt");
    EXPECT_EQ(r->ListIndex(), -1);
    EXPECT_EQ(r->Height(), 315);
}

