// Document model core: registry settings, edit guards, undo and redo, the action table, the
// lock mode and the UI state kept in the document.
#include "sedq_tx_manager_test_support.h"

#include "host/cfgq.h"
#include "host/standin/afcq_control.h"
#include "host/standin/cfgq_control.h"
#include "sedq/model/sedq_pages.h"
#include "sedq/model/sedq_update_burst.h"

#include <QAction>
#include <QMenu>
#include "sedq/model/sedq_repository.h"

namespace
{
// Every test setting goes into group 32. make_manager reads the registry, so values must be set
// before the manager is made.
void set_registry(const char* name, const QVariant& value)
{
    standin::cfgq::set(32, QString::fromLatin1(name), value);
}
} // namespace

// The m_cfg_ settings are static and shared by all managers. The print sizes are members of each
// manager.
TEST_F(sedq_tx_manager_test, empty_registry_leaves_every_setting_at_its_default)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    EXPECT_TRUE(SEDQ_TX_MANAGER::m_cfg_show_duplicate_buttons);
    EXPECT_TRUE(SEDQ_TX_MANAGER::m_cfg_link_groups);
    EXPECT_TRUE(SEDQ_TX_MANAGER::m_cfg_link_properties);
    EXPECT_FALSE(SEDQ_TX_MANAGER::m_cfg_auto_recompile);
    EXPECT_FALSE(SEDQ_TX_MANAGER::m_cfg_show_vert_grid);
    EXPECT_EQ(SEDQ_TX_MANAGER::m_cfg_inter_line_spacing, 0);
    EXPECT_EQ(manager->m_print_rows_per_page, 35);
    EXPECT_EQ(manager->m_print_columns_per_page, 30);
    EXPECT_EQ(manager->m_print_name_width, 20);
    EXPECT_FALSE(manager->get_state_display_mode());
    EXPECT_EQ(manager->get_help_prefix(), "SED");
}

TEST_F(sedq_tx_manager_test, registry_values_override_defaults_and_absent_keys_keep_earlier_reads)
{
    set_registry(CFGQ_SEDQ_ROWPP_STR, 50);
    set_registry(CFGQ_SEDQ_SHOW_VERT_GRID_STR, true);
    // The string "4" is read as the integer 4.
    set_registry(CFGQ_SEDQ_INTER_LINE_SPACING_STR, QStringLiteral("4"));
    set_registry(CFGQ_SEDQ_DISPLAY_MODE_STR, true);
    SEDQ_TX_MANAGER* manager = make_manager(false);
    EXPECT_EQ(manager->m_print_rows_per_page, 50);
    EXPECT_TRUE(SEDQ_TX_MANAGER::m_cfg_show_vert_grid);
    EXPECT_EQ(SEDQ_TX_MANAGER::m_cfg_inter_line_spacing, 4);
    EXPECT_TRUE(manager->get_state_display_mode());

    // The second read runs on an empty registry: every key is absent, so each value read earlier
    // must survive in the static and member fields alike.
    standin::cfgq::clear_all();
    manager->cfg_initialize_user_registry_settings();
    EXPECT_TRUE(SEDQ_TX_MANAGER::m_cfg_show_vert_grid) << "an absent key keeps what an earlier call read";
    EXPECT_EQ(manager->m_print_rows_per_page, 50);
}

// Link groups set to off overrides the other three link options, even though each was stored as
// true.
TEST_F(sedq_tx_manager_test, link_groups_off_turns_the_other_link_options_off)
{
    set_registry(CFGQ_SEDQ_LINK_GROUPS_STR, false);
    set_registry(CFGQ_SEDQ_LINK_PROPERTIES_STR, true);
    set_registry(CFGQ_SEDQ_LINK_ORDER_STR, true);
    set_registry(CFGQ_SEDQ_LINK_MNEMONICS_STR, true);
    make_manager(false);
    EXPECT_FALSE(SEDQ_TX_MANAGER::m_cfg_link_groups);
    EXPECT_FALSE(SEDQ_TX_MANAGER::m_cfg_link_properties);
    EXPECT_FALSE(SEDQ_TX_MANAGER::m_cfg_link_order);
    EXPECT_FALSE(SEDQ_TX_MANAGER::m_cfg_link_mnemonics);
}

