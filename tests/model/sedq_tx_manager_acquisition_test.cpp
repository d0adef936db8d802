// Acquisition control of the model: the state table, run with and without the recompile
// question, what becomes of requests that never start, stop, read data, and the current data
// log queries.
#include "sedq_tx_manager_acquisition_test_support.h"

#include "host/sdr/sdr_file_limits.h"
#include "host/standin/sdr_file_control.h"

#include "host/standin/msg_control.h"
#include "host/standin/qtk_control.h"

#include <QMessageBox>

#include <algorithm>
#include "sedq/model/sedq_repository.h"

namespace
{
using acquisition_test::callback;
using acquisition_test::live_callbacks;

// Adds nothing to the acquisition fixture; it gives these tests a suite name of their own.
class model_acquisition : public acquisition_test::acquisition
{
};

// Each row sets only instance 1 and checks the per-instance and the any-instance query against the
// same expectation, so the rows pass only while instance 0 stays idle from open. Rows 0x40000,
// 0x80000 and 0x2040000 must read idle, while an arbitrary word such as 0x12345 reads as
// acquiring.
TEST_F(model_acquisition, the_state_table_keeps_the_masked_flags_and_reads_final_states_as_idle)
{
    SEDQ_TX_MANAGER* manager = open(2);
    const struct
    {
        int flags;
        bool acquiring;
    } rows[] = {{0, false},       {0x40000, false}, {0x80000, false}, {0x400000, true},  {0x800000, true},
                {0x2040000, false}, {0x2004000, true}, {0x1000000, true}, {0x12345, true}};
    for (const auto& row : rows)
    {
        manager->set_instance_acq_state(1, row.flags);
        EXPECT_EQ(manager->is_instance_acquiring(1), row.acquiring) << std::hex << row.flags;
        EXPECT_EQ(manager->is_any_instance_acquiring(), row.acquiring) << std::hex << row.flags;
    }
    // Index -1 names the current instance, which is 0 right after open. This is why setting
    // instance 0 makes the query for -1 true.
    manager->set_instance_acq_state(0, 0x800000);
    EXPECT_TRUE(manager->is_instance_acquiring(-1)) << "the current instance";
    // Writes at 128 and -5 fall outside the table and must be dropped quietly: nothing reads back
    // as running, and the final check finds no internal error.
    manager->set_instance_acq_state(128, 0x800000);
    manager->set_instance_acq_state(-5, 0x800000);
    EXPECT_FALSE(manager->is_instance_acquiring(128)) << "outside the table: not running";
    EXPECT_FALSE(manager->is_instance_acquiring(100000));
    EXPECT_TRUE(internal_errors().empty());
}

// run returns the callbacks of the requests that actually started, in request order. One engine
// run is expected, holding one entry per request.
TEST_F(model_acquisition, a_run_creates_one_log_per_request_and_starts_the_engine)
{
    SEDQ_TX_MANAGER* manager = open(2);
    compile_and_program();
    const std::vector<callback*> started = run(requests({0, 1}));
    ASSERT_EQ(started.size(), 2u);
    const auto runs = standin::chi::runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(runs[0][size_t(i)].callback, started[size_t(i)]);
        // The log the engine writes must be the very object now at index i in the session, not a
        // copy.
        EXPECT_EQ(runs[0][size_t(i)].log, manager->get_tx_session()->get_log_at(i, false));
        EXPECT_TRUE(manager->is_instance_acquiring(i));
    }
    EXPECT_TRUE(manager->is_acquiring_data()) << "the cached log of the current instance";
    // The callbacks only collect reports; the instances stay acquiring until apply hands each
    // callback's reports to the model.
    standin::chi::run_to_end();
    for (callback* c : started)
    {
        // Both instances must report the same sequence of pairs, ending in the same final pair.
        EXPECT_EQ(c->pairs(), (std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {1, 1}, {6, 0}, {8, 0}, {10, 0}, {12, 0}}));
        apply(c);
        EXPECT_FALSE(manager->is_instance_acquiring(c->get_instance()));
    }
    // A null out-pointer asks only whether data exists, without fetching the log.
    EXPECT_TRUE(manager->is_data_available(false, 0, nullptr));
    EXPECT_TRUE(manager->is_stopped_at_trigger());
    EXPECT_FALSE(manager->is_acquiring_data());
}

