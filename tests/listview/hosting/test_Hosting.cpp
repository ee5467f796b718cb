// The list view created by its ProgID from the program folder, as the analysis window uses it.

#include "listview/control/Lorvax.h"
#include "platform/runtime/RunError.h"
#include "platform/runtime/Settings.h"
#include "platform/runtime/HostPath.h"
#include "platform/ui/CreateControl.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QWidget>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace lorvax;

namespace {

// The analysis window's design of its list.
platform::PropertyBag AnalysisDesign()
{
    // Must be handed to ReadProperties before the columns are added, as the test does, since it
    // decides about the header, the column sizing and the row height.
    platform::PropertyBag bag;
    bag.SetEntry(QStringLiteral("ColumnsVisible"), false);
    bag.SetEntry(QStringLiteral("ColumnsAutoSize"), true);
    bag.SetEntry(QStringLiteral("ItemsAutoSize"), false);
    bag.SetEntry(QStringLiteral("PictureWidth"), 16);
    bag.SetEntry(QStringLiteral("PictureHeight"), 16);
    bag.SetEntry(QStringLiteral("BackColor"), qlonglong(0xFFFFFF));
    bag.SetEntry(QStringLiteral("Font"), platform::MakeFont(QStringLiteral("Tahoma"), 8.25, true));
    return bag;
}

// Keeps the event numbers in the order of arrival and ignores the arguments, so a test can ask how
// often an event came.
struct Sink : platform::IEventSink {
    std::vector<int> events;
    void RaiseEvent(int number, QVariantList&) override { events.push_back(number); }
    int Count(int n) const { return int(std::count(events.begin(), events.end(), n)); }
};

// Colours every cell, numbers the rows in column 0 while painting, as the analysis window does.
struct Host : ICustomDraw {
    // Must point to the list before the first cell is painted, because column 0 writes through it
    // without a check.
    ListViewProxy* list = nullptr;
    int calls = 0;
    bool CustomDraw(std::int32_t ItemIndex, std::int32_t ColumnIndex, std::int32_t& BackColor,
                    std::int32_t& ForeColor) override
    {
        ++calls;
        if (ColumnIndex == 0) {
            // Writes to the list from inside its own paint. The list has to take this without
            // starting another paint, which the exact call count in the test would reveal.
            list->SetItemText(ItemIndex, 0, QString::number(ItemIndex + 1));
            ForeColor = 0x0000FF;
        }
        if (ColumnIndex == 1)
            BackColor = 0x00FF00;
        // True for each cell, also for those whose colours were left as passed in.
        return true;
    }
};

// Delivers the event synchronously, so its effects can be checked on return. held is the button
// state after the event: the left button for press and move, none for the release.
void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Asks the loaded library whether it may be unloaded: 1 while a control is alive, 0 when none is
// left, -1 if the library is not loaded or lacks the function.
int CanUnloadNow()
{
    const QString path = QDir(platform::ProgramFolder()).filePath(QStringLiteral("liblorvax.so"));
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so the question
    // cannot load it by itself.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    auto fn = reinterpret_cast<platform::DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    const int r = fn ? fn() : -1;
    // Gives back the reference that dlopen added; kept, it would hold the library in memory for
    // good.
    dlclose(handle);
    return r;
}

}  // namespace

