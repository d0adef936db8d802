// Run, autorun, stop and read data from the instance manager: a run on the engine's own thread
// up to its data, which becomes the log the instance shows; which selected instances take part;
// autorun until stopped; reading the device; and runs that never start.
#include "instance_widget_test_support.h"

#include "host/standin/qui_control.h"
#include "host/standin/sldq_control.h"
#include "sedq/frame/sedq_control_cmd_ela_int.h"
#include "sedq/frame/sedq_jtag_widget.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include "sedq/model/sedq_repository.h"

namespace
{
using instance_widget_test::probe;
using W = SEDQ_INSTANCE_WIDGET;

class instance_run_test : public instance_widget_test::instance_widget_fixture
{
protected:
    // The instances of the requests of the engine's last accepted run.
    static std::vector<int> last_run_instances()
    {
        std::vector<int> instances;
        const auto runs = standin::chi::runs();
        if (runs.empty())
            return instances;
        for (const standin::chi::request_record& request : runs.back())
            instances.push_back(static_cast<SEDQ_CONTROL_CMD_ELA_INT*>(request.callback)->get_instance());
        return instances;
    }

    // Handles events until every request's final report is handled (or 20 s pass).
    bool wait_for_requests() const
    {
        QElapsedTimer timer;
        timer.start();
        while (pane()->get_request_count() > 0 && timer.elapsed() < 20000)
        {
            standin::chi::wait_idle(100);
            refresh();
        }
        return pane()->get_request_count() == 0;
    }

