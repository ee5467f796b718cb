/*
 * Carries one run from the command line to its exit code. RunModel parses the arguments, opens the
 * log and takes one of two routes: a ranking model file leads to RunRankingModel, any other to
 * ReadModelData and then Execute, which builds the linear program, solves it with Clp, derives the
 * indicators and writes the results. One RunLog is passed along the whole way, and a "*** Status:"
 * line is logged before every exit code returned. Of the model file itself only the name and the
 * existence matter here; the data come from the input folder.
 */
#include "modelsys/Run.h"

#include "modelsys/Indicators.h"
#include "modelsys/IncludeParser.h"
#include "modelsys/ModelData.h"
#include "modelsys/PlanningModel.h"
#include "modelsys/Ranking.h"
#include "platform/runtime/Ansi.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/HostPath.h"
#include "platform/runtime/VbText.h"

#include <ClpConfig.h>
#include <CoinError.hpp>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace zeltan::modelsys {

namespace {

// The log: the lf= file, or the standard output when none is named. Lines end in CR LF. The file
// lies in the data folder, which may be every user's: it is a new file, given its name before the
// first line so that the program can read it while the model runs, never written through a link.
// A log file that cannot be made or written (a full or read-only folder) is given up: the error
// output says so, naming the file and why, and the log's error and status lines ("*** ...") go
// there from then on, where the program that started the run reads them.
class RunLog {
public:
    // An empty path means standard output and leaves file_ null. For a named file the folder is
    // made first, since the file is created in it.
    explicit RunLog(const QString& path) : path_(path)
    {
        if (path.isEmpty())
            return;
        platform::MakeDirectory(QFileInfo(path).absolutePath());
        file_ = std::make_unique<platform::SharedFileWriter>(path);
        if (!file_->Publish())
            GiveUp();
    }

    // There are three cases: no path writes to standard output, a working file gets every line,
    // and a named file that was given up leaves only the "*** " lines, which go to the error
    // output.
    void Line(const QString& text)
    {
        const QByteArray bytes = platform::Ansi::Encode(text) + "\r\n";
        if (path_.isEmpty()) {
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
            // Flushed line by line so that a program reading the output through a pipe sees
            // progress while the model runs.
            std::fflush(stdout);
            return;
        }
        // The order of the two tests matters: a failed write resets file_, so the second test
        // still catches the very line that was lost and passes it on if it is an error or status
        // line.
        if (file_ && !file_->Write(bytes))
            GiveUp();
        if (!file_ && text.startsWith(QLatin1String("*** ")))
            Error(text);
    }

private:
    void GiveUp()
    {
        // The reason must be fetched before the reset, which destroys the writer that holds it.
        Error(QStringLiteral("*** Error: the log file %1 cannot be written: %2").arg(path_, file_->Failure()));
        file_.reset();
    }
    static void Error(const QString& text)
    {
        // The error output uses the local encoding and a plain line feed, unlike the log with its
        // ANSI text and CR LF.
        const QByteArray bytes = text.toLocal8Bit() + '\n';
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    }

    // Stays set after the file is given up. That is how Line tells a lost log file from a run that
    // never named one.
    QString path_;
    std::unique_ptr<platform::SharedFileWriter> file_;
};

// The command line after parsing. A non-empty error is worded to follow "the command line needs",
// and RunModel then stops before it uses the model file. The ignored options are kept so that they
// can be listed in the log.
struct Options {
    QString modelFile;
    QString logFile;
    QString solver;
    QString mpsFile;
    QStringList ignored;
    QString error;
};

// An argument with "=" after its first character is an option; everything else, including one that
// starts with "=", counts as the model file. Parsing goes on after an error so that a later lf= is
// still found and the error can reach that log; of several errors the last one stands.
Options ParseArguments(const QStringList& arguments)
{
    Options o;
    for (const QString& a : arguments) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            if (!o.modelFile.isEmpty())
                o.error = QStringLiteral("one model file, found a second: %1").arg(a);
            else
                o.modelFile = a;
            continue;
        }
        // Only the key is compared without regard to case; the value keeps its letters. The cut is
        // at the first "=", so lf=a=b.log names the file a=b.log.
        const QString key = a.left(eq).toLower();
        const QString value = a.mid(eq + 1);
        if (key == QLatin1String("lf"))
            o.logFile = value;
        else if (key == QLatin1String("lp"))
            o.solver = value;
        else if (key == QLatin1String("mps"))
            o.mpsFile = value;
        else if (key == QLatin1String("lo")) {
            // The number is checked but not stored: lo= has no effect on the run.
            bool ok = false;
            value.toInt(&ok);
            if (!ok)
                o.error = QStringLiteral("a whole number after lo=, found %1").arg(value);
        } else {
            o.ignored.append(a);
        }
    }
    // An error already found says more than the missing file name and is not overwritten.
    if (o.modelFile.isEmpty() && o.error.isEmpty())
        o.error = QStringLiteral("the model file as the first argument");
    return o;
}