TEST_F(sedq_tx_manager_test, construction_sets_lock_mode_by_window_kind)
{
    EXPECT_EQ(make_manager(true, QUI_FW_STATE_MAIN_WINDOW)->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_TRIGGER);
    EXPECT_EQ(make_manager(true, QUI_FW_STATE_ATTACHED)->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_ALL);
    // make_manager(false) gives the wizard model. The wizard ignores set_lock_mode and stays at
    // ALLOW_ALL.
    SEDQ_TX_MANAGER* wizard = make_manager(false);
    wizard->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_TRIGGER, false);
    EXPECT_EQ(wizard->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_ALL) << "a wizard model is never locked";
}

TEST_F(sedq_tx_manager_test, construction_creates_no_session_and_counts_live_managers)
{
    // The count is read before this test adds anything, so the checks hold whatever earlier tests
    // left behind.
    const int before = SEDQ_TX_MANAGER::s_sedq_plugin_reference_count;
    SEDQ_TX_MANAGER* manager = make_manager(true);
    EXPECT_EQ(SEDQ_TX_MANAGER::s_sedq_plugin_reference_count, before + 1) << "the window's model";
    EXPECT_EQ(manager->get_tx_session(), nullptr);
    EXPECT_TRUE(manager->is_empty());
    EXPECT_FALSE(manager->is_wizard_mode());
    // make_manager replaces the held manager. The count stays at one more than before because one
    // live manager was swapped for another.
    make_manager(false);
    EXPECT_EQ(SEDQ_TX_MANAGER::s_sedq_plugin_reference_count, before + 1) << "the window went with its model";
    // Destroying the last manager brings the count back to its starting value.
    m_manager.reset();
    EXPECT_EQ(SEDQ_TX_MANAGER::s_sedq_plugin_reference_count, before);
}

TEST_F(sedq_tx_manager_test, pane_toggle_actions_are_checked_and_listed_in_the_view_menu)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    // The toggle is made on the first request, which stores the data it was given (7) on the
    // action.
    QAction* toggle = manager->get_action(AFCQ_SEDQ_HIERARCHY_PANE_ACTION, QVariant(7));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(m_frame->get_menu_record()->view_menu->actions().contains(toggle));
    EXPECT_EQ(toggle->data().toInt(), 7);
    // A later request with other data (9) returns the same action, and its data stays 7.
    EXPECT_EQ(manager->get_action(AFCQ_SEDQ_HIERARCHY_PANE_ACTION, QVariant(9)), toggle)
        << "asking again gives the same object";
    EXPECT_EQ(toggle->data().toInt(), 7);

    // Only pane toggles are put in the view menu; an ordinary command is not.
    QAction* other = manager->get_action(AFCQ_EDIT_SELECT_ALL_ACTION, QVariant());
    EXPECT_FALSE(m_frame->get_menu_record()->view_menu->actions().contains(other));
}

TEST_F(sedq_tx_manager_test, wizard_model_makes_pane_toggles_without_a_menu)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    QAction* toggle = manager->get_action(AFCQ_SEDQ_LOG_PANE_ACTION, QVariant());
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(manager->get_action(AFCQ_EDIT_SELECT_ALL_ACTION, QVariant())->isEnabled())
        << "a command starts disabled until its pane enables it";
    EXPECT_TRUE(internal_errors().empty());
    // No host action is created for a wizard model, as counted by id 114.
    EXPECT_EQ(standin::afcq::created_count(114), 0) << "a wizard model connects no host action";
}

// The guard opens its bracket on the instance current when it is made. It must close that same
// bracket after the current instance changes, or the counters would show an unbalanced end.
TEST_F(sedq_tx_manager_test, edit_guard_closes_the_bracket_it_opened_when_the_current_instance_changes)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    ASSERT_TRUE(manager->add_instance());
    manager->set_instance(0);
    SDR_TX_INSTANCE* first = SEDQ_REPOSITORY::instance(manager);
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        manager->set_instance(1);
        standin::sdr::add_node(data_trigger(0), {"n1"});
        // The edit to the first instance inside the guard lands in that instance's history, so
        // undo becomes available there.
        first->set_enabled(false);
    }
    EXPECT_EQ(standin::sdr::get_counters().brackets_closed, standin::sdr::get_counters().brackets_opened);
    EXPECT_EQ(standin::sdr::get_counters().unbalanced_ends, 0);
    EXPECT_TRUE(first->is_undo_available());
}