    int log_count(int instance) const
    {
        return data()->m_instances[size_t(instance)]->get_active_trigger()->get_num_logs();
    }
};

TEST_F(instance_run_test, a_run_on_the_engines_thread_reaches_its_data_and_shows_the_new_log)
{
    open({{"alpha"}, {"beta"}});
    compile_and_program();
    QStringList seen;
    const QModelIndex status = cell(0, 1);
    QObject::connect(model(), &QAbstractItemModel::dataChanged,
                     [&seen, status](const QModelIndex& first, const QModelIndex& last)
                     {
                         // Each text is counted once.
                         const bool covered = first.parent() == status.parent() &&
                                              first.row() <= status.row() && status.row() <= last.row() &&
                                              first.column() <= status.column() &&
                                              status.column() <= last.column();
                         if (covered && (seen.isEmpty() || seen.last() != status.data().toString()))
                             seen << status.data().toString();
                     });
    QSignalSpy hints(tx(), SIGNAL(updated(QObject*, int)));
    standin::chi::set_delivery(standin::chi::delivery::thread);
    select({0, 1});
    press(ACTION_RUN);
    ASSERT_TRUE(wait_for_requests());
    ASSERT_EQ(standin::chi::runs().size(), 1u);
    for (int instance : {0, 1})
    {
        SDR_DATA_LOG* acquired = standin::chi::runs()[0][size_t(instance)].log;
        EXPECT_EQ(tx()->get_tx_session()->get_log_at(instance, false), acquired) << instance;
        EXPECT_TRUE(acquired->is_data_available(false)) << instance;
        EXPECT_EQ(status_text(instance), W::SEDQ_NOT_RUNNING_STR);
        EXPECT_FALSE(tx()->is_instance_acquiring(instance));
    }
    EXPECT_EQ(seen, (QStringList{W::SEDQ_ACQUIRING_PRE_TRIGGER_DATA_STR, W::SEDQ_WAITING_FOR_TRIGGER_STR,
                                 W::SEDQ_ACQUIRING_POST_TRIGGER_DATA_STR, W::SEDQ_OFFLOADING_DATA_STR,
                                 W::SEDQ_NOT_RUNNING_STR}))
        << seen.join(", ").toStdString();
    bool shown = false;
    for (const QList<QVariant>& hint : hints)
        shown = shown || hint[1].toInt() == 0x400040;
    EXPECT_TRUE(shown) << "the panes of the current instance switch to its new data";
    EXPECT_EQ(status_line(), W::SEDQ_READY_TO_ACQUIRE_STR);
    EXPECT_EQ(standin::chi::late_reports(), 0);
}

TEST_F(instance_run_test, run_takes_each_selected_enabled_idle_instance_once)
{
    open({{"alpha", true}, {"beta"}, {"gamma", false, false}});
    compile_and_program();
    select({0, 1, 2}, {0});
    press(ACTION_RUN);
    EXPECT_EQ(last_run_instances(), (std::vector<int>{0, 2})) << "alpha once, beta, not the disabled gamma";
    EXPECT_FALSE(standin::chi::runs().back()[0].repeat);
    EXPECT_EQ(pane()->get_request_count(), 2);
    pane()->on_tools_go();
    EXPECT_EQ(standin::chi::runs().size(), 1u) << "nothing idle is left to run";
    end_all_runs();
    select({}, {0});
    press(ACTION_RUN);
    EXPECT_EQ(last_run_instances(), std::vector<int>{0}) << "a power-up row alone runs its instance";
}

TEST_F(instance_run_test, autorun_repeats_until_stopped)
{
    open({{"alpha"}});
    compile_and_program();
    select({0});
    press(ACTION_AUTORUN);
    ASSERT_EQ(standin::chi::runs().size(), 1u);
    EXPECT_TRUE(standin::chi::runs()[0][0].repeat);
    int data_ready = 0;
    SDR_DATA_LOG* first = standin::chi::runs()[0][0].log;
    for (int i = 0; i < 40 && data_ready < 2; ++i)
    {
        step();
        data_ready += tx()->is_data_available(false, 0, nullptr) ? 1 : 0;
    }
    EXPECT_GE(data_ready, 2) << "a second cycle after the first data";
    EXPECT_TRUE(tx()->is_instance_acquiring(0));
    press(ACTION_STOP);
    ASSERT_EQ(standin::chi::stops().size(), 1u);
    EXPECT_EQ(standin::chi::stops()[0], data()->m_instances[0].get());
    end_all_runs();
    EXPECT_FALSE(tx()->is_instance_acquiring(0));
    EXPECT_EQ(status_text(0), W::SEDQ_NOT_RUNNING_STR);
    EXPECT_EQ(pane()->get_request_count(), 0);
    EXPECT_NE(first, nullptr);
}

TEST_F(instance_run_test, read_data_brings_the_device_memory_into_a_new_shown_log)
{
    open({{"alpha"}, {"beta", false, true, false, 0}});
    compile_and_program();
    select({0});
    press(ACTION_RUN);
    end_all_runs();
    tx()->set_logging(true);
    const int logs = log_count(0);
    select({0, 1});
    press(ACTION_READ);
    EXPECT_EQ(log_count(0), logs + 1);
    const SDR_DATA_LOG* read = tx()->get_tx_session()->get_log_at(0, false);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->is_data_available(false));
    EXPECT_NE(read, standin::chi::runs()[0][0].log);
    EXPECT_EQ(log_count(1), 0) << "beta has no sample depth: nothing to read";
    EXPECT_TRUE(standin::msg::shown().empty());
}

TEST_F(instance_run_test, a_failed_read_says_so_in_the_status_line_and_the_row)
{
    open({{"alpha"}});
    compile_and_program();
    standin::chi::fail_offload(true);
    write(0, 1, "before");
    select({0});
    press(ACTION_READ);
    EXPECT_EQ(status_line(), W::SEDQ_JTAG_COMMUNICATION_ERROR_STR);
    EXPECT_EQ(pane()->get_status_line()->palette().brush(QPalette::Base),
              SEDQ_YELLOW_BASE_PALETTE.brush(QPalette::Base));
    EXPECT_EQ(status_text(0), W::SEDQ_NOT_RUNNING_STR);
    EXPECT_EQ(status_brush(0), idle_brush());
}

// What each instance shows: its log and that log's samples.
struct shown_data
{
    SDR_DATA_LOG* log = nullptr;
    std::shared_ptr<const SDR_LOG_PAYLOAD> samples;
    int logs = 0;
};

