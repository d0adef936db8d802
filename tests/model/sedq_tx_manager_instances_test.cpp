// Instances, signal sets, triggers and data logs: removal with power-up companions, renames,
// the expanded state, names without the top entity, and the acquired sample windows.
#include "sedq_tx_manager_test_support.h"

#include "host/hdb.h"
#include "host/sdr/sdr_file_limits.h"
#include "host/standin/acf_control.h"
#include "host/standin/dbmui_control.h"
#include "host/standin/hdb_control.h"
#include "host/standin/sdr_file_control.h"
#include "sedq/model/sedq_grid_rows.h"
#include "sedq/model/sedq_repository.h"

namespace
{
// Builds one label per session entry, in entry order, from the manager's name for that entry. An
// instance with a power-up view gets two entries, and the second carries " (power-up)". The tests
// expect the view right after its instance, e.g. "i1", "i1 (power-up)".
std::vector<std::string> entry_names(SEDQ_TX_MANAGER* manager)
{
    std::vector<std::string> names;
    const SDR_TX_SESSION* session = manager->get_tx_session();
    for (int i = 0; i < session->get_num_instances(); ++i)
        names.push_back(std::string(manager->get_instance_name_at(i, nullptr)) +
                        (session->is_power_up_view(i) ? " (power-up)" : ""));
    return names;
}
} // namespace

// Fixture for instance-level tests; the helpers read m_manager and the hint and message records
// kept by the base fixture.
class sedq_tx_manager_instances_test : public sedq_tx_manager_test
{
protected:
    // Three instances "i0", "i1", "i2"; `power_up` gives "i1" its power-up view.
    SEDQ_TX_MANAGER* three_instances(bool power_up)
    {
        // The new document already holds one instance, so the two add_instance calls below bring
        // the count to three.
        SEDQ_TX_MANAGER* manager = make_manager(true);
        EXPECT_TRUE(manager->new_document(path("a.vtl").c_str()));
        manager->add_instance();
        manager->add_instance();
        // Names are set directly on each data instance, so every test starts from the known names
        // "i0", "i1", "i2" whatever names the document gave them.
        for (int i = 0; i < 3; ++i)
            SEDQ_REPOSITORY::session(manager)->get_instance_at(i, false)->get_data_instance()->set_name(
                ("i" + std::to_string(i)).c_str());
        if (power_up)
        {
            // Instance 1 gains a power-up view as its own entry, so the entries become 0 i0, 1 i1,
            // 2 i1 (power-up), 3 i2.
            EXPECT_TRUE(manager->enable_powerup_trigger(1, true));
        }
        // Clears the hints and messages the setup produced, so each test checks only what its own
        // calls cause.
        take_hints();
        standin::msg::reset();
        return manager;
    }

    // get_instance gives null when no instance is current, and building a std::string from a null
    // pointer is undefined, so "(none)" is used instead.
    std::string current_name() { return m_manager->get_instance() ? m_manager->get_instance() : "(none)"; }
};

TEST_F(sedq_tx_manager_instances_test, adding_an_instance_makes_it_current_and_modified)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    take_hints();
    EXPECT_TRUE(manager->add_instance());
    // The added instance becomes current at index 1, after the document's first instance.
    EXPECT_EQ(current_index(), 1);
    EXPECT_EQ(manager->get_num_instances(), 2);
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_EQ(take_hints(), std::vector<int>{H(0x80000020)});
}

TEST_F(sedq_tx_manager_instances_test, removing_an_instance_removes_its_power_up_view_from_either_entry)
{
    // Entry 1 is i1 and entry 2 its power-up view; removing either must take both entries away.
    for (int given : {1, 2})
    {
        SEDQ_TX_MANAGER* manager = three_instances(true);
        ASSERT_EQ(entry_names(manager), (std::vector<std::string>{"i0", "i1", "i1 (power-up)", "i2"}));
        EXPECT_TRUE(manager->remove_instance(given)) << given;
        EXPECT_EQ(entry_names(manager), (std::vector<std::string>{"i0", "i2"})) << given;
        EXPECT_EQ(current_name(), "i2") << given;
        // With i1 and its view gone, i2 moves from entry 3 to entry 1.
        EXPECT_EQ(current_index(), 1) << given;
        EXPECT_TRUE(internal_errors().empty()) << given;
    }
}

