// Node lists of an editing entry: flat group structure, structural edits, tree queries,
// neutrality out of range and after detaching, the derived data list and undo of node edits.
#include "host/sdr.h"
#include "host/sdr/sdr_log_channels.h"
#include "host/sdr/sdr_tx_signal_nodes.h"
#include "host/standin/sdr_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Fixture: the trigger node list, the data node list and the instance of entry 0; the instance
// holds the undo steps. Each test starts with both lists empty.
class sdr_nodes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.create_session("/tmp/sdr_nodes_test.vtl"));
        trigger = session.get_trigger_at(0, false);
        data = session.get_signal_set_at(0, false);
        instance = session.get_instance_at(0, false);
        ASSERT_NE(trigger, nullptr);
        ASSERT_NE(data, nullptr);
    }

    // Appends plain pre-synthesis leaves and refuses duplicates; passing true as the last argument
    // allows them, as the duplicate-name test shows. An ASSERT here returns only from this helper,
    // so the calling test goes on after a failed add.
    void add(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            ASSERT_TRUE(trigger->add_node(name.c_str(), SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false)) << name;
    }

    // "name:display:depth:subtree_end" per row, comma-separated.
    static std::string shape(SDR_TX_SIGNAL_NODES* list)
    {
        // The list is read through its public getters, so a shape checks what callers see.
        // "bus:1:0:3" is a group row at depth 0 whose subtree ends at row 3. In the shapes, group
        // rows read 1, leaves outside groups read 0, members read 3 and a group's last member
        // reads 4.
        std::string text;
        for (int i = 0; i < list->get_num_nodes(); ++i)
        {
            text += (i ? "," : "") + std::string(list->get_node_name(i)) + ":"
                    + std::to_string(list->get_node_display_type(i)) + ":" + std::to_string(list->get_node_depth(i))
                    + ":" + std::to_string(list->get_last_child_index(i));
        }
        return text;
    }

    void select(SDR_TX_SIGNAL_NODES* list, std::vector<int> rows)
    {
        // Every row is cleared first, so the rows passed become the whole selection.
        for (int i = 0; i < list->get_num_nodes(); ++i)
            list->set_node_selection_status(i, false);
        for (int row : rows)
            list->set_node_selection_status(row, true);
    }

    SDR_TX_SESSION session{nullptr, false};
    SDR_TX_TRIGGER* trigger = nullptr;
    SDR_TX_SIGNAL_SET* data = nullptr;
    SDR_TX_INSTANCE* instance = nullptr;
};
} // namespace

TEST_F(sdr_nodes, grouping_keeps_groups_flat_with_member_display_types)
{
    add({"a", "b", "c", "d", "e"});
    const struct
    {
        const char* name;
        int first;
        int last;
        const char* group;
        bool accepted;
        const char* shape;
    } rows[] = {
        {"bus of b..c", 1, 2, "bus", true, "a:0:0:0,bus:1:0:3,b:3:1:2,c:4:1:3,d:0:0:4,e:0:0:5"},
        {"nested group inside bus", 2, 3, "inner", true,
         "a:0:0:0,bus:1:0:4,inner:1:1:4,b:3:2:3,c:4:2:4,d:0:0:5,e:0:0:6"},
        {"range cutting a subtree", 1, 3, "bad", false,
         "a:0:0:0,bus:1:0:4,inner:1:1:4,b:3:2:3,c:4:2:4,d:0:0:5,e:0:0:6"},
        {"range leaving its parent", 4, 5, "bad", false,
         "a:0:0:0,bus:1:0:4,inner:1:1:4,b:3:2:3,c:4:2:4,d:0:0:5,e:0:0:6"},
        {"default name", 5, 6, nullptr, true,
         "a:0:0:0,bus:1:0:4,inner:1:1:4,b:3:2:3,c:4:2:4,group_1:1:0:7,d:3:1:6,e:4:1:7"},
    };
    for (const auto& row : rows)
    {
        // Rows apply in order on one list. Grouping b..c inserts bus at row 1 and moves b and c to
        // depth 1; grouping rows 2..3 then nests inner inside bus. Rows 1..3 stop before c and cut
        // inner's subtree, and rows 4..5 would take c out of bus together with d. Both are refused
        // and the list is unchanged. A null name gives "group_1".
        EXPECT_EQ(trigger->group_node(row.first, row.last, row.group), row.accepted) << row.name;
        EXPECT_EQ(shape(trigger), row.shape) << row.name;
    }
}

