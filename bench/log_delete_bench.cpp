// Deleting data logs in the data log pane, on the user's path: an editor window (1600 x 1000,
// offscreen) opened on a document whose trigger keeps N logs of earlier acquisitions (named
// log_1 ... log_N as an autorun names them, each with its samples in the file), the trigger's
// item expanded. A click on a log and a Shift+click on another select a run of them, the Delete
// key on the tree asks whether to go on, Yes is answered, and the event loop runs until nothing
// is left to deliver (the panes rebuilt). Timed from the key to the settled window.
//   last_half/N   the last N/2 logs (the oldest kept), N = 1,000, 10,000, 30,000 and 100,000.
//   first_half/N  the first N/2 logs (the newest kept), the same sizes.
// Each case runs 5 times in a window of its own, all sizes interleaved; the figures are seconds
// per Delete, min / median / max. Target: 100,000 within 15x of 10,000 (linear is 10x).
// Every repetition checks that exactly the logs left unselected remain, in order; a case that
// cannot do what it measures stops the program with a message and exit code 1.
#include "bench_support.h"
#include "bench_window.h"

#include "host/sdr/sdr_file.h"
#include "host/standin/msg_control.h"
#include "host/standin/sdr_control.h"
#include "sedq/frame/sedq_log_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
constexpr int REPETITIONS = 5;
constexpr int DEPTH = 64;
constexpr int CHANNELS = 9;
constexpr int ANSWER_YES = 6;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "log_delete_bench: %s\n", what.c_str());
    std::fflush(stderr);
    folder().remove();
    std::_Exit(1);
}

// Samples of an acquisition of nine signals: a counter's low bits and a few slower ones.
standin::sdr::log_spec acquisition(const std::string& name)
{
    standin::sdr::log_spec log;
    log.name = name;
    log.depth = DEPTH;
    for (int channel = 0; channel < CHANNELS; ++channel)
    {
        std::string bits(DEPTH, '0');
        for (int sample = 0; sample < DEPTH; ++sample)
            bits[size_t(sample)] = ((sample >> channel) & 1) != 0 ? '1' : '0';
        log.channels.push_back(bits);
    }
    return log;
}

// One instance whose trigger keeps `logs` logs, the newest shown, the trigger's item expanded.
QString document(int logs)
{
    const QString path = folder().filePath(QStringLiteral("logs_%1.vtl").arg(logs));
    if (QFile::exists(path))
        return path;
    auto session = standin::sdr::make_session(path.toStdString(), 1);
    SDR_DATA_INSTANCE* instance = session->m_instances[0].get();
    instance->set_expanded_status(true);
    SDR_DATA_SIGNAL_SET* set = instance->m_signal_sets[0].get();
    set->set_expanded_status(true);
    SDR_DATA_TRIGGER* trigger = set->m_triggers[0].get();
    trigger->set_expanded_status(true);
    SDR_DATA_LOG* first = standin::sdr::make_log(trigger, acquisition("log_1"));
    for (int i = 1; i < logs; ++i)
    {
        auto log = std::make_unique<SDR_DATA_LOG>(trigger, "log_" + std::to_string(i + 1));
        log->m_signal_set = first->m_signal_set;
        log->m_payload = first->m_payload;
        trigger->m_logs.push_back(std::move(log));
    }
    trigger->m_active_log[0] = logs - 1;
    session->clear_modified();
    std::string error;
    if (!sdr_write_session_file(*session, path.toStdString(), &error))
        fail("cannot write " + path.toStdString() + ": " + error);
    return path;
}

struct WINDOW : SEDQ_BENCH_WINDOW
{
    explicit WINDOW(const QString& path) : SEDQ_BENCH_WINDOW(path)
    {
        if (!opened)
            fail("the window does not open " + path.toStdString());
        pane = frame->findChild<SEDQ_LOG_WIDGET*>();
        if (pane == nullptr)
            fail("the window has no data log pane");
    }