TEST_F(sedq_tx_manager_instances_test, removing_the_current_last_instance_skips_a_power_up_view_before_it)
{
    SEDQ_TX_MANAGER* manager = three_instances(true);
    // Entry 3 is i2, the last entry, which sits right after i1's power-up view.
    manager->set_instance(3);
    ASSERT_EQ(current_name(), "i2");
    EXPECT_TRUE(manager->remove_instance(3));
    EXPECT_EQ(entry_names(manager), (std::vector<std::string>{"i0", "i1", "i1 (power-up)"}));
    // The new current entry is i1 at index 1, not the power-up view at index 2 that came right
    // before the removed entry.
    EXPECT_EQ(current_index(), 1);
    // Asked with -1, the entry that is current now is not a power-up view.
    EXPECT_FALSE(manager->is_powerup_trigger(-1));
}

TEST_F(sedq_tx_manager_instances_test, removing_another_instance_with_a_power_up_view_keeps_the_current_one)
{
    struct row
    {
        const char* name;
        int current;
        int removed;
        // Index the current instance should have after the removal. Removing entry 1 or 2 drops
        // two entries, so i2 goes from 3 to 1, while i0 stays at 0.
        int expected_index;
    };
    // Entries: 0 i0, 1 i1, 2 i1 (power-up), 3 i2.
    const row rows[] = {{"i0, removing i1", 0, 1, 0},
                        {"i0, removing the power-up view of i1", 0, 2, 0},
                        {"i2, removing i1", 3, 1, 1}};
    for (const row& r : rows)
    {
        SEDQ_TX_MANAGER* manager = three_instances(true);
        manager->set_instance(r.current);
        const std::string before = current_name();
        EXPECT_TRUE(manager->remove_instance(r.removed)) << r.name;
        EXPECT_EQ(entry_names(manager), (std::vector<std::string>{"i0", "i2"})) << r.name;
        // The current instance keeps its name; only its index may shift.
        EXPECT_EQ(current_name(), before) << r.name;
        EXPECT_EQ(current_index(), r.expected_index) << r.name;
    }
}

TEST_F(sedq_tx_manager_instances_test, removing_an_earlier_instance_keeps_the_current_one)
{
    SEDQ_TX_MANAGER* manager = three_instances(false);
    // Without power-up views the entries are plain: i2 is at index 2 and moves to 1 once i0 is
    // gone.
    manager->set_instance(2);
    EXPECT_TRUE(manager->remove_instance(0));
    EXPECT_EQ(current_name(), "i2");
    EXPECT_EQ(current_index(), 1);
}

TEST_F(sedq_tx_manager_instances_test, removing_the_only_instance_leaves_none_current)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    // An empty name removes the document's only instance, leaving the session, the manager's count
    // and the current instance all empty.
    manager->remove_log_tree_item("", nullptr, nullptr);
    EXPECT_EQ(manager->get_tx_session()->get_num_instances(), 0);
    EXPECT_EQ(manager->get_num_instances(), 0);
    EXPECT_TRUE(manager->is_empty());
    EXPECT_EQ(manager->get_instance(), nullptr);
    EXPECT_TRUE(internal_errors().empty());
}

TEST_F(sedq_tx_manager_instances_test, set_instance_by_name_picks_the_first_match)
{
    SEDQ_TX_MANAGER* manager = three_instances(false);
    // Looks up the first entry with this name and makes it current; "i1" is at index 1.
    manager->set_instance(QStringLiteral("i1"));
    EXPECT_EQ(current_index(), 1);
    // An unknown name leaves the current entry as it was.
    manager->set_instance(QStringLiteral("nope"));
    EXPECT_EQ(current_index(), 1);
    manager->set_instance(QString());
    // An empty name is rejected through the internal-error channel, which records the condition
    // text.
    EXPECT_EQ(internal_errors(), std::vector<std::string>{"name != \"\""});
}