// Autorun on both instances that already show data, stopped before or after the first new
// data, with logging on and off: a stop before data shows the data seen before, untouched and
// with no empty entry left; a stop after it shows the new data.
TEST_F(instance_run_test, a_stopped_autorun_shows_the_newest_whole_data)
{
    const struct
    {
        bool logging;
        bool data_before_stop;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.logging ? "logging on" : "logging off") +
                     (c.data_before_stop ? ", stopped after new data" : ", stopped before data"));
        open({{"alpha"}, {"beta"}});
        compile_and_program();
        tx()->set_logging(c.logging);
        select({0, 1});
        press(ACTION_RUN);
        end_all_runs();
        shown_data before[2];
        for (int instance : {0, 1})
        {
            before[instance].log = SEDQ_REPOSITORY::session(tx())->get_log_at(instance, false);
            ASSERT_NE(before[instance].log, nullptr);
            ASSERT_TRUE(before[instance].log->is_data_available(false));
            before[instance].samples = before[instance].log->m_payload;
            before[instance].logs = log_count(instance);
        }
        press(ACTION_AUTORUN);
        ASSERT_EQ(standin::chi::runs().size(), 2u);
        SDR_DATA_LOG* first_cycle[2] = {standin::chi::runs()[1][0].log, standin::chi::runs()[1][1].log};
        step(); // "running": Stop is enabled
        for (int i = 0; i < 40 && c.data_before_stop &&
                        !(first_cycle[0]->is_data_available(false) && first_cycle[1]->is_data_available(false));
             ++i)
            step();
        press(ACTION_STOP);
        end_all_runs();
        ASSERT_EQ(pane()->get_request_count(), 0);
        for (int instance : {0, 1})
        {
            SCOPED_TRACE(instance);
            const SDR_DATA_LOG* shown = tx()->get_tx_session()->get_log_at(instance, false);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->is_data_available(false));
            EXPECT_FALSE(shown->is_acquiring_data());
            if (c.data_before_stop)
            {
                EXPECT_EQ(shown, first_cycle[instance]);
                EXPECT_NE(shown->m_payload, before[instance].samples);
                EXPECT_EQ(log_count(instance), before[instance].logs + (c.logging ? 1 : 0))
                    << "the new data's log, and no empty one for the stopped cycle";
            }
            else
            {
                EXPECT_EQ(shown, before[instance].log);
                EXPECT_EQ(shown->m_payload, before[instance].samples);
                EXPECT_EQ(log_count(instance), before[instance].logs);
            }
            EXPECT_EQ(status_text(instance), W::SEDQ_NOT_RUNNING_STR);
        }
        const SDR_DATA_LOG* current = nullptr;
        EXPECT_TRUE(tx()->is_data_available(false, -1, &current)) << "the panes show data";
        EXPECT_EQ(current, tx()->get_tx_session()->get_log_at(0, false));
        close_frame(m_frame);
        m_frame = nullptr;
        standin::chi::reset();
        standin::chi::set_pace_ms(0);
        standin::chi::set_delivery(standin::chi::delivery::manual);
    }
}

// A read that fails, with logging on or off, leaves the data shown before as it was: the same
// log, the same samples, no new entry.
TEST_F(instance_run_test, a_failed_read_keeps_the_data_shown_before)
{
    for (bool logging : {true, false})
    {
        SCOPED_TRACE(logging ? "logging on" : "logging off");
        open({{"alpha"}});
        compile_and_program();
        tx()->set_logging(logging);
        select({0});
        press(ACTION_RUN);
        end_all_runs();
        const SDR_DATA_LOG* before = tx()->get_tx_session()->get_log_at(0, false);
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(before->is_data_available(false));
        const SDR_PAYLOAD_HANDLE samples = before->m_payload;
        const int logs = log_count(0);
        standin::chi::fail_offload(true);
        press(ACTION_READ);
        EXPECT_EQ(status_line(), W::SEDQ_JTAG_COMMUNICATION_ERROR_STR);
        EXPECT_EQ(tx()->get_tx_session()->get_log_at(0, false), before);
        EXPECT_EQ(before->m_payload, samples);
        EXPECT_EQ(log_count(0), logs);
        const SDR_DATA_LOG* current = nullptr;
        EXPECT_TRUE(tx()->is_data_available(false, -1, &current));
        EXPECT_EQ(current, before);
        standin::chi::fail_offload(false);
        close_frame(m_frame);
        m_frame = nullptr;
    }
}