TEST_F(sedq_tx_manager_test, edit_guard_over_a_removed_instance_still_closes_and_notifies)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    ASSERT_TRUE(manager->add_instance());
    take_hints();
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        // Removing the instance inside the guard must not make the guard close a bracket belonging
        // to another instance.
        ASSERT_TRUE(manager->remove_instance(1));
    }
    EXPECT_FALSE(SEDQ_EDIT_SCOPE::is_any_open());
    EXPECT_EQ(standin::sdr::get_counters().unbalanced_ends, 0) << "no bracket of another instance is closed";
    EXPECT_EQ(take_hints(), (std::vector<int>{H(0x80000020), H(0x4000010)}))
        << "the instance manager re-checks after every guarded edit";
    // The history left after the removal offers nothing to undo.
    EXPECT_FALSE(manager->get_action(AFCQ_EDIT_UNDO_ACTION, QVariant())->isEnabled());
    EXPECT_TRUE(internal_errors().empty());
}

// Only the guard that set the block clears it. An inner guard leaving while the outer still holds
// must keep the block on.
TEST_F(sedq_tx_manager_test, widget_guard_is_released_only_by_the_guard_that_set_it)
{
    {
        SEDQ_BLOCK outer;
        {
            SEDQ_BLOCK inner;
            EXPECT_TRUE(SEDQ_BLOCK::is_blocked());
        }
        EXPECT_TRUE(SEDQ_BLOCK::is_blocked());
    }
    EXPECT_FALSE(SEDQ_BLOCK::is_blocked());
}

TEST_F(sedq_tx_manager_test, an_edit_of_an_instance_notifies_by_its_check)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    take_hints();
    struct row
    {
        const char* name;
        SEDQ_CHECK_COMPILATION_STATUS status;
        bool power_up_view;
        std::vector<int> hints;
    };
    const row rows[] = {
        {"skip", SEDQ_SKIP_COMPILATION_CHECK, false, {}},
        {"check", SEDQ_CHECK_COMPILATION, false, {H(0x4000010)}},
        {"if power-up, normal view", SEDQ_CHECK_COMPILATION_IF_POWERUP, false, {}},
        {"if power-up, power-up view", SEDQ_CHECK_COMPILATION_IF_POWERUP, true, {H(0x4000010)}},
    };
    // Enabling the power-up trigger creates entry 1, the power-up view the rows address.
    ASSERT_TRUE(manager->enable_powerup_trigger(0, true));
    for (const row& r : rows)
    {
        // Entry 0 is the normal view and entry 1 the power-up view.
        // SEDQ_CHECK_COMPILATION_IF_POWERUP notifies only for entry 1.
        const int entry = r.power_up_view ? 1 : 0;
        take_hints();
        {
            // The guard wraps no edit and asks for no refresh. Any hint therefore comes from the
            // compilation check alone.
            const SEDQ_EDIT_SCOPE edit(manager, r.status, SEDQ_EDIT_SCOPE::NO_REFRESH, entry);
        }
        EXPECT_EQ(take_hints(), r.hints) << r.name;
    }
}

// A manager without a document has no current instance. Undo and redo must then return without
// hints or internal errors.
TEST_F(sedq_tx_manager_test, undo_without_a_current_instance_does_nothing)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    manager->on_edit_undo();
    manager->on_edit_redo();
    EXPECT_TRUE(take_hints().empty());
    EXPECT_TRUE(internal_errors().empty());
}

