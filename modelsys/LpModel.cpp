/*
 * Builds a linear program as plain vectors and hands it to Clp, either to be solved or to be
 * written as an MPS file. RowTerms gathers the coefficients of a row, AddRow takes them merged and
 * stores them as triplets, and Load turns triplets, costs and bounds into a ClpSimplex for both
 * SolveWithClp and WriteMps. The indices returned by AddColumn and AddRow are positions in these
 * vectors, and the solution x is indexed by the same column numbers.
 */
#include "modelsys/LpModel.h"

#include <ClpSimplex.hpp>
#include <ClpSolve.hpp>
#include <CoinError.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>

#include <QFile>
#include <algorithm>
#include <cmath>

namespace zeltan::modelsys {

// Only the pointer to the prefix is kept, so its characters must live until Text() has been
// called; a string literal does. Numbers after the fourth are dropped.
LpName::LpName(const char* prefix, std::initializer_list<int> numbers) : prefix_(prefix)
{
    for (int n : numbers)
        if (count_ < 4)
            numbers_[count_++] = n;
}

std::string LpName::Text() const
{
    std::string s(prefix_);
    for (int k = 0; k < count_; ++k) {
        s += '.';
        s += std::to_string(numbers_[k]);
    }
    return s;
}

const std::vector<std::pair<int, double>>& RowTerms::Merged()
{
    if (merged_ == terms_.size())
        return terms_;
    auto byColumn = [](const std::pair<int, double>& a, const std::pair<int, double>& b) { return a.first < b.first; };
    // Usually added in column order already; a stable order keeps each column's values in the
    // order added, so that their sum is the same whatever else was added.
    if (terms_.size() <= 16) {
        // Insertion: stable, and without the buffer of a merge sort.
        for (std::size_t k = 1; k < terms_.size(); ++k)
            for (std::size_t i = k; i > 0 && byColumn(terms_[i], terms_[i - 1]); --i)
                std::swap(terms_[i], terms_[i - 1]);
    } else if (!std::is_sorted(terms_.begin(), terms_.end(), byColumn)) {
        std::stable_sort(terms_.begin(), terms_.end(), byColumn);
    }
    // Compacts in place: out stays behind k, so no unread term is overwritten. For example (2, 1),
    // (0, 3), (2, 4) is sorted to (0, 3), (2, 1), (2, 4) and ends as (0, 3), (2, 5).
    std::size_t out = 0;
    for (std::size_t k = 0; k < terms_.size();) {
        const int column = terms_[k].first;
        double sum = 0.0;  // from +0, as a sum started at zero
        for (; k < terms_.size() && terms_[k].first == column; ++k)
            sum += terms_[k].second;
        terms_[out++] = {column, sum};
    }
    terms_.resize(out);
    // Add() only appends, so a later term makes the size exceed merged_ and the next call merges
    // again; without one, the early return at the top applies.
    merged_ = out;
    return terms_;
}

int LpModel::AddColumn(const LpName& name, double cost, double lower, double upper)
{
    if (keepNames_)
        columnNames_.push_back(name.Text());
    cost_.push_back(cost);
    colLower_.push_back(lower);
    colUpper_.push_back(upper);
    return static_cast<int>(cost_.size()) - 1;
}

int LpModel::AddRow(const LpName& name, RowTerms& coefficients, double lower, double upper)
{
    const int r = static_cast<int>(rowLower_.size());
    if (keepNames_)
        rowNames_.push_back(name.Text());
    rowLower_.push_back(lower);
    rowUpper_.push_back(upper);
    for (const auto& [col, v] : coefficients.Merged()) {
        // A zero may also come from merging, as with 2 and -2 in the same column. A row left
        // without entries still exists through its bounds, so the row count does not follow from
        // the triplets.
        if (v == 0)
            continue;
        row_.push_back(r);
        column_.push_back(col);
        value_.push_back(v);
    }
    return r;
}

namespace {

// Clp's messages, passed on line by line.
class LineHandler : public CoinMessageHandler {
public:
    explicit LineHandler(const std::function<void(const QString&)>& log) : log_(log) {}
    int print() override
    {
        if (log_) {
            const QString text = QString::fromLatin1(messageBuffer());
            for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                log_(line);
        }
        return 0;
    }
    // A copy made through the base class must still be a LineHandler, or its messages would no
    // longer reach log_.
    CoinMessageHandler* clone() const override { return new LineHandler(*this); }

private:
    std::function<void(const QString&)> log_;
};

double ClpBound(double v)
{
    // The model marks a missing bound with an IEEE infinity, Clp with COIN_DBL_MAX.
    if (std::isinf(v))
        return v > 0 ? COIN_DBL_MAX : -COIN_DBL_MAX;
    return v;
}

void Load(const LpModel& lp, ClpSimplex& model)
{
    // The first argument asks for column order, whatever the order of the triplets. No row and
    // column pair occurs twice here, because AddRow stores merged terms.
    CoinPackedMatrix matrix(true, lp.EntryRow().data(), lp.EntryColumn().data(), lp.EntryValue().data(),
                            static_cast<CoinBigIndex>(lp.Nonzeros()));
    // The matrix is as large as its last entries; empty last rows and columns count too.
    matrix.setDimensions(lp.Rows(), lp.Columns());
    std::vector<double> colLower(lp.ColumnLower()), colUpper(lp.ColumnUpper());
    std::vector<double> rowLower(lp.RowLower()), rowUpper(lp.RowUpper());
    for (double& v : colLower) v = ClpBound(v);
    for (double& v : colUpper) v = ClpBound(v);
    for (double& v : rowLower) v = ClpBound(v);
    for (double& v : rowUpper) v = ClpBound(v);
    model.loadProblem(matrix, colLower.data(), colUpper.data(), lp.Cost().data(), rowLower.data(), rowUpper.data());
    if (lp.KeepsNames())
        model.copyNames(lp.RowNames(), lp.ColumnNames());
}

}  // namespace

LpResult SolveWithClp(const LpModel& lp, const std::function<void(const QString&)>& log)
{
    LpResult result;
    if (lp.Columns() == 0) {
        // Nothing to choose: the model is feasible exactly when every row admits 0.
        result.status = LpStatus::Optimal;
        // Without columns every row sums to 0, so a row bounded by 2 and 5 makes the model
        // infeasible and one bounded by -1 and 5 does not. The 1e-9 lets rounding errors in the
        // bounds pass. x stays empty and the objective 0.
        for (int r = 0; r < lp.Rows(); ++r)
            if (lp.RowLower()[r] > 1e-9 || lp.RowUpper()[r] < -1e-9)
                result.status = LpStatus::Infeasible;
        if (log)
            log(QStringLiteral("The model has no variables."));
        return result;
    }
    // The model keeps a pointer to the handler, so the handler is declared first and destroyed
    // last.
    LineHandler handler(log);
    ClpSimplex model;
    model.passInMessageHandler(&handler);
    model.setLogLevel(1);
    Load(lp, model);

    ClpSolve options;
    options.setPresolveType(ClpSolve::presolveOn);
    options.setSolveType(ClpSolve::automatic);
    model.initialSolve(options);

    result.iterations = model.numberIterations();
    switch (model.status()) {
    case 0:
        result.status = LpStatus::Optimal;
        break;
    case 1:
        result.status = LpStatus::Infeasible;
        break;
    case 2:
        result.status = LpStatus::Unbounded;
        break;
    default:
        result.status = LpStatus::Abnormal;
        result.detail = model.status() == 3 ? QStringLiteral("iteration or time limit reached")
                                            : QStringLiteral("numerical difficulties (status %1, secondary status %2)")
                                                  .arg(model.status())
                                                  .arg(model.secondaryStatus());
        break;
    }
    // For any other status x stays empty and the objective 0, so a caller must look at the status
    // before using them. The values are copied because Clp's array goes away with the model.
    if (result.status == LpStatus::Optimal) {
        result.objective = model.objectiveValue();
        const double* x = model.primalColumnSolution();
        result.x.assign(x, x + lp.Columns());
    }
    return result;
}

bool WriteMps(const LpModel& lp, const QString& path, QString* error)
{
    ClpSimplex model;
    model.setLogLevel(0);
    Load(lp, model);
    const QByteArray name = QFile::encodeName(path);
    // Format 1: values with full precision. The writer throws when it cannot open the file.
    int status = 0;
    QString detail;
    try {
        status = model.writeMps(name.constData(), 1, 2);
    } catch (const CoinError& e) {
        status = -1;
        detail = QString::fromStdString(e.message());
    }
    // Both ways of failing meet here: a nonzero status from the writer gives the short message, an
    // exception the one with its text.
    if (status != 0) {
        if (error)
            *error = detail.isEmpty() ? QStringLiteral("the MPS file %1 cannot be written").arg(path)
                                      : QStringLiteral("the MPS file %1 cannot be written: %2").arg(path, detail);
        return false;
    }
    return true;
}

}  // namespace zeltan::modelsys
