// The real dialogs: filter conversion, multi-select answers, message boxes (their answers, their
// lines broken at blanks only, long paths kept whole and wrapped only past the screen) and one open dialog driven through their widgets.
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ScreenFit.h"

#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Runs `act` on the modal widget once the dialog opened by the code under test is up.
void WhenModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            WhenModal(act);
            return;
        }
        act(modal);
    });
}

// The dialog shows each Qt filter without its last bracketed group: a description that does not
// name its patterns gets them, so that every file type says which files it lists.
TEST(QtFileFilters, ConvertsTheSystemFilterForm)
{
    const std::pair<QString, QStringList> cases[] = {
        {"ZELTAN files (*.zeltan)|*.zeltan|All Files (*.*)|*.*",
         {"ZELTAN files (*.zeltan) (*.zeltan)", "All Files (*.*) (*)"}},
        {"ZELTAN MA Analysis Files|*.zeltanma", {"ZELTAN MA Analysis Files (*.zeltanma) (*.zeltanma)"}},
        {"Text (*.txt)|*.txt;*.csv", {"Text (*.txt) (*.txt;*.csv) (*.txt *.csv)"}},
        {"Pictures|*.bmp; *.gif;", {"Pictures (*.bmp;*.gif) (*.bmp *.gif)"}},
        {"Complete|*.a|No pattern", {"Complete (*.a) (*.a)"}},
        {"Empty pattern||Next|*.b", {"Next (*.b) (*.b)"}},
        {"", {}},
    };
    for (const auto& [system, qt] : cases)
        EXPECT_EQ(QtFileFilters(system), qt) << system.toStdString();
}

// The extension a save gives a name typed without one: the chosen type's own, else the
// request's default, else that of the type the dialog opened with.
TEST(QtFileFilters, SaveExtensionOfTheChosenType)
{
    const struct {
        const char* filter;
        const char* defaultExt;
        int opened;
        int chosen;
        const char* extension;
    } cases[] = {
        {"ZELTAN MA Analysis Files|*.zeltanma", "", 1, 1, "zeltanma"},
        {"ZELTAN files (*.html)|*.html|All Files (*.*)|*.*", "", 1, 2, "html"},
        {"PDF files (*.pdf)|*.pdf|All Files (*.*)|*.*", "pdf", 1, 2, "pdf"},
        {"Text|*.txt|Comma separated|*.csv", "", 1, 2, "csv"},
        {"Archives|*.tar.gz;*.zip", "", 1, 1, "tar.gz"},
        {"Any|*.*|Pictures|*.b?p;*.png", "", 1, 2, "png"},
        {"All Files (*.*)|*.*", "", 1, 1, ""},
        {"", "dat", 1, 1, "dat"},
    };
    for (const auto& c : cases) {
        FileDialogRequest request;
        request.filter = c.filter;
        request.defaultExt = c.defaultExt;
        request.filterIndex = c.opened;
        EXPECT_EQ(SaveExtension(request, c.chosen).toStdString(), c.extension) << c.filter << " " << c.chosen;
    }
}

TEST(JoinMultiSelect, OnePathOrFolderAndNamesWithNuls)
{
    const QChar nul(u'\0');
    EXPECT_EQ(JoinMultiSelect({}), QString());
    EXPECT_EQ(JoinMultiSelect({"/data/a.zeltan"}), "/data/a.zeltan");
    EXPECT_EQ(JoinMultiSelect({"/data/a.zeltan", "/data/b c.zeltan"}),
              QString("/data") + nul + "a.zeltan" + nul + "b c.zeltan");
    EXPECT_EQ(JoinMultiSelect({"/a", "/b"}), QString("/") + nul + "a" + nul + "b");
}

