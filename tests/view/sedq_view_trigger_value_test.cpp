// The commands that set a whole bus's trigger through a dialog: Insert Value on the selected
// buses of one width, and the comparison of the first selected bus.
#include "sedq_trigger_edit_test_support.h"

#include "host/standin/qui_control.h"
#include "sedq/model/sedq_edit_scope.h"
#include "sedq/view/sedq_comparison_widgets.h"
#include "sedq/view/sedq_edit.h"
#include "sedq/view/sedq_trigger_compare_dlg.h"
#include "sedq/view/sedq_trigger_value_dlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

namespace
{
// Rows 0..8 bus "a" (8 bits, unsigned), 9..17 bus "b" (8 bits, hexadecimal), 18..22 bus "c"
// (4 bits); two levels.
constexpr int A = 0;
constexpr int B = 9;
constexpr int C = 18;

// Builds three buses on the first instance's active trigger and gives bus b the level-1 pattern
// 00010010. That pattern is what Insert Value later shows as hexadecimal 12.
void three_buses(SDR_DATA_SESSION& s)
{
    SDR_DATA_TRIGGER* trigger = s.m_instances[0]->get_active_trigger();
    standin::sdr::set_levels(trigger, 2);
    add_bus(trigger, "a", 8, SDR_GTYPE_UNSIGNED);
    add_bus(trigger, "b", 8, SDR_GTYPE_HEX);
    add_bus(trigger, "c", 4, SDR_GTYPE_HEX);
    set_member_pattern(trigger, B, "00010010", 1);
}

SDR_DATA_GROUP_DISPLAY_TYPE radix_of(SEDQ_TX_MANAGER* tx, int node)
{
    // Starts as SDR_GTYPE_INVALID and keeps that value if the getter does not set it. The getter's
    // own return value is not checked.
    SDR_DATA_GROUP_DISPLAY_TYPE type = SDR_GTYPE_INVALID;
    tx->get_node_group_display_type(node, &type);
    return type;
}
} // namespace

class trigger_value_test : public trigger_edit_test
{
protected:
    // Selects the rows, then opens the condition menu on the last of them at `level`.
    void select_at_level(std::initializer_list<int> nodes, int level)
    {
        // Clears any earlier selection first, so that only the listed nodes are selected.
        view()->select_all_items(false);
        for (int node : nodes)
            tx()->set_node_selection_status(node, true);
        // The menu opens on the last listed node. The level it opens at is the level the trigger
        // commands then read and write.
        right_click_trigger_cell(*(nodes.end() - 1), level);
    }

    // Insert Value with `act` run on its dialog; false when no dialog showed.
    bool insert_value(std::function<void(SEDQ_TRIGGER_VALUE_DLG*)> act)
    {
        bool shown = false;
        // The handler is registered before the command runs, so it is in place when the dialog
        // opens. If the command refuses, `shown` stays false.
        on_next_dialog<SEDQ_TRIGGER_VALUE_DLG>(
            [&](SEDQ_TRIGGER_VALUE_DLG* dialog)
            {
                shown = true;
                act(dialog);
            });
        view()->on_insert_trigger_value();
        return shown;
    }