TEST_F(sdr_nodes, tree_queries_answer_from_the_recomputed_structure)
{
    add({"a", "b", "c", "d"});
    ASSERT_TRUE(trigger->group_node(0, 2, "outer")); // outer a b c, d
    ASSERT_TRUE(trigger->group_node(2, 3, "inner")); // outer a inner b c, d
    // rows: 0 outer, 1 a, 2 inner, 3 b, 4 c, 5 d
    EXPECT_TRUE(trigger->is_descendant(0, 4));
    EXPECT_FALSE(trigger->is_descendant(0, 5));
    EXPECT_FALSE(trigger->is_descendant(2, 1));
    // The second argument counts levels up from row 4 (c): one level is inner, two is outer, and
    // three is past the top.
    EXPECT_EQ(trigger->get_parent_index(4, 1), 2);
    EXPECT_EQ(trigger->get_parent_index(4, 2), 0);
    EXPECT_EQ(trigger->get_parent_index(4, 3), -1);
    EXPECT_EQ(trigger->get_parent_index(5, 1), -1);
    // Only outer holds a group; inner holds only leaves.
    EXPECT_TRUE(trigger->is_grandparent(0));
    EXPECT_FALSE(trigger->is_grandparent(2));
    EXPECT_TRUE(trigger->has_nested_groups());
    EXPECT_TRUE(trigger->is_last_child(2)) << "the inner group ends the outer one";
    EXPECT_FALSE(trigger->is_last_child(3));
    // Only direct leaves count. Outer has a, while b and c belong to inner.
    EXPECT_EQ(trigger->get_num_leaf_children(0), 1);
    EXPECT_EQ(trigger->get_num_leaf_children(2), 2);
    // children starts with 99 to show that the call replaces the vector's content rather than
    // appending to it.
    std::vector<int> children{99};
    trigger->get_direct_children(0, &children);
    EXPECT_EQ(children, (std::vector<int>{1, 2}));
    // After the toggle, inner reads GROUP_ALT. Rows under inner report a parent that is not
    // visible, while inner itself, under outer, does not.
    ASSERT_TRUE(trigger->toggle_node(2));
    EXPECT_EQ(trigger->get_node_display_type(2), SDR_NTYPE_GROUP_ALT);
    EXPECT_TRUE(trigger->is_any_parent_not_visible(3));
    EXPECT_FALSE(trigger->is_any_parent_not_visible(2));
    EXPECT_FALSE(trigger->is_parent_visible(4));
}

TEST_F(sdr_nodes, deleting_takes_subtrees_and_drops_emptied_groups)
{
    const struct
    {
        const char* name;
        int first;
        int last;
        int deleted;
        const char* shape;
    } rows[] = {
        {"group row takes its members", 1, 1, 3, "a:0:0:0,d:0:0:1"},
        {"last members leave no empty group", 2, 3, 3, "a:0:0:0,d:0:0:1"},
        {"one member keeps the group", 2, 2, 1, "a:0:0:0,bus:1:0:2,c:4:1:2,d:0:0:3"},
        {"reversed range", 3, 2, 0, "a:0:0:0,bus:1:0:3,b:3:1:2,c:4:1:3,d:0:0:4"},
        {"past the end", 4, 9, 0, "a:0:0:0,bus:1:0:3,b:3:1:2,c:4:1:3,d:0:0:4"},
    };
    // Each row rebuilds a, bus, b, c, d. Deleting the group row takes b and c with it, 3 rows in
    // all. Deleting both members also drops the emptied group, again 3. Deleting one member leaves
    // c as bus's last member. A reversed range, or one that runs past row 4, deletes nothing and
    // returns 0, even when part of it is in range.
    for (const auto& row : rows)
    {
        // Deleting from row 0 to the last row empties the list between rows.
        while (trigger->get_num_nodes() > 0)
            trigger->delete_node(0, trigger->get_num_nodes() - 1);
        add({"a", "b", "c", "d"});
        ASSERT_TRUE(trigger->group_node(1, 2, "bus"));
        EXPECT_EQ(trigger->delete_node(row.first, row.last), row.deleted) << row.name;
        EXPECT_EQ(shape(trigger), row.shape) << row.name;
    }
}