TEST_F(sedq_tx_manager_test, undo_after_add_instance_refreshes_the_cached_objects)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    ASSERT_TRUE(manager->add_instance());
    ASSERT_EQ(current_index(), 1);
    take_hints();
    // Undoing the creation removes instance 1. The manager must then re-point its cached instance,
    // trigger, signal set and name at instance 0.
    manager->on_edit_undo();
    EXPECT_EQ(manager->get_tx_session()->get_num_instances(), 1);
    EXPECT_EQ(manager->get_tx_instance(), manager->get_tx_session()->get_instance_at(0, false));
    EXPECT_EQ(manager->get_trigger_nodes(-1), manager->get_tx_session()->get_trigger_at(0, false));
    EXPECT_EQ(manager->get_signal_nodes(-1), manager->get_tx_session()->get_signal_set_at(0, false));
    // Names are compared by text with EXPECT_STREQ; the pointers may differ.
    EXPECT_STREQ(manager->get_instance(), manager->get_instance_name_at(0, nullptr));
    // The last rebuilds the SOF Manager's instance columns.
    const std::vector<int> expected = {H(0x80000020), H(0x20000047), H(0x60000010), H(0x4000010), H(0x10000020)};
    EXPECT_EQ(take_hints(), expected);

    // Redo runs on instance 0, the one now shown, and restores the removed instance with the same
    // hints.
    manager->on_edit_redo();
    EXPECT_EQ(manager->get_tx_session()->get_num_instances(), 2) << "Redo on the instance shown next brings it back";
    EXPECT_EQ(take_hints(), expected);
}

TEST_F(sedq_tx_manager_test, redo_after_undoing_add_instance_brings_back_the_instance_and_its_edits)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    ASSERT_TRUE(manager->add_instance());
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        manager->set_instance_enabled(-1, false);
    }
    const std::string name = manager->get_instance();
    // The first undo reverts the disable and the second reverts the creation, leaving instance 0
    // current.
    manager->on_edit_undo();
    manager->on_edit_undo();
    ASSERT_EQ(current_index(), 0);
    QAction* redo = manager->get_action(AFCQ_EDIT_REDO_ACTION, QVariant());
    EXPECT_TRUE(redo->isEnabled()) << "the undone creation waits on the instance shown now";

    manager->on_edit_redo();
    ASSERT_EQ(manager->get_tx_session()->get_num_instances(), 2);
    EXPECT_STREQ(manager->get_instance_name_at(1, nullptr), name.c_str());
    // The restored instance keeps its own history, so its redo brings back the disable made before
    // the undos.
    manager->set_instance(1);
    EXPECT_TRUE(manager->get_tx_instance()->is_redo_available());
    manager->on_edit_redo();
    EXPECT_FALSE(manager->instance_is_enabled(-1)) << "the edit made in the instance is redone too";
}

TEST_F(sedq_tx_manager_test, undo_and_redo_actions_follow_the_history)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        manager->set_instance_enabled(-1, false);
    }
    QAction* undo = manager->get_action(AFCQ_EDIT_UNDO_ACTION, QVariant());
    QAction* redo = manager->get_action(AFCQ_EDIT_REDO_ACTION, QVariant());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // Undo and redo are enabled from the history of the current instance after each step.
    manager->on_edit_undo();
    EXPECT_TRUE(manager->instance_is_enabled(-1));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    manager->on_edit_redo();
    EXPECT_FALSE(manager->instance_is_enabled(-1));
}

// A file may hold a data list that differs from the one the trigger list derives (an older
// writer, a list edited elsewhere). Bringing it in line after an undo is no edit of its own: it
// must neither record a step nor drop the redo of the step just undone.
TEST_F(sedq_tx_manager_test, undo_on_a_document_with_an_underived_data_list_keeps_the_redo)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    const std::string file = write_document("a.vtl", 1, [](SDR_DATA_SESSION& session) {
        SDR_DATA_TRIGGER* trigger = session.m_instances[0]->get_active_trigger();
        standin::sdr::add_node(trigger, {"top|a"});
        standin::sdr::add_node(trigger, {"top|b"});
        // The data row of "top|a" carries an alias its trigger row does not have.
        trigger->m_signal_set->edit_transient().data_list[0].alias = "stale";
    });
    // The document is opened with no further options. The stale alias is read in as it was
    // written.
    ASSERT_TRUE(manager->open_document(file.c_str(), nullptr, nullptr));
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        manager->set_instance_enabled(-1, false);
    }
    manager->on_edit_undo();
    EXPECT_TRUE(manager->instance_is_enabled(-1));
    // The undo history is empty again after undoing the one step: the re-derived data list
    // recorded nothing.
    EXPECT_FALSE(manager->get_tx_instance()->is_undo_available()) << "bringing the data list in line is no step";
    ASSERT_TRUE(manager->get_tx_instance()->is_redo_available());
    manager->on_edit_redo();
    EXPECT_FALSE(manager->instance_is_enabled(-1));
}