TEST(QtDialogs, MessageBoxButtonsDefaultsAndAnswers)
{
    QtDialogs dialogs;
    QString title, text, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::Cancel)->click();
    });
    const int answer = dialogs.MsgBox("Save <b>changes</b>?", vbYesNoCancel + vbQuestion + vbDefaultButton2, {});
    EXPECT_EQ(answer, vbCancel);
    EXPECT_EQ(title, AppTitle());
    EXPECT_EQ(text, "Save <b>changes</b>?");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_EQ(defaultText.remove('&'), "No");

    WhenModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Retry)->click(); });
    EXPECT_EQ(dialogs.MsgBox("Again?", vbAbortRetryIgnore, "Title"), vbRetry);
}

// Every kind of box opens with its default button focused and drawn with its focus mark, so that a
// keyboard user sees which button Space presses; Space answers with that button.
TEST(QtDialogs, TheDefaultButtonHasTheFocusAndShowsIt)
{
    const struct {
        int buttons;
        QMessageBox::StandardButton focused;
        int answer;
    } cases[] = {
        {vbOKOnly, QMessageBox::Ok, vbOK},
        {vbOKCancel + vbDefaultButton2, QMessageBox::Cancel, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3, QMessageBox::Ignore, vbIgnore},
        {vbYesNoCancel, QMessageBox::Yes, vbYes},
        {vbYesNo + vbDefaultButton2, QMessageBox::No, vbNo},
        {vbRetryCancel + vbDefaultButton1, QMessageBox::Retry, vbRetry},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        bool focused = false, marked = false;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QAbstractButton* button = box->button(c.focused);
            focused = button && QApplication::focusWidget() == button;
            auto* push = qobject_cast<QPushButton*>(button);
            if (focused && push) {
                // Its mark is what sets it apart from a button with neither the focus nor the
                // default (the style may draw the two alike).
                const QImage shown = push->grab().toImage();
                push->clearFocus();
                push->setDefault(false);
                const QImage plain = push->grab().toImage();
                push->setDefault(true);
                push->setFocus(Qt::OtherFocusReason);
                marked = shown != plain && QApplication::focusWidget() == push;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        EXPECT_EQ(dialogs.MsgBox("Go on?", c.buttons + vbQuestion, "Title"), c.answer);
        EXPECT_TRUE(focused) << "the default button has no focus";
        EXPECT_TRUE(marked) << "the focused button shows no focus mark";
    }
}

// Cancel has an access letter, as the save question's Yes and No have, that no other button of its
// box has; Alt with it answers Cancel.
TEST(QtDialogs, CancelHasAnAccessLetterOfItsOwn)
{
    QtDialogs dialogs;
    for (const int set : {vbYesNoCancel, vbOKCancel, vbRetryCancel}) {
        SCOPED_TRACE(set);
        QString cancelLetter;
        QStringList others;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            QPointer<QMessageBox> open(box);
            for (QAbstractButton* b : box->buttons()) {
                const QString letter = QKeySequence::mnemonic(b->text()).toString();
                if (b == box->button(QMessageBox::Cancel))
                    cancelLetter = letter;
                else
                    others << letter;
            }
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
            // The button clicks a moment later, as it shows itself pressed; a key that reached no
            // button leaves the box up, which is then closed by another button.
            QTimer::singleShot(5000, qApp, [open] {
                if (open && open->isVisible())
                    open->buttons().front() == open->button(QMessageBox::Cancel) ? open->buttons().back()->click()
                                                                                 : open->buttons().front()->click();
            });
        });
        const int answer = dialogs.MsgBox("           You have made changes on the current document, but you have not "
                                          "saved them !!!  \r\rWould you like to save current document?",
                                          set + vbExclamation + vbDefaultButton1, "Save changes");
        EXPECT_EQ(answer, vbCancel);
        EXPECT_FALSE(cancelLetter.isEmpty());
        EXPECT_FALSE(others.contains(cancelLetter)) << others.join(' ').toStdString();
    }
}