// Costs, indicators, capacities and scores all go through this one conversion, so a value reads
// the same in the log and in the files.
QString Number(double v)
{
    return platform::ValueText(v);
}

// Lines of the results file: indicator numbers, the 26 values, a header, one line per element
// with its capacity in kW by year.
QStringList ResultsLines(const QList<int>& reported, const std::array<double, 27>& values, const QStringList& labels,
                         const std::vector<std::vector<double>>& capacity, int years)
{
    QStringList lines;
    QStringList numbers;
    for (int n : reported)
        numbers.append(QString::number(n));
    lines.append(numbers.join(QLatin1Char(' ')));
    QStringList v;
    // The array has 27 places so that the indicator number is the index; place 0 is not written.
    // All 26 values appear, whichever numbers the first line reports.
    for (int n = 1; n <= 26; ++n)
        v.append(Number(values[n]));
    lines.append(v.join(QLatin1Char(' ')));
    QString header = QStringLiteral("Element");
    for (int y = 1; y <= years; ++y)
        header += QStringLiteral(" %1").arg(y);
    lines.append(header);
    // labels and capacity must list the elements in the same order. The year index counts from 0
    // here, while the header above counts from 1.
    for (int j = 0; j < labels.size(); ++j) {
        QString line = labels[j];
        for (int y = 0; y < years; ++y)
            line += QLatin1Char(' ') + Number(capacity[j][y]);
        lines.append(line);
    }
    return lines;
}

}  // namespace