TEST_F(sedq_tx_manager_instances_test, trigger_instance_list_leaves_out_power_up_views_and_the_instance_itself)
{
    SEDQ_TX_MANAGER* manager = three_instances(true);
    // For entry 0 the list names every other instance once and leaves out the power-up view of i1.
    EXPECT_EQ(manager->get_trigger_instance_list(0), (QStringList{"i1", "i2"}));
    // Entry 2 is i1's power-up view. Its list leaves out i1 as well, so the view counts as that
    // same instance.
    EXPECT_EQ(manager->get_trigger_instance_list(2), (QStringList{"i0", "i2"}));
}


// The names as text are kept between calls: after every change of a name, or of the instance in
// a place, they still read what the document holds, and the lists share one copy of each name.
TEST_F(sedq_tx_manager_instances_test, instance_name_texts_follow_every_change_and_are_shared)
{
    SEDQ_TX_MANAGER* manager = three_instances(false);
    // Renames straight on the data instance, past the manager, so the cached texts must notice a
    // change they are not told about.
    const auto rename = [manager](int instance, const char* name) {
        SEDQ_REPOSITORY::session(manager)->get_instance_at(instance, false)->get_data_instance()->set_name(name);
    };
    // Each step changes the document in a different way: same prefix but longer, shorter again,
    // multi-byte UTF-8 letters that differ in the middle or at the end, back to ASCII, a removal
    // that shifts the instances, and an addition.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"first read", [] {}},
        {"longer, same start", [&] { rename(1, "i1_longer"); }},
        {"shorter again", [&] { rename(1, "i1"); }},
        {"not ASCII", [&] { rename(0, "inst_\xc3\xa4_a"); }},
        {"not ASCII, other letter", [&] { rename(0, "inst_\xc3\xb6_a"); }},
        {"not ASCII, other end", [&] { rename(0, "inst_\xc3\xb6_b"); }},
        {"ASCII once more", [&] { rename(0, "inst_o_b"); }},
        {"another instance in the place", [&] { EXPECT_TRUE(manager->remove_instance(0)); }},
        {"an instance added", [&] { EXPECT_TRUE(manager->add_instance()); }},
    };
    for (const auto& step : steps)
    {
        // The first step changes nothing, so its checks fill the cached texts for the first time.
        step.change();
        const int count = manager->get_num_instances();
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(manager->get_instance_name_text(i), QString::fromUtf8(manager->get_instance_name_at(i, nullptr)))
                << step.what << ", instance " << i;
        // Instance 0's list names the others, the same copies the name texts hand out.
        const QStringList others = manager->get_trigger_instance_list(0);
        // Without power-up views, instance 0's list holds every other instance, so it is one
        // shorter than the count.
        ASSERT_EQ(others.size(), count - 1) << step.what;
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(others[i - 1].constData(), manager->get_instance_name_text(i).constData()) << step.what;
    }
    manager->close_document();
    // Closing the document drops the cached texts, so even index 0 yields a null string.
    EXPECT_TRUE(manager->get_instance_name_text(0).isNull());
}
TEST_F(sedq_tx_manager_instances_test, renames_notify_and_duplicates_keep_the_old_name)
{
    SEDQ_TX_MANAGER* manager = three_instances(false);
    // The arguments are the new name, then the current name.
    manager->rename_instance_set("renamed", "i0");
    EXPECT_STREQ(manager->get_instance_name_at(0, nullptr), "renamed");
    // A successful rename sends these four hints, in this order, and marks the session modified.
    EXPECT_EQ(take_hints(), (std::vector<int>{H(0x80000020), H(0x20000049), H(0x60000010), H(0x10000020)}));
    EXPECT_TRUE(manager->get_tx_session()->is_modified());

    // "i1" already names another instance, so the rename is refused with the duplicate-name
    // message and the old name stays.
    manager->rename_instance_set("i1", "renamed");
    EXPECT_STREQ(manager->get_instance_name_at(0, nullptr), "renamed");
    EXPECT_EQ(shown_keys(), std::vector<std::string>{"OSEDQ_DUPLICATE_NAME"});
    EXPECT_TRUE(take_hints().empty());

    // An empty new name and an unknown old name both leave the name unchanged and send no hints.
    manager->rename_instance_set("", "renamed");
    manager->rename_instance_set("x", "missing");
    EXPECT_STREQ(manager->get_instance_name_at(0, nullptr), "renamed");
    EXPECT_EQ(shown_keys().size(), 1u);
    EXPECT_TRUE(take_hints().empty());
}