// A log created straight in the session is not seen until the cache is refreshed. With logging
// off, an empty run performs that refresh. With logging on, it does not, so the second log stays
// unseen.
TEST_F(model_acquisition, an_empty_run_only_refreshes_the_current_log_when_logging_is_off)
{
    SEDQ_TX_MANAGER* manager = open(1);
    SDR_DATA_LOG* made = SEDQ_REPOSITORY::session(manager)->create_new_log(0);
    EXPECT_FALSE(manager->is_data_available(false, -1, nullptr));
    const SDR_DATA_LOG* cached = nullptr;
    // Passing no requests starts nothing; only the cache refresh can happen.
    run({});
    manager->is_data_available(false, -1, &cached);
    EXPECT_EQ(cached, made);
    manager->set_logging(true);
    EXPECT_TRUE(manager->get_logging());
    SEDQ_REPOSITORY::session(manager)->create_new_log(0);
    run({});
    manager->is_data_available(false, -1, &cached);
    EXPECT_EQ(cached, made) << "logging on: the cache stays";
    // Neither empty run reached the engine.
    EXPECT_TRUE(standin::chi::runs().empty());
}

TEST_F(model_acquisition, a_changed_design_asks_and_yes_compiles_without_starting_anything)
{
    // Each pass runs once without and once with relayne support, then restarts so the next pass
    // opens a fresh model.
    for (const bool relayne : {false, true})
    {
        SEDQ_TX_MANAGER* manager = open(2);
        standin::qtk::set_relayne_supported(relayne);
        // Both answers are queued ahead of the run. pending_dialog_answers dropping to zero proves
        // that both questions were actually asked.
        standin::qui::push_dialog_answer("Do you wish to recompile before running the logic analyzer?", QMessageBox::Yes);
        // The window asks to save the changed document before the compile; it compiles without.
        standin::qui::push_dialog_answer("Do you want to save the changes", QMessageBox::Discard);
        const int logs_before = log_count(0) + log_count(1);
        run(requests({0, 1}));
        EXPECT_EQ(standin::qui::pending_dialog_answers(), 0);
        EXPECT_TRUE(live_callbacks().empty()) << "no request started: every callback is released";
        // The logs made for the two requests are deleted when Yes chooses a compile over the run.
        EXPECT_EQ(log_count(0) + log_count(1), logs_before) << "the new logs are removed again";
        EXPECT_EQ(manager->get_tx_session()->get_log_at(1, false), nullptr);
        EXPECT_TRUE(standin::chi::runs().empty());
        ASSERT_FALSE(standin::qui::flows().empty());
        // The compile flow started depends only on whether relayne is supported.
        EXPECT_EQ(standin::qui::flows().back().flow, relayne ? 80 : 15);
        // The flow is marked finished only once queued events have been processed.
        QCoreApplication::processEvents();
        EXPECT_TRUE(standin::qui::flows().back().finished);
        restart();
    }
}

// Without compile_and_program the device holds neither instance, so No leads to the refusals
// rather than a run.
TEST_F(model_acquisition, no_runs_anyway_and_cancel_drops_the_run)
{
    SEDQ_TX_MANAGER* manager = open(2);
    const int logs_before = log_count(0) + log_count(1);
    // No runs the design anyway; a device that holds neither instance refuses both before a log
    // is made, and says so for each.
    standin::qui::push_dialog_answer("The design has changed", QMessageBox::No);
    const std::vector<callback*> started = run(requests({0, 1}));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(standin::chi::runs().empty());
    EXPECT_EQ(log_count(0) + log_count(1), logs_before);
    // Refusals are counted by their message id; two requests give two messages.
    const size_t refusals = std::count_if(standin::msg::shown().begin(), standin::msg::shown().end(),
                                          [](const standin::msg::message_record& shown)
                                          { return shown.id == 268166u; });
    EXPECT_EQ(refusals, 2u) << "each instance the device lacks is named";

    // Cancel drops the run before any compile flow starts, and every callback is released.
    standin::qui::push_dialog_answer("The design has changed", QMessageBox::Cancel);
    run(requests({0, 1}));
    EXPECT_TRUE(standin::chi::runs().empty());
    EXPECT_TRUE(standin::qui::flows().empty());
    EXPECT_TRUE(live_callbacks().empty());
    EXPECT_EQ(log_count(0) + log_count(1), logs_before);
    const SDR_DATA_LOG* cached = manager->get_tx_session()->get_log_at(0, false);
    // The current log may be absent; if one exists it must not read as acquiring.
    EXPECT_FALSE(cached != nullptr && cached->is_acquiring_data());
}

