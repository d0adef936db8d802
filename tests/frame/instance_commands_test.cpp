// The instance commands of the instance manager: add, delete (asked, refused while acquiring),
// rename in place, the power-up trigger on and off, duplicating a trigger, the current
// instance by double click or tab, and the status help.
#include "instance_widget_test_support.h"

#include "host/standin/thr_control.h"
#include "sedq/frame/sedq_current_instance.h"
#include "sedq/frame/sedq_instance_tabs.h"

#include <QLineEdit>
#include <QSplitter>

namespace
{
using instance_widget_test::probe;

class instance_commands_test : public instance_widget_test::instance_widget_fixture
{
protected:
    // Collects the column-0 text of each model row, top to bottom, so a test can compare the whole
    // list of names in one assertion; with no rows it returns an empty list.
    QStringList names() const
    {
        QStringList list;
        for (int row = 0; row < model()->rowCount(); ++row)
            list << text(row, 0);
        return list;
    }

    // The condition of the "flag" row (row 9) on level 0 in one copy of an instance's trigger.
    SDR_DATA_TRIGGER_CONDITION& flag_condition(int instance, int copy) const
    {
        // Returns a reference into the instance's active trigger through edit_transient(), so a
        // test can set the condition directly and read back what Duplicate wrote; row 9 and level
        // 0 are fixed, and instance must index an existing entry of m_instances.
        return data()
            ->m_instances[size_t(instance)]
            ->get_active_trigger()
            ->edit_transient()
            .trigger_list[9]
            .patterns[copy]
            .conditions[0];
    }