// A path has no blanks to break at: the box widens for one wider than its usual width, up to the
// screen; a message naming a longer one (a file name of 250 bytes, a case with a long name)
// wraps inside the path, so that the whole text shows in a box that stays on the screen, frame
// and all; the box's text stays the prompt as given.
TEST(QtDialogs, MessageBoxesWrapLongPathsInsideTheScreen)
{
    const QString name = QString(246, QLatin1Char('n')) + ".zeltan";
    // A path wider than the box's usual 80 characters that the screen can show whole: the box
    // widens for it, never breaking it after a "/".
    const QFontMetricsF metrics(QApplication::font());
    const qreal usual = QFontMetrics(QApplication::font()).averageCharWidth() * 80;
    QString fitting = "/home/analyst/zeltan/data/input/";
    while (metrics.horizontalAdvance(fitting) < usual + 10)
        fitting += "d/";
    fitting += "zeltan.lock";
    ASSERT_LT(metrics.horizontalAdvance(fitting) + 150, QApplication::primaryScreen()->availableGeometry().width());
    const QString prompts[] = {
        "A run of the model still uses the input folder " + fitting + " of the data folder.",
        "A run of the model still uses the input folder\n" + fitting + "\nof the data folder.",
        "The case could not be saved to /home/analyst/cases/" + name + ":\nFile name too long",
        "           You have made changes on the current document, but you have not saved them !!!  \r\r"
        "The results of the run replace the results file of the saved case file /home/analyst/" + name +
            ", and the saved case counts as unsolved until it is solved again from its saved inputs.\r\r"
            "Would you like to save current document before the run?",
        "Short.",
    };
    QtDialogs dialogs;
    for (const QString& prompt : prompts) {
        SCOPED_TRACE(prompt.left(40).toStdString());
        bool checked = false;
        WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), prompt);
            QApplication::processEvents();
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->width(), screen.width());
            EXPECT_LE(box->height(), screen.height());
            // Placed inside the screen: a box widened after Qt centred it moves. (Here no window
            // manager gives it a frame; the frame is counted in the tests on X with one.)
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << "frame " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
                << box->frameGeometry().width() << "x" << box->frameGeometry().height() << " on " << screen.width()
                << "x" << screen.height();
            // The widget that shows the text is as wide and as high as its text needs.
            int shown = 0;
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text() != prompt)
                    continue;
                ++shown;
                EXPECT_LE(label->minimumSizeHint().width(), label->width());
                if (prompt.contains(fitting)) {
                    EXPECT_GE(label->contentsRect().width(), metrics.horizontalAdvance(fitting));
                }
                EXPECT_LE(label->geometry().right(), box->contentsRect().right());
                if (label->hasHeightForWidth()) {
                    EXPECT_LE(label->heightForWidth(label->width()), label->height());
                }
            }
            EXPECT_EQ(shown, 1);
            checked = true;
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(dialogs.MsgBox(prompt, vbOKOnly + vbExclamation, "Title"), vbOK);
        EXPECT_TRUE(checked);
    }
}

// A message box is fitted inside the screen when it is shown; one the user then moves partly
// aside (here past the right and bottom edges, its frame counted) stays where he put it.
TEST(QtDialogs, AMessageBoxMovedAsideStaysWhereItIsPut)
{
    QtDialogs dialogs;
    QRect shown, moved;
    QPoint aside;
    bool watched = false, ended = false;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        const QRect available = box->screen()->availableGeometry();
        (void)QTest::qWaitFor([&] { return available.contains(box->frameGeometry()); }, 60000);
        shown = box->frameGeometry();
        aside = QPoint(available.right() - box->frameGeometry().width() / 3, available.bottom() - 30);
        // Moved while the box still looks for its frame; read once the look has ended, when a box
        // that would be fitted again has been.
        watched = WatchingFrame(*box);
        box->move(aside);
        ended = QTest::qWaitFor([&] { return !WatchingFrame(*box); }, 60000);
        moved = box->frameGeometry();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.MsgBox("Moved aside.", vbOKOnly, "Title"), vbOK);
    EXPECT_TRUE(QApplication::primaryScreen()->availableGeometry().contains(shown));
    EXPECT_TRUE(watched) << "the box no longer looked for its frame when it was moved";
    EXPECT_TRUE(ended) << "the box's look for its frame did not end";
    EXPECT_EQ(moved.topLeft(), aside);
}

