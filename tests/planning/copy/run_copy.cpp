// Another copy of the program for the tests of two copies running the model at once: it opens a
// case file, waits for the start file, runs the model the way the results window or the analysis
// window does, reads what the run left as the run report or the ranking reader does, and writes
// how it went to the outcome file.
//
//   planning_copy <case file> <start file> <outcome file> main|rank|export|page [modelling system [inputs]]
//
// export runs the model as main does, then exports a page into the data folder's temp folder as
// the results window does; a page not written or not noted in the user's list of exports is a
// message. page exports the page alone.
// The outcome file: the exit code on the first line, every message shown (line breaks as "|") on
// the second, then the model log as read after the run; "<outcome file>.results" holds the
// results file as the run report read it. inputs (when given) is a case file whose inputs the
// copy has open, as edited but not saved, under the name of the case file. The data folder is
// $ZELTAN_DATA, the program folder $ZELTAN_PROGRAM_DIR, as for the program.
#include "casemodel/CaseFile.h"
#include "casemodel/ConfigFile.h"
#include "casemodel/NewCase.h"
#include "planning/MaModelRun.h"
#include "planning/ModelRunner.h"
#include "planning/ResultsReader.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Spreadsheet.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace zeltan;

namespace {

// Every message is answered with its default button and kept.
class KeptMessages final : public platform::Dialogs {
public:
    QStringList prompts;
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        prompts << QString(prompt).replace(QLatin1Char('\r'), QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char('|'));
        return platform::vbOK;
    }
    std::optional<QString> OpenFile(const platform::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const platform::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> BrowseFolder(const QString&, const QString&) override { return std::nullopt; }
};

// The run report: the results and the log are read, then the input folder is given up.
struct Report : RunObserver {
    AppState* app = nullptr;
    CaseModel* m = nullptr;
    QByteArray log;
    QByteArray results;
    void ShowRunReport() override
    {
        if (app->GamsReturnCode == 0 && ResultsFileExists(*app)) {
            results = platform::ReadFileBytes(platform::HostPath(app->CaseTextPath)).value_or(QByteArray());
            ReadResultsFile(*m, *app);
        }
        log = platform::ReadFileBytes(platform::HostPath(app->ModelLogPath)).value_or(QByteArray());
        ReleaseInputFolder();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5)
        return 2;
    KeptMessages messages;
    platform::setDialogs(&messages);
    CaseModel m;
    AppState app;
    ReadIniFile(m, app);
    NewCase(m, app);
    ReadSources(m);
    const QString inputs = args.size() > 6 ? args[6] : args[1];
    if (LoadCaseBytes(platform::ReadFileBytes(inputs).value_or(QByteArray()), args[1], m, app).status !=
        CaseReadStatus::Ok)
        return 3;
    if (args.size() > 5 && !args[5].isEmpty())
        app.GamsExePath = args[5];
    // Both copies start together: each waits for the start file, at most 60 s.
    for (int waited = 0; !QFile::exists(args[2]); ++waited) {
        if (waited > 60000)
            return 4;
        QThread::msleep(1);
    }
    Report report;
    report.app = &app;
    report.m = &m;
    int code = -1;
    if (args[4] == QLatin1String("rank")) {
        code = RunGamsMaModel(app, report, [&](const GamsOutcome&) {
            report.log = platform::ReadFileBytes(platform::HostPath(app.ModelLogPath)).value_or(QByteArray());
            ReleaseInputFolder();
        });
    } else if (args[4] != QLatin1String("page")) {
        code = RunGamsModel(m, app, report);
    }
    if (args[4] == QLatin1String("export") || args[4] == QLatin1String("page")) {
        const QString page = platform::ViewerPagePath();
        QString refusal;
        if (!platform::MakeSpreadsheetTempFolder()) {
            messages.prompts << QStringLiteral("The page was not written.");
        } else if (refusal = platform::ExportRefusal(page); !refusal.isEmpty()) {
            platform::MsgBox(refusal, platform::vbExclamation);
        } else if (!platform::SaveSharedFile(page, "<html></html>\n", nullptr, 0, true)) {
            messages.prompts << QStringLiteral("The page was not written.");
        } else {
            platform::RecordExport(page);
            if (!platform::ReadFileBytes(platform::ExportListPath())
                     .value_or(QByteArray())
                     .contains(' ' + QFileInfo(page).fileName().toUtf8() + '\n'))
                messages.prompts << QStringLiteral("The page was not noted.");
        }
    }
    QFile out(args[3]);
    if (!out.open(QIODevice::WriteOnly))
        return 5;
    out.write(QByteArray::number(code) + '\n' + messages.prompts.join(QLatin1Char('|')).toUtf8() + '\n' + report.log);
    QFile results(args[3] + QStringLiteral(".results"));
    if (!results.open(QIODevice::WriteOnly) || results.write(report.results) != report.results.size())
        return 5;
    return 0;
}