TEST_F(model_acquisition, auto_recompile_or_a_busy_flow_skip_the_question)
{
    for (const bool automatic : {true, false})
    {
        open(1);
        // m_cfg_auto_recompile is a static member shared by all managers, so each pass sets it
        // explicitly.
        SEDQ_TX_MANAGER::m_cfg_auto_recompile = automatic;
        standin::qui::set_flow_allowed(automatic);
        // The window asks to save the changed document before any compile; nothing else is asked.
        standin::qui::push_dialog_answer("Do you want to save the changes", QMessageBox::Discard);
        run(requests({0}));
        EXPECT_TRUE(standin::qui::unanswered_dialogs().empty())
            << automatic << testing::PrintToString(standin::qui::unanswered_dialogs());
        EXPECT_EQ(standin::qui::pending_dialog_answers(), 0) << automatic;
        EXPECT_TRUE(live_callbacks().empty()) << automatic;
        // A flow starts exactly when automatic is true. A busy flow (not allowed) neither compiles
        // nor asks the recompile question.
        EXPECT_TRUE(standin::qui::flows().empty() != automatic) << automatic;
        restart();
    }
}

TEST_F(model_acquisition, requests_that_never_start_release_their_callbacks)
{
    SEDQ_TX_MANAGER* manager = open(2);
    compile_and_program();
    // Only the first log creation fails, so request 0 is dropped and request 1 still starts.
    standin::sdr::fail_next_create_new_log();
    std::vector<callback*> started = run(requests({0, 1}));
    ASSERT_EQ(started.size(), 1u) << "the request without a log is dropped";
    EXPECT_EQ(started[0]->get_instance(), 1);
    EXPECT_EQ(live_callbacks().size(), 1u);
    // The started callback is never applied and stays live through the rest of the test.
    standin::chi::run_to_end();

    // With runs refused, the request's log is deleted and its callback released. The live count
    // therefore stays at the one left over from the earlier run.
    standin::chi::refuse_runs(true);
    const int logs_before = log_count(0);
    started = run(requests({0}));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(live_callbacks().size(), 1u);
    EXPECT_EQ(log_count(0), logs_before);
    EXPECT_FALSE(manager->is_instance_acquiring(0)) << "a refused run leaves the state as it was";
}

// A document that can hold no more logs does not start a run: the user is told why, and the
// other requests run.
TEST_F(model_acquisition, a_run_past_the_documents_logs_does_not_start_and_says_why)
{
    SEDQ_TX_MANAGER* manager = open(2);
    compile_and_program();
    const int logs = log_count(0) + log_count(1);
    // The limit is set so exactly one more log fits. For example, 4 existing logs give a limit of
    // 5: instance 0's log takes the last slot and instance 1 is refused.
    standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::LOG), logs + 1);
    standin::msg::reset();
    std::vector<callback*> started = run(requests({0, 1}));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->get_instance(), 0);
    ASSERT_EQ(standin::msg::shown().size(), 1u);
    // The message names the limit itself, which is logs + 1.
    EXPECT_EQ(standin::msg::shown()[0].text, "The acquisition does not start: the document would hold more than " +
                                                 std::to_string(logs + 1) +
                                                 " data logs, the most an analyzer file may hold. Delete data logs to "
                                                 "make room.");
    standin::chi::run_to_end();
    for (callback* c : started)
        apply(c);
    EXPECT_EQ(log_count(0) + log_count(1), logs + 1);
    EXPECT_FALSE(manager->is_instance_acquiring(1));
    // A document filled exactly to the limit still saves.
    EXPECT_TRUE(manager->save_document(path("full.vtl").c_str()));
}

TEST_F(model_acquisition, a_plug_in_symbol_becomes_the_conditions_of_its_bus_before_a_run)
{
    SEDQ_TX_MANAGER* manager = open(1);
    SDR_DATA_INSTANCE* instance = data()->m_instances[0].get();
    SDR_PLUGIN_GROUP* record = instance->create_plugin_group_record();
    // The bus row's radix and group make it a plug-in bus, and its own comparison is disabled. The
    // symbol is then the only source of conditions for the bit rows.
    SDR_NODE_ROW& bus = instance->get_active_trigger()->edit_transient().trigger_list[0];
    bus.radix = SDR_GTYPE_PLUGIN;
    bus.plugin_group = record;
    bus.patterns[SDR_COPY_NORMAL].comparisons[0].enabled = false;
    record->set_trigger_symbol(0, "3");
    compile_and_program();
    run(requests({0}));
    // No decoder plug-in is loaded: the symbol reads as a hexadecimal value, and is dropped.
    std::vector<SDR_DATA_TRIGGER_CONDITION> conditions;
    // Rows 1 to 8 are the bus's bit rows. Read as hexadecimal, "3" is 00000011, so the last two
    // rows are HIGH and the first six LOW.
    for (int row = 1; row <= 8; ++row)
        conditions.push_back(instance->get_active_trigger()->state().trigger_list[row].patterns[SDR_COPY_NORMAL].conditions[0]);
    EXPECT_EQ(conditions, (std::vector<SDR_DATA_TRIGGER_CONDITION>{SDR_CTYPE_LOW, SDR_CTYPE_LOW, SDR_CTYPE_LOW, SDR_CTYPE_LOW,
                                                                  SDR_CTYPE_LOW, SDR_CTYPE_LOW, SDR_CTYPE_HIGH, SDR_CTYPE_HIGH}));
    // The symbol is cleared once it has been turned into conditions.
    EXPECT_STREQ(record->get_trigger_symbol(0), "");
    EXPECT_EQ(standin::chi::runs().size(), 1u) << "conditions change without a recompile";
    EXPECT_TRUE(manager->is_instance_acquiring(0));
}