// Rows break at blanks only: a path mid-sentence or on a line of its own stays whole on a row
// when the row can hold it, and is broken inside only when it is wider than a row alone.
TEST(MessageRows, BreakAtBlanksOnlyAndKeepPathsWhole)
{
    const QFontMetricsF metrics(QApplication::font());
    const QString path = "/home/analyst/" + QString(60, QLatin1Char('d')) + "/input/" + QString(65, QLatin1Char('x')) + ".txt";
    ASSERT_EQ(path.size(), 150);
    const qreal pathWidth = metrics.horizontalAdvance(path);
    const qreal wide = pathWidth + 1, narrow = metrics.horizontalAdvance(QString(80, QLatin1Char('n')));
    struct Case {
        QString line;
        qreal width;
        QStringList rows;  // empty: only the joined rows are checked
    };
    const Case cases[] = {
        {"The file " + path + " is held by a run", wide, {"The file", path, "is held by a run"}},
        {path, wide, {path}},
        {"    a b", wide, {"    a b"}},
        {"", wide, {""}},
        {"a/b/c d/e/f", metrics.horizontalAdvance("a/b/c d/"), {"a/b/c", "d/e/f"}},
        // A tab reaches the row's next tab stop, narrower than a tab alone.
        {"ab\tcd", metrics.horizontalAdvance("ab\tcd"), {"ab\tcd"}},
        // Wider than a row: broken inside, no character lost.
        {"See " + path, narrow, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        const QStringList rows = MessageRows(c.line, metrics, c.width);
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(rows, c.rows);
        }
        for (const QString& row : rows)
            EXPECT_TRUE(row.size() == 1 || metrics.horizontalAdvance(row) <= c.width) << row.toStdString();
        QString joined = rows.join(QString());
        EXPECT_EQ(joined.remove(' '), QString(c.line).remove(' '));
    }
}

// A run wider than a row is cut at the longest head that fits, at every row width from a
// character's up and with characters of many widths: each row but the last would be too wide
// with the next character, and fits (or is one character).
TEST(MessageRows, CutARunAtTheLongestHeadThatFits)
{
    const QFontMetricsF metrics(QApplication::font());
    const QString run = "/home/iiiiiiii/WWWWWWWW/mmm.lll/" + QString(40, QLatin1Char('d')) + "/W.i.W.i/zeltan.lock";
    const int whole = int(metrics.horizontalAdvance(run));
    for (int width = 1; width <= whole; width += 3) {
        SCOPED_TRACE(width);
        const QStringList rows = MessageRows(run, metrics, width);
        ASSERT_EQ(rows.join(QString()), run);
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            EXPECT_TRUE(rows[i].size() == 1 || metrics.horizontalAdvance(rows[i]) <= width) << rows[i].toStdString();
            EXPECT_GT(metrics.horizontalAdvance(rows[i] + rows[i + 1].front()), width) << rows[i].toStdString();
        }
    }
}