// Follows one control through its life: creation, design, columns, rows, painting, dragging,
// scrolling, removal and deletion. Each stage uses the rows and selection the previous one left,
// so the order of the steps matters.
TEST(ListViewHosting, AnalysisWindowList)
{
    // No registration yet: the library registers itself from the program folder.
    QFile::remove(platform::ControlRegistrationFile());
    QWidget window;
    window.resize(600, 300);
    platform::IDispatchControl* object = platform::CreateControl(QStringLiteral("Lorvax.ListView"), &window);
    ASSERT_NE(object, nullptr);
    platform::ControlRegistration entry;
    // The entry is looked up in lower case although the control was created with capitals, so the
    // lookup must ignore case.
    ASSERT_TRUE(platform::ReadControlRegistration(QStringLiteral("lorvax.listview"), &entry));
    EXPECT_EQ(entry.clsid, QString::fromLatin1(CLSID_ListView));
    EXPECT_EQ(entry.typeLib, QString::fromLatin1(LIBID_Lorvax));
    EXPECT_TRUE(entry.path.endsWith(QStringLiteral("/liblorvax.so")));
    EXPECT_EQ(CanUnloadNow(), 1);

    // A QPointer turns null when the widget is deleted, so it never dangles after the deletion at
    // the end.
    QPointer<platform::UserControl> widget = object->Control();
    widget->ReadProperties(AnalysisDesign());
    widget->Move(0, 0, (402 + 17) * 15.0, 200 * 15.0);
    Sink sink;
    object->Advise(&sink);
    ListViewProxy list(object);
    Host host;
    host.list = &list;

    list.SetRedraw(false);
    list.AddColumn("num", "Number", TextAlignCenter, 40, false);
    list.AddColumn("stroke1", "-", TextAlignCenter, 1, false);
    list.AddColumn("stroke2", "-", TextAlignCenter, 4, false);
    list.AddColumn("filename", "File", TextAlignLeft, 60, true);
    list.AddColumn("stroke3", "-", TextAlignCenter, 1, false);
    list.AddColumn("stroke4", "-", TextAlignCenter, 4, false);
    list.AddColumn("filename1", "File", TextAlignLeft, 40, true);
    list.SetBackColor(0xFFFFFF);
    list.SetFocusRectColor(0xFDD98E);
    list.SetDrawCallback(&host);
    list.SetRedraw(true);
    // With no rows yet, this pixel shows that switching painting on has filled the background with
    // white.
    EXPECT_EQ(widget->Surface().Image().pixelColor(100, 100), QColor(255, 255, 255));
    EXPECT_EQ(list.ColumnCount(), 7);
    EXPECT_EQ(list.ColumnWidth("filename"), 60);
    // The pixel positions below rest on this height: after a border of one pixel, row r covers y
    // from 1 + 19 * r to 19 + 19 * r.
    EXPECT_EQ(list.ItemHeight(), 19);
    EXPECT_EQ(list.FocusRectColor(), 0xFDD98Eu);
    EXPECT_EQ(list.DrawCallback(), &host);

    // Rows arrive while painting is off; switching it on paints once: each cell asked once.
    list.SetRedraw(false);
    for (const char* path : {"C:\\a&b.zeltan", "C:\\b.zeltan", "C:\\c.zeltan", "C:\\d.zeltan"})
        list.SetItemText(list.AddItem(-1, QString()), 3, QString::fromLatin1(path));
    // Neither the new rows nor their texts may reach the callback while painting is off.
    EXPECT_EQ(host.calls, 0);
    list.SetRedraw(true);
    // Four rows of seven columns make 28 calls. More would mean that the text written by the
    // callback caused a second paint.
    EXPECT_EQ(host.calls, 4 * 7);
    EXPECT_EQ(list.ItemCount(), 4);
    EXPECT_EQ(list.ItemText(0, 3), QStringLiteral("C:\\a&b.zeltan"));
    // The callback wrote column 0 while painting, and that paint shows it in its colour.
    EXPECT_EQ(list.ItemText(2, 0), QStringLiteral("3"));
    const QImage& shown = widget->Surface().Image();
    // Counts pure red pixels in row 2 of column 0, y 39 to 57 and x 1 to 40. The glyph shapes
    // depend on the font, so one such pixel is enough.
    int red = 0;
    for (int y = 1 + 2 * 19; y < 1 + 3 * 19; ++y)
        for (int x = 1; x < 41; ++x)
            red += shown.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 0);
    // Column 1 is a single pixel wide and follows the 40 pixels of column 0, hence x 41; y 48 is
    // the middle of row 2.
    EXPECT_EQ(shown.pixelColor(41, 1 + 2 * 19 + 9), QColor(0, 255, 0));   // column 1 in green

    // Dragging the two selected rows down by one row raises Reorder.
    list.SetItemSelected(1, true);
    list.SetItemSelected(2, true);
    EXPECT_TRUE(list.ItemSelected(1));
    // The points are the middles of rows 1 and 2, at y 29 and 48, so the move is exactly one row
    // down.
    const QPoint row1(200, 1 + 19 + 9), row2(200, 1 + 2 * 19 + 9);
    SendMouse(widget, QEvent::MouseButtonPress, row1, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, row2, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, row2, Qt::NoButton);
    EXPECT_GE(sink.Count(EVENT_Reorder), 1);
    // The order goes from a, b, c, d to a, d, b, c: the dragged pair keeps its order, and the row
    // it passed moves above it.
    EXPECT_EQ(list.ItemText(2, 3), QStringLiteral("C:\\b.zeltan"));
    EXPECT_EQ(list.ItemText(3, 3), QStringLiteral("C:\\c.zeltan"));
    EXPECT_EQ(list.ItemText(1, 3), QStringLiteral("C:\\d.zeltan"));
    // The selection travels with the rows and does not stay at the old indices.
    EXPECT_TRUE(list.ItemSelected(2) && list.ItemSelected(3) && !list.ItemSelected(1));

    // A wheel notch toward the user over the list shows row 3 at the top: the library's bars see
    // the window's wheel message through the window's subclass.
    for (int i = 0; i < 20; ++i)
        list.AddItem(-1, QString());
    // An angle of -120 is one notch toward the user, three rows here. The added rows bring the
    // list to 24, or 456 pixels in a height of 200, so it can scroll.
    QWheelEvent wheel(QPointF(200, 100), widget->mapToGlobal(QPointF(200, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_EQ(list.RowFromPoint(200, 9), 0);   // no header in this design
    QApplication::sendEvent(widget, &wheel);
    EXPECT_EQ(list.RowFromPoint(200, 9), 3);
    // Removing index 4 moves the rows after it up, so the loop ends with just the first four.
    while (list.ItemCount() > 4)
        list.RemoveItem(4);

    list.RemoveItem(0);
    EXPECT_EQ(list.ItemCount(), 3);
    list.Clear();
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_EQ(list.SelectedItem(), -1);

    // Deleted by hand while the window still exists, because the next line needs the control gone;
    // Qt takes it out of the window's children, so it is not deleted twice.
    delete widget.data();
    EXPECT_EQ(CanUnloadNow(), 0);
}

// Both places a control can come from are closed here: the registration names a file that does not
// exist, and the program folder is an empty one.
TEST(ListViewHosting, MissingLibraryIsError429)
{
    QTemporaryDir empty;
    const QByteArray program = qgetenv("ZELTAN_PROGRAM_DIR");
    qputenv("ZELTAN_PROGRAM_DIR", empty.path().toLocal8Bit());
    platform::WriteControlRegistration({QStringLiteral("Lorvax.ListView"), QString::fromLatin1(CLSID_ListView),
                                        QString::fromLatin1(LIBID_Lorvax), empty.filePath(QStringLiteral("gone.so"))});
    QWidget window;
    // Stays 0 if nothing is thrown, so a creation that succeeds fails the comparison too.
    int number = 0;
    try {
        platform::CreateControl(QStringLiteral("Lorvax.ListView"), &window);
    } catch (const platform::RunError& e) {
        number = e.number();
    }
    EXPECT_EQ(number, 429);
    // Put back before the last check, which needs the real program folder, and for tests that run
    // later in the same process.
    qputenv("ZELTAN_PROGRAM_DIR", program);
    // A stale entry is mended from the program folder.
    EXPECT_NE(platform::CreateControl(QStringLiteral("Lorvax.ListView"), &window), nullptr);
}
