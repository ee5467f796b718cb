#pragma once
// A linear program in column/row form, built row by row, and its solution by COIN-OR Clp.
// The same model can be written as an MPS file, so that another solver can solve it too.

#include <QString>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zeltan::modelsys {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Minimise obj . x subject to rowLower <= A x <= rowUpper, colLower <= x <= colUpper.
class LpModel {
public:
    int AddColumn(std::string name, double cost, double lower = 0, double upper = kInf);
    // Adds a row from coefficients by column (zeros are dropped).
    int AddRow(std::string name, const std::map<int, double>& coefficients, double lower, double upper);
    void AddCost(int column, double cost) { cost_[column] += cost; }

    int Columns() const { return static_cast<int>(cost_.size()); }
    int Rows() const { return static_cast<int>(rowLower_.size()); }
    std::size_t Nonzeros() const { return value_.size(); }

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

// Writes the model as an MPS file through Clp's own writer, values at full precision.
// False (with *error) when the file cannot be written.
bool WriteMps(const LpModel& lp, const QString& path, QString* error = nullptr);

}  // namespace zeltan::modelsys