TEST_F(sedq_tx_manager_instances_test, signal_set_trigger_and_log_renames_notify_the_log_pane)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    // A single log named "log_a" is put under the data trigger, giving the log level a name to
    // rename.
    standin::sdr::log_spec desc;
    desc.name = "log_a";
    standin::sdr::make_log(data_trigger(), desc);
    // The current names are copied before the renames change them.
    const std::string set = manager->get_signal_set();
    const std::string trigger = manager->get_trigger();
    take_hints();

    manager->rename_signal_set("set_b", set.c_str());
    // Each lower level is named together with its new parent names: the trigger under "set_b",
    // then the log under "trig_b" and "set_b".
    manager->rename_trigger_set("trig_b", trigger.c_str(), "set_b");
    manager->rename_log_set("log_b", "log_a", "trig_b", "set_b");
    // Each of the three renames sends the same pair of hints, so the expected list is that pair
    // three times over.
    const std::vector<int> hint = {H(0x80000020), H(0x20000008)};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), hint.begin(), hint.end());
    EXPECT_EQ(take_hints(), expected);
    EXPECT_STREQ(manager->get_signal_set_name_at(0, 0, nullptr), "set_b");
    EXPECT_STREQ(manager->get_trigger_name_at(0, 0, 0, nullptr), "trig_b");
    EXPECT_STREQ(manager->get_log_name_at(0, 0, 0, 0), "log_b");

    // The parent trigger name does not match, so the log is not found and nothing changes or is
    // hinted.
    manager->rename_log_set("log_c", "log_b", "no such trigger", "set_b");
    EXPECT_STREQ(manager->get_log_name_at(0, 0, 0, 0), "log_b");
    EXPECT_TRUE(take_hints().empty());
}

TEST_F(sedq_tx_manager_instances_test, set_expanded_changes_one_level_and_not_the_modified_state)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    const QString instance = QString::fromUtf8(manager->get_instance());
    const QString set = QString::fromUtf8(manager->get_signal_set());
    // The signal set's expanded state is read first, so the test can show that expanding only the
    // instance leaves it as it was.
    bool expanded = true;
    manager->get_signal_set_name_at(0, 0, &expanded);
    const bool set_before = expanded;

    // With empty set and trigger names, only the instance level is expanded.
    manager->set_expanded(true, instance, QString(), QString());
    manager->get_instance_name_at(0, &expanded);
    EXPECT_TRUE(expanded);
    manager->get_signal_set_name_at(0, 0, &expanded);
    EXPECT_EQ(expanded, set_before);

    // With all three names given, the trigger itself is expanded, and expanding never marks the
    // document modified.
    manager->set_expanded(true, instance, set, QString::fromUtf8(manager->get_trigger()));
    manager->get_trigger_name_at(0, 0, 0, &expanded);
    EXPECT_TRUE(expanded);
    EXPECT_FALSE(manager->get_tx_session()->is_modified());
}