namespace {

// Builds and solves the linear program of data and writes the results file.
int Execute(const Options& options, const ModelData& data, RunLog& log)
{
    // The plan is needed beyond the solve: ExtractSolution and ComputeIndicators take it along
    // with the solution, since its column numbers say which entry of the solution vector is which
    // quantity.
    const PlanLp plan = BuildPlanLp(data, options.mpsFile.isEmpty() ? LpNames::Drop : LpNames::Keep);
    log.Line(QStringLiteral("--- Linear program of %1 rows and %2 columns with %3 non-zeros")
                 .arg(plan.lp.Rows())
                 .arg(plan.lp.Columns())
                 .arg(plan.lp.Nonzeros()));
    if (!options.mpsFile.isEmpty()) {
        const QString mps = platform::HostPath(options.mpsFile);
        QString error;
        // The solver library opens the file by name: it is given the new file itself.
        platform::SharedFileWriter file(mps);
        // Each step runs only if the one before succeeded, so the file is published after the
        // complete program has been written. The error text alone decides below whether the run
        // stops, which means WriteMps has to fill it whenever it returns false.
        if (!file.Made())
            error = QStringLiteral("the MPS file %1 cannot be written: %2").arg(mps, file.Failure());
        else if (WriteMps(plan.lp, file.DescriptorPath(), &error) && !file.Publish())
            error = QStringLiteral("the MPS file %1 cannot be written: %2").arg(mps, file.Failure());
        if (!error.isEmpty()) {
            // A message from the writing step may name the descriptor path, which tells the user
            // nothing; it is replaced by the name of the MPS file.
            log.Line(QStringLiteral("*** Error: ") + error.replace(file.DescriptorPath(), mps));
            log.Line(QStringLiteral("*** Status: execution error"));
            return kExitExecution;
        }
        log.Line(QStringLiteral("--- MPS file %1 written").arg(mps));
    }
    // The lp= option never changes the solver. Any name but clp, in whatever letter case, only
    // adds this note to the log.
    if (!options.solver.isEmpty() && options.solver.compare(QLatin1String("clp"), Qt::CaseInsensitive) != 0)
        log.Line(QStringLiteral("--- Solver %1 requested; this modelling system solves with Clp").arg(options.solver));
    log.Line(QStringLiteral("--- Solving with Clp"));
    const LpResult result = SolveWithClp(plan.lp, [&](const QString& line) { log.Line(line); });

    // Only an optimal result goes on past this switch; the other cases return, so everything below
    // may rely on result.x being a solution.
    switch (result.status) {
    case LpStatus::Optimal:
        log.Line(QStringLiteral("SOLVER STATUS     1 Normal Completion"));
        log.Line(QStringLiteral("MODEL STATUS      1 Optimal"));
        break;
    case LpStatus::Infeasible:
    case LpStatus::Unbounded: {
        // Both outcomes are valid answers about the model, so the run ends with the normal exit
        // code although no results are written. The caller has to read the model status to tell
        // them from an optimum.
        const bool infeasible = result.status == LpStatus::Infeasible;
        log.Line(QStringLiteral("SOLVER STATUS     1 Normal Completion"));
        log.Line(infeasible ? QStringLiteral("MODEL STATUS      4 Infeasible") : QStringLiteral("MODEL STATUS      3 Unbounded"));
        log.Line(infeasible ? QStringLiteral("--- The model is infeasible: no plan meets every demand and limit; no results file is written.")
                            : QStringLiteral("--- The model is unbounded: costs can fall without end; no results file is written."));
        log.Line(QStringLiteral("*** Status: Normal completion"));
        return kExitNormal;
    }
    case LpStatus::Abnormal:
        log.Line(QStringLiteral("SOLVER STATUS     4 Terminated by solver"));
        log.Line(QStringLiteral("MODEL STATUS     13 No solution"));
        log.Line(QStringLiteral("*** Error: the solver ended without a solution: %1").arg(result.detail));
        log.Line(QStringLiteral("*** Status: execution error"));
        return kExitExecution;
    }

    log.Line(QStringLiteral("--- Iterations %1").arg(result.iterations));
    // Seventeen significant digits are enough to restore the double exactly. This is the bare
    // objective of the linear program; the total cost in the next log line also includes the
    // constant that is no part of it.
    log.Line(QStringLiteral("--- LP objective %1").arg(QString::number(result.objective, 'g', 17)));
    const PlanSolution solution = ExtractSolution(data, plan, result.x, result.objective);
    log.Line(QStringLiteral("--- Total discounted cost %1 Euros").arg(Number(solution.totalCost)));

    const IndicatorValues indicators = ComputeIndicators(data, plan, solution);
    const auto& codes = IndicatorCodes();
    for (int n = 1; n <= 26; ++n) {
        QString line = QStringLiteral("--- Indicator %1 %2 = %3").arg(n).arg(QLatin1String(codes[n])).arg(Number(indicators.value[n]));
        // The value is logged even when it is not available, with the reason behind it.
        if (!indicators.missing[n].isEmpty())
            line += QStringLiteral(" (not available: %1)").arg(indicators.missing[n]);
        log.Line(line);
    }

    // The results file.
    QStringList labels;
    // Taken in element order, the same order as the rows of solution.capacity that ResultsLines
    // pairs them with.
    for (const Element& e : data.elements)
        labels.append(e.label);
    const QStringList lines = ResultsLines(data.ind.reported, indicators.value, labels, solution.capacity, data.years);
    // The whole file is put together in memory and handed over in a single call, so a failure
    // shows up in one place.
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += platform::Ansi::Encode(l) + "\r\n";
    const QString resultsPath = platform::HostPath(data.resultsPath);
    QString error;
    if (!platform::SaveSharedFile(resultsPath, bytes, &error, 0, true)) {
        log.Line(QStringLiteral("*** Error: the results file %1 cannot be written: %2").arg(resultsPath, error));
        log.Line(QStringLiteral("*** Status: execution error"));
        return kExitExecution;
    }
    log.Line(QStringLiteral("--- Results written to %1").arg(resultsPath));
    log.Line(QStringLiteral("*** Status: Normal completion"));
    return kExitNormal;
}

// The ranking model of the multi-criteria analysis: reads the analysis files, scores the
// scenarios and writes zeltanMA.txt.
int RunRankingModel(RankingMethod method, RunLog& log)
{
    const IncludeFolder folder(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\")));
    log.Line(QStringLiteral("--- Input folder %1").arg(folder.folder()));
    RankingData data;
    // Only a CompileError becomes an exit code here. RunModel calls this function outside its own
    // try block, so any other exception travels on to main.
    try {
        data = ReadRankingData(folder, [&](const QString& name) { log.Line(QStringLiteral("--- Include %1").arg(name)); });
    } catch (const CompileError& e) {
        log.Line(QStringLiteral("*** Error: ") + e.message());
        log.Line(QStringLiteral("*** Status: compilation error"));
        return kExitCompilation;
    }
    log.Line(QStringLiteral("--- Compilation done: %1 scenarios, %2 indicators").arg(data.scenarios.size()).arg(data.codes.size()));
    log.Line(QStringLiteral("--- Starting execution"));
    log.Line(method == RankingMethod::WeightFactors ? QStringLiteral("--- Method: weight factors")
                                                    : QStringLiteral("--- Method: target levels"));
    const std::vector<double> scores = RankScenarios(data, method);
    QByteArray bytes;
    for (qsizetype j = 0; j < data.scenarios.size(); ++j) {
        // The scores come back in scenario order, so one index serves both lists.
        const QString line = data.scenarios[j] + QLatin1Char(' ') + Number(scores[static_cast<std::size_t>(j)]);
        log.Line(QStringLiteral("--- ") + line);
        bytes += platform::Ansi::Encode(line) + "\r\n";
    }
    // The ranking is written to the input folder, next to the files it was computed from.
    const QString path = folder.PathOf(QStringLiteral("zeltanMA.txt"));
    QString error;
    if (!platform::SaveSharedFile(path, bytes, &error, 0, true)) {
        log.Line(QStringLiteral("*** Error: the ranking file %1 cannot be written: %2").arg(path, error));
        log.Line(QStringLiteral("*** Status: execution error"));
        return kExitExecution;
    }
    log.Line(QStringLiteral("--- Ranking written to %1").arg(path));
    log.Line(QStringLiteral("*** Status: Normal completion"));
    return kExitNormal;
}

}  // namespace

int RunModel(const QStringList& arguments)
{
    const Options options = ParseArguments(arguments);
    // The log is opened before the arguments are judged, so that even a parameter error reaches
    // the lf= file when one was given.
    RunLog log(options.logFile.isEmpty() ? QString() : platform::HostPath(options.logFile));
    // The heading names the model the model file asks for: a ranking model or the planning model.
    RankingMethod method = RankingMethod::WeightFactors;
    // RankingModelOf is asked only when parsing succeeded, and method is meaningful only when it
    // returned true; the initial value is never used otherwise.
    const bool ranking = options.error.isEmpty() && RankingModelOf(options.modelFile, &method);
    log.Line(ranking ? QStringLiteral("--- Ranking model of the multi-criteria analysis")
                     : QStringLiteral("--- Planning model, solved with COIN-OR Clp %1").arg(QStringLiteral(CLP_VERSION)));
    log.Line(QStringLiteral("--- Started %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)));
    if (!options.error.isEmpty()) {
        log.Line(QStringLiteral("*** Error: the command line needs %1").arg(options.error));
        log.Line(QStringLiteral("*** Status: parameter error"));
        return kExitParameter;
    }
    for (const QString& a : options.ignored)
        log.Line(QStringLiteral("--- Option ignored: %1").arg(a));

    // Compilation: the model file and the include files.
    const QString modelFile = platform::HostPath(options.modelFile);
    log.Line(QStringLiteral("--- Compiling %1").arg(modelFile));
    // Checked for both kinds of model, even though neither route below opens the file.
    if (!QFileInfo(modelFile).isFile()) {
        log.Line(QStringLiteral("*** Error: the model file %1 does not exist").arg(modelFile));
        log.Line(QStringLiteral("*** Status: compilation error"));
        return kExitCompilation;
    }
    if (ranking)
        return RunRankingModel(method, log);
    const IncludeFolder folder(platform::HostPath(QStringLiteral("C:\\Zeltan\\input\\")));
    log.Line(QStringLiteral("--- Input folder %1").arg(folder.folder()));
    ModelData data;
    // Counted by the callback, once for each include file that is reported, and used for the
    // summary line.
    int files = 0;
    try {
        data = ReadModelData(folder, [&](const QString& name) {
            ++files;
            log.Line(QStringLiteral("--- Include %1").arg(name));
        });
    } catch (const CompileError& e) {
        log.Line(QStringLiteral("*** Error: ") + e.message());
        log.Line(QStringLiteral("*** Status: compilation error"));
        return kExitCompilation;
    }
    log.Line(QStringLiteral("--- Compilation done: %1 include files, %2 elements, %3 years, %4 intervals, %5 fuels")
                 .arg(files)
                 .arg(data.elements.size())
                 .arg(data.years)
                 .arg(data.intervals)
                 .arg(data.fuels.size()));

    // Execution. An error of the solver library ends the run like any other execution error.
    log.Line(QStringLiteral("--- Starting execution"));
    // CoinError does not derive from std::exception, so it needs a handler of its own. Both
    // handlers only log the reason and then fall through to the shared status line and exit code.
    try {
        return Execute(options, data, log);
    } catch (const CoinError& e) {
        log.Line(QStringLiteral("*** Error: the solver library failed in %1: %2")
                     .arg(QString::fromStdString(e.methodName()), QString::fromStdString(e.message())));
    } catch (const std::exception& e) {
        log.Line(QStringLiteral("*** Error: the run failed: %1").arg(QString::fromLocal8Bit(e.what())));
    }
    log.Line(QStringLiteral("*** Status: execution error"));
    return kExitExecution;
}

}  // namespace zeltan::modelsys
