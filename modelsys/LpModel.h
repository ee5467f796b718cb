#pragma once
// A linear program in column/row form, built row by row, and its solution by COIN-OR Clp.
// The same model can be written as an MPS file, so that another solver can solve it too.

#include <QString>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace zeltan::modelsys {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The name of a row or column, "<prefix>.<n1>.<n2>..." (at most four numbers), made into text
// only by a model that keeps its names.
class LpName {
public:
    LpName(const char* prefix, std::initializer_list<int> numbers);
    std::string Text() const;

private:
    const char* prefix_;
    int numbers_[4] = {};
    int count_ = 0;
};

// The coefficients of a row (or any sum over columns) as they are added, a column possibly more
// than once. Merged() gives them by column, each column's values summed in the order added.
class RowTerms {
public:
    void Add(int column, double value) { terms_.emplace_back(column, value); }
    const std::vector<std::pair<int, double>>& Merged();
    bool Empty() const { return terms_.empty(); }

private:
    std::vector<std::pair<int, double>> terms_;
    std::size_t merged_ = 0;  // terms_[0, merged_) are merged; nothing was added after them
};

// Whether a model keeps the names of its rows and columns: only the MPS file needs them.
enum class LpNames { Keep, Drop };

// Minimise obj . x subject to rowLower <= A x <= rowUpper, colLower <= x <= colUpper.
class LpModel {
public:
    explicit LpModel(LpNames names = LpNames::Keep) : keepNames_(names == LpNames::Keep) {}

    int AddColumn(const LpName& name, double cost, double lower = 0, double upper = kInf);
    // Adds a row from its coefficients (zeros are dropped).
    int AddRow(const LpName& name, RowTerms& coefficients, double lower, double upper);
    void AddCost(int column, double cost) { cost_[column] += cost; }

    int Columns() const { return static_cast<int>(cost_.size()); }
    int Rows() const { return static_cast<int>(rowLower_.size()); }
    std::size_t Nonzeros() const { return value_.size(); }

    bool KeepsNames() const { return keepNames_; }
    // Empty when the model does not keep its names.
    const std::vector<std::string>& ColumnNames() const { return columnNames_; }
    const std::vector<std::string>& RowNames() const { return rowNames_; }
    const std::vector<double>& Cost() const { return cost_; }
    const std::vector<double>& ColumnLower() const { return colLower_; }
    const std::vector<double>& ColumnUpper() const { return colUpper_; }
    const std::vector<double>& RowLower() const { return rowLower_; }
    const std::vector<double>& RowUpper() const { return rowUpper_; }
    // Matrix entries as triplets, one per row and column.
    const std::vector<int>& EntryRow() const { return row_; }
    const std::vector<int>& EntryColumn() const { return column_; }
    const std::vector<double>& EntryValue() const { return value_; }

private:
    bool keepNames_ = true;
    std::vector<std::string> columnNames_, rowNames_;
    std::vector<double> cost_, colLower_, colUpper_, rowLower_, rowUpper_;
    std::vector<int> row_, column_;
    std::vector<double> value_;
};

enum class LpStatus { Optimal, Infeasible, Unbounded, Abnormal };

struct LpResult {
    LpStatus status = LpStatus::Abnormal;
    double objective = 0;
    std::vector<double> x;
    int iterations = 0;
    QString detail;  // what the solver said when it ended abnormally
};

// Solves with Clp (presolve, then the simplex method Clp chooses). Every message of the solver
// goes to log, one line at a time.
LpResult SolveWithClp(const LpModel& lp, const std::function<void(const QString&)>& log = {});

// Writes the model as an MPS file through Clp's own writer, values at full precision; a model
// without names gets Clp's own.
// False (with *error) when the file cannot be written.
bool WriteMps(const LpModel& lp, const QString& path, QString* error = nullptr);

}  // namespace zeltan::modelsys