TEST_F(sedq_tx_manager_instances_test, refusing_the_no_undo_question_keeps_the_active_entries)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    manager->set_instance_enabled(-1, false);
    // The instance has no signal set of this name, so set_active refuses before it asks any
    // question.
    EXPECT_FALSE(manager->set_active(QStringLiteral("nope"), QString(), QString()));
    EXPECT_TRUE(shown_keys().empty()) << "a name the instance lacks is refused before any question";
    // Names the first level of the given path that is missing, here the signal set.
    EXPECT_EQ(manager->get_missing_log_entry_part(QStringLiteral("nope"), QString(), QString()), "signal set");
    // Queues the answer for the next question; the question shown is the no-undo one, and
    // set_active then returns false.
    standin::msg::push_answer(7);
    EXPECT_FALSE(manager->set_active(QString::fromUtf8(manager->get_signal_set()), QString(), QString()));
    EXPECT_EQ(shown_keys(), std::vector<std::string>{"YNSEDQ_NO_UNDO_SUPPORT"});
    EXPECT_TRUE(internal_errors().empty());
    // After the refusal the current entry is still 0.
    EXPECT_EQ(current_index(), 0);
}

// Only samples are kept: without any (no log shown, or a run's log still waiting for its data)
// Save to Log says why and keeps nothing, as it does when the file has no room for the copy.
TEST_F(sedq_tx_manager_instances_test, save_to_log_keeps_a_copy_of_samples_and_refuses_without_them)
{
    const struct
    {
        const char* name;
        bool log;
        int depth;
        // Logs expected under the first trigger after saving; a successful save adds one copy.
        int logs_after;
        std::vector<std::string> shown;
        std::vector<int> hints;
        // A negative value leaves the file's log limit alone; 1 lowers it so the existing log
        // already fills the file.
        long long most_logs = -1;
    } rows[] = {
        {"a log with samples", true, 4, 2, {}, {H(0x2000000c), H(0x80000020)}},
        {"a log waiting for its data", true, 0, 1, {"OSEDQ_NO_DATA_TO_SAVE"}, {}},
        {"no log", false, 0, 0, {"OSEDQ_NO_DATA_TO_SAVE"}, {}},
        {"a file with room for one log", true, 4, 1, {"OSEDQ_PAST_FILE_LIMIT"}, {}, 1},
    };
    for (const auto& row : rows)
    {
        standin::msg::reset();
        SEDQ_TX_MANAGER* manager = make_manager(true);
        // Each row gets its own document file, named after the row.
        ASSERT_TRUE(manager->new_document(path(std::string(row.name) + ".vtl").c_str()));
        SEDQ_REPOSITORY::signal_nodes(manager, -1)->set_clock("clk", false);
        standin::sdr::add_node(data_trigger(), {"n0"});
        if (row.log)
            standin::sdr::make_log(data_trigger(), {"", row.depth, {std::string(size_t(row.depth), '1')}});
        // The cache is refreshed so the manager sees the node and log just added behind it.
        manager->refresh_tx_cache();
        if (row.most_logs >= 0)
            standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::LOG), row.most_logs);
        take_hints();
        manager->save_to_log();
        EXPECT_EQ(manager->get_num_logs(0, 0, 0), row.logs_after) << row.name;
        EXPECT_EQ(shown_keys(), row.shown) << row.name;
        EXPECT_EQ(take_hints(), row.hints) << row.name;
    }
}

// Strips the top name only when it matches the whole first path level, either exactly or, if
// case-insensitive, ignoring case.
TEST_F(sedq_tx_manager_instances_test, remove_top_entity_strips_only_a_whole_top_level)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    struct row
    {
        const char* name;
        const char* top;
        bool case_sensitive;
        const char* expected;
    };
    const row rows[] = {
        {"top|a|b", "top", true, "a|b"},
        {"top", "top", true, ""},
        {"TOP|a", "top", false, "a"},
        {"TOP|a", "top", true, "TOP|a"},
        {"top2|x", "top", true, "top2|x"},
        {"a|b", "", true, "a|b"},
        {"other|a", "top", true, "other|a"},
    };
    for (const row& r : rows)
        EXPECT_EQ(manager->remove_top_entity(QString::fromLatin1(r.name), r.top, r.case_sensitive),
                  QString::fromLatin1(r.expected))
            << r.name << " / " << r.top;
}

