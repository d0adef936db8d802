// Deleting data logs in the data log pane, on the user's path: an editor window (1600 x 1000,
// offscreen) opened on a document whose trigger keeps N logs of an autorun (named log_1 ...
// log_N as an autorun names them; nine signals, each log with samples of its own and the wire
// names it was acquired from, every 50th taken with the power-up trigger), the trigger's item
// expanded. A click on a log and a Shift+click on another select a run of them, the Delete key
// on the tree shows the question "This modification ... cannot be undone", its Yes is pressed,
// and the event loop runs until nothing is left to deliver (the panes refreshed and painted).
// Timed from the key to the settled window.
//   last_half/N   the last N/2 logs (the oldest kept), N = 1,000, 10,000, 30,000 and 100,000.
//   first_half/N  the first N/2 logs (the newest kept), the same sizes.
// Each case runs 5 times, each time in a window of its own on a fresh copy of the document, all
// sizes interleaved; the figures are seconds per Delete, min / median / max, and the ratio of
// the medians 100,000 / 10,000 beside its limit 15 (linear is 10). After every Delete (untimed)
// the logs left must be exactly those not selected, in order, in the document and in the pane;
// File > Save writes them and a window opened on the saved file must show exactly those. A case
// that cannot do what it measures stops the program with a message and exit code 1.
#include "bench_support.h"
#include "bench_window.h"

#include "host/sdr/sdr_file.h"
#include "host/sdr/sdr_tx_signal_set.h"
#include "host/standin/msg_control.h"
#include "host/standin/qui_control.h"
#include "host/standin/sdr_control.h"
#include "sedq/frame/sedq_log_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int REPETITIONS = 5;
constexpr int DEPTH = 64;
constexpr int CHANNELS = 9;
constexpr int POWER_UP_EVERY = 50;
const char* const QUESTION = "cannot be undone";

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

// The samples of acquisition `run` of nine signals: a counter's low bits, started where the run
// left it, and a few slower ones.
standin::sdr::log_spec acquisition(int run)
{
    standin::sdr::log_spec log;
    log.name = "log_" + std::to_string(run);
    log.depth = DEPTH;
    log.power_up = run % POWER_UP_EVERY == 0;
    for (int channel = 0; channel < CHANNELS; ++channel)
    {
        std::string bits(DEPTH, '0');
        for (int sample = 0; sample < DEPTH; ++sample)
            bits[size_t(sample)] = (((sample + run) >> channel) & 1) != 0 ? '1' : '0';
        log.channels.push_back(bits);
    }
    return log;
}

// One instance whose trigger keeps `logs` logs of an autorun, the newest shown, the instance's,
// the set's and the trigger's items expanded.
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
    for (int channel = 0; channel < CHANNELS; ++channel)
        standin::sdr::add_node(trigger, {"top|counter|q[" + std::to_string(channel) + "]"});
    SDR_TX_SIGNAL_SET::sync_data_list(trigger->m_signal_set, trigger);
    trigger->m_signal_set->edit_transient().clock_name = "top|clk";
    for (int run = 1; run <= logs; ++run)
        standin::sdr::make_log(trigger, acquisition(run));
    session->clear_modified();
    std::string error;
    if (!sdr_write_session_file(*session, path.toStdString(), &error))
        fail("cannot write " + path.toStdString() + ": " + error);
    return path;
}

// A copy of the document for one repetition, which its Delete and Save change.
QString fresh_copy(int logs)
{
    static int copies = 0;
    const QString path = folder().filePath(QStringLiteral("copy_%1.vtl").arg(++copies));
    if (!QFile::copy(document(logs), path))
        fail("cannot copy the document of " + std::to_string(logs) + " logs");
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

    // A click on the log at `row`, the view scrolled to it first as the user scrolls.
    void click(int row, Qt::KeyboardModifiers keys) const
    {
        QTreeView* tree = pane->get_tree();
        const QModelIndex index = trigger_item()->child(row)->index();
        tree->scrollTo(index);
        sedq_bench_settle();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, tree->visualRect(index).center());
    }

    // The run of logs [from, to) selected by a click on the first and a Shift+click on the last.
    void select(int from, int to) const
    {
        QStandardItem* trigger = trigger_item();
        if (trigger == nullptr || trigger->rowCount() < to)
            fail("the pane does not show the trigger's logs");
        QApplication::setActiveWindow(frame->window());
        click(from, Qt::NoModifier);
        click(to - 1, Qt::ShiftModifier);
        sedq_bench_settle();
        if (pane->get_tree()->selectionModel()->selectedIndexes().size() != to - from)
            fail("the clicks did not select the logs " + std::to_string(from) + " to " + std::to_string(to - 1));
    }

    // Delete on the tree, Yes pressed in the question, the window settled: seconds.
    double delete_selection() const
    {
        pane->get_tree()->setFocus(Qt::OtherFocusReason);
        sedq_bench_settle();
        standin::qui::push_dialog_answer(QString::fromLatin1(QUESTION), QMessageBox::Yes);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(pane->get_tree(), Qt::Key_Delete);
        sedq_bench_settle();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (standin::qui::pending_dialog_answers() != 0 || !standin::qui::unanswered_dialogs().empty())
            fail("Delete did not ask whether to go on, or asked something else: " +
                 std::to_string(standin::qui::pending_dialog_answers()) + " answers left, " +
                 (standin::qui::unanswered_dialogs().empty() ? std::string("none unanswered")
                                                             : standin::qui::unanswered_dialogs().back()));
        return seconds;
    }

    // The logs are log_1 ... log_N less those of [from, to), in order, in the document and in
    // the pane.
    void check_left(int logs, int from, int to) const
    {
        const int left = tx->get_num_logs(0, 0, 0);
        if (left != logs - (to - from))
            fail(std::to_string(left) + " of " + std::to_string(logs) + " logs are left");
        QStandardItem* trigger = trigger_item();
        if (trigger == nullptr || trigger->rowCount() != left)
            fail("the pane does not show the logs left");
        for (int shown = 0, log = 0; log < logs; ++log)
        {
            if (log >= from && log < to)
                continue;
            const std::string name = "log_" + std::to_string(log + 1);
            const char* stored = tx->get_log_name_at(0, 0, 0, shown);
            if (stored == nullptr || stored != name || trigger->child(shown)->text().toStdString() != name)
                fail("the log left at " + std::to_string(shown) + " is not " + name);
            ++shown;
        }
    }

    void save() const
    {
        frame->get_menu_record()->file_menu->save_action->trigger();
        sedq_bench_settle();
        if (frame->isWindowModified())
            fail("File > Save did not save the document");
    }

    SEDQ_LOG_WIDGET* pane = nullptr;
};

void delete_half(benchmark::State& state, bool last)
{
    const int logs = int(state.range(0));
    const int from = last ? logs / 2 : 0;
    const int to = last ? logs : logs / 2;
    for (auto _ : state)
    {
        const QString path = fresh_copy(logs);
        double seconds = 0;
        {
            WINDOW window(path);
            window.select(from, to);
            seconds = window.delete_selection();
            window.check_left(logs, from, to);
            window.save();
        }
        WINDOW(path).check_left(logs, from, to);
        QFile::remove(path);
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
    standin::msg::set_interactive(true); // the question is a real message box, as a user meets it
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