    static bool same_icon(const QIcon& a, int id)
    {
        // QIcon has no value equality, so both icons are rendered at 16x16 and their images
        // compared pixel for pixel; id is cast to AFCQ_ICON_ENUM as given.
        return a.pixmap(16, 16).toImage() == afcq_get_icon(AFCQ_ICON_ENUM(id)).pixmap(16, 16).toImage();
    }
};

TEST_F(instance_commands_test, add_appends_an_instance_that_becomes_current)
{
    open({{"alpha"}});
    press(ACTION_ADD);
    ASSERT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(tx()->get_num_instances(), 2);
    // The new row 1 and the old row 0 must end with the two different icon ids these tests use for
    // the current and the other rows.
    EXPECT_TRUE(same_icon(icon(1), 275));
    EXPECT_TRUE(same_icon(icon(0), 274));
}

// Add Instance and its Undo build every page again. A page built while View > Hierarchy and View
// > Data Log are unchecked shows its Data/Setup tabs down to its bottom edge, with no room left
// where the closed panes were; a page with one of them open keeps their row.
TEST_F(instance_commands_test, pages_built_with_the_lower_panes_closed_give_their_room_to_the_tabs)
{
    // Each case names itself, lists the View menu entries to uncheck, and lists the commands
    // pressed after them in order.
    const struct
    {
        const char* name;
        std::vector<int> unchecked;
        std::vector<int> commands;
    } rows[] = {
        {"both closed, Add Instance",
         {AFCQ_SEDQ_HIERARCHY_PANE_ACTION, AFCQ_SEDQ_LOG_PANE_ACTION},
         {ACTION_ADD}},
        {"both closed, Add Instance undone",
         {AFCQ_SEDQ_HIERARCHY_PANE_ACTION, AFCQ_SEDQ_LOG_PANE_ACTION},
         {ACTION_ADD, AFCQ_EDIT_UNDO_ACTION}},
        {"the hierarchy closed, Add Instance", {AFCQ_SEDQ_HIERARCHY_PANE_ACTION}, {ACTION_ADD}},
    };
    for (const auto& row : rows)
    {
        open({{"alpha"}, {"beta"}});
        // The View menu's aboutToShow is emitted first, as opening the menu would, so its pane
        // actions are updated before they are triggered.
        emit m_frame->get_menu_record()->view_menu->aboutToShow();
        for (int entry : row.unchecked)
            action_of(entry)->trigger();
        for (int command : row.commands)
            press(command);
        // The lower row is expected only when fewer than both panes are unchecked; the third case
        // unchecks one of the two, so its pages keep the row.
        const bool row_kept = row.unchecked.size() < 2;
        SEDQ_INSTANCE_TABS* tabs = m_frame->get_layout_widget()->get_instance_tab_widget();
        for (int tab = 0; tab < tabs->count(); ++tab)
        {
            bring_to_front(tabs->widget(tab));
            auto* page = qobject_cast<QSplitter*>(tabs->widget(tab));
            ASSERT_TRUE(page != nullptr && page->count() == 2) << row.name;
            EXPECT_EQ(page->widget(1)->isVisibleTo(page), row_kept) << row.name << ", tab " << tab;
            // Room is the page's content height minus the tab widget's height: 0 means the tabs
            // reach the bottom edge, and any positive value is space still held for the lower
            // pane.
            const int room = page->contentsRect().height() - page->widget(0)->height();
            EXPECT_EQ(room > 0, row_kept)
                << row.name << ", tab " << tab << ": " << room << " pixels below the tabs";
        }
        EXPECT_TRUE(standin::msg::internal_errors().empty()) << row.name;
        // The frame is closed and m_frame cleared at the end of each case, so the next open()
        // builds a fresh frame and no case sees the panes another case closed.
        close_frame(m_frame);
        m_frame = nullptr;
    }
}

TEST_F(instance_commands_test, delete_asks_first_and_removes_every_selected_instance)
{
    open({{"alpha"}, {"beta"}, {"gamma"}});
    select({0, 2});
    // The first queued answer leaves all three rows in place, and the question shown carries the
    // help key YNSEDQ_NO_UNDO_SUPPORT.
    standin::msg::push_answer(7);
    press(ACTION_DELETE);
    EXPECT_EQ(names(), (QStringList{"alpha", "beta", "gamma"})) << "No keeps them";
    ASSERT_EQ(standin::msg::shown().size(), 1u);
    EXPECT_EQ(standin::msg::shown()[0].help_key, "YNSEDQ_NO_UNDO_SUPPORT");
    // The same two rows are selected again; the second answer removes alpha and gamma, leaving
    // beta.
    select({0, 2});
    standin::msg::push_answer(6);
    press(ACTION_DELETE);
    EXPECT_EQ(names(), (QStringList{"beta"}));
}

TEST_F(instance_commands_test, deleting_a_power_up_row_removes_its_whole_instance)
{
    open({{"alpha"}, {"beta", true}, {"gamma"}});
    // The second list selects power-up rows: only beta's power-up row is picked, yet beta's
    // instance row goes with it.
    select({}, {1});
    press(ACTION_DELETE);
    EXPECT_EQ(names(), (QStringList{"alpha", "gamma"}));
    EXPECT_EQ(tx()->get_num_instances(), 2) << "the power-up view went with its instance";
}

TEST_F(instance_commands_test, delete_is_refused_while_an_acquisition_runs)
{
    open({{"alpha"}, {"beta"}});
    // A program, Run on alpha and one step() make an acquisition live before Delete is tried on
    // beta.
    compile_and_program();
    select({0});
    press(ACTION_RUN);
    step();
    ASSERT_TRUE(tx()->is_any_instance_acquiring());
    select({1});
    press(ACTION_DELETE);
    ASSERT_EQ(standin::msg::shown().size(), 1u) << "no question after the refusal";
    EXPECT_EQ(standin::msg::shown()[0].help_key, "OSEDQ_CANT_DELETE_INSTANCE");
    EXPECT_EQ(names(), (QStringList{"alpha", "beta"}));
}

// The list's Delete key follows its command's rule when pressed: under a lock mode chosen after
// the selection it asks nothing and removes nothing.
TEST_F(instance_commands_test, the_delete_key_follows_the_lock_chosen_after_the_selection)
{
    open({{"alpha"}, {"beta"}, {"gamma"}});
    QTreeView* list = pane()->get_tree();
    // The window is activated and the tree given focus so the key event sent to the window handle
    // reaches the list; refresh() then lets its results show.
    const auto press_key = [&](Qt::Key key) {
        list->window()->activateWindow();
        list->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(list->window()->windowHandle(), key);
        refresh();
    };
    select({0});
    ASSERT_TRUE(action_of(ACTION_DELETE)->isEnabled());
    // The lock is chosen only after the Delete action was seen enabled, so the key must check the
    // rule when pressed rather than the action's earlier state.
    tx()->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_TRIGGER, true);
    refresh();
    press_key(Qt::Key_Delete);
    EXPECT_TRUE(standin::msg::shown().empty()) << "no question under a lock";
    EXPECT_EQ(names(), (QStringList{"alpha", "beta", "gamma"}));
}

TEST_F(instance_commands_test, a_name_typed_in_the_list_renames_and_a_taken_name_is_put_back)
{
    open({{"alpha"}, {"beta"}});
    write(1, 0, "gamma");
    EXPECT_STREQ(tx()->get_instance_name_at(1, nullptr), "gamma");
    EXPECT_EQ(text(1, 0), "gamma");
    // alpha is already row 0's name, so this rename is refused and the cell shows the instance's
    // current name again.
    write(1, 0, "alpha");
    EXPECT_STREQ(tx()->get_instance_name_at(1, nullptr), "gamma");
    EXPECT_EQ(text(1, 0), "gamma") << "the refused name is replaced by the instance's";
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_EQ(standin::msg::shown().back().help_key, "OSEDQ_DUPLICATE_NAME");
}