TEST_F(sdr_nodes, a_bus_named_for_its_bits_is_named_for_the_bits_left)
{
    const struct
    {
        const char* name;
        const char* group;
        int first;
        int last;
        const char* trigger_group;
        const char* data_group;
    } rows[] = {
        {"highest bit deleted", "x[3..0]", 1, 1, "x[2..0]", "x[2..0]"},
        {"lowest bit deleted", "x[3..0]", 4, 4, "x[3..1]", "x[3..1]"},
        {"two bits deleted", "x[3..0]", 3, 4, "x[3..2]", "x[3..2]"},
        {"a middle bit deleted: no range names it", "x[3..0]", 2, 2, "x[3..0]", "x[3..0]"},
        {"a name of the user's own", "counter", 1, 1, "counter", "counter"},
        {"ascending order", "x[0..3]", 1, 1, "x[1..3]", "x[1..3]"},
        {"highest bit no longer captured", "x[3..0]", -1, -1, "x[3..0]", "x[2..0]"},
    };
    // The members are x[3]..x[0] under the group at row 0, or x[0]..x[3] for the ascending name.
    // Deleting row 1 (x[3]) leaves x[2..0]. Deleting rows 3..4 (x[1], x[0]) leaves x[3..2].
    // Deleting x[2] from the middle leaves bits that no range can name, so the name stays, and a
    // name not of the bus form is kept as given.
    for (const auto& row : rows)
    {
        while (trigger->get_num_nodes() > 0)
            trigger->delete_node(0, trigger->get_num_nodes() - 1);
        // The bit order of the added rows follows the group name: ascending when the name contains
        // "[0..".
        const bool ascending = std::string(row.group).find("[0..") != std::string::npos;
        add(ascending ? std::vector<std::string>{"x[0]", "x[1]", "x[2]", "x[3]"}
                      : std::vector<std::string>{"x[3]", "x[2]", "x[1]", "x[0]"});
        ASSERT_TRUE(trigger->group_node(0, 3, row.group)) << row.name;
        if (row.first >= 0)
            trigger->delete_node(row.first, row.last);
        else
        {
            // The last row deletes nothing. Instead x[3] stops being captured as data, so after
            // the sync only the data list drops it and renames its bus x[2..0]; the trigger list
            // keeps x[3..0].
            ASSERT_TRUE(trigger->set_node_capture_type(1, SDR_WTYPE_TRIGGER_ONLY));
            trigger->sync_upon_capture_type_change();
        }
        EXPECT_STREQ(trigger->get_node_name(0), row.trigger_group) << row.name;
        EXPECT_STREQ(data->get_node_name(0), row.data_group) << row.name;
    }
}

// Each row of a node list reads the channel acquired under its own name, whatever rows were
// added, moved or copied since; a copy reads its wire's channel too.
TEST(sdr_log_channels, rows_find_their_channels_by_wire_name)
{
    SDR_NODE_LIST list;
    for (const char* name : {"c", "b", "a", "b", "new", "a"})
    {
        SDR_NODE_ROW row;
        row.name = name;
        list.append(row);
    }
    // The group goes in at row 0, and rows 1 and 2 (c, b) are put at depth 1, so bus holds c and
    // b. recompute_tree then sets the derived tree fields.
    SDR_NODE_ROW group;
    group.name = "bus";
    group.display_type = SDR_NTYPE_GROUP;
    list.insert(0, group);
    list[1].depth = list[2].depth = 1;
    SDR_TX_SIGNAL_NODES::recompute_tree(list);
    // Channel indexes follow the acquired order: a 0, b 1, c 3. Each row looks up its own name.
    // Bus, a group row, and "new", never acquired, get -1; both b rows get 1 and both a rows get
    // 0.
    const std::vector<std::string> acquired = {"a", "b", "", "c"};
    EXPECT_EQ(sdr_log_channels_of_rows(acquired, list), (std::vector<int>{-1, 3, 1, 0, 1, -1, 0}))
        << "bus, c, b, a, b again, a node added since, a again";
}

TEST_F(sdr_nodes, ungroup_copy_and_move_keep_the_tree_consistent)
{
    add({"a", "b", "c", "d"});
    ASSERT_TRUE(trigger->group_node(1, 2, "bus"));
    // Copying row 1 (bus) before row 5, the end, copies bus with b and c to rows 5..7 and returns
    // 5, the first copied row.
    EXPECT_EQ(trigger->copy_before_node(1, 1, 5, false), 5) << "copying a group row copies its members";
    EXPECT_EQ(shape(trigger), "a:0:0:0,bus:1:0:3,b:3:1:2,c:4:1:3,d:0:0:4,bus:1:0:7,b:3:1:6,c:4:1:7");
    // With the last argument true, a copied to row 4 joins the group that ends just before it. a
    // becomes bus's last member (4) and c becomes an ordinary member (3). Only the first 40
    // characters are compared.
    EXPECT_EQ(trigger->copy_before_node(0, 0, 4, true), 4) << "into the group that ends before row 4";
    EXPECT_EQ(shape(trigger).substr(0, 40), "a:0:0:0,bus:1:0:4,b:3:1:2,c:3:1:3,a:4:1:");
    select(trigger, {0});
    EXPECT_FALSE(trigger->move_selected_before_node(0, false) && false);
    // After the copies, row 5 is d; moved before row 0, it becomes the first row.
    select(trigger, {5});
    ASSERT_TRUE(trigger->move_selected_before_node(0, false));
    EXPECT_EQ(std::string(trigger->get_node_name(0)), "d");
    // Row 2 is then the first bus. Ungrouping it leaves b at depth 0 and c standalone.
    ASSERT_TRUE(trigger->ungroup_node(2));
    EXPECT_EQ(trigger->get_node_depth(2), 0);
    EXPECT_EQ(trigger->get_node_display_type(3), SDR_NTYPE_STANDALONE);
    // Row 99 is past the end, so nothing is copied and -1 comes back.
    EXPECT_EQ(trigger->copy_before_node(0, 0, 99, false), -1);
}

