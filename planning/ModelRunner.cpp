#include "planning/ModelRunner.h"

#include "planning/CaseTextPath.h"
#include "planning/IncludeFiles.h"
#include "platform/runtime/Dialogs.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/VbText.h"
#include "utils/modUtils.h"

namespace zeltan {

namespace {

const char* const kSplitA[10] = {
    "",
    "Solve is next (should not happen).",
    "compilation error",
    "execution error",
    "system limits",
    "file error",
    "parameter error",
    "licensing error",
    "GAMS system error",
    "GAMS could not be started",
};

const char* const kSplitB[7] = {
    "",
    "could not create process dir",
    "could not run gamsparm script",
    "could not append user input to parameter scratch file",
    "could not spawn gamscmex.exe",
    "could not shell off 'gamsnext' script",
    "could not delete process directory",
};

}  // namespace

QString GamsReturnMessage(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Gams completed successfully.");
    case 1000: return QStringLiteral("Gams call missing input string.");
    case 2000: return QStringLiteral("Error shelling out to Gams.");
    default: break;
    }
    if (code < 0)
        return {};
    const int a = platform::Mod(code, 100);
    const int b = static_cast<int>(platform::Int(code / 100.0));
    QString text;
    if (a >= 1 && a <= 9)
        text = QString::fromLatin1(kSplitA[a]);
    if (b > 0) {
        if (a > 0)
            text += QStringLiteral("\r\n");
        if (b <= 6)
            text += QString::fromLatin1(kSplitB[b]);
    }
    return text;
}

QString GamsStatusText(int code)
{
    const QString message = GamsReturnMessage(code);
    if (code == 0)
        return message;
    return QStringLiteral("Error ") + platform::Str(code) + QStringLiteral(": ") + message;
}

ModelCommandLine MainModelCommand(const AppState& app)
{
    // The configured command names the model file of the program folder, the log to write and
    // the solver; they are passed as separate arguments so that blanks in folders stay inside
    // their argument.
    ModelCommandLine line;
    line.program = platform::HostPath(app.GamsExePath);
    line.arguments << platform::HostPath(platform::ProgramFolder() + QStringLiteral("\\model.gms"))
                   << QStringLiteral("lo=2")
                   << QStringLiteral("lf=") + platform::HostPath(app.ModelLogPath)
                   << QStringLiteral("LP=Cplex");
    return line;
}

int ExecuteAndWait(const QString& program, const QStringList& arguments, int /*mode*/)
{
    // The process gets no window of its own whatever the mode; the wait polls once a second.
    return platform::Process::ExecuteAndWait(program, arguments);
}

int RunGamsCommand(const AppState& app, const QStringList& arguments, int mode, bool /*quiet*/,
                   RunObserver& observer)
{
    const int code = ExecuteAndWait(platform::HostPath(app.GamsExePath), arguments, mode);
    observer.SetBusy(false);
    return code;
}

bool DeleteCaseTextFile(const AppState& app, QString* error)
{
    const QString path = CaseTextFileName(app.CasePath);
    if (!FileExists(path))
        return true;
    FileOperation(foDelete, path, QString());
    if (FileExists(path)) {
        if (error)
            *error = QStringLiteral("The results file %1 of the last run cannot be deleted.").arg(path);
        return false;
    }
    return true;
}

int RunGamsModel(CaseModel& m, AppState& app, RunObserver& observer)
{
    observer.SetStatus(QString(), kStatusBlack);

    auto refuse = [&](const QString& why) {
        if (!why.isEmpty())
            platform::MsgBox(why + QStringLiteral("\r\nThe model was not started."), platform::vbExclamation);
        app.GamsReturnCode = -1;
        observer.SetStatus(GamsStatusText(-1), kStatusRed);
        return -1;
    };

    if (!WriteGamsInputFilesReporting(m, app))
        return refuse(QString());  // the writer has told the user why
    QString error;
    if (!DeleteCaseTextFile(app, &error))
        return refuse(error);

    observer.SetStatus(QStringLiteral("Gams Running ..."), kStatusGreen);
    observer.SetBusy(true);
    const ModelCommandLine command = MainModelCommand(app);
    const int code = ExecuteAndWait(command.program, command.arguments, 3);
    observer.SetBusy(false);

    app.GamsReturnCode = code;
    observer.SetStatus(GamsStatusText(code), code == 0 ? kStatusBlack : kStatusRed);
    observer.ShowRunReport();
    return code;
}

}  // namespace zeltan