TEST(QtDialogs, OpenDialogFiltersAndMultiSelect)
{
    const QString dir = testenv::FreshDir("open");
    for (const char* name : {"a.zeltan", "b.zeltan"}) {
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QtDialogs dialogs;
    FileDialogRequest request;
    request.title = "Open Case";
    request.filter = "ZELTAN files|*.zeltan|All Files (*.*)|*.*";
    request.filterIndex = 2;
    request.initialDir = dir;
    request.multiSelect = true;

    QStringList filters;
    QString selectedFilter;
    QStringList patterns;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        if (auto* model = dialog->findChild<QFileSystemModel*>())
            patterns = model->nameFilters();
        dialog->selectFile("\"a.zeltan\" \"b.zeltan\"");
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = dialogs.OpenFile(request);
    EXPECT_EQ(filters, QStringList({"ZELTAN files (*.zeltan) (*.zeltan)", "All Files (*.*) (*)"}));
    EXPECT_EQ(selectedFilter, "All Files (*.*)") << "the description is shown with its patterns";
    EXPECT_EQ(patterns, QStringList{"*"}) << "the second filter is selected and matches every file";
    ASSERT_TRUE(chosen.has_value());
    const QChar nul(u'\0');
    EXPECT_EQ(*chosen, QDir(dir).absolutePath() + nul + "a.zeltan" + nul + "b.zeltan");

    WhenModal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    request.multiSelect = false;
    EXPECT_EQ(dialogs.OpenFile(request), std::nullopt);
}

// A save dialog worked as a user works it: a file type chosen from its list, a name typed,
// Save. The list names each type's patterns; a name typed without an extension gets the chosen
// type's, and the question about replacing a file asks about that name.
TEST(QtDialogs, SaveDialogAddsTheExtensionOfTheChosenType)
{
    const QString dir = testenv::FreshDir("save");
    QtDialogs dialogs;
    FileDialogRequest request;
    request.filter = "ZELTAN MA Analysis Files|*.zeltanma|All Files (*.*)|*.*";
    request.initialDir = dir;
    request.fileMustExist = false;

    // Runs the dialog with the type at index `type` of its list chosen and `typed` in the name box.
    QStringList shownTypes;
    auto save = [&](int type, const QString& typed) {
        WhenModal([&, type, typed](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(types && name);
            shownTypes.clear();
            for (int i = 0; i < types->count(); ++i)
                shownTypes << types->itemText(i);
            // Chosen as by the keyboard: the list starts on its first type.
            ASSERT_EQ(types->currentIndex(), 0);
            for (int i = 0; i < type; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            ASSERT_EQ(types->currentIndex(), type);
            name->setText(typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        return dialogs.SaveFile(request).value_or("(cancelled)").toStdString();
    };
    auto in = [&](const QString& name) { return (dir + "/" + name).toStdString(); };
    EXPECT_EQ(save(0, "Rank"), in("Rank.zeltanma"));
    EXPECT_EQ(shownTypes.join(" | ").toStdString(), "ZELTAN MA Analysis Files (*.zeltanma) | All Files (*.*)");
    EXPECT_EQ(save(1, "Rank"), in("Rank.zeltanma")) << "a type of every file keeps the default";
    EXPECT_EQ(save(0, "Rank.v2"), in("Rank.v2")) << "a name with an extension stays as typed";

    request.filter = "Text|*.txt|Comma separated|*.csv";
    EXPECT_EQ(save(1, "table"), in("table.csv"));

    // A file of the completed name exists: the dialog asks before replacing it.
    QFile existing(dir + "/table.txt");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString asked;
    int tries = 3000;
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (--tries > 0)
                QTimer::singleShot(10, qApp, answer);
            return;
        }
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    };
    QTimer::singleShot(10, qApp, answer);
    EXPECT_EQ(save(0, "table"), in("table.txt"));
    EXPECT_TRUE(asked.contains("table.txt")) << asked.toStdString();
}

// A dialog of the desktop asks about replacing the name as typed ("Rank"); the extension added
// after it makes another name. Where a file of that name exists, the user is asked before it is
// replaced, and a No saves nothing; a name the dialog itself asked about is not asked again.
TEST(QtDialogs, AnExtensionAddedAfterTheDialogAsksBeforeReplacingAFile)
{
    const QString dir = testenv::FreshDir("completed");
    QFile existing(dir + "/Rank.zeltanma");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const struct {
        const char* asked;
        bool overwritePrompt;
        int answer;           // 0: no question
        const char* saved;    // "": nothing saved
    } cases[] = {
        {"Rank", true, vbNo, ""},
        {"Rank", true, vbYes, "Rank.zeltanma"},
        {"Rank.zeltanma", true, 0, "Rank.zeltanma"},  // the dialog asked about this name itself
        {"New", true, 0, "New.zeltanma"},             // nothing to replace
        {"Rank", false, 0, "Rank.zeltanma"},          // the caller asks its own question
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.asked) + (c.overwritePrompt ? " asks" : " caller asks"));
        ScriptedDialogs dialogs;
        if (c.answer != 0)
            dialogs.ExpectMsgBox(c.answer, QDir::toNativeSeparators(dir + "/Rank.zeltanma"));
        const std::optional<QString> saved = CompletedSaveName(dir + "/" + c.asked, "zeltanma", c.overwritePrompt, dialogs);
        EXPECT_EQ(saved.value_or(QString()), *c.saved ? dir + "/" + c.saved : QString());
        EXPECT_EQ(dialogs.asked().size(), c.answer != 0 ? 1u : 0u);
    }
}

// Qt's own save dialog asks about replacing the completed name itself (it adds its default
// suffix first), so the save asks nothing more. That the dialog is Qt's own is known from what Qt
// says of it, whatever its widgets are named: here the name box carries another name, as in a Qt
// whose widgets are named otherwise, and the file is still asked about once.
TEST(QtDialogs, QtsOwnSaveDialogIsAskedAboutTheCompletedNameOnce)
{
    QFileDialog told;
    told.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_TRUE(IsQtOwnFileDialog(told));

    const QString dir = testenv::FreshDir("asked-once");
    QFile existing(dir + "/Rank.zeltanma");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QtDialogs dialogs;
    FileDialogRequest request;
    request.filter = "ZELTAN MA Analysis Files|*.zeltanma";
    request.initialDir = dir;
    request.fileMustExist = false;
    bool qtOwn = false;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // On this platform Qt shows its own dialog: a name box the user types into.
        auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());
        ASSERT_NE(name, nullptr);
        for (QObject* child : dialog->findChildren<QObject*>())
            child->setObjectName(QString());
        qtOwn = IsQtOwnFileDialog(*dialog);
        name->setText("Rank");
        static_cast<QDialog*>(dialog)->accept();
    });
    // Every question is answered Yes and counted.
    QStringList asked;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked << box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    answerer.start();
    const std::optional<QString> saved = dialogs.SaveFile(request);
    answerer.stop();
    EXPECT_TRUE(qtOwn);
    EXPECT_EQ(saved.value_or("(cancelled)"), dir + "/Rank.zeltanma");
    ASSERT_EQ(asked.size(), 1) << asked.join(" / ").toStdString();
    EXPECT_TRUE(asked.front().contains("Rank.zeltanma")) << asked.front().toStdString();
}

}  // namespace

namespace {

// The print dialog's "print to file" with a file name typed: the choice carries the file, so
// that whoever prints need not ask for it again.
TEST(QtDialogs, PrintDialogPrintToFileGivesTheFileName)
{
    const QString path = testenv::FreshDir("print-dialog") + "/report.pdf";
    QtDialogs dialogs;
    QStringList printers;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QComboBox*>("printers");
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            printers << list->itemText(i);
        list->setCurrentIndex(list->count() - 1);   // "Print to File (PDF)" comes last
        auto* name = dialog->findChild<QLineEdit*>("filename");
        ASSERT_NE(name, nullptr);
        name->setText(path);
        dialog->accept();
    });
    const std::optional<PrintChoice> choice = dialogs.ChoosePrinter(PrintRequest{});
    ASSERT_TRUE(choice.has_value());
    ASSERT_FALSE(printers.isEmpty());
    EXPECT_TRUE(printers.last().contains("PDF")) << printers.last().toStdString();
    EXPECT_EQ(choice->outputFileName, path);
}

}  // namespace