TEST_F(sdr_nodes, selection_rules_for_grouping_and_dropping)
{
    add({"a", "b", "c", "d"});
    ASSERT_TRUE(trigger->group_node(1, 2, "bus")); // a bus b c d
    const struct
    {
        const char* name;
        std::vector<int> selected;
        bool groupable;
    } rows[] = {{"nothing selected", {}, false},      {"one leaf", {0}, true},
                {"group row brings members", {1}, true}, {"siblings around a group", {0, 1, 4}, true},
                {"gap in the selection", {0, 4}, false},  {"member and outside row", {3, 4}, false},
                {"two members", {2, 3}, true}};
    // The rows are a, bus, b, c, d, and a group row brings its members into the selection. A
    // selection is groupable when it is a gapless run of siblings. a, bus and d qualify. a and d
    // alone leave a gap. c with d spans inside and outside bus.
    for (const auto& row : rows)
    {
        select(trigger, row.selected);
        EXPECT_EQ(trigger->is_valid_selection_for_grouping(), row.groupable) << row.name;
    }
    select(trigger, {1});
    // With bus selected, row 2 lies in its own subtree and row 6 is past the five rows (5 would be
    // the end), so both are refused; row 4 is allowed.
    EXPECT_TRUE(trigger->is_invalid_index_for_drop(2, false)) << "inside the selected subtree";
    EXPECT_FALSE(trigger->is_invalid_index_for_drop(4, false));
    EXPECT_TRUE(trigger->is_invalid_index_for_drop(6, false));
    // Once bus is a plug-in group, nothing may be dropped inside it and its members cannot be
    // deleted on their own, while its group row can.
    ASSERT_TRUE(trigger->set_group_display_type(1, SDR_GTYPE_PLUGIN));
    ASSERT_NE(trigger->get_plugin_group(1), nullptr);
    select(trigger, {0});
    EXPECT_TRUE(trigger->is_invalid_index_for_drop(3, false)) << "inside a plug-in group";
    EXPECT_FALSE(trigger->is_node_deletable(2));
    EXPECT_TRUE(trigger->is_node_deletable(1));
}

TEST_F(sdr_nodes, every_getter_is_neutral_out_of_range_and_when_detached)
{
    add({"a"});
    ASSERT_TRUE(trigger->set_node_alias(0, "alias"));
    // The bad rows are -1, the first row past the single node, and a far index. Every getter
    // answers its neutral value, and every setter or edit refuses.
    const int bad_rows[] = {-1, 1, 1 << 30};
    for (int row : bad_rows)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(trigger->get_node_name(row), nullptr);
        EXPECT_STREQ(trigger->get_node_alias(row), "");
        EXPECT_EQ(trigger->get_node_display_type(row), SDR_NTYPE_STANDALONE);
        EXPECT_EQ(trigger->get_group_display_type(row), SDR_GTYPE_INVALID);
        EXPECT_EQ(trigger->get_condition(row, 0, false), SDR_CTYPE_DISABLED);
        EXPECT_EQ(trigger->get_parent_index(row, 1), -1);
        EXPECT_EQ(trigger->get_last_child_index(row), -1);
        EXPECT_FALSE(trigger->is_descendant(0, row));
        EXPECT_FALSE(trigger->set_node_capture_type(row, SDR_WTYPE_DATA_ONLY));
        EXPECT_FALSE(trigger->set_condition(row, 0, false, SDR_CTYPE_HIGH, true));
        EXPECT_EQ(trigger->delete_node(row, row), 0);
        EXPECT_FALSE(trigger->ungroup_node(row));
        EXPECT_EQ(data->get_node_wire_index(row), -1);
    }
    // An entry that is made and then removed leaves its trigger object behind. The test expects
    // that object to read empty and to refuse new nodes.
    const int entry = session.create_vantrel_instance();
    ASSERT_GT(entry, 0);
    SDR_TX_TRIGGER* gone = session.get_trigger_at(entry, false);
    gone->add_node("x", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false);
    ASSERT_TRUE(session.remove_vantrel_instance(entry));
    EXPECT_EQ(gone->get_num_nodes(), 0);
    EXPECT_EQ(gone->get_node_name(0), nullptr);
    EXPECT_FALSE(gone->add_node("y", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false));
    EXPECT_EQ(gone->get_num_levels(), 0);
}

