// Group set include files: the "j" files of elements serving the same load, the sector files of
// distributed electric elements, and s1.txt .. s7.txt.
#include "TestFiles.h"
#include "casemodel/TechnologySet.h"
#include "planning/IncludeGroups.h"
#include "platform/runtime/HostPath.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace zeltan;
using testfiles::ReadInput;

namespace {

// Without a sector, kind 1 uses the load as the file number and kind 2 the load plus 3, so (2, 6,
// 9, 0) gives j12. With a sector the number is 100 times a group offset, plus 10 times the load,
// plus the sector minus 1. The offset is 0 for kind 1, 1 for kind 2, and 2 or 3 for kind 3 with
// subkind 4 or 5, so (3, 4, 2, 3) gives 200 + 20 + 2 = j222.
TEST(IncludeGroupsNames, ElementGroupFileName)
{
    struct Case {
        int kind, subkind, load, sector;
        const char* name;
    };
    // Kind 3 without a sector has fixed names for subkinds 1 to 3. Subkind 4 counts on from 409
    // and subkind 5 from 412, so load 7 of subkind 4 lands on j416, the file of subkind 3.
    const Case cases[] = {
        {1, 1, 4, 0, "j4.txt"},     {1, 2, 4, 0, "j4.txt"},     {1, 1, 1, 1, "j10.txt"},
        {1, 2, 3, 5, "j34.txt"},    {1, 1, 10, 10, "j109.txt"}, {2, 3, 1, 0, "j4.txt"},
        {2, 6, 9, 0, "j12.txt"},    {2, 1, 1, 1, "j110.txt"},   {2, 1, 10, 10, "j209.txt"},
        {3, 1, 0, 0, "j430.txt"},   {3, 2, 0, 0, "j431.txt"},   {3, 3, 0, 0, "j416.txt"},
        {3, 4, 7, 0, "j416.txt"},   {3, 4, 1, 0, "j410.txt"},   {3, 4, 2, 3, "j222.txt"},
        {3, 5, 1, 0, "j413.txt"},   {3, 5, 3, 0, "j415.txt"},   {3, 5, 10, 10, "j409.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElementGroupFileName(c.kind, c.subkind, c.load, c.sector), c.name)
            << c.kind << " " << c.subkind << " " << c.load << " " << c.sector;
    // Group 4 is the last argument of one function and the first of the other; both must name the
    // same file.
    EXPECT_EQ(IndexMapFileNameOfGroup(2, 3, 4), IndexMapFileName(4, 2, 3));
}

// A case whose technologies are named "Tech<t>", so that labels equal element names.
class IncludeGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Files left by an earlier test go first, so whatever ReadInput finds was written by the
        // current one.
        QDir(platform::HostPath("C:\\Zeltan\\input")).removeRecursively();
        SizeNewCaseArrays(m, app);
        m.TechnologyTable.ReDim(MaxTechnologies);
        for (int t = 1; t <= MaxTechnologies; ++t)
            m.TechnologyTable(t).Name = "Tech" + QString::number(t);
        PrepareGamsNames(m);
        Elements({});
        app.GamsInputPath = "C:\\Zeltan\\input\\";
        EnsureInputFolder();
    }

    void Elements(const std::vector<std::pair<QString, int>>& list)
    {
        // The count is stored before the sizing call, which is given nothing but the case to work
        // from. The list counts from 0 and the case arrays from 1.
        m.GamsTechnologyCount = static_cast<int>(list.size());
        SizePerElementArrays(m);
        m.ElementNames.ReDim(m.GamsTechnologyCount);
        m.ElementTechnologyCode.ReDim(m.GamsTechnologyCount);
        for (int j = 1; j <= m.GamsTechnologyCount; ++j) {
            m.ElementNames(j) = list[j - 1].first;
            m.ElementTechnologyCode(j) = list[j - 1].second;
        }
        BuildGamsTechnologyLabels(m);
    }

    void Select(std::initializer_list<int> technologies)
    {
        // The order given here is kept, and the order of sectors in a group file can depend on it.
        m.SelectedTechnologyCount = static_cast<int>(technologies.size());
        SizeSelectionArrays(m);
        int i = 0;
        for (int t : technologies)
            m.SelectedTechnologyNumbers(++i) = t;
    }

    QStringList WriteGroups()
    {
        // Each call starts a new session, so the returned names cover this run alone, in writing
        // order and with repeats.
        IncludeSession s(m, app);
        WriteLoadGroupSets(s);
        return s.written;
    }

    CaseModel m;
    AppState app;
};

TEST_F(IncludeGroupsTest, NoElementsLeavesEveryGroupFileAPlaceholder)
{
    const QStringList written = WriteGroups();
    // The 421 writes are 10 loads x 10 sectors x 4 groups = 400 index-map files, then 12 + 6 + 3
    // further names.
    ASSERT_EQ(written.size(), 421);
    // The index-map files with the group innermost, then j1..j12, j410..j415 and the engine files.
    EXPECT_EQ(written.mid(0, 5), QStringList({"j10.txt", "j110.txt", "j210.txt", "j310.txt", "j11.txt"}));
    EXPECT_EQ(written.at(399), "j409.txt");
    EXPECT_EQ(written.mid(400, 2), QStringList({"j1.txt", "j2.txt"}));
    EXPECT_EQ(written.mid(411, 10),
              QStringList({"j12.txt", "j410.txt", "j411.txt", "j412.txt", "j413.txt", "j414.txt",
                           "j415.txt", "j430.txt", "j431.txt", "j416.txt"}));
    // j10..j12 are written twice: 418 files.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 418);
    // The bare placeholder has no line end, which tells it apart from a set that was written but
    // is empty.
    for (const QString& name : written)
        ASSERT_EQ(ReadInput(name), "//") << name.toStdString();
}

TEST_F(IncludeGroupsTest, ElementsGroupByKindLoadAndSectorLedByTheFirst)
{
    // The keyword and the trailing numbers of the name decide the file. For example
    // centr_Tech4_3_7 has load 3 and sector 7, so 30 + 7 - 1 = 36, and chpTH_Tech5_2_3 gives 300 +
    // 20 + 2 = 322.
    Elements({{"district_Tech1_2", 1},        // 1 thermal load 2: j5
              {"distr_Tech2_1", 2},           // 2 distributed, no sector: not written here
              {"centr_Tech3_1", 3},           // 3 leads j1; element 2 came before it
              {"spheating_Tech2_2", 2},       // 4 joins 1 (keyword not compared)
              {"distr_Tech3_1", 3},           // 5 joins 3: same kind, load, no sector
              {"diesel_Tech16", 16},          // 6 j430 alone
              {"otto_Tech17", 17},            // 7 j431 alone
              {"chp_Tech5", 5},               // 8 leads j416
              {"chp_Tech6", 6},               // 9 joins 8
              {"chpEL_Tech5_7", 5},           // 10 j416 again: replaces the chp group
              {"chpTH_Tech5_2_3", 5},         // 11 j322
              {"centr_Tech4_3_7", 4}});       // 12 j36
    WriteGroups();
    // j2.txt keeps its placeholder because no electric element here serves load 2; the thermal
    // load 2 went to j5.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"j5.txt", "/district_Tech1_2,\r\nspheating_Tech2_2/\r\n"},
        {"j1.txt", "/centr_Tech3_1,\r\ndistr_Tech3_1/\r\n"},
        {"j430.txt", "/diesel_Tech16/\r\n"},
        {"j431.txt", "/otto_Tech17/\r\n"},
        {"j416.txt", "/chpEL_Tech5_7/\r\n"},
        {"j322.txt", "/chpTH_Tech5_2_3/\r\n"},
        {"j36.txt", "/centr_Tech4_3_7/\r\n"},
        {"j2.txt", "//"},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(ReadInput(name), bytes) << name;
}

TEST_F(IncludeGroupsTest, DistributedElementsWithoutSectorExtendTheirSectorFiles)
{
    // Elements 1 and 2 both serve distributed load 2: technology 1 in sector 3 (slot 1) and
    // sector 3 again (slot 2), technology 2 in sector 3 and sector 4.
    Elements({{"distr_Tech1_2", 1}, {"distr_Tech2_2", 2}});
    // An assignment holds kind and load, indexed by technology, sector and slot. Load 2 in sector
    // 3 belongs to j22 (20 + 3 - 1), and in sector 4 to j23.
    m.ElectricAssignment(1, 3, 1) = {2, 2};
    m.ElectricAssignment(1, 3, 2) = {2, 2};
    m.ElectricAssignment(1, 5, 1) = {2, 1};  // another load: not this element's
    m.ElectricAssignment(1, 6, 1) = {1, 2};  // centralised: not distributed
    m.ElectricAssignment(2, 4, 1) = {2, 2};
    m.ElectricAssignment(2, 3, 2) = {2, 2};
    WriteGroups();
    // An added name brings its comma at the start of its own line. Element 1 appears twice because
    // both slots of sector 3 match, and duplicates are not removed.
    EXPECT_EQ(ReadInput("j22.txt"), "/distr_Tech1_2\r\n,distr_Tech1_2\r\n,distr_Tech2_2/\r\n");
    EXPECT_EQ(ReadInput("j23.txt"), "/distr_Tech2_2/\r\n");
    // j14 and j25 are where the two assignments that must be passed over would have gone: load 1
    // in sector 5 and load 2 in sector 6.
    EXPECT_EQ(ReadInput("j14.txt"), "//");
    EXPECT_EQ(ReadInput("j25.txt"), "//");
    EXPECT_EQ(ReadInput("j2.txt"), "//");
}

TEST_F(IncludeGroupsTest, SectorGroups)
{
    struct Assignment {
        bool thermal;
        int technology, sector, slot, kind, load;
    };
    struct Case {
        const char* what;
        std::vector<Assignment> assignments;
        const char* file;
        QByteArray bytes;
    };
    // A sector enters a set only when a later sector of the same technology has the same kind and
    // load. Electric loads 1 to 3 go to s1 to s3 and thermal loads to s4 to s6. In the s4 case
    // technology 1 gives 2 and 9 first, then technology 2 adds only 8, since 9 is already listed.
    const std::vector<Case> cases = {
        {"same kind and load in slot 1", {{false, 1, 3, 1, 1, 2}, {false, 1, 7, 1, 1, 2}},
         "s2.txt", "/3,7/\r\n"},
        {"slot 2 compares only later sectors", {{false, 1, 3, 1, 1, 2}, {false, 1, 2, 2, 1, 2}},
         "s2.txt", "//\r\n"},
        {"slot 1 pairs with a later sector of slot 2",
         {{false, 1, 3, 1, 1, 2}, {false, 1, 5, 2, 1, 2}}, "s2.txt", "/3,5/\r\n"},
        {"different kinds do not pair", {{false, 1, 3, 1, 1, 2}, {false, 1, 7, 1, 2, 2}},
         "s2.txt", "//\r\n"},
        {"loads above 3 never enter", {{false, 1, 3, 1, 1, 4}, {false, 1, 7, 1, 1, 4}},
         "s1.txt", "//\r\n"},
        {"thermal load 1 goes to s4, sectors kept in first-seen order",
         {{true, 2, 8, 1, 3, 1}, {true, 2, 9, 1, 3, 1}, {true, 1, 2, 1, 3, 1},
          {true, 1, 9, 1, 3, 1}},
         "s4.txt", "/2,9,8/\r\n"},
        {"three sectors of one technology",
         {{true, 1, 1, 1, 1, 3}, {true, 1, 4, 1, 1, 3}, {true, 1, 6, 2, 1, 3}},
         "s6.txt", "/1,4,6/\r\n"},
    };
    for (const Case& c : cases) {
        // Sizing the arrays anew drops the assignments of the previous case, which would otherwise
        // form pairs here.
        SizeNewCaseArrays(m, app);
        Select({1, 2});
        for (const Assignment& a : c.assignments)
            (a.thermal ? m.ThermalAssignment : m.ElectricAssignment)(a.technology, a.sector, a.slot) =
                LoadAssignment{a.kind, a.load};
        // The desalination sector is written to s7.txt as it stands, so 0 gives the entry 0 and
        // not an empty set.
        m.DesalinationSector = 0;
        IncludeSession s(m, app);
        WriteSectorGroupSets(s);
        EXPECT_EQ(ReadInput(c.file), c.bytes) << c.what;
        EXPECT_EQ(ReadInput("s7.txt"), "/0/\r\n");
        EXPECT_EQ(s.written.mid(0, 7), QStringList({"s1.txt", "s2.txt", "s3.txt", "s4.txt",
                                                    "s5.txt", "s6.txt", "s7.txt"}));
        // The seven names are written twice, first as a run of s1 to s7 and then again with their
        // contents.
        EXPECT_EQ(s.written.size(), 14);
    }
}

}  // namespace
