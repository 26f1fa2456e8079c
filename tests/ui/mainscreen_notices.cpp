// The red-dot tree: a child lights its parent; clearing a child clears the parent only when no
// sibling keeps it lit.
#include "MainScreenFixture.h"

namespace {

struct Op {
  int index;
  bool enable;
};
// The ops run in order through NoticeSet, starting with no dot lit.
struct Case {
  const char* name;
  std::vector<Op> ops;
  std::vector<int> lit;  // every dot lit afterwards
};

}  // namespace

TEST_F(MainScreenTest, NoticeTree) {
  // In "16 keeps 14 and 9", 8 lights 9 and 14, and clearing 8 then leaves both lit because 16 is
  // still on. Clearing a parent directly does not reach its children: 9 goes dark while 8 and 14
  // stay lit.
  const Case cases[] = {
      {"quest siblings keep 1", {{3, true}, {4, true}, {3, false}}, {1, 4}},
      {"last quest clears 1", {{3, true}, {4, true}, {3, false}, {4, false}}, {}},
      {"8 lights 9 and 14", {{8, true}}, {8, 9, 14}},
      {"15 keeps 9 when 8 clears", {{8, true}, {15, true}, {8, false}}, {9, 15}},
      {"16 keeps 14 and 9", {{8, true}, {16, true}, {8, false}}, {9, 14, 16}},
      {"16 alone clears to nothing", {{16, true}, {16, false}}, {}},
      {"14 directly lights only 14", {{14, true}}, {14}},
      {"9 clears only itself", {{8, true}, {9, false}}, {8, 14}},
      {"15 clears 9 without 14", {{15, true}, {15, false}}, {}},
      {"15 keeps 9 while 14 lit", {{8, true}, {15, true}, {15, false}}, {8, 9, 14}},
      {"pass dots share 2", {{5, true}, {7, true}, {5, false}}, {2, 7}},
      {"last pass dot clears 2", {{6, true}, {6, false}}, {}},
      {"mail and costume parents", {{11, true}, {12, true}}, {0, 11, 12, 13}},
      {"mail clears 0, costume clears 13", {{11, true}, {12, true}, {11, false}, {12, false}}, {}},
      {"leaf dots have no parent", {{10, true}, {17, true}}, {10, 17}},
      {"out of range is ignored", {{-1, true}, {18, true}}, {}},
  };
  Build();
  for (const Case& c : cases) {
    // The cases share one built screen, so the dots are put out directly, bypassing NoticeSet; one
    // left over would act as a lit sibling in the next case.
    for (auto* dot : ui->obj_MenuNotice) dot->SetActive(false);
    for (const Op& op : c.ops) ui->NoticeSet(op.index, op.enable);
    // The whole list is compared, so a stray lit dot fails as well as a missing one.
    EXPECT_EQ(LitDots(), c.lit) << c.name;
  }
}