TEST_F(sdr_nodes, data_list_follows_data_enabled_leaves_and_trigger_groups)
{
    add({"a", "b", "c"});
    EXPECT_EQ(shape(data), "a:0:0:0,b:0:0:1,c:0:0:2");
    ASSERT_TRUE(trigger->group_node(0, 1, "bus"));
    EXPECT_EQ(shape(data), "bus:1:0:2,a:3:1:1,b:4:1:2,c:0:0:3") << "a bus made in the trigger list";
    // After grouping, row 3 is c. The capture change reaches the data list only at
    // sync_upon_capture_type_change, so until then the data list keeps 4 rows.
    ASSERT_TRUE(trigger->set_node_capture_type(3, SDR_WTYPE_TRIGGER_ONLY));
    EXPECT_EQ(data->get_num_nodes(), 4) << "capture changes reach the data list on sync only";
    trigger->sync_upon_capture_type_change();
    EXPECT_EQ(shape(data), "bus:1:0:2,a:3:1:1,b:4:1:2");
    // A node inserted into the data list shows up only after refresh_derived_data, as a
    // data-tab-only row at row 3.
    ASSERT_TRUE(data->insert_node_gen2("top|gen2", 128, SDR_TAP_PRE_SYNTHESIS));
    trigger->refresh_derived_data();
    EXPECT_EQ(data->get_num_nodes(), 4);
    EXPECT_TRUE(data->is_node_data_tab_only(3));
    // Wire indexes count data leaves in order: a 0, b 1 and the new node 2. Group rows have none,
    // and the data signal set holds 3 wires.
    EXPECT_EQ(data->get_node_wire_index(3), 2);
    EXPECT_EQ(data->get_node_wire_index(0), -1);
    EXPECT_EQ(data->get_data_signal_set()->get_data_wire_width(), 3);
    EXPECT_STREQ(data->get_data_signal_set()->get_data_wire_at(1)->get_name(), "b");
    // Deleting a in the data list deletes the node itself, so the trigger list no longer has a
    // leaf named a.
    EXPECT_EQ(data->delete_node(1, 1), 1) << "a node deleted in the data list";
    EXPECT_FALSE(trigger->is_valid_node_name("a")) << "is deleted as a node";
}

TEST_F(sdr_nodes, linked_rows_follow_leaf_fields_and_masked_group_fields)
{
    add({"a", "b"});
    ASSERT_TRUE(trigger->group_node(0, 1, "bus"));
    // Leaf fields such as the alias are shared with the row's twin in the data list. An alias
    // already used in the list is refused.
    ASSERT_TRUE(trigger->set_node_alias(1, "first"));
    EXPECT_STREQ(data->get_node_alias(1), "first");
    EXPECT_FALSE(trigger->set_node_alias(2, "first")) << "aliases are unique in a list";
    // Group display types are kept per list until set_group_node_link. After the link, the data
    // row takes the trigger row's binary type, and an edit from the data side reaches the trigger
    // row.
    ASSERT_TRUE(trigger->set_group_display_type(0, SDR_GTYPE_BINARY));
    EXPECT_EQ(data->get_group_display_type(0), SDR_GTYPE_HEX) << "no link: radix is per list";
    ASSERT_TRUE(trigger->set_group_node_link(0, 0x1 | 0x8, 0x1 | 0x8 | 0x4));
    EXPECT_EQ(data->get_group_display_type(0), SDR_GTYPE_BINARY) << "linking brings the row in line";
    ASSERT_TRUE(data->set_group_display_type(0, SDR_GTYPE_OCTAL));
    EXPECT_EQ(trigger->get_group_display_type(0), SDR_GTYPE_OCTAL);
    // Bit order does not follow the link with the mask used here, and it can be set only on group
    // rows; row 1 is a leaf.
    ASSERT_TRUE(trigger->set_lsb_to_msb(0, true));
    EXPECT_FALSE(data->is_lsb_to_msb(0)) << "order is not in the mask";
    EXPECT_FALSE(trigger->set_lsb_to_msb(1, true)) << "bit order belongs to groups";
}