// Data seen before the device was programmed again (as data opened from a file), then an
// autorun stopped while it waited for its trigger: Read Data brings what the device sampled up
// to the stop, without a trigger, and no communication error.
TEST_F(instance_run_test, read_data_after_a_stopped_autorun_brings_what_the_device_sampled)
{
    open({{"alpha"}});
    compile_and_program();
    select({0});
    press(ACTION_RUN);
    end_all_runs();
    compile_and_program(); // the device's memory is empty again
    const SDR_DATA_LOG* before = tx()->get_tx_session()->get_log_at(0, false);
    ASSERT_TRUE(before->is_data_available(false));
    tx()->set_logging(true);
    press(ACTION_AUTORUN);
    for (int i = 0; i < 40 && status_text(0) != W::SEDQ_WAITING_FOR_TRIGGER_STR; ++i)
        step();
    ASSERT_EQ(status_text(0), W::SEDQ_WAITING_FOR_TRIGGER_STR);
    press(ACTION_STOP);
    end_all_runs();
    ASSERT_EQ(tx()->get_tx_session()->get_log_at(0, false), before);
    press(ACTION_READ);
    EXPECT_NE(status_line(), W::SEDQ_JTAG_COMMUNICATION_ERROR_STR);
    const SDR_DATA_LOG* read = tx()->get_tx_session()->get_log_at(0, false);
    ASSERT_NE(read, before);
    EXPECT_TRUE(read->is_data_available(false));
    EXPECT_EQ(read->get_data_trigger_position(-1), -1) << "stopped before its trigger";
    EXPECT_TRUE(before->is_data_available(false));
}

TEST_F(instance_run_test, a_run_cancelled_at_the_recompile_question_keeps_no_request)
{
    open({{"alpha"}});
    standin::qui::push_dialog_answer("recompile", QMessageBox::Cancel);
    select({0});
    press(ACTION_RUN);
    EXPECT_EQ(standin::qui::pending_dialog_answers(), 0);
    EXPECT_TRUE(standin::chi::runs().empty());
    EXPECT_EQ(pane()->get_request_count(), 0);
    EXPECT_FALSE(tx()->is_instance_acquiring(0));
}

// A run on a device that holds another version of the instance's trigger ends with "Not
// compatible with the device". The row says so through every refresh while the device holds that
// version, and no longer once the JTAG pane's Program loads the design as it is now.
TEST_F(instance_run_test, a_device_error_stays_until_the_device_holds_the_instances_trigger)
{
    standin::sldq::set_program_delay_ms(0);
    open({{"alpha"}});
    const QString sof = m_dir.filePath("output/top.sof");
    std::string error;
    ASSERT_TRUE(standin::chi::compile(data(), 15, sof.toStdString(), &error)) << error;
    standin::chi::program_device({{standin::chi::node_info_word(data()->m_instances[0].get()), 0x5eed}});
    tx()->set_jtag_chain(sof);
    refresh();
    select({0});
    press(ACTION_RUN);
    end_all_runs();
    ASSERT_EQ(status_text(0), W::SEDQ_JTAG_ERR_SOF_INCOMPATIBLE_STR);
    tx()->update_all_views(nullptr, SEDQ_UPDATE_INSTANCES);
    refresh();
    EXPECT_EQ(status_text(0), W::SEDQ_JTAG_ERR_SOF_INCOMPATIBLE_STR) << "the device holds the other version still";

    QPushButton* program = m_frame->get_layout_widget()->get_jtag_widget()->findChild<QPushButton*>("jtag_program");
    ASSERT_TRUE(program->isEnabled());
    program->click();
    QTest::qWait(20);
    refresh();
    EXPECT_EQ(status_line(), W::SEDQ_READY_TO_ACQUIRE_STR);
    EXPECT_EQ(status_text(0), W::SEDQ_NOT_RUNNING_STR);
    EXPECT_EQ(status_brush(0), idle_brush());
}