// With nothing to undo (a document just opened) undo and redo are no edit: nothing is sent and
// the document does not become modified.
TEST_F(sedq_tx_manager_test, undo_and_redo_with_an_empty_history_change_nothing)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    // A freshly opened two-instance document starts with an empty history and unmodified.
    ASSERT_TRUE(manager->open_document(write_document("a.vtl", 2).c_str(), nullptr, nullptr));
    take_hints();
    manager->on_edit_undo();
    manager->on_edit_redo();
    EXPECT_TRUE(take_hints().empty());
    EXPECT_FALSE(manager->get_tx_session()->is_modified());
    EXPECT_FALSE(m_frame->isWindowModified());
    EXPECT_EQ(current_index(), 0);
}

// The power-up view shares the undo history of its instance: disabling the power-up trigger
// inside an edit of that view removes the entry the bracket was opened on, and the bracket
// must still close, or no later edit of the instance could be undone.
TEST_F(sedq_tx_manager_test, edit_guard_on_a_power_up_view_closes_when_the_view_goes)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    // Index 0 adds the power-up view to instance 0, and -1 then names that view as current.
    ASSERT_TRUE(manager->enable_powerup_trigger(0, true));
    ASSERT_TRUE(manager->is_powerup_trigger(-1));
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        ASSERT_TRUE(manager->enable_powerup_trigger(-1, false));
    }
    EXPECT_EQ(standin::sdr::get_counters().brackets_closed, standin::sdr::get_counters().brackets_opened);
    // Removing the view returns the current index to the instance itself.
    ASSERT_EQ(current_index(), 0);
    {
        SEDQ_EDIT_SCOPE edit(manager, SEDQ_CHECK_COMPILATION);
        manager->set_instance_enabled(-1, false);
    }
    manager->on_edit_undo();
    EXPECT_TRUE(manager->instance_is_enabled(-1)) << "undo works again for the instance";
    EXPECT_TRUE(internal_errors().empty());
}

TEST_F(sedq_tx_manager_test, lock_mode_notification_tells_whether_the_instance_acquires)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    take_hints();
    // Passing false changes the mode without sending a hint.
    manager->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_INCREMENTAL, false);
    EXPECT_TRUE(take_hints().empty());
    manager->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_INCREMENTAL, true);
    EXPECT_EQ(take_hints(), std::vector<int>{H(0x24000015)});
    // The hint sent changes once instance 0 reads as running.
    manager->set_instance_acq_state(0, SEDQ_ACQ_STATE_RUNNING);
    manager->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_INCREMENTAL, true);
    EXPECT_EQ(take_hints(), std::vector<int>{H(0x28000015)});
}

TEST_F(sedq_tx_manager_test, lock_mode_from_text_and_power_up_view)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    manager->set_lock_mode(QStringLiteral("Allow incremental route changes only"));
    EXPECT_EQ(manager->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_INCREMENTAL);
    // Unknown text falls back to ALLOW_ALL and reports one internal error from the map lookup.
    manager->set_lock_mode(QStringLiteral("no such mode"));
    EXPECT_EQ(manager->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_ALL);
    EXPECT_EQ(internal_errors(), std::vector<std::string>{"SEDQ_LOCK_MODE_MAP.contains(lock_mode)"});

    ASSERT_TRUE(manager->enable_powerup_trigger(0, true));
    EXPECT_TRUE(manager->is_powerup_trigger(-1));
    // The power-up view and the normal view each answer with their own lock mode.
    EXPECT_EQ(manager->get_lock_mode(true), SEDQ_LOCK_MODE_ALLOW_TRIGGER);
    EXPECT_EQ(manager->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_ALL);
}