TEST_F(model_acquisition, stop_asks_the_engine_to_stop_that_instance)
{
    SEDQ_TX_MANAGER* manager = open(2);
    compile_and_program();
    SDR_NODE_COMPARISON& c = data()->m_instances[0]->get_active_trigger()->edit_transient()
                                 .trigger_list[0].patterns[SDR_COPY_NORMAL].comparisons[0];
    c.value1 = 0x142; // an 8-bit counter never gets there
    const std::vector<callback*> started = run(requests({0}));
    // The trigger is never met, so the run is still in progress after the engine has drained what
    // it can.
    standin::chi::run_to_end();
    manager->stop(0);
    EXPECT_EQ(standin::chi::stops(), std::vector<SDR_DATA_INSTANCE*>{data()->m_instances[0].get()});
    standin::chi::run_to_end();
    // The stopped run ends with the same final pair as a run that completed.
    EXPECT_EQ(started[0]->pairs().back(), std::make_pair(12, 0));
    apply(started[0]);
    EXPECT_FALSE(manager->is_instance_acquiring(0));
    // A run stopped before its trigger leaves no data available.
    EXPECT_FALSE(manager->is_data_available(false, 0, nullptr));
}

TEST_F(model_acquisition, read_data_offloads_into_a_new_log_or_drops_it)
{
    SEDQ_TX_MANAGER* manager = open(1);
    manager->set_logging(true);
    compile_and_program();
    // Clears any pending hints so the failed read can be shown to send none.
    take_hints();
    const int logs = log_count(0);
    EXPECT_FALSE(manager->read_data(0)) << "nothing acquired yet";
    EXPECT_EQ(log_count(0), logs) << "the failed read leaves no log";
    EXPECT_TRUE(take_hints().empty());

    std::vector<callback*> started = run(requests({0}));
    standin::chi::run_to_end();
    apply(started[0]);
    take_hints();
    ASSERT_TRUE(manager->read_data(0));
    // Two new logs appear: one written by the run and one made by read_data.
    EXPECT_EQ(log_count(0), logs + 2);
    const SDR_DATA_LOG* shown = nullptr;
    EXPECT_TRUE(manager->is_data_available(false, -1, &shown));
    EXPECT_EQ(shown, manager->get_tx_session()->get_log_at(0, false));
    // The current log is the one read_data made, not the one the run reported.
    EXPECT_NE(shown, started[0]->reports().back().log);
    const std::vector<int> hints = take_hints();
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(std::vector<int>(hints.end() - 2, hints.end()), (std::vector<int>{H(0x20400048), H(0x20000001)}));
}

// The answer comes from the cached current log, so refresh_data_log_cache follows every make_log.
// Without the refresh, the query would read the previous row's log.
TEST_F(model_acquisition, the_current_log_tells_whether_it_stopped_at_the_trigger)
{
    SEDQ_TX_MANAGER* manager = open(1);
    EXPECT_FALSE(manager->is_stopped_at_trigger()) << "no log";
    SDR_DATA_TRIGGER* trigger = data()->m_instances[0]->get_active_trigger();
    const struct
    {
        int depth;
        int trigger;
        bool stopped;
    } rows[] = {{0, 0, true}, {0, -1, false}, {16, 0, false}, {16, 4, true}, {16, -1, false}};
    for (const auto& row : rows)
    {
        standin::sdr::log_spec spec;
        spec.depth = row.depth;
        spec.trigger_position = row.trigger;
        standin::sdr::make_log(trigger, spec);
        manager->refresh_data_log_cache();
        EXPECT_EQ(manager->is_stopped_at_trigger(), row.stopped) << row.depth << "/" << row.trigger;
    }
}
} // namespace