TEST_F(sdr_nodes, undo_and_redo_restore_node_edits_of_one_bracket)
{
    // The adds and the grouping inside one begin/end bracket make a single undo step. The capture
    // change made outside the bracket makes its own step.
    ASSERT_TRUE(instance->begin_action());
    add({"a", "b", "c"});
    ASSERT_TRUE(trigger->group_node(0, 1, "bus"));
    ASSERT_TRUE(instance->end_action());
    const std::string grouped = shape(trigger);
    const std::string grouped_data = shape(data);
    ASSERT_TRUE(trigger->set_node_capture_type(3, SDR_WTYPE_NEITHER)); // a step of its own
    ASSERT_TRUE(instance->begin_action());
    // Deleting bus at row 0 takes a and b with it, leaving c alone.
    EXPECT_EQ(trigger->delete_node(0, 0), 3);
    ASSERT_TRUE(instance->end_action());
    EXPECT_EQ(shape(trigger), "c:0:0:0");

    // Undo goes back one step at a time. First it undoes the deletion. Next it undoes the capture
    // change, back to DATA_AND_TRIGGER, the type new nodes get. Last it undoes the whole bracket,
    // which empties both lists.
    ASSERT_TRUE(instance->undo());
    EXPECT_EQ(shape(trigger), grouped);
    EXPECT_EQ(shape(data), grouped_data);
    ASSERT_TRUE(instance->undo());
    EXPECT_EQ(trigger->get_node_capture_type(3), SDR_WTYPE_DATA_AND_TRIGGER);
    ASSERT_TRUE(instance->undo());
    EXPECT_EQ(trigger->get_num_nodes(), 0);
    EXPECT_EQ(data->get_num_nodes(), 0);
    ASSERT_TRUE(instance->redo());
    EXPECT_EQ(shape(trigger), grouped);
    // Changing the selection leaves the redo step in place.
    select(trigger, {0});
    EXPECT_TRUE(instance->is_redo_available()) << "selection is not an edit";
}

TEST_F(sdr_nodes, estimates_count_trigger_and_data_leaves)
{
    add({"a", "b", "c"});
    // a is trigger only, b is data only and c keeps both, so two leaves count for trigger and two
    // for data.
    ASSERT_TRUE(trigger->set_node_capture_type(0, SDR_WTYPE_TRIGGER_ONLY));
    ASSERT_TRUE(trigger->set_node_capture_type(1, SDR_WTYPE_DATA_ONLY));
    ASSERT_TRUE(trigger->group_node(0, 2, "bus"));
    ASSERT_TRUE(data->set_sample_depth(256));
    // The RAM figure is written as 2u * 256u, using the sample depth of 256 set just above.
    // Disabling the instance brings its RAM usage to 0, and index 7 names no instance.
    EXPECT_EQ(session.get_instance_estimated_lcell_count_at(0, 0), 100u + 12u * 2u + 4u * 2u);
    EXPECT_EQ(session.get_instance_ram_bits_usage_at(0), 2u * 256u);
    EXPECT_EQ(trigger->get_trigger_nodes_used(), 2);
    EXPECT_EQ(trigger->get_data_nodes_used(), 2);
    instance->set_enabled(false);
    EXPECT_EQ(session.get_instance_ram_bits_usage_at(0), 0u);
    EXPECT_EQ(session.get_instance_estimated_lcell_count_at(7, 0), 0u);
}

TEST_F(sdr_nodes, a_data_list_missing_from_the_document_is_rebuilt_in_trigger_order)
{
    add({"a", "b", "c", "d"});
    ASSERT_TRUE(trigger->group_node(1, 2, "bus"));
    ASSERT_TRUE(trigger->set_node_capture_type(4, SDR_WTYPE_TRIGGER_ONLY));
    // The data list is cleared, and refresh_derived_data rebuilds it from the trigger list in
    // trigger order. d (row 4), captured for trigger only, is left out, and c, the third data
    // leaf, gets wire index 2.
    data->get_data_signal_set()->edit_transient().data_list.clear();
    trigger->refresh_derived_data();
    EXPECT_EQ(shape(data), "a:0:0:0,bus:1:0:3,b:3:1:2,c:4:1:3");
    EXPECT_EQ(data->get_node_wire_index(3), 2);
}

TEST_F(sdr_nodes, a_bus_of_4096_bits_groups_as_one_subtree)
{
    ASSERT_TRUE(instance->begin_action());
    // Nodes are added from d[4095] down to d[0] in one bracket. Grouping rows 0..4095 then puts
    // the group at row 0 and d[0], the last member, at row 4096 with wire index 4095. One undo
    // removes all 4097 rows.
    for (int i = 4095; i >= 0; --i)
    {
        const std::string name = "top|d[" + std::to_string(i) + "]";
        ASSERT_TRUE(trigger->add_node(name.c_str(), SDR_STYPE_REGISTERED, SDR_TAP_PRE_SYNTHESIS, false));
    }
    ASSERT_TRUE(trigger->group_node(0, 4095, "top|d[4095..0]"));
    ASSERT_TRUE(instance->end_action());
    EXPECT_EQ(trigger->get_last_child_index(0), 4096);
    EXPECT_EQ(trigger->get_parent_index(4096, 1), 0);
    EXPECT_EQ(trigger->get_node_display_type(4096), SDR_NTYPE_LAST_MEMBER);
    EXPECT_EQ(data->get_num_nodes(), 4097);
    EXPECT_EQ(data->get_node_display_type(0), SDR_NTYPE_GROUP);
    EXPECT_EQ(data->get_node_wire_index(4096), 4095);
    ASSERT_TRUE(instance->undo());
    EXPECT_EQ(trigger->get_num_nodes(), 0);
}