// A device that does not hold the instance (never programmed, or programmed with a design without
// it) refuses Run and Autorun before anything is made: of a compiled design, and of one that is
// out of date when the user answers No to the recompile question (runs it anyway). No log, no
// modified mark, no request, the Undo of the edit saved before stays, and the row keeps its
// status. The message says why.
TEST_F(instance_run_test, a_run_the_device_cannot_hold_is_refused_and_changes_nothing)
{
    struct row
    {
        const char* name;
        std::string instance;
        std::vector<std::pair<unsigned, unsigned>> device;
        bool compiled;
    };
    // The device stays programmed once a row programs it, and a compiled instance stays compiled:
    // the rows on a device never programmed come first, and each uncompiled row has a name of its own.
    const std::vector<row> rows = {{"run anyway, device never programmed", "delta", {}, false},
                                   {"device never programmed", "alpha", {}, true},
                                   {"device holds another design", "alpha", {{0x12345, 7}}, true},
                                   {"run anyway, device holds another design", "omega", {{0x12345, 7}}, false}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        open({{r.instance}});
        std::string error;
        if (r.compiled)
        {
            ASSERT_TRUE(standin::chi::compile(data(), 15, m_dir.filePath("output/top.sof").toStdString(), &error))
                << error;
        }
        if (!r.device.empty())
            standin::chi::program_device(r.device);
        ASSERT_EQ(standin::chi::is_programmed(), !r.device.empty());
        refresh();
        // An edit, saved: Undo can take it back, and nothing is left to save.
        model()->setData(model()->index(0, SEDQ_INSTANCE_COLUMN_ENABLED), Qt::Unchecked, Qt::CheckStateRole);
        model()->setData(model()->index(0, SEDQ_INSTANCE_COLUMN_ENABLED), Qt::Checked, Qt::CheckStateRole);
        ASSERT_TRUE(m_frame->save_file(m_dir.filePath("probe.vtl")));
        refresh();
        ASSERT_FALSE(m_frame->isWindowModified());
        ASSERT_TRUE(action_of(AFCQ_EDIT_UNDO_ACTION)->isEnabled());
        const int logs = log_count(0);
        for (int command : {ACTION_RUN, ACTION_AUTORUN})
        {
            const size_t shown = standin::msg::shown().size();
            if (!r.compiled)
                standin::qui::push_dialog_answer("recompile", QMessageBox::No);
            select({0});
            press(command);
            end_all_runs();
            EXPECT_FALSE(m_frame->isWindowModified()) << command;
            EXPECT_TRUE(action_of(AFCQ_EDIT_UNDO_ACTION)->isEnabled()) << command;
            EXPECT_EQ(log_count(0), logs) << command;
            EXPECT_TRUE(standin::chi::runs().empty()) << command;
            EXPECT_EQ(pane()->get_request_count(), 0);
            EXPECT_EQ(status_text(0), W::SEDQ_NOT_RUNNING_STR) << command;
            EXPECT_EQ(standin::qui::pending_dialog_answers(), 0);
            ASSERT_EQ(standin::msg::shown().size(), shown + 1) << command;
            EXPECT_EQ(standin::msg::shown().back().text,
                      "The acquisition of instance \"" + r.instance +
                          "\" does not start: the device does not hold the instance. Program the device, then "
                          "run again.");
        }
        close_frame(m_frame);
        m_frame = nullptr;
    }
}

// Many short runs on the engine's thread, the window closed while some still report: every
// callback is deleted once, by the pane or by itself (the sanitizers watch the rest).
TEST_F(instance_run_test, windows_closed_during_threaded_runs_lose_no_callback)
{
    standin::chi::set_delivery(standin::chi::delivery::thread);
    for (int round = 0; round < 8; ++round)
    {
        open({{"alpha"}, {"beta"}});
        compile_and_program();
        select({0, 1});
        press(ACTION_RUN);
        for (int i = 0; i < round; ++i)
            refresh();
        close_frame(m_frame);
        m_frame = nullptr;
        ASSERT_TRUE(standin::chi::wait_idle(20000));
        refresh();
    }
    EXPECT_EQ(standin::chi::late_reports(), 0);
}
} // namespace
