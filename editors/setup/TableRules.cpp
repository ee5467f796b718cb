/*
 * Maps cells of the assignment grids to entries of the case and back, turns stored kinds and loads
 * into cell texts, and works out picker positions, source row counts and the product fuels. Grid
 * rows, grid columns and list entries count from 0, while slots, sectors, kinds and loads count
 * from 1, so much of the arithmetic is a shift by one. A lookup answers an index outside its table
 * with an empty result or a null pointer, which the caller tests before it reads or writes.
 */
#include "editors/setup/TableRules.h"

#include "casemodel/NewCase.h"

#include <QStringList>
#include <algorithm>

namespace zeltan {

int AssignmentRow(int selIndex, int assignment)
{
    // Position 3 with assignment 2 gives (3 - 1) * 2 + 2 - 1 = row 5; AssignmentCellAt undoes this
    // with row / 2 + 1 and row % 2.
    return (selIndex - 1) * 2 + assignment - 1;
}

int KindColumn(int sector)
{
    return (sector - 1) * 2;
}

namespace {

int SlotAt(const CaseModel& m, int position)
{
    if (position < 1 || position > m.SelectedTechnologyCount || !m.SelectedTechnologyNumbers.InBounds(position))
        return 0;
    return m.SelectedTechnologyNumbers(position);
}

}  // namespace

std::optional<TableCell> AssignmentCellAt(const CaseModel& m, int row, int col)
{
    if (row < 0 || col < 0 || col >= 2 * MaxSectors)
        return std::nullopt;
    const int t = SlotAt(m, row / 2 + 1);
    if (t == 0 || t == m.DieselTechnology || t == m.OttoTechnology)
        return std::nullopt;
    TableCell cell;
    cell.technology = t;
    cell.powerKind = row % 2 == 0 ? 1 : 2;
    cell.sector = col / 2 + 1;
    cell.row = row;
    // A click on load column 7 is moved to its pair's kind column 6; col / 2 + 1 gives sector 4
    // for both.
    cell.col = col % 2 == 0 ? col : col - 1;
    return cell;
}

LoadAssignment* AssignmentFor(CaseModel& m, int mode, int technology, int sector, int powerKind)
{
    VbArray<LoadAssignment, 3>* table = mode == 1 ? &m.ElectricAssignment : mode == 2 ? &m.ThermalAssignment : nullptr;
    if (!table || !table->InBounds(technology, sector, powerKind))
        return nullptr;
    return &(*table)(technology, sector, powerKind);
}

QStringList KindNames(const CaseModel& m, int mode)
{
    const VbArray<QString, 1>* kinds = mode == 1 ? &m.GenerationKinds : mode == 2 ? &m.HeatDemandKinds : nullptr;
    QStringList names;
    if (kinds && kinds->IsAllocated())
        for (int k = 1; k <= kinds->UBound(); ++k)
            names << (*kinds)(k);
    return names;
}

QString AssignmentKindText(const QStringList& kinds, const LoadAssignment& a)
{
    if (a.Kind < 1 || a.Kind > kinds.size())
        return {};
    return kinds.at(a.Kind - 1);
}

QString AssignmentLoadText(const LoadAssignment& a)
{
    // An assignment without a kind shows nothing; a kind stored with number 0 shows "0".
    if (a.Kind <= 0 || a.Load < 0 || a.Load > MaxLoads)
        return {};
    return QString::number(a.Load);
}

int PreselectIndex(int value, int count)
{
    return value >= 1 && value <= count ? value - 1 : -1;
}

bool StorePickerChoice(LoadAssignment& a, int kindIndex, int loadIndex)
{
    // The two tests differ when just one list has a choice. With neither chosen, -1 + 1 stores 0
    // in both fields, which clears the assignment.
    if ((kindIndex < 0) != (loadIndex < 0))
        return false;
    a.Kind = kindIndex + 1;
    a.Load = loadIndex + 1;
    return true;
}

std::optional<TableCell> EngineCellAt(const CaseModel& m, int row, int col)
{
    if (row < 0 || col < 0 || col >= 2 * MaxSectors)
        return std::nullopt;
    const int t = SlotAt(m, row + 1);
    if (t == 0)
        return std::nullopt;
    TableCell cell;
    cell.technology = t;
    cell.sector = col / 2 + 1;
    cell.powerKind = col % 2 == 0 ? 1 : 2;
    cell.row = row;
    cell.col = col;
    return cell;
}

bool EngineCellCovered(const CaseModel& m, int rows, int row, int col)
{
    // A selection index of 0, or one past the table's rows, matches no row and so covers nothing.
    const auto engineRow = [rows, row](int selIndex) { return selIndex >= 1 && selIndex <= rows && row == selIndex - 1; };
    const bool transport = m.TransportSector >= 1 && m.TransportSector <= MaxSectors &&
                           (col == KindColumn(m.TransportSector) || col == KindColumn(m.TransportSector) + 1);
    return transport || engineRow(m.DieselSelIndex) || engineRow(m.OttoSelIndex);
}

std::optional<std::pair<int, int>> NextOpenEngineCell(const CaseModel& m, int rows, int row, int col, int dRow, int dCol)
{
    if (dRow == 0 && dCol == 0)
        return std::nullopt;
    // Without the test for two zero steps above, a covered start cell would be tried forever.
    for (int r = row + dRow, c = col + dCol; r >= 0 && r < rows && c >= 0 && c < 2 * MaxSectors; r += dRow, c += dCol)
        if (!EngineCellCovered(m, rows, r, c))
            return std::pair(r, c);
    return std::nullopt;
}

int* EngineValue(CaseModel& m, int technology, int sector, int powerKind)
{
    if (!m.OtherAssignment.InBounds(technology, sector))
        return nullptr;
    LoadAssignment& a = m.OtherAssignment(technology, sector);
    // The engine table keeps two load numbers in one LoadAssignment, so Kind holds a load here,
    // not a kind.
    return powerKind == 1 ? &a.Kind : &a.Load;
}

QString EngineValueText(int value)
{
    return value >= 1 && value <= MaxLoads ? QString::number(value) : QString();
}

PickerPlace PlacePicker(double h, double H, double L, double T, double X, double Y, double ch)
{
    PickerPlace p;
    p.left = L + X + 110;
    // With Y 3000, ch 300, h 2000 and H 5000 the sum is 5500, so the picker goes above the cell,
    // at T + 1450.
    p.above = Y + ch + 200 + h > H;
    p.top = p.above ? T + Y - h + 450 : T + Y + ch + 450;
    return p;
}

int StepSourceRowCount(int count, bool up, bool rightButton)
{
    const int step = rightButton ? 10 : 1;
    return std::clamp(up ? count + step : count - step, 1, MaxPrimaryForms);
}

QString ListEntry(const VbArray<QString, 1>& names, int index)
{
    if (index < 1 || !names.InBounds(index))
        return {};
    return names(index);
}

bool DeriveProductFuels(CaseModel& m)
{
    QStringList distinct;
    const int rows = std::min(m.PrimaryFormCount, MaxPrimaryForms);
    for (int i = 1; i <= rows; ++i)
        if (m.PrimaryForms.InBounds(i) && m.PrimaryForms(i).Product > 0)
            AddUniqueToList(QString::number(m.PrimaryForms(i).Product), distinct);
    const int count = std::min<int>(distinct.size(), MaxFuels);
    bool changed = count != m.ProductFuelCount;
    if (!m.ProductFuels.IsAllocated() || m.ProductFuels.UBound() < MaxFuels)
        m.ProductFuels.ReDimPreserve(MaxFuels);
    for (int k = 1; k <= count; ++k) {
        const int fuel = distinct.at(k - 1).toInt();
        // The comparison must come before the store, which would otherwise hide the difference.
        changed = changed || m.ProductFuels(k) != fuel;
        m.ProductFuels(k) = fuel;
    }
    m.ProductFuelCount = count;
    return changed;
}

}  // namespace zeltan