TEST_F(sedq_tx_manager_instances_test, short_names_drop_the_netlist_root)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    QString out;
    // Without a netlist there is no root to drop, so the name comes back whole.
    manager->get_short_name(&out, QStringLiteral("top|a|b"));
    EXPECT_EQ(out, QStringLiteral("top|a|b")) << "without a netlist the name stays";

    standin::hdb::set_netlist(HDB_NAMESPACE::PDB_POST_FIT, "top");
    manager->get_short_name(&out, QStringLiteral("top|a|b"));
    // Setting the netlist is not enough; its project must also be open before the root is dropped.
    EXPECT_EQ(out, QStringLiteral("top|a|b")) << "a netlist is lent only while its project is open";
    standin::acf::set_project(true, m_dir.path().toStdString());
    manager->get_short_name(&out, QStringLiteral("top|a|b"));
    EXPECT_EQ(out, QStringLiteral("a|b"));
    // The pre-synthesis filter reads a different database, which has no root "top" here, so
    // nothing is dropped.
    manager->set_using_pre_synthesis_filter(true);
    manager->get_short_name(&out, QStringLiteral("top|a|b"));
    EXPECT_EQ(out, QStringLiteral("top|a|b")) << "the pre-synthesis netlist is another database";
    // Every netlist the manager borrowed has been given back.
    EXPECT_EQ(standin::dbmui::outstanding("sedq_tx_manager"), 0);
}

TEST_F(sedq_tx_manager_instances_test, int_length_counts_the_decimal_characters)
{
    SEDQ_TX_MANAGER* manager = make_manager(false);
    // Digits plus one for a minus sign, with the digit count capped at five: 123456 and INT32_MAX
    // give 5, and -10000 and INT32_MIN give 6.
    const std::pair<int, int> rows[] = {{0, 1},     {9, 1},       {10, 2},     {999, 3},   {9999, 4},
                                        {123456, 5}, {-1, 2},      {-5, 2},     {-10, 3},   {-999, 4},
                                        {-9999, 5},  {-10000, 6}, {INT32_MIN, 6}, {INT32_MAX, 5}};
    for (const auto& r : rows)
        EXPECT_EQ(manager->get_int_length(r.first), r.second) << r.first;
}

// Fixture for reading sample windows, whole rows and valid masks out of a data log.
class sedq_tx_manager_wave_test : public sedq_tx_manager_test
{
protected:
    // Two data nodes n0 and n1 and a log of them.
    SEDQ_TX_MANAGER* document_with_log(const standin::sdr::log_spec& desc)
    {
        SEDQ_TX_MANAGER* manager = make_manager(true);
        EXPECT_TRUE(manager->new_document(path("a.vtl").c_str()));
        standin::sdr::add_node(data_trigger(), {"n0"});
        standin::sdr::add_node(data_trigger(), {"n1"});
        // The log is made only after the nodes exist, then the cache is refreshed so the manager
        // reads it.
        standin::sdr::make_log(data_trigger(), desc);
        manager->refresh_tx_cache();
        return manager;
    }

    // Depth is the sample count, each channel string holds one character per sample, and valid is
    // the valid-sample mask string.
    static standin::sdr::log_spec desc(int depth, std::vector<std::string> channels, std::string valid = "")
    {
        standin::sdr::log_spec s;
        s.depth = depth;
        s.channels = std::move(channels);
        s.valid = std::move(valid);
        return s;
    }

    static std::string window(SEDQ_TX_MANAGER* manager, int node, int sample)
    {
        // Starts all true so a call that writes nothing stays visible. The three values are the
        // samples before, at and after the asked one.
        bool out[3] = {true, true, true};
        if (!manager->get_wave(node, out, sample, false, -1))
            return "none";
        return std::string() + (out[0] ? '1' : '0') + (out[1] ? '1' : '0') + (out[2] ? '1' : '0');
    }
};