TEST_F(sedq_tx_manager_test, load_active_instance_tab_clamps_the_stored_index)
{
    SEDQ_TX_MANAGER* manager = make_manager(true, QUI_FW_STATE_MAIN_WINDOW);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    manager->add_instance();
    manager->add_instance();
    SDR_TX_SESSION* session = SEDQ_REPOSITORY::session(manager);
    struct row
    {
        const char* name;
        int stored;
        int expected;
    };
    // With three instances, the valid indices are 0 to 2. A stored 7 is clamped to 2; -1 (absent)
    // and -5 both give 0.
    const row rows[] = {{"beyond the end", 7, 2}, {"absent", -1, 0}, {"damaged negative", -5, 0}, {"inside", 1, 1}};
    for (const row& r : rows)
    {
        session->set_global_data("active instance", r.stored);
        ASSERT_TRUE(manager->load_active_instance_tab());
        // The current index is read from the cache, so the cache is refreshed before each check.
        manager->refresh_tx_cache();
        EXPECT_EQ(current_index(), r.expected) << r.name;
    }
    // No "lock mode" entry is stored, so the main window's ALLOW_TRIGGER stays.
    EXPECT_EQ(manager->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_TRIGGER) << "no stored lock mode keeps the current one";
    session->set_global_data("lock mode", 1);
    manager->load_active_instance_tab();
    EXPECT_EQ(manager->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_INCREMENTAL);
}

TEST_F(sedq_tx_manager_test, ui_state_accessors_read_defaults_and_stored_values)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    // With no session, the default is returned and an internal error is reported.
    EXPECT_EQ(manager->get_int_state("width", 3), 3);
    EXPECT_EQ(internal_errors(), std::vector<std::string>{"this->m_tx_session != NULL"});
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));

    EXPECT_EQ(manager->get_int_state("width", 3), 3);
    manager->set_int_state("width", 12);
    EXPECT_EQ(manager->get_int_state("width", 3), 12);

    EXPECT_TRUE(manager->get_visible_state("pane", true));
    manager->set_visible_state("pane", false);
    EXPECT_FALSE(manager->get_visible_state("pane", true));
    // Visibility is stored as an int and reads true only for 1. Storing 2 therefore reads as
    // hidden.
    manager->set_int_state("pane", 2);
    EXPECT_FALSE(manager->get_visible_state("pane", true)) << "only 1 reads as visible";

    EXPECT_EQ(manager->get_size_state("size", QSize(4, 5)), QSize(4, 5));
    manager->set_size_state("size", QSize(640, 480));
    EXPECT_EQ(manager->get_size_state("size", QSize(4, 5)), QSize(640, 480));
    // A size is read only from what set_size_state wrote; a single int under the key returns the
    // default.
    manager->set_int_state("size", 7);
    EXPECT_EQ(manager->get_size_state("size", QSize(4, 5)), QSize(4, 5)) << "one int is not a size";

    EXPECT_EQ(manager->get_int_state(-1, SEDQ_ACTIVE_TAB_KEY, 1), SEDQ_SETUP_PAGE);
    // -1 and 0 reach the same per-instance key because instance 0 is current. The data page then
    // selects data mode.
    manager->set_int_state(-1, SEDQ_ACTIVE_TAB_KEY, SEDQ_DATA_PAGE);
    EXPECT_EQ(manager->get_int_state(0, SEDQ_ACTIVE_TAB_KEY, 1), SEDQ_DATA_PAGE);
    EXPECT_TRUE(manager->is_instance_data_mode());
    EXPECT_FALSE(manager->is_instance_setup_mode());
    EXPECT_FALSE(manager->get_tx_session()->is_modified()) << "UI state does not make the document modified";
}

TEST_F(sedq_tx_manager_test, modified_flag_follows_the_session_and_marks_the_window)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    take_hints();
    // With nothing modified, save_modified succeeds without saving and still sends the mark hint.
    EXPECT_TRUE(manager->save_modified());
    EXPECT_FALSE(m_frame->isWindowModified());
    EXPECT_EQ(take_hints(), std::vector<int>{H(0x80000020)}) << "asked before closing, the mark is sent";
    // Even outside an edit guard, an instance edit marks the session and window as modified.
    manager->set_instance_enabled(-1, false);
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_EQ(take_hints(), std::vector<int>{H(0x80000020)});
}

