#pragma once
// The rules of the coefficient dialogs of the input tree, without windows: the fuels an element of
// the technology set burns and its specific consumption of each, the pollutant factors of the
// fuels, the transmission losses of the shared loads and the three desalination consumptions.
// Numbers are shown in the user's locale and read back in the same locale; every value that
// changes in the case sets CaseDirty.

#include "casemodel/CaseModel.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zeltan {

// A coefficient as a cell or a box shows it: the locale's general number text ("0.35", "0,35").
QString CoefficientText(double value, const QLocale& locale = QLocale());

// The label of fuel f's row (five blanks and the name) and of load L's row (the number and 12
// blanks). The pollutant rows are labelled the same way as the fuel rows.
QString FuelRowLabel(const QString& name);
QString LoadRowLabel(int load);

// ---- Specific fuel consumption (TechnologyFuel by element) -----------------------------------

// Ticks an unticked fuel of an element, unticks a ticked one; returns the new Used flag. An
// element or fuel outside 1..GamsTechnologyCount / 1..FuelCount changes nothing (false).
bool ToggleFuelUse(CaseModel& m, AppState& app, int element, int fuel);

// Stores the consumption column of an element: cells(f - 1) is the shown text of fuel f. A number
// in the locale is stored, an empty cell stores 0, any other text keeps the case value. Fuels
// beyond FuelCount or beyond the cells given are left alone.
void StoreConsumptions(CaseModel& m, AppState& app, int element, const QStringList& cells,
                       const QLocale& locale = QLocale());

// ---- Pollutant factors and transmission losses ----------------------------------------------

// PollutantFactors(fuel, pollutant) = value, for fuel 1..FuelCount and pollutant 1..6; false and
// nothing stored outside them.
bool StorePollutantFactor(CaseModel& m, AppState& app, int fuel, int pollutant, double value);
// TransmissionLosses(load, kind) = value, for load 1..10 and kind 1 electric or 2 thermal.
bool StoreTransmissionLoss(CaseModel& m, AppState& app, int load, int kind, double value);

// A load is shared on a side when at least two assignments of selected technologies (any sector,
// either of the two assignments) name it; the assignment's kind plays no part.
bool ElectricLoadShared(const CaseModel& m, int load);
bool ThermalLoadShared(const CaseModel& m, int load);

// ---- Desalination consumption ----------------------------------------------------------------

// A box's reading, on leaving it and at OK: the typed number in the locale, 0 for an empty box;
// nullopt for any other text, which is refused with a message.
std::optional<double> ReadDesalinationBox(const QString& text, const QLocale& locale = QLocale());
// DesalinationConsumption(1..3) = values[0..2].
void StoreDesalination(CaseModel& m, AppState& app, const std::array<double, 3>& values);

}  // namespace zeltan