    // A click on the bus's value cell at level 0 (through the window system, as the pointer
    // gives it) opens its editor; the text is typed over what it shows and Return commits it.
    void type_into_cell(int bus, const char* text)
    {
        // Events go to the window handle so that they pass through the window system the way
        // pointer input does. For that reason the cell centre is mapped from view coordinates into
        // the top-level window's coordinates.
        QWindow* window = frame()->window()->windowHandle();
        const QPoint cell = view()->mapTo(frame()->window(), inner_cell(bus + 3, 12).center());
        QTest::mouseMove(window, cell);
        // The I-beam cursor on hover shows that the cell is treated as editable before the click
        // is sent.
        ASSERT_EQ(view()->cursor().shape(), Qt::IBeamCursor) << "the bus value is editable";
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cell);
        QWidget* edit = QApplication::focusWidget();
        ASSERT_TRUE(edit != nullptr && edit == view()->get_edit()) << "the editor has the keyboard";
        // Ctrl+A selects the text already shown, so the typed characters replace it instead of
        // being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Insert Value chosen from the bus cell's menu at level 0; the text is typed into the
    // dialog's value over what it shows, and OK clicked.
    void insert_value_from_the_menu(int bus, const char* text)
    {
        select_at_level({bus}, 0);
        bool shown = false;
        // This handler types and clicks like a user, unlike the direct setText and on_ok_button
        // calls used in the other tests.
        on_next_dialog<SEDQ_TRIGGER_VALUE_DLG>(
            [&](SEDQ_TRIGGER_VALUE_DLG* dialog)
            {
                shown = true;
                QTest::keyClick(dialog->get_value_edit(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(dialog->get_value_edit(), text);
                QTest::mouseClick(dialog->get_ok_button(), Qt::LeftButton);
            });
        // The action is looked up before the menu opens, so the callback can check that the menu
        // really holds it and that it is enabled before clicking its centre.
        QAction* entry = action(AFCQ_SEDQ_INSERT_TRIGGER_VALUE_ACTION);
        right_click_trigger_cell(bus, 0,
                                 [entry](QMenu* menu)
                                 {
                                     ASSERT_TRUE(menu->actions().contains(entry) && entry->isEnabled());
                                     QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                                       menu->actionGeometry(entry).center());
                                 });
        EXPECT_TRUE(shown) << "the dialog opened";
    }
};

// ---- insert value --------------------------------------------------------------------------------

TEST_F(trigger_value_test, insert_value_sets_every_selected_bus_in_the_radix_of_the_last_one)
{
    open(write_document(three_buses));
    // Buses a and b are both 8 bits wide. Bus b, listed last, supplies the radix and the shown
    // value.
    select_at_level({A, B}, 1);
    ASSERT_TRUE(view()->on_update_insert_trigger_value());
    hint_log log(tx());
    ASSERT_TRUE(insert_value(
        [](SEDQ_TRIGGER_VALUE_DLG* dialog)
        {
            EXPECT_EQ(dialog->windowTitle(), "Insert Value");
            EXPECT_EQ(dialog->get_width(), 8);
            EXPECT_EQ(dialog->get_display_type(), SDR_GTYPE_HEX) << "bus b, the last selected";
            EXPECT_EQ(dialog->get_value(), "12") << "bus b's pattern at the menu's level";
            // A5 is 10100101. It is written to both buses at level 1 only, and both buses take b's
            // hexadecimal radix.
            dialog->get_value_edit()->setText("A5");
            dialog->on_ok_button();
        }));
    EXPECT_EQ(member_pattern(A, 8, 1), "10100101");
    EXPECT_EQ(member_pattern(B, 8, 1), "10100101");
    EXPECT_EQ(member_pattern(A, 8, 0), "XXXXXXXX") << "the other level";
    EXPECT_EQ(radix_of(tx(), A), SDR_GTYPE_HEX);
    EXPECT_EQ(radix_of(tx(), B), SDR_GTYPE_HEX);
    // Lets queued work run before the log is checked for the redraw hint.
    settle();
    EXPECT_TRUE(log.saw(0x20000001u));
    // A single undo restores both a's pattern and its unsigned radix, so the value and the radix
    // change are one step.
    tx()->on_edit_undo();
    EXPECT_EQ(member_pattern(A, 8, 1), "XXXXXXXX") << "one undo step";
    EXPECT_EQ(radix_of(tx(), A), SDR_GTYPE_UNSIGNED);
}

TEST_F(trigger_value_test, a_plug_in_bus_as_the_reference_leaves_every_bus_its_own_radix)
{
    open(write_document(three_buses));
    {
        // The scope closes at the end of the block, so the plug-in radix is set before anything is
        // selected.
        const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_SKIP_COMPILATION_CHECK);
        ASSERT_TRUE(tx()->set_node_group_display_type(B, SDR_GTYPE_PLUGIN));
    }
    select_at_level({A, B}, 0);
    ASSERT_TRUE(insert_value(
        [](SEDQ_TRIGGER_VALUE_DLG* dialog)
        {
            // The dialog is switched to hexadecimal to type the value. 3C is 00111100, and it
            // reaches both buses.
            dialog->get_radix_combo()->setCurrentIndex(0);
            dialog->get_value_edit()->setText("3C");
            dialog->on_ok_button();
        }));
    EXPECT_EQ(member_pattern(A, 8), "00111100");
    EXPECT_EQ(member_pattern(B, 8), "00111100");
    EXPECT_EQ(radix_of(tx(), A), SDR_GTYPE_UNSIGNED) << "no plug-in record for a bus without a plug-in";
    EXPECT_EQ(radix_of(tx(), B), SDR_GTYPE_PLUGIN);
}

TEST_F(trigger_value_test, buses_of_different_widths_take_no_value)
{
    open(write_document(three_buses));
    // Bus c is 4 bits wide against a and b at 8 bits, so the command is disabled and no dialog
    // opens.
    select_at_level({A, B, C}, 0);
    EXPECT_FALSE(view()->on_update_insert_trigger_value());
    EXPECT_FALSE(insert_value([](SEDQ_TRIGGER_VALUE_DLG*) {}));
    select_at_level({C}, 0);
    // Row C + 1 is a member of bus c. Selecting it together with c counts as one width, so the
    // command stays enabled.
    tx()->set_node_selection_status(C + 1, true);
    EXPECT_TRUE(view()->on_update_insert_trigger_value()) << "a member beside its bus";
    view()->select_all_items(false);
    // With nothing selected, the command is disabled.
    EXPECT_FALSE(view()->on_update_insert_trigger_value());
    EXPECT_TRUE(standin::qui::unanswered_dialogs().empty());
}