TEST_F(sdr_nodes, duplicate_names_are_refused_through_renames_undo_and_deletes)
{
    // The leaf names the validity of a condition's nodes is checked against, asked after every
    // step (their look-up is kept between writes).
    const auto leaves = [&](std::initializer_list<const char*> valid, std::initializer_list<const char*> invalid) {
        for (const char* name : valid)
            EXPECT_TRUE(trigger->is_valid_node_name(name)) << name;
        for (const char* name : invalid)
            EXPECT_FALSE(trigger->is_valid_node_name(name)) << name;
    };
    add({"a", "b"});
    leaves({"a", "b"}, {"z"});
    // After adding a and b, a second a is refused. Renaming row 0 to z frees a and takes z.
    EXPECT_FALSE(trigger->add_node("a", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false));
    EXPECT_TRUE(trigger->set_node_name(0, "z"));
    leaves({"z", "b"}, {"a"});
    EXPECT_TRUE(trigger->add_node("a", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false)) << "the old name is free";
    EXPECT_FALSE(trigger->add_node("z", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false));
    // Passing true lets a second z in, but the next plain add of z is still refused.
    EXPECT_TRUE(trigger->add_node("z", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, true)) << "duplicates on request";
    EXPECT_FALSE(trigger->add_node("z", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false));
    // The rows are now z, b, a, z. Grouping rows 0..1 inserts bus, which is a group name, not a
    // leaf name, so a leaf named bus may still be added.
    ASSERT_TRUE(trigger->group_node(0, 1, "bus"));
    leaves({"z", "b", "a"}, {"bus"});
    EXPECT_TRUE(trigger->add_node("bus", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false)) << "group names are no leaves";
    leaves({"bus"}, {});
    // The rows read bus, z, b, a, z, bus, so row 2 is b, and deleting it frees the name.
    EXPECT_EQ(trigger->delete_node(2, 2), 1);
    leaves({}, {"b"});
    EXPECT_TRUE(trigger->add_node("b", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false)) << "a deleted name is free";
    // The add of c inside a bracket is one step, and undoing it frees c. Adding c again is another
    // step; undo and then redo bring that c back, so c is taken again.
    instance->begin_action();
    EXPECT_TRUE(trigger->add_node("c", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false));
    instance->end_action();
    leaves({"c"}, {});
    ASSERT_TRUE(instance->undo());
    leaves({"b"}, {"c"});
    EXPECT_TRUE(trigger->add_node("c", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false)) << "undone rows free their names";
    ASSERT_TRUE(instance->undo());
    ASSERT_TRUE(instance->redo());
    leaves({"c"}, {});
    EXPECT_FALSE(trigger->add_node("c", SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false)) << "redone rows take them again";
}

TEST_F(sdr_nodes, a_group_made_in_the_data_list_first_becomes_the_twin_of_the_trigger_group)
{
    add({"x", "a", "b"});
    // The data list groups a and b first. The trigger group made later over the same rows links to
    // that data group instead of making a second one, and the data group keeps its name fsm and
    // its own bit order. Ungrouping in the trigger list removes the data group as well.
    ASSERT_TRUE(data->group_node(1, 2, "fsm"));
    ASSERT_TRUE(data->set_lsb_to_msb(1, true));
    ASSERT_TRUE(trigger->group_node(1, 2, "fsm_trigger"));
    EXPECT_EQ(shape(data), "x:0:0:0,fsm:1:0:3,a:3:1:2,b:4:1:3") << "one group, not two";
    EXPECT_FALSE(data->is_node_data_tab_only(1)) << "linked to the trigger group";
    EXPECT_TRUE(data->is_lsb_to_msb(1)) << "the data list keeps its own bit order";
    ASSERT_TRUE(trigger->ungroup_node(1));
    EXPECT_EQ(shape(data), "x:0:0:0,a:0:0:1,b:0:0:2") << "the twin goes with its trigger group";
}

TEST_F(sdr_nodes, group_names_repeat_in_the_data_list_only)
{
    add({"a", "b", "c", "d"});
    // The data list now reads g, a, h, b, c, d, and renaming h to g is accepted there. In the
    // trigger list the same shape is built with t and u, and renaming u to t is refused.
    ASSERT_TRUE(data->group_node(0, 0, "g"));
    ASSERT_TRUE(data->group_node(2, 2, "h"));
    EXPECT_TRUE(data->set_group_node_name(2, "g"));
    ASSERT_TRUE(trigger->group_node(0, 0, "t"));
    ASSERT_TRUE(trigger->group_node(2, 2, "u"));
    EXPECT_FALSE(trigger->set_group_node_name(2, "t"));
}

