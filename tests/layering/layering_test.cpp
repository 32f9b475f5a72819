/*
 * Checks the include rules twice: on the real source tree, where layeringFaults has to return
 * nothing, and on small trees made up here, where it has to return exact messages. The made-up
 * trees show that the check can fail at all. Each one pairs its files with the faults expected for
 * them, and both the texts and their order have to match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layering/include_layers.h"

namespace {

TEST(Layering, TheSourceTreeIncludesOnlyDownward) {
  std::vector<SourceFile> files = readSourceTree(SOURCE_TREE);
  // An empty list would have no faults and pass, so a tree that yields no files has to stop the
  // test here.
  ASSERT_FALSE(files.empty());
  for (const std::string& fault : layeringFaults(files)) ADD_FAILURE() << fault;
}

struct PlantedTree {
  const char* name;
  std::vector<SourceFile> files;
  std::vector<std::string> faults;
};

// googletest finds this by argument-dependent lookup and prints the tree's name instead of the raw
// bytes of the struct.
void PrintTo(const PlantedTree& tree, std::ostream* os) {
  *os << tree.name;
}

class PlantedInclude : public testing::TestWithParam<PlantedTree> {};

TEST_P(PlantedInclude, IsNamedWithItsFileAndLine) {
  EXPECT_EQ(layeringFaults(GetParam().files), GetParam().faults);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, PlantedInclude,
    testing::Values(
        PlantedTree{"Downward",
                    {{"survey/a.cpp", "#include \"store/b.h\"\n#include \"tui/c.h\"\n"},
                     {"main.cpp", "#include \"platform/terminal/host.h\"\n#include \"version.h\""},
                     {"platform/terminal/t.cpp", "#include \"platform/screen.h\"\n"}},
                    {}},
        PlantedTree{"Upward",
                    {{"tui/menu.cpp", "#include <vector>\n\n  #include \"app/main_program.h\"\n"}},
                    {"tui/menu.cpp:3: tui includes app/main_program.h of app, which is not below "
                     "it"}},
        PlantedTree{"Sideways",
                    {{"store/a.cpp", "#include \"results/chart.h\"\n"}},
                    {"store/a.cpp:1: store includes results/chart.h of results, which is not "
                     "below it"}},
        PlantedTree{"HostFromTheProgram",
                    {{"app/a.cpp", "#include \"platform/terminal/terminal_host.h\"\n"}},
                    {"app/a.cpp:1: app includes platform/terminal/terminal_host.h: only the entry "
                     "points include a host"}},
        PlantedTree{"EachOther",
                    {{"model/a.cpp", "#include \"tui/b.h\"\n"},
                     {"tui/b.cpp", "\n#include \"model/a.h\"\n"}},
                    {"tui/b.cpp:2: tui includes model/a.h of model, which is not below it",
                     "model/a.cpp:1: model and tui include each other (also tui/b.cpp:2)"}},
        PlantedTree{"UnknownFolder",
                    {{"gadgets/a.cpp", "#include \"tui/b.h\"\n"},
                     {"tui/b.cpp", "#include \"gadgets/a.h\"\n"}},
                    {"gadgets/a.cpp:1: folder gadgets is not in the table of layers",
                     "tui/b.cpp:1: includes gadgets/a.h from a folder not in the table"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