TEST_F(trigger_value_test, a_mnemonic_symbol_and_the_value_are_one_edit_and_the_table_stays_shown)
{
    open(write_document(three_buses));
    // The table starts with one entry, "idle". The second entry checked below can only come from
    // the dialog.
    add_table("codes", 8, {{"idle", "00000000"}});
    {
        const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_SKIP_COMPILATION_CHECK);
        // Bus b, the last selected, shows through the table "codes". Afterwards both buses take
        // that display and that table.
        tx()->set_node_group_display_type(B, SDR_GTYPE_MNEMONICS);
        tx()->set_node_mnemonics_table_name(B, "codes");
    }
    select_at_level({A, B}, 0);
    ASSERT_TRUE(insert_value(
        [](SEDQ_TRIGGER_VALUE_DLG* dialog)
        {
            dialog->get_value_edit()->setText("5");
            dialog->get_mnemonic_edit()->setText("five");
            dialog->on_ok_button();
        }));
    const SDR_DATA_MNEMONICS_TABLE* table =
        tx()->get_tx_session()->get_data_session()->get_mnemonics()->find_table("codes");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->get_num_entries(), 2);
    EXPECT_STREQ(table->get_value("five"), "00000101");
    for (int bus : {A, B})
    {
        QString name;
        EXPECT_EQ(radix_of(tx(), bus), SDR_GTYPE_MNEMONICS) << bus;
        EXPECT_TRUE(tx()->get_node_mnemonics_table_name(bus, &name, nullptr)) << bus;
        EXPECT_EQ(name, "codes") << bus;
        EXPECT_EQ(member_pattern(bus, 8), "00000101") << bus;
    }
    // A single undo drops the new table entry and clears the pattern together.
    tx()->on_edit_undo();
    EXPECT_EQ(table->get_num_entries(), 1) << "the symbol goes with the value";
    EXPECT_EQ(member_pattern(A, 8), "XXXXXXXX");
}

TEST_F(trigger_value_test, a_least_significant_first_bus_shows_and_takes_its_value_most_significant_first)
{
    open(write_document(
        [](SDR_DATA_SESSION& s)
        {
            three_buses(s);
            // Bus b stores its least significant bit in its first member. A level-0 pattern of
            // 10000000 therefore means the value 1.
            trigger_of(s)->edit_transient().trigger_list[B].lsb_to_msb = true;
            set_member_pattern(trigger_of(s), B, "10000000", 0);
        }));
    select_at_level({B}, 0);
    ASSERT_TRUE(insert_value(
        [](SEDQ_TRIGGER_VALUE_DLG* dialog)
        {
            EXPECT_EQ(dialog->get_value(), "01") << "the first member is the least significant bit";
            // 80 is read most significant first as 10000000. It is stored reversed in member
            // order, as 00000001.
            dialog->get_value_edit()->setText("80");
            dialog->on_ok_button();
        }));
    EXPECT_EQ(member_pattern(B, 8), "00000001");
}

// A value typed wider than its bus is cut as the radix reads it: the magnitude of "-20" (10100)
// keeps its first four symbols (1010); two's complement then inverts them and adds one (0110) and
// sets the first symbol: 1110. Two's complement gave 1011 from a five-symbol result. The same
// from the trigger cell, typed in place, and from Insert Value on the cell's menu.
TEST_F(trigger_value_test, a_value_wider_than_its_bus_is_cut_to_the_width_where_it_is_typed)
{
    constexpr int BUS = 0;
    // A single 4-bit bus in the default radix. Each row sets the radix it needs.
    open(write_document([](SDR_DATA_SESSION& s) { add_bus(trigger_of(s), "c", 4); }));
    // The view is given focus so that the keys typed into the cell reach its editor.
    focus_view();
    const struct
    {
        const char* name;
        SDR_DATA_GROUP_DISPLAY_TYPE radix;
        const char* typed;
        const char* pattern;
    } rows[] = {{"two's complement, cut", SDR_GTYPE_TWOS_COMPLEMENT, "-20", "1110"},
                {"signed magnitude, cut", SDR_GTYPE_SIGNED_MAGNITUDE, "-20", "1010"},
                {"two's complement, narrower", SDR_GTYPE_TWOS_COMPLEMENT, "-3", "1101"}};
    for (const auto& row : rows)
        for (const bool in_cell : {true, false})
        {
            SCOPED_TRACE(std::string(row.name) + (in_cell ? ", in the cell" : ", Insert Value"));
            {
                const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_SKIP_COMPILATION_CHECK);
                ASSERT_TRUE(tx()->set_node_group_display_type(BUS, row.radix));
            }
            // Each pass starts from XXXX, so every pattern checked is the one written in that
            // pass.
            set_conditions(BUS, "XXXX");
            // Lets the table redraw before the pointer looks for the cell, and lets the typed edit
            // commit before the pattern is read.
            settle();
            if (in_cell)
                type_into_cell(BUS, row.typed);
            else
                insert_value_from_the_menu(BUS, row.typed);
            settle();
            EXPECT_EQ(member_pattern(BUS, 4), row.pattern);
        }
}