// A pane that keeps a burst does its work once per burst, at the last update sent: updates sent
// before it connected are not worked on, and those sent while the model's signals were blocked
// never reach it and are not waited for.
TEST_F(sedq_tx_manager_test, a_burst_of_updates_is_worked_on_once_by_the_last_of_it)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    // This update is sent before the pane connects but still arrives after it, as the first of the
    // 101 received.
    manager->update_all_views(nullptr, SEDQ_UPDATE_JTAG);
    QObject pane;
    SEDQ_UPDATE_BURST burst(manager);
    int received = 0;
    int worked = 0;
    QObject::connect(manager, &SEDQ_TX_MANAGER::updated_later, &pane, [&](QObject*, int) {
        ++received;
        worked += burst.received() ? 1 : 0;
    });
    for (int i = 0; i < 100; ++i)
        manager->update_all_views(nullptr, SEDQ_UPDATE_INSTANCES | (i << 12)); // a hundred different ones
    manager->blockSignals(true);
    // An update sent while signals are blocked is never delivered, and the burst does not wait for
    // it.
    manager->update_all_views(nullptr, SEDQ_UPDATE_INSTANCES);
    manager->blockSignals(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 101) << "the update sent before it connected was still on its way";
    // received() is true only at the last update of the burst, so the work runs once.
    EXPECT_EQ(worked, 1);
    manager->update_all_views(nullptr, SEDQ_UPDATE_LOG);
    QCoreApplication::processEvents();
    EXPECT_EQ(worked, 2) << "an update alone is a burst of its own";
}

// The panes hear the model's updates a turn of the event loop later, in the order sent, all of
// them through one posted event: an update sent while the panes receive one (a pane refreshing
// another) comes after those already on their way, and one sent while the model's signals are
// blocked reaches nobody.
TEST_F(sedq_tx_manager_test, updates_reach_the_panes_a_turn_later_in_the_order_sent)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    QObject pane;
    std::vector<int> heard;
    QObject::connect(manager, &SEDQ_TX_MANAGER::updated_later, &pane, [&](QObject*, int hint) {
        heard.push_back(hint);
        // Receiving hint 1 sends hint 4. It is queued behind hint 2, which was already on its way.
        if (hint == 1)
            manager->update_all_views(nullptr, 4);
    });
    manager->update_all_views(nullptr, 1);
    manager->blockSignals(true);
    // Sent while signals are blocked, hint 8 is lost.
    manager->update_all_views(nullptr, 8);
    manager->blockSignals(false);
    manager->update_all_views(nullptr, 2);
    EXPECT_TRUE(heard.empty()) << "nothing is delivered inside the edit that sent it";
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 4}));
    // Once delivery ends, no update is marked as being delivered.
    EXPECT_EQ(manager->get_delivering_update(), 0u);
}

// The panes read the document as it is when an update reaches them: an update sent again
// before it was delivered is delivered once, in its later place (a script's thousand Undos
// leave one refresh each pane, not thousands). The same hint of another sender is another
// update, and one sent again while it is being delivered comes once more.
TEST_F(sedq_tx_manager_test, an_update_sent_again_before_it_was_delivered_comes_once_in_its_later_place)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    QObject pane;
    QObject other;
    std::vector<std::pair<QObject*, int>> heard;
    bool sent_again = false;
    QObject::connect(manager, &SEDQ_TX_MANAGER::updated_later, &pane, [&](QObject* sender, int hint) {
        heard.emplace_back(sender, hint);
        if (hint == 4 && !sent_again)
        {
            sent_again = true;
            // Hint 4 is re-sent while it is being delivered, so it arrives a second time.
            manager->update_all_views(nullptr, 4);
        }
    });
    // Each round re-sends the same three updates. Each re-send moves the update to its later
    // place, so after a thousand rounds one copy of each remains, in the order of the last round.
    for (int round = 0; round < 1000; ++round)
    {
        manager->update_all_views(nullptr, 1);
        manager->update_all_views(nullptr, 2);
        manager->update_all_views(&other, 1);
    }
    // Sending (nullptr, 1) again moves it behind (other, 1). That gives nullptr 2, other 1,
    // nullptr 1, then 4.
    manager->update_all_views(nullptr, 1);
    manager->update_all_views(nullptr, 4);
    QCoreApplication::processEvents();
    const std::vector<std::pair<QObject*, int>> expected{
        {nullptr, 2}, {&other, 1}, {nullptr, 1}, {nullptr, 4}, {nullptr, 4}};
    EXPECT_EQ(heard, expected);
}