    QStandardItem* trigger_item() const
    {
        QStandardItem* item = pane->get_tree_model()->item(0);
        for (int depth = 0; item != nullptr && depth < 2; ++depth)
            item = item->rowCount() > 0 ? item->child(0) : nullptr;
        return item;
    }

    // The run of logs [from, to) selected as a click and a Shift+click select it.
    void select(int from, int to) const
    {
        QStandardItem* trigger = trigger_item();
        if (trigger == nullptr || trigger->rowCount() < to)
            fail("the pane does not show the trigger's logs");
        QTreeView* tree = pane->get_tree();
        tree->selectionModel()->setCurrentIndex(trigger->child(from)->index(), QItemSelectionModel::ClearAndSelect);
        tree->selectionModel()->select(QItemSelection(trigger->child(from)->index(), trigger->child(to - 1)->index()),
                                       QItemSelectionModel::ClearAndSelect);
    }

    // Delete on the tree, Yes answered, the window settled: seconds.
    double delete_selection() const
    {
        QApplication::setActiveWindow(frame->window());
        pane->get_tree()->setFocus(Qt::OtherFocusReason);
        sedq_bench_settle();
        standin::msg::push_answer(ANSWER_YES);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(pane->get_tree(), Qt::Key_Delete);
        sedq_bench_settle();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (standin::msg::pending_answers() != 0)
            fail("Delete did not ask whether to go on");
        return seconds;
    }

    // The logs are log_1 ... log_N less those of [from, to), in order.
    void check_left(int logs, int from, int to) const
    {
        const int left = tx->get_num_logs(0, 0, 0);
        if (left != logs - (to - from))
            fail(std::to_string(left) + " of " + std::to_string(logs) + " logs are left");
        for (int shown = 0, log = 0; log < logs; ++log)
        {
            if (log >= from && log < to)
                continue;
            const char* name = tx->get_log_name_at(0, 0, 0, shown);
            if (name == nullptr || std::string(name) != "log_" + std::to_string(log + 1))
                fail("the log left at " + std::to_string(shown) + " is not log_" + std::to_string(log + 1));
            ++shown;
        }
        QStandardItem* trigger = trigger_item();
        if (trigger == nullptr || trigger->rowCount() != left)
            fail("the pane does not show the logs left");
    }

    SEDQ_LOG_WIDGET* pane = nullptr;
};

void delete_half(benchmark::State& state, bool last)
{
    const int logs = int(state.range(0));
    const int from = last ? logs / 2 : 0;
    const int to = last ? logs : logs / 2;
    const QString path = document(logs);
    for (auto _ : state)
    {
        WINDOW window(path);
        window.select(from, to);
        const double seconds = window.delete_selection();
        window.check_left(logs, from, to);
        state.SetIterationTime(seconds);
        state.counters["s"] = seconds;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::vector<int> sizes = {1000, 10000, 30000, 100000};
    for (bool last : {true, false})
    {
        auto* b = benchmark::RegisterBenchmark(last ? "last_half" : "first_half",
                                               [last](benchmark::State& s) { delete_half(s, last); });
        sedq_bench_repeated(b, REPETITIONS);
        for (int size : sizes)
            b->Arg(size);
    }
    for (int size : sizes)
        document(size);
    sedq_counter_reporter reporter;
    sedq_run_interleaved(argc, argv, &reporter);
    std::printf("\nseconds per Delete of half a trigger's logs in the data log pane, min / median / max\n");
    reporter.print_growth("last half, 10,000 -> 100,000 logs", "last_half/10000:s", "last_half/100000:s", 15);
    reporter.print_growth("first half, 10,000 -> 100,000 logs", "first_half/10000:s", "first_half/100000:s", 15);
    for (const char* name : {"last_half", "first_half"})
        for (int size : sizes)
        {
            const std::string key = std::string(name) + "/" + std::to_string(size) + ":s";
            std::printf("  %-10s %7d logs %9.4f / %9.4f / %9.4f\n", name, size, reporter.value(key, "min"),
                        reporter.value(key, "median"), reporter.value(key, "max"));
        }
    return reporter.exit_code();
}