// ---- comparison ----------------------------------------------------------------------------------

TEST_F(trigger_value_test, the_comparison_dialog_sets_the_first_selected_bus_and_redraws_the_table)
{
    open(write_document(three_buses));
    // Bus c is selected before bus a, yet the dialog works on a. "First" here means first in row
    // order.
    select_at_level({C, A}, 1);
    hint_log log(tx());
    bool shown = false;
    on_next_dialog<SEDQ_TRIGGER_COMPARE_DLG>(
        [&](SEDQ_TRIGGER_COMPARE_DLG* dialog)
        {
            shown = true;
            // Eight members give a largest value of 2^8 - 1 = 255.
            EXPECT_EQ(dialog->get_max(), 255) << "bus a, the first selected: 8 trigger-enabled members";
            EXPECT_EQ(dialog->get_type_combo()->currentIndex(), 1) << "the stored comparison is an interval";
            SEDQ_INTERVAL_COMPARISON_WIDGET* page = dialog->get_interval_page();
            // Exclusive bounds are stored as strict operands: greater than 3 and less than 200.
            // They are set at level 1, where the menu opened.
            page->get_lb_exclusive()->setChecked(true);
            page->get_ub_exclusive()->setChecked(true);
            page->get_lb_edit()->setText("3");
            page->get_ub_edit()->setText("200");
            dialog->on_ok_button();
        });
    view()->on_comparison_trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(tx()->is_comparison_enabled(A, 1, -1));
    EXPECT_EQ(tx()->get_comparison_operand(A, 1, 1, -1), SDR_CTYPE_COMPARE_GREATER_THAN);
    EXPECT_EQ(tx()->get_comparison_operand(A, 1, 2, -1), SDR_CTYPE_COMPARE_LESS_THAN);
    EXPECT_EQ(tx()->get_comparison_value(A, 1, 1, -1), 3);
    EXPECT_EQ(tx()->get_comparison_value(A, 1, 2, -1), 200);
    // Bus c, also selected, gets no comparison.
    EXPECT_FALSE(tx()->is_comparison_enabled(C, 1, -1));
    settle();
    EXPECT_TRUE(log.saw(0x20000001u)) << "the table shows the new comparison";
}

TEST_F(trigger_value_test, a_cancelled_comparison_changes_nothing)
{
    open(write_document(three_buses));
    select_at_level({A}, 0);
    on_next_dialog<SEDQ_TRIGGER_COMPARE_DLG>(
        [](SEDQ_TRIGGER_COMPARE_DLG* dialog)
        {
            // The typed upper bound is thrown away on cancel. The stored upper value stays 0 and
            // the comparison stays off.
            dialog->get_interval_page()->get_ub_edit()->setText("9");
            dialog->on_cancel_button();
        });
    view()->on_comparison_trigger();
    EXPECT_FALSE(tx()->is_comparison_enabled(A, 0, -1));
    EXPECT_EQ(tx()->get_comparison_value(A, 0, 2, -1), 0);
}

TEST_F(trigger_value_test, a_comparison_needs_a_selected_bus_with_trigger_inputs)
{
    open(write_document(
        [](SDR_DATA_SESSION& s)
        {
            SDR_DATA_TRIGGER* trigger = trigger_of(s);
            add_leaves(trigger, {"top|d0", "top|d1"}, SDR_WTYPE_DATA_ONLY);
            standin::sdr::add_group(trigger, 0, 1, "data_only", SDR_GTYPE_HEX);
            add_leaves(trigger, {"top|x"});
        }));
    view()->select_all_items(false);
    // Each of the two calls below records one internal error, in the order listed, and neither
    // opens a dialog.
    tx()->set_node_selection_status(3, true);
    view()->on_comparison_trigger();
    tx()->set_node_selection_status(0, true);
    view()->on_comparison_trigger();
    EXPECT_EQ(internal_errors(), (std::vector<std::string>{"item_index < this->m_tx_manager->get_node_count()",
                                                           "bus_width > 0"}));
    EXPECT_TRUE(standin::qui::unanswered_dialogs().empty()) << "no dialog opened";
}