TEST_F(sedq_tx_manager_wave_test, windows_repeat_the_end_samples)
{
    SEDQ_TX_MANAGER* manager = document_with_log(desc(4, {"0111", "1000"}));
    struct row
    {
        int node;
        int sample;
        const char* expected;
    };
    // Channel 0 "0111" at sample 0 gives "001", because sample 0 stands in for its missing
    // predecessor. At sample 3 it gives "111", because the last sample repeats. At sample 4, past
    // the end, it gives "000".
    const row rows[] = {{0, 0, "001"}, {0, 1, "011"}, {0, 3, "111"}, {0, 4, "000"},
                        {1, 0, "110"}, {1, 3, "000"}, {1, 9, "000"}, {1, -2, "000"}};
    for (const row& r : rows)
        EXPECT_EQ(window(manager, r.node, r.sample), r.expected) << r.node << "@" << r.sample;
}

TEST_F(sedq_tx_manager_wave_test, depth_one_reads_only_the_one_sample)
{
    SEDQ_TX_MANAGER* manager = document_with_log(desc(1, {"1", "0"}, "1"));
    // At depth 1 the before, at and after values all come from the one sample.
    EXPECT_EQ(window(manager, 0, 0), "111");
    EXPECT_EQ(window(manager, 1, 0), "000");
    bool mask[3] = {false, false, false};
    ASSERT_TRUE(manager->get_wave_mask(mask, 0, false, -1));
    // The valid string "1" marks that one sample valid in all three places.
    EXPECT_TRUE(mask[0] && mask[1] && mask[2]);
}

TEST_F(sedq_tx_manager_wave_test, whole_rows_and_inversion)
{
    SEDQ_TX_MANAGER* manager = document_with_log(desc(4, {"0110", "1010"}, "1101"));
    bool row[4];
    // Sample -1 asks for the whole row, one value per sample; channel 1 "1010" reads true, false,
    // true, false.
    ASSERT_TRUE(manager->get_wave(1, row, -1, false, -1));
    EXPECT_EQ(std::vector<bool>(row, row + 4), (std::vector<bool>{true, false, true, false}));
    // Inverting the node flips every value read: the row becomes "0101" and the window at sample 0
    // becomes "001".
    SEDQ_REPOSITORY::signal_nodes(manager, -1)->set_node_inverted(1, true);
    ASSERT_TRUE(manager->get_wave(1, row, -1, false, -1));
    EXPECT_EQ(std::vector<bool>(row, row + 4), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(window(manager, 1, 0), "001");

    // With -1 the mask is the whole valid string "1101", and inversion does not affect it.
    ASSERT_TRUE(manager->get_wave_mask(row, -1, false, -1));
    EXPECT_EQ(std::vector<bool>(row, row + 4), (std::vector<bool>{true, true, false, true}));

    int depth = 0;
    EXPECT_TRUE(manager->get_data_sample_depth(&depth, -1));
    EXPECT_EQ(depth, 4);
}

TEST_F(sedq_tx_manager_wave_test, no_data_no_channel_or_no_connection_reads_nothing)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    standin::sdr::add_node(data_trigger(), {"n0"});
    manager->refresh_tx_cache();
    bool out[3] = {true, true, true};
    // With no log, get_wave returns false and leaves the buffer as it was.
    EXPECT_FALSE(manager->get_wave(0, out, 0, false, -1));
    EXPECT_TRUE(out[0] && out[1] && out[2]) << "nothing written without data";
    int depth = 0;
    EXPECT_FALSE(manager->get_data_sample_depth(&depth, -1));
    // With no data the depth call fails but still writes the set-up depth.
    EXPECT_EQ(depth, 128) << "without data the set-up depth";

    standin::sdr::log_spec s = desc(2, {"11", "11"});
    // Channel 1 is not connected to its node, so node 1 has no data to read.
    s.connected = {true, false};
    manager = document_with_log(s);
    EXPECT_EQ(window(manager, 0, 0), "111");
    EXPECT_EQ(window(manager, 1, 0), "none") << "a disconnected channel";
    // Row 5 has no node or channel at all.
    EXPECT_EQ(window(manager, 5, 0), "none") << "a row without a channel";
}