TEST_F(instance_commands_test, rename_opens_the_name_for_editing_and_needs_exactly_one_row)
{
    open({{"alpha"}, {"beta"}});
    select({1});
    press(ACTION_RENAME);
    EXPECT_NE(pane()->get_tree()->viewport()->findChild<QLineEdit*>(), nullptr);
    pane()->get_tree()->setFocus();
    select({0, 1});
    // Internal errors are cleared here so the final check counts only what the direct call with
    // two rows selected logs.
    standin::msg::clear_internal_errors();
    // The key reaches the command whatever the menu showed: with two rows it opens nothing.
    pane()->on_instance_rename();
    refresh();
    EXPECT_EQ(pane()->get_tree()->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

TEST_F(instance_commands_test, power_up_triggers_are_switched_on_for_instance_rows_and_off_from_either_row)
{
    open({{"alpha"}, {"beta"}});
    select({0, 1});
    press(ACTION_ENABLE_POWERUP);
    EXPECT_TRUE(tx()->is_powerup_trigger_enabled(0));
    // With alpha and beta both switched on, the enabled views sit at manager indices 0 and 2,
    // because the first inserted view shifts the entries after it; beta's power-up row carries
    // instance role 3.
    EXPECT_TRUE(tx()->is_powerup_trigger_enabled(2));
    ASSERT_TRUE(powerup_row(0).isValid());
    ASSERT_TRUE(powerup_row(1).isValid());
    EXPECT_EQ(powerup_row(1).data(SEDQ_INSTANCE_ROLE).toInt(), 3);
    // The instance row of alpha and the power-up row of beta are selected together; disabling
    // removes both views, so the count returns to 2.
    select({0}, {1});
    press(ACTION_DISABLE_POWERUP);
    EXPECT_FALSE(tx()->is_powerup_trigger_enabled(0));
    EXPECT_EQ(tx()->get_num_instances(), 2);
    EXPECT_FALSE(powerup_row(0).isValid());
    EXPECT_FALSE(powerup_row(1).isValid());
}

// Undo and Redo of a power-up trigger take its view out and put it back before the next instance,
// which autoruns meanwhile: the window stays on the instance whose edit it steps over, and the
// run stays with the instance it runs.
TEST_F(instance_commands_test, undo_of_a_power_up_trigger_keeps_the_window_on_its_instance_and_the_run_on_its_own)
{
    open({{"alpha"}, {"beta"}});
    compile_and_program();
    select({1});
    // Beta autoruns, and two step() calls let its run report a status other than not running
    // before alpha's power-up view is inserted.
    press(ACTION_AUTORUN);
    step();
    step();
    ASSERT_TRUE(tx()->is_instance_acquiring(1));
    const QString running = status_text(1);
    ASSERT_NE(running, SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR);
    select({0});
    press(ACTION_ENABLE_POWERUP);
    ASSERT_TRUE(tx()->is_powerup_trigger(SEDQ_CURRENT));
    // Beta's run moved to entry 2 with the inserted view in front of it.
    ASSERT_TRUE(tx()->is_instance_acquiring(2));
    const auto current_name = [this] { return tx()->get_instance_name_text(sedq_current_instance(tx())); };

    // Undo takes alpha's view out while beta still acquires: the current instance and tab stay on
    // alpha, and the run and its status follow beta back to entry 1.
    press(AFCQ_EDIT_UNDO_ACTION);
    EXPECT_FALSE(tx()->is_powerup_trigger_enabled(0));
    EXPECT_EQ(current_name(), "alpha") << "the instance whose power-up view went";
    EXPECT_EQ(m_frame->get_layout_widget()->get_instance_tab_widget()->currentIndex(), 0);
    EXPECT_TRUE(tx()->is_instance_acquiring(1)) << "beta is entry 1 again";
    EXPECT_EQ(status_text(1), running);

    // Redo inserts the view again, moving the run back to entry 2; Stop on beta's row and
    // end_all_runs() then leave no acquisition and no internal error.
    press(AFCQ_EDIT_REDO_ACTION);
    EXPECT_TRUE(tx()->is_powerup_trigger_enabled(0));
    EXPECT_EQ(current_name(), "alpha");
    EXPECT_TRUE(tx()->is_instance_acquiring(2));
    select({1});
    press(ACTION_STOP);
    end_all_runs();
    EXPECT_FALSE(tx()->is_any_instance_acquiring());
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

TEST_F(instance_commands_test, duplicate_copies_a_trigger_to_its_counterpart_in_the_row_direction)
{
    open({{"alpha", true}});
    // From the instance row, Duplicate copies the normal copy onto the power-up copy; the power-up
    // copy is then changed to check the reverse direction.
    flag_condition(0, SDR_COPY_NORMAL) = SDR_CTYPE_HIGH;
    select({0});
    press(ACTION_DUPLICATE);
    EXPECT_EQ(flag_condition(0, SDR_COPY_POWER_UP), SDR_CTYPE_HIGH) << "instance row: normal to power-up";
    flag_condition(0, SDR_COPY_POWER_UP) = SDR_CTYPE_LOW;
    select({}, {0});
    press(ACTION_DUPLICATE);
    EXPECT_EQ(flag_condition(0, SDR_COPY_NORMAL), SDR_CTYPE_LOW) << "power-up row: power-up to normal";
}

TEST_F(instance_commands_test, double_clicking_a_power_up_row_makes_the_power_up_view_current)
{
    open({{"alpha"}, {"beta", true}});
    ASSERT_TRUE(powerup_row(1).isValid());
    // Double-clicking beta's power-up row makes the power-up view current (-1), paints that row
    // with the power-up brush and leaves both instance rows on the same icon.
    pane()->on_double_clicked(powerup_row(1));
    refresh();
    EXPECT_TRUE(tx()->is_powerup_trigger(-1));
    EXPECT_EQ(background(powerup_row(1)), SEDQ_POWERUP_BRUSH);
    EXPECT_TRUE(same_icon(icon(0), 274));
    EXPECT_TRUE(same_icon(icon(1), 274)) << "the instance row is not the power-up view";
    // A double click on column 3 of alpha's row makes alpha current again, so any cell of a row
    // counts and the power-up row returns to the idle brush.
    pane()->on_double_clicked(model()->index(0, 3));
    refresh();
    EXPECT_EQ(background(powerup_row(1)), idle_brush());
    EXPECT_TRUE(same_icon(icon(0), 275)) << "any cell of the row";
}

TEST_F(instance_commands_test, a_new_instance_tab_marks_its_row)
{
    open({{"alpha", true}, {"beta"}});
    // Changing the tab to beta alone makes its row take the current icon and returns alpha's
    // power-up row to the idle brush.
    pane()->on_sel_change_instance_tab(1);
    EXPECT_TRUE(same_icon(icon(1), 275));
    EXPECT_TRUE(same_icon(icon(0), 274));
    EXPECT_EQ(background(powerup_row(0)), idle_brush());
}

TEST_F(instance_commands_test, status_help_shows_the_help_of_the_status_message)
{
    open({{"alpha"}, {"beta"}});
    select({1});
    press(ACTION_STATUS_HELP);
    // Each status text chosen leads to one help request: the initial status, a trigger-level text
    // and a state text give the first three keys, the state text sharing the trigger-level key,
    // and the direct call adds the fourth.
    write(1, 1, "Trigger level 2 met");
    press(ACTION_STATUS_HELP);
    write(1, 1, "Currently in state 3: ST3");
    press(ACTION_STATUS_HELP);
    pane()->on_ela_status_help();
    EXPECT_EQ(standin::thr::help_requests(),
              (std::vector<std::string>{"ISEDQ_NOT_RUNNING", "ISEDQ_TRIGGER_LEVEL", "ISEDQ_TRIGGER_LEVEL",
                                        "ISEDQ_COMPILE_DESIGN"}));
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

TEST_F(instance_commands_test, status_help_stops_at_an_empty_text_a_suppressed_message_or_a_missing_library)
{
    open({{"alpha"}});
    select({0});
    // An empty status text is logged as the internal error "!text.isEmpty()" and asks for no help.
    write(0, 1, "");
    press(ACTION_STATUS_HELP);
    ASSERT_EQ(standin::msg::internal_errors().size(), 1u);
    EXPECT_EQ(standin::msg::internal_errors()[0].expression, "!text.isEmpty()");
    write(0, 1, "Trigger level 1 met");
    // With this message suppressed the press adds no internal error and sends no request.
    standin::msg::suppress(268048);
    press(ACTION_STATUS_HELP);
    EXPECT_EQ(standin::msg::internal_errors().size(), 1u) << "a suppressed message has no help: nothing more";
    standin::msg::unsuppress(268048);
    // A failed load of sys_hlpq logs its loader message as the second internal error and sends no
    // request.
    standin::thr::fail_load("sys_hlpq", "sys_hlpq: cannot open shared object file");
    press(ACTION_STATUS_HELP);
    ASSERT_EQ(standin::msg::internal_errors().size(), 2u);
    EXPECT_EQ(standin::msg::internal_errors()[1].expression, "sys_hlpq: cannot open shared object file");
    EXPECT_TRUE(standin::thr::help_requests().empty());
    // With the failure cleared, the next press loads the library and its request is the only one
    // recorded.
    standin::thr::fail_load("sys_hlpq", "");
    press(ACTION_STATUS_HELP);
    EXPECT_EQ(standin::thr::help_requests(), std::vector<std::string>{"ISEDQ_TRIGGER_LEVEL"})
        << "loaded on a later try";
}
} // namespace
