/*
 * Holds the table of input nodes and answers a click on one of them. A node's number is its row
 * plus one, and the parent column, unit labels, help keys, kind maps and switch cases all use that
 * number, so moving or inserting a row changes the meaning of every later one. A click runs from
 * ClickInputNode to DecideClick, which records the node in AppState, looks for a constraint page,
 * then for the row's editor, and returns a TreeClickAction for the caller to carry out. No window
 * is opened here; the only lasting effects are the AppState variables.
 */
#include "shell/InputTree.h"

#include "editors/setup/ConstraintRules.h"

#include "platform/runtime/RunError.h"

namespace zeltan {

// clang-format off
const std::array<InputNode, InputNodeCount> InputTreeNodes = {{
    {"TreeViewExplanatoryG1_?_Root1", "General inputs", 0, "Tree1", 0, "", "Gen_inputs", ""},
    {"TreeViewExplanatoryG1_?_Root2", "Inputs related to general constraints applied for all cases", 0, "Tree2", 0, "", "GEN_CONSTRAINTS", ""},
    {"TreeViewExplanatoryG1_?_Root3", "Inputs related to specific technologies and activities", 0, "Tree3", 0, "", "SPEC_TECHN", ""},
    {"TreeViewExplanatoryG1_?_Root4", "Optional Inputs", 0, "Tree4", 0, "", "optional_inputs", ""},
    {"node_?_1_1", "Already installed capacity", 1, "", 7, "kW", "al_inst_cap", "frmExplanatory1"},
    {"node_?_1_2", "Operation time fraction of the Load Duration Curves", 1, "", 8, "hours", "oper_time_fraction", "frmFactors1"},
    {"node_?_1_3", "Investment cost", 1, "", 9, "Euros/kW", "inv_cost", "frmExplanatory1"},
    {"node_?_1_4", "Stripping cost", 1, "", 10, "Euros/kW", "strip_cost", "frmExplanatory1"},
    {"node_?_1_5", "Fixed cost", 1, "", 11, "Euros/kW", "fx_cost", "frmExplanatory1"},
    {"node_?_1_6", "Fuel cost", 1, "", 12, "Euros/t", "fuel_cost", "frmFuelCosts"},
    {"node_?_1_7", "External costs", 1, "", 13, "", "ext_costs", ""},
    {"node_?_1_8", "Cost of primary energy form production", 1, "", 14, "Euros/ha or Euros/t waste . day", "cost_primary", "frmPrimaryEnergyCostProduction"},
    {"node_?_1_9", "Interest Rate", 1, "", 15, "%", "interest_rate", "frmFactors"},
    {"node_?_1_10", "Inflation Rate", 1, "", 7, "%", "infl_rate", "frmFactors"},
    {"node_?_1_11", "Discount Rate", 1, "", 8, "%", "disc_rate", "frmFactors"},
    {"node_?_1_7_1", "External cost for operation", 11, "", 7, "Euros/kW", "ext_cost_oper", "frmExplanatory1"},
    {"node_?_1_7_2", "External cost for installation", 11, "", 8, "Euros/kW", "ext_cost_inst", "frmExplanatory1"},
    {"node_?_1_7_3", "External cost for stripping", 11, "", 9, "Euros/kW", "ext_cost_strip", "frmExplanatory1"},
    {"node_?_1_7_4", "External cost for fuel consumption", 11, "", 10, "Euros/t", "ext_cost_fuel", "frmFuelCosts"},
    {"node_?_2_1", "Peak demand satisfaction", 2, "", 7, "", "peak_demand_constr1", ""},
    {"node_?_2_2", "Plant facility operation limits", 2, "", 8, "", "plant_facility_operation_constr2", ""},
    {"node_?_2_3", "Limits on energy generation", 2, "", 9, "", "limits_on_electrical_constr_3", ""},
    {"node_?_2_4", "Limits on renewable energy potentials", 2, "", 10, "", "limits_on_res_constr_4", ""},
    {"node_?_2_5", "Primary energy consumption", 2, "", 11, "", "limits_on_primary_constr_5", ""},
    {"node_?_2_6", "Emission limits", 2, "", 12, "", "limits_on_emissions_constr_6", ""},
    {"node_?_2_7", "Power generation and consumption balancing", 2, "", 13, "", "energy_generation_cons_balancing_constr7", ""},
    {"node_?_2_2_1", "Corrective factor", 20, "", 7, "-", "corrective_factor", "frmFactors"},
    {"node_?_2_3_1", "Availability factor", 22, "", 7, "hours", "availability_factor", "frmFactors1"},
    {"node_?_2_4_1", "Renewables potential", 23, "", 7, "MWh", "res_potential", "frmExplanatory1"},
    {"node_?_2_5_1", "Specific fuel consumption", 24, "", 7, "t/MWh", "spec_fuel_cons", "frmSpecificFuelConsumption"},
    {"node_?_2_5_2", "Fuel mixes / biofuels share", 24, "", 8, "%", "fuel_mixes", "frmFuelMixes1"},
    {"node_?_2_5_3", "Lower and upper fuel bounds", 24, "", 9, "t", "lower_upper_fuel", "frmFuelBounds"},
    {"node_?_2_6_1", "Pollutant factors of fuels", 25, "", 7, "t of pollutant / t of fuel", "pollutant_factors", "frmPolutantFactors"},
    {"node_?_2_6_2", "Pollutants tolerance", 25, "", 8, "thousand of tonnes", "pollutant_tolerance", "frmPolutantTolerance"},
    {"node_?_2_7_1", "Demands", 26, "", 7, "", "demands", ""},
    {"node_?_2_7_2", "Purchased power", 26, "", 8, "", "purchased_power", ""},
    {"node_?_2_7_3", "Transmission losses factor", 26, "", 9, "-", "transmission_losses", "frmTransmissionLosses"},
    {"node_?_2_7_1_1", "Demands for LDCs of electric power", 35, "", 7, "kW", "dem_el", "frmExplanatory3"},
    {"node_?_2_7_1_2", "Demands for LDCs of thermal power", 35, "", 8, "kW", "dem_th", "frmExplanatory3"},
    {"node_?_2_7_1_3", "Demands for other power (diesel engines)", 35, "", 9, "kW", "dem_diesel", "frmExplanatory4"},
    {"node_?_2_7_1_4", "Demands for other power (otto engines)", 35, "", 10, "kW", "dem_otto", "frmExplanatory4"},
    {"node_?_2_7_2_1", "Purchased  power for loads of electric power", 36, "", 7, "kW", "purch_el", "frmExplanatory3"},
    {"node_?_2_7_2_2", "Purchased  power for loads of thermal power", 36, "", 8, "kW", "purch_th", "frmExplanatory3"},
    {"node_?_3_1", "Surface of installed Solar collectors", 3, "", 7, "", "surface_sc_constraint", ""},
    {"node_?_3_2", "Surface of installed Photovoltaics", 3, "", 8, "", "surface_pv_constraint", ""},
    {"node_?_3_3", "Annual energy production from wind turbines", 3, "", 9, "", "annual_wind", ""},
    {"node_?_3_4", "Combined Heat and Power technologies", 3, "", 10, "", "CHP_technologies", ""},
    {"node_?_3_5", "Primary energy forms production", 3, "", 11, "", "primary_forms_production", ""},
    {"node_?_3_6", "Mechanical or thermal desalination", 3, "", 12, "", "desalination", ""},
    {"node_?_3_1_1", "Annual solar radiation", 44, "", 7, "kWh/m2", "annual_solar_radiation", "frmFactors"},
    {"node_?_3_1_2", "Efficiency of solar collectors", 44, "", 8, "-", "efficiency_sc", "frmFactors"},
    {"node_?_3_2_1", "Annual solar radiation", 45, "", 7, "kWh/m2", "annual_solar_radiation_2", "frmFactors"},
    {"node_?_3_2_2", "Efficiency of photovoltaics", 45, "", 8, "-", "efficiency_pv", "frmFactors"},
    {"node_?_3_2_3", "Electric transmission losses in the system", 45, "", 9, "-", "electric_transmission_losses", "frmFactors"},
    {"node_?_3_2_4", "Coefficient of temperature correction", 45, "", 10, "-", "coefficient_temperature", "frmFactors"},
    {"node_?_3_3_1", "Annual factor of wind availability", 46, "", 7, "-", "annual_wind_availability", "frmFactors1"},
    {"node_?_3_3_2", "Mean coefficient of wind power", 46, "", 8, "-", "mean_coefficient_wind", "frmFactors1"},
    {"node_?_3_4_1", "Heat to Power ratio for CHP technologies", 47, "", 7, "-", "hpr", "frmFactors1"},
    {"node_?_3_5_1", "Demand level of the primary energy form", 48, "", 7, "tonnes", "demand_primary", "frmDemandLevel"},
    {"node_?_3_6_1", "Energy consumption for mechanical and/or thermal desalination", 49, "", 7, "MWh/m3", "energy_consumption_desalination", "frmDesalination"},
    {"node_?_3_6_2", "Level of fresh water demand", 49, "", 8, "m^3", "fresh_water_demand", "frmFactors1"},
    {"node_?_4_1", "Share of one technology to satisfaction of specific load level", 4, "", 7, "", "share_technology", ""},
    {"node_?_4_2", "Share of Renewable Energy produced in the system", 4, "", 8, "", "share_res", ""},
    {"node_?_4_1_1", "Percentage of technology to load number and kind of power demand", 62, "", 7, "%", "percentage_technology", "frmFactors1"},
    {"node_?_4_2_1", "Minimum Res share in the planning horizon", 63, "", 7, "%", "percentage_res", "frmFactors1"},
    {"TreeViewExplanatoryG1_?_Root5", "Sustainability indicators (criteria)", 0, "Tree5", 0, "", "", "frmRelevantIndicators"},
    {"node_?_1_12", "Price of imported energy", 1, "", 9, "Euros/kWh", "price_of_imported_energy", "frmPriceOfImportedEnergy"},
}};
// clang-format on

const InputNode& InputTreeNode(int n)
{
    // Numbers count from 1, so 0 is as invalid as 68; without this test, 0 would wrap to a huge
    // index in the unsigned cast below. Error 9 is the runtime's "subscript out of range".
    if (n < 1 || n > InputNodeCount)
        throw platform::RunError(9);
    return InputTreeNodes[std::size_t(n - 1)];
}

// Compares the whole key exactly, with its literal "?", in table order. Since 0 is no node number,
// a caller must test for it before passing the result to InputTreeNode, which throws on 0.
int NodeIndexByKey(const QString& key)
{
    for (int n = 1; n <= InputNodeCount; ++n)
        if (key == QLatin1String(InputTreeNodes[std::size_t(n - 1)].key))
            return n;
    return 0;
}

void InitUnits(AppState& app)
{
    // The labels run three entries past the table: 68 to 70 are set to empty strings without
    // asking InputTreeNode, which would throw for them. The roots 1 to 4 are not touched.
    for (int n = 5; n <= 70; ++n)
        app.UnitLabels(n) = n <= InputNodeCount ? QString::fromLatin1(InputTreeNode(n).unit) : QString();
}

// Fills two separate lists: the node topics, which DecideClick later reads back as the book topic,
// and the indicator topics. It has to run before the first click, or the topic handed to the help
// book is whatever HelpKeys held before.
void FillHelpKeys(AppState& app)
{
    for (int n = 1; n <= InputNodeCount; ++n)
        app.HelpKeys(n) = QString::fromLatin1(InputTreeNode(n).anchor);
    // Indexed by indicator number less one. Several indicators share a help topic, so the repeats
    // must stay to keep the later ones in place: 4 and 5 both give "s3", 14 to 19 give "en4" and
    // 23 to 25 give "en8".
    static const char* const indicatorKeys[26] = {
        "r1",  "r2",  "s2",  "s3",  "s3",  "ec1", "ec2", "ec3", "ec4", "ec5", "en1", "en2", "en3",
        "en4", "en4", "en4", "en4", "en4", "en4", "en5", "en6", "en7", "en8", "en8", "en8", "en9"};
    for (int k = 1; k <= 26; ++k)
        app.IndicatorHelpKeys(k) = QString::fromLatin1(indicatorKeys[k - 1]);
}

namespace {

// One pair of a map: the node clicked and the value its editor's kind variable takes.
struct KindMap {
    int node;
    int kind;
};

// The array's length is deduced from the argument, so a map can grow without a count to update.
// When no entry has n, target keeps its earlier value; callers get no sign of that.
template <std::size_t N>
void SetKind(int& target, const KindMap (&map)[N], int n)
{
    for (const KindMap& e : map)
        if (e.node == n) {
            target = e.kind;
            return;
        }
}

// These eight nodes are the rows whose editor is frmExplanatory1, and the same eight appear as
// cases in DecideClick. A node added to one place needs adding to the other two, or the window
// opens with the kind of the previous click. For example, node 16 gives kind 5 and node 29 gives
// kind 8.
constexpr KindMap kExplanatory1[] = {{5, 1}, {7, 2}, {8, 3}, {9, 4}, {16, 5}, {17, 6}, {18, 7}, {29, 8}};
constexpr KindMap kFuelCost[] = {{10, 1}, {19, 2}};
constexpr KindMap kExplanatory3[] = {{38, 1}, {39, 2}, {42, 3}, {43, 4}};
constexpr KindMap kExplanatory4[] = {{40, 1}, {41, 2}};

}  // namespace

// Each setter writes its own AppState variable, so choosing a kind for one editor leaves the other
// three as they were.
void SetExplanatory1Kind(AppState& app, int n) { SetKind(app.Explanatory1Kind, kExplanatory1, n); }
void SetFuelCostKind(AppState& app, int n) { SetKind(app.FuelCostKind, kFuelCost, n); }
void SetExplanatory3Kind(AppState& app, int n) { SetKind(app.Explanatory3Kind, kExplanatory3, n); }
void SetExplanatory4Kind(AppState& app, int n) { SetKind(app.Explanatory4Kind, kExplanatory4, n); }

namespace {

// What a click on node n opens, with the variables the click sets; CaseDirty is the caller's.
TreeClickAction DecideClick(int n, const QString& text, const CaseModel& m, AppState& app, bool childLoaded)
{
    const InputNode& node = InputTreeNode(n);
    TreeClickAction a;
    // The clicked node becomes current even when the click then opens nothing. InputTreeNode has
    // already thrown for a bad number by now, so an invalid n leaves these variables unchanged.
    app.CurrentVariableText = text;
    app.CurrentVariable = n;
    // True for every valid node but 66, which has an empty anchor and brings its own help topic
    // further down. This is set before the early returns, so a node that opens no window still
    // moves the help book.
    if (n < 66 || n == 67) {
        a.followBook = true;
        a.bookTopic = app.HelpKeys(n);
    }
    // The constraint nodes open the constraint pages at the node's page.
    if (const int page = ConstraintPageOfNode(n)) {
        // This comes before the editor test, so a node with a constraint page opens frmConstraints
        // whatever its editor column says, including when that column is empty.
        app.ConstraintPage = page;
        a.window = QStringLiteral("frmConstraints");
        a.kind = TreeClickAction::ShowChild;
        return a;
    }
    // With no editor the kind stays Nothing, which also keeps ClickInputNode from marking the case
    // dirty; only the help topic is passed on.
    const QString editor = QString::fromLatin1(node.editor);
    if (editor.isEmpty())
        return a;
    a.window = editor;

    // The series child windows: the same caption on a loaded window only brings it forward.
    auto series = [&](QString& caption, void (*setKind)(AppState&, int), const QString& fill) {
        // The caption, held in AppState, tells which series the window shows. With "Investment
        // cost" loaded, a click on node 9 sets kind 4, stores "Fixed cost" and asks for a refill;
        // a second click on node 9 stops at the test below and only shows the window.
        a.kind = TreeClickAction::ShowChild;
        if (text == caption && childLoaded)
            return;
        // The kind is set here, before the caller acts on refillMember, so it is already the new
        // one when the grids are refilled. A window that is not loaded gets its kind and caption
        // too, but no refill request.
        setKind(app, n);
        caption = text;
        if (childLoaded)
            a.refillMember = fill;
    };
    // Cases that break go on to the modal dialog at the end; those that return have settled their
    // kind already or leave it at Nothing.
    switch (n) {
    case 5: case 7: case 8: case 9: case 16: case 17: case 18: case 29:
        // Node 29 shares the window and caption variable with the other seven but needs a
        // different refill member.
        series(app.Explanatory1Caption, SetExplanatory1Kind,
               n == 29 ? QStringLiteral("FillGridsR") : QStringLiteral("FillGrids"));
        return a;
    case 10: case 19:
        series(app.FuelCostsCaption, SetFuelCostKind, QStringLiteral("FillGrids"));
        return a;
    // These editors are modal, so there is no loaded window to compare or refill: the kind is
    // simply set again at each click.
    case 38: case 39: case 42: case 43:
        SetExplanatory3Kind(app, n);
        break;
    case 40: case 41:
        SetExplanatory4Kind(app, n);
        break;
    // The indicators window is a child window without a series: it has no kind or caption to set
    // and does not use childLoaded.
    case 66:
        a.kind = TreeClickAction::ShowChild;
        a.maHelpTopic = QStringLiteral("sust_ind");
        return a;
    // These four editors need at least one technology in the case. With a count of 0 the action
    // returns with window filled in but kind Nothing, so a caller must decide by kind and not by
    // whether window is empty.
    case 28: case 64: case 30: case 31:
        if (m.GamsTechnologyCount < 1)
            return a;
        break;
    // The same rule for the demand level editor, which needs at least one product fuel.
    case 59:
        if (m.ProductFuelCount < 1)
            return a;
        break;
    default:
        break;
    }
    // Reached by any editor node not settled above, so a new row with an editor opens as a modal
    // dialog without a case of its own.
    a.kind = TreeClickAction::ShowModal;
    return a;
}

}  // namespace

TreeClickAction ClickInputNode(int n, const QString& text, const CaseModel& m, AppState& app, bool childLoaded)
{
    // DecideClick does not touch CaseDirty, so the rule for it sits in this one place. The flag is
    // only ever raised here: a click that opens nothing leaves an already dirty case dirty.
    const TreeClickAction a = DecideClick(n, text, m, app, childLoaded);
    // The window it opens edits the case; a click that opens nothing changes nothing.
    if (a.kind != TreeClickAction::Nothing)
        app.CaseDirty = true;
    return a;
}

}  // namespace zeltan