TEST_F(sedq_tx_manager_wave_test, wave_count_spans_a_group_and_its_members)
{
    SEDQ_TX_MANAGER* manager = document_with_log(desc(2, {"00", "11"}));
    // Groups nodes 0 and 1 as "bus"; the group takes row 0.
    const int group = standin::sdr::add_group(data_trigger(), 0, 1, "bus");
    ASSERT_EQ(group, 0);
    manager->refresh_tx_cache();
    // The group row counts the waves of both members; the row after it counts none.
    EXPECT_EQ(manager->get_wave_count(sedq_row_of_node(group)), 2);
    EXPECT_EQ(manager->get_wave_count(sedq_row_of_node(group + 1)), 0);
}

TEST_F(sedq_tx_manager_wave_test, set_view_log_shows_the_log_and_gives_plugin_groups_their_table)
{
    SEDQ_TX_MANAGER* manager = make_manager(true);
    ASSERT_TRUE(manager->new_document(path("a.vtl").c_str()));
    standin::sdr::add_node(data_trigger(), {"n0"});
    standin::sdr::add_node(data_trigger(), {"n1"});
    // A plug-in group over n0 and n1, which set_view_log gives its own table of values.
    ASSERT_EQ(standin::sdr::add_group(data_trigger(), 0, 1, "bus", SDR_GTYPE_PLUGIN), 0);
    standin::sdr::log_spec shown = desc(2, {"01", "10"});
    shown.name = "shown";
    SDR_DATA_LOG* log = standin::sdr::make_log(data_trigger(), shown);
    standin::sdr::log_spec cut = desc(2, {"01", "10"});
    cut.name = "cut";
    cut.connected = {true, false};
    // A second log where n1's channel is not connected.
    SDR_DATA_LOG* disconnected = standin::sdr::make_log(data_trigger(), cut);
    SEDQ_REPOSITORY::trigger_nodes(manager, -1)->refresh_derived_data();
    manager->refresh_tx_cache();
    SDR_PLUGIN_GROUP* record = SEDQ_REPOSITORY::signal_nodes(manager, -1)->create_plugin_group(0);
    ASSERT_NE(record, nullptr);
    // The log made last is the current one.
    ASSERT_STREQ(manager->get_log(), "cut");
    take_hints();

    // A negative instance index and a null log are each rejected with an internal error, and the
    // current log stays "cut".
    manager->set_view_log(-1, log);
    manager->set_view_log(0, nullptr);
    EXPECT_EQ(internal_errors(), (std::vector<std::string>{"instance_index >= 0", "log != NULL"}));
    EXPECT_STREQ(manager->get_log(), "cut");

    // Viewing "shown" on instance 0, the current instance, makes it the current log too, with one
    // hint.
    manager->set_view_log(0, log);
    EXPECT_STREQ(manager->get_log(), "shown") << "the shown log of the current instance is taken again";
    EXPECT_EQ(take_hints(), std::vector<int>{H(0x80000020)});
    // The log now holds a table for the plug-in group, two bits wide to match its two members,
    // with no entries because no decoder names any value.
    const SDR_DATA_MNEMONICS_TABLE* table = log->get_static_plugin_mnemonics_table(record->get_plugin_id());
    ASSERT_NE(table, nullptr) << "one table per plug-in group, as wide as its members";
    EXPECT_EQ(table->get_width(), 2);
    EXPECT_EQ(table->get_num_entries(), 0) << "no decoder is loaded, so no value has a symbol";

    // Viewing the log with the disconnected channel builds no table, because one member of the
    // group has no data.
    manager->set_view_log(0, disconnected);
    EXPECT_EQ(disconnected->get_static_plugin_mnemonics_table(record->get_plugin_id()), nullptr)
        << "a member without data skips the group";
}
