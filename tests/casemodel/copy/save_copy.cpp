// Another copy of the program for the tests of two copies saving one file: it opens the file as the
// program does, then changes and saves it when the test says so, as a user would, and tells how
// each save went.
//
//   casemodel_save_copy case|analysis|list <file> <control folder>
//
// The copy opens the file (a case by the Open command's own opening, an analysis as Open Analysis
// does, a scenario list as its import does) and writes "<control>/opened". Then for step n = 1, 2,
// ... it waits for "<control>/step<n>", whose text is "<value> <answer>" or "quit": it changes what
// it holds (a case: the wind turbine's investment cost of the first year and the description; an
// analysis: the weight of indicator 1; a list: the scenario "/cases/<value>.zeltan" is added), saves
// over the file by the program's own command, answering the question about a change by another
// program with answer (yes or no) and any other question with yes, and writes "<control>/done<n>":
// "saved" or "kept", then "unsaved" or "clean" (whether a case still has changes to save), then
// each question asked, on a line of its own. The data folder is $ZELTAN_DATA, the program folder
// $ZELTAN_PROGRAM_DIR, as for the program.
#include "analysis/AnalysisFile.h"
#include "analysis/AnalysisModel.h"
#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "platform/runtime/Dialogs.h"
#include "shell/CaseCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

using namespace zeltan;

namespace {

// The user: the save dialog names the file; a question about another program's change is
// answered as the step says, any other with Yes; every question is kept.
class User final : public platform::Dialogs {
public:
    QString file;
    int answer = platform::vbNo;
    QStringList prompts;
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        prompts << QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('|'));
        return prompt.contains(QLatin1String("by another program")) ? answer : platform::vbYes;
    }
    std::optional<QString> OpenFile(const platform::FileDialogRequest&) override { return file; }
    std::optional<QString> SaveFile(const platform::FileDialogRequest&) override { return file; }
    std::optional<QString> BrowseFolder(const QString&, const QString&) override { return std::nullopt; }
};

struct NoWindows : CaseCommandsHost {
    void CloseChildWindows() override {}
    void ShowCaseName(const QString&) override {}
    void EndProgram() override {}
};

// Waits for the file at path, at most two minutes; its text, or nullopt.
std::optional<QByteArray> Await(const QString& path)
{
    for (int waited = 0; waited < 120000; waited += 2) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        QThread::msleep(2);
    }
    return std::nullopt;
}

bool Tell(const QString& path, const QByteArray& text)
{
    // Under another name first, so that the test never reads half of it.
    QFile f(path + QStringLiteral(".part"));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    f.close();
    return f.rename(path);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4)
        return 2;
    const QString kind = args[1];
    const QString control = args[3];
    User user;
    user.file = args[2];
    platform::setDialogs(&user);
    CaseModel m;
    AppState app;
    ReadIniFile(m, app);
    NewCase(m, app);
    ReadSources(m);
    NoWindows host;
    CaseCommands commands(m, app, host);
    ScenarioList list;
    bool opened = false;
    if (kind == QLatin1String("case")) {
        commands.OpenNamed(user.file);
        opened = app.CasePath == user.file;
    } else if (kind == QLatin1String("analysis")) {
        opened = OpenAnalysis(user.file, list, app);
    } else if (kind == QLatin1String("list")) {
        opened = ImportScenarioList(user.file, list, app);
    }
    if (!opened || !Tell(control + QStringLiteral("/opened"), user.prompts.join(QLatin1Char('\n')).toUtf8()))
        return 3;
    for (int step = 1;; ++step) {
        const std::optional<QByteArray> order = Await(control + QStringLiteral("/step%1").arg(step));
        if (!order)
            return 4;
        const QList<QByteArray> words = order->trimmed().split(' ');
        if (words.value(0) == "quit")
            return 0;
        const double value = words.value(0).toDouble();
        user.answer = words.value(1) == "yes" ? platform::vbYes : platform::vbNo;
        user.prompts.clear();
        bool saved = false;
        if (kind == QLatin1String("case")) {
            for (int j = 1; j <= m.GamsTechnologyCount; ++j)
                if (m.ElementTechnologyCode(j) == 4)
                    m.TechYearData(2, j, 1) = value;
            m.CaseDescription = QStringLiteral("edited to %1").arg(value);
            app.CaseDirty = true;
            saved = commands.Save();
        } else if (kind == QLatin1String("analysis")) {
            app.IndicatorWeight(1) = value;
            saved = SaveAnalysis(user.file, list, app);
        } else {
            AddScenarios(list, app, {QStringLiteral("/cases/%1.zeltan").arg(value)});
            saved = SaveScenarioList(user.file, list, app);
        }
        const bool unsaved = kind == QLatin1String("case") && CaseHasUnsavedChanges(m, app);
        QByteArray text = saved ? "saved\n" : "kept\n";
        text += unsaved ? "unsaved\n" : "clean\n";
        for (const QString& p : user.prompts)
            text += p.toUtf8() + '\n';
        if (!Tell(control + QStringLiteral("/done%1").arg(step), text))
            return 5;
    }
}