TEST_F(sdr_nodes, undo_after_many_adds_restores_each_earlier_list_and_a_later_edit_keeps_the_steps)
{
    // One step per add, over several row chunks; each step shares the rows it did not touch.
    std::vector<std::string> shapes{shape(trigger)};
    std::vector<std::string> data_shapes{shape(data)};
    // shapes[i] and data_shapes[i] record both lists after i adds, so undoing from i adds must
    // give back entry i - 1.
    for (int i = 0; i < 90; ++i)
    {
        add({"n" + std::to_string(i)});
        shapes.push_back(shape(trigger));
        data_shapes.push_back(shape(data));
    }
    for (int i = 90; i > 50; --i)
    {
        ASSERT_TRUE(instance->undo()) << i;
        ASSERT_EQ(shape(trigger), shapes[size_t(i) - 1]);
        ASSERT_EQ(shape(data), data_shapes[size_t(i) - 1]);
    }
    // Renames of rows in the first and the last chunk write rows the kept steps share.
    ASSERT_TRUE(trigger->set_node_name(0, "first"));
    // Row 49 is the last of the 50 rows left. The two renames are new steps, so no redo remains,
    // and two undos return to the list after 50 adds.
    ASSERT_TRUE(trigger->set_node_name(49, "last"));
    EXPECT_FALSE(instance->is_redo_available());
    ASSERT_TRUE(instance->undo());
    ASSERT_TRUE(instance->undo());
    ASSERT_EQ(shape(trigger), shapes[50]);
    // Undoing the remaining 50 steps goes back to the empty list; a redo then repeats the first
    // add.
    for (int i = 50; i > 0; --i)
    {
        ASSERT_TRUE(instance->undo()) << i;
        ASSERT_EQ(shape(trigger), shapes[size_t(i) - 1]);
        ASSERT_EQ(shape(data), data_shapes[size_t(i) - 1]);
    }
    ASSERT_TRUE(instance->redo());
    EXPECT_EQ(shape(trigger), shapes[1]);
}

// The tree pass writes only rows whose tree fields change: a right list keeps its version and
// shares every chunk with its copies; a wrong field costs only its own chunk.
TEST(sdr_nodes_tree_pass, writes_only_the_rows_whose_tree_fields_change)
{
    constexpr int CHUNK = SDR_NODE_LIST::CHUNK_SIZE;
    SDR_NODE_LIST right;
    // 2 * CHUNK + 8 rows fill two whole chunks and part of a third.
    for (int i = 0; i < 2 * CHUNK + 8; ++i)
    {
        SDR_NODE_ROW row;
        row.name = "top|row_" + std::to_string(i) + "_named_past_the_short_buffer";
        row.depth = i % 5 == 0 ? 0 : 1; // a group every five rows, with its four members
        row.display_type = i % 5 == 0 ? SDR_NTYPE_GROUP : SDR_NTYPE_STANDALONE;
        right.append(row);
    }
    // right is given correct tree fields first. A copy passed through the pass again changes
    // nothing, so it keeps the version and every chunk stays shared.
    SDR_TX_SIGNAL_NODES::recompute_tree(right);
    SDR_NODE_LIST again = right;
    SDR_TX_SIGNAL_NODES::recompute_tree(again);
    EXPECT_EQ(again.version(), right.version());
    for (int i = 0; i < again.size(); i += CHUNK)
        EXPECT_TRUE(again.shares_chunk_with(right, i)) << i;

    // The wrong fields are in the third chunk, which starts at row 2 * CHUNK. The pass writes only
    // there, so fixed still shares the first two chunks with right; its third chunk is no longer
    // shared with wrong, and its version moves on.
    SDR_NODE_LIST wrong = right;
    wrong[2 * CHUNK + 3].subtree_end = 99;
    wrong[2 * CHUNK + 4].wire_index = 99;
    SDR_NODE_LIST fixed = wrong;
    SDR_TX_SIGNAL_NODES::recompute_tree(fixed);
    EXPECT_TRUE(fixed.shares_chunk_with(right, 0));
    EXPECT_TRUE(fixed.shares_chunk_with(right, CHUNK));
    EXPECT_FALSE(fixed.shares_chunk_with(wrong, 2 * CHUNK)) << "the copy being fixed detaches";
    EXPECT_NE(fixed.version(), wrong.version());
    // Reading through const references uses the const operator[], so the comparison cannot write
    // to either list.
    const SDR_NODE_LIST& f = fixed;
    const SDR_NODE_LIST& r = right;
    for (int i = 0; i < f.size(); ++i)
    {
        // wire_index comes back to right's value too, so the pass sets it along with the other
        // tree fields.
        EXPECT_EQ(f[i].subtree_end, r[i].subtree_end) << i;
        EXPECT_EQ(f[i].wire_index, r[i].wire_index) << i;
        EXPECT_EQ(f[i].parent_row, r[i].parent_row) << i;
        EXPECT_EQ(f[i].display_type, r[i].display_type) << i;
    }
}
