// Undo and Redo from a Tcl script in the host application, and the edit that follows. The demo
// (its design grown with single-bit instances to add) holds 200 mnemonic tables besides its own.
// Each repetition opens it afresh in the host application (batch mode), makes two undoable
// edits with sedq_add_node (one sedq_undo_view and one sedq_redo_view checked to take the last
// back and make it again), then runs one script of R rounds of two sedq_undo_view and two
// sedq_redo_view, as a script does it: no turn of the event loop between its commands. The next
// edit, one more sedq_add_node, is timed from the command to the event loop run dry (every pane
// refreshed, whatever the rounds left for it), R = 10 and 1,000.
//   edit/R     milliseconds of the next edit; target: after 1,000 rounds within 3x of after 10.
//   rounds_ms  milliseconds of the script of rounds itself (the commands alone), for reference.
// Each size runs 7 times, interleaved; min / median / max. A case that cannot do what it
// measures (the host does not start, an edit is not made, Undo and Redo do not come back to the
// same nodes) ends the benchmark with exit code 1.
#include "bench_support.h"

#include "host/app/vantrel_host.h"
#include "host/atcl.h"
#include "host/qui.h"
#include "host/sdr/sdr_data_mnemonics.h"
#include "host/sdr/sdr_file.h"
#include "host/sdr/sdr_tx_signal_nodes.h"
#include "sedq/frame/sedq_frame_wnd.h"
#include "sedq/model/sedq_tx_manager.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int SAMPLES = 7;
constexpr int TABLES = 200;
constexpr int NODES = 3; // two edits before the rounds, one timed after them

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "tcl_undo_bench: %s\n", what.c_str());
    std::fflush(stderr);
    folder().remove();
    std::_Exit(1);
}

// The examples copied, the design grown with NODES single-bit instances to add.
void copy_examples()
{
    const QDir examples(SEDQ_EXAMPLES_DIR);
    QDirIterator files(examples.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        const QString relative = examples.relativeFilePath(files.next());
        QDir(folder().path()).mkpath(QFileInfo(relative).path());
        QFile::copy(examples.filePath(relative), folder().filePath(relative));
    }
    QFile fixture(folder().filePath("standin_project.json"));
    if (!fixture.open(QIODevice::ReadOnly))
        fail("the examples have no project");
    QJsonObject project = QJsonDocument::fromJson(fixture.readAll()).object();
    fixture.close();
    QJsonObject netlists = project["netlists"].toObject();
    for (const QString& stage : {QString("pre"), QString("post")})
    {
        QJsonObject netlist = netlists[stage].toObject();
        QJsonArray instances = netlist["instances"].toArray();
        for (int i = 0; i < NODES; ++i)
            instances.append(QJsonObject{{"path", QString("demo_top|bench|n%1").arg(i)}, {"flags", "0x80000040"}});
        netlist["instances"] = instances;
        netlists[stage] = netlist;
    }
    project["netlists"] = netlists;
    fixture.open(QIODevice::WriteOnly | QIODevice::Truncate);
    fixture.write(QJsonDocument(project).toJson());
}

// The tables as users make them: varied names and widths, one to four entries each.
void add_tables(SDR_DATA_SESSION* session)
{
    static const char* const kinds[] = {"state", "fsm|main_controller|state", "command", "irq_source", "mode"};
    QVector<SDR_DATA_MNEMONICS_TABLE_CONTENT> tables;
    for (int i = 0; i < TABLES; ++i)
    {
        SDR_DATA_MNEMONICS_TABLE_CONTENT table;
        table.width = 1 + i % 32;
        table.name = QByteArray(kinds[i % 5]) + "_" + QByteArray::number(i) + " : width = " +
                     QByteArray::number(table.width);
        for (int entry = 0; entry < 1 + i % 4; ++entry)
            table.entries.append(SDR_DATA_MNEMONICS_ENTRY{
                "S" + QByteArray::number(entry),
                QByteArray::number(entry, 2).rightJustified(table.width, '0').right(table.width)});
        tables.append(table);
    }
    session->get_mnemonics()->append_tables(tables);
}

// The demo with TABLES more mnemonic tables, written once.
QString document()
{
    const QString path = folder().filePath("demo.vtl");
    std::string error;
    std::unique_ptr<SDR_DATA_SESSION> session = sdr_read_session_file(path.toStdString(), &error);
    if (!session)
        fail("the demo does not open: " + error);
    add_tables(session.get());
    if (!sdr_write_session_file(*session, path.toStdString(), &error))
        fail("cannot write " + path.toStdString() + ": " + error);
    return path;
}

SEDQ_FRAME_WND* analyzer_window()
{
    for (QUI_FRAME_WND* frame : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
        if (auto* window = qobject_cast<SEDQ_FRAME_WND*>(frame))
            return window;
    return nullptr;
}

int node_count(SEDQ_FRAME_WND* window)
{
    const SDR_TX_SIGNAL_NODES* list = window->get_tx_manager()->get_signal_nodes(SEDQ_CURRENT);
    return list ? list->get_num_nodes() : -1;
}

void drain()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    while (dispatcher->processEvents(QEventLoop::AllEvents))
    {
    }
}

void eval(const std::string& script)
{
    if (Tcl_Eval(atcl_get_interpreter(), script.c_str()) != TCL_OK)
        fail("the script fails: " + script + ": " + Tcl_GetStringResult(atcl_get_interpreter()));
}

std::string add_node(const QString& document, int node)
{
    return "sedq_add_node -filename {" + QFileInfo(document).absoluteFilePath().toStdString() +
           "} -nodename demo_top|bench|n" + std::to_string(node);
}

void undo_redo(benchmark::State& state)
{
    const int rounds = int(state.range(0));
    const QString path = folder().filePath("demo.vtl");
    const std::string script = "for {set i 0} {$i < " + std::to_string(rounds) +
                               "} {incr i} {sedq_undo_view; sedq_undo_view; sedq_redo_view; sedq_redo_view}";
    for (auto _ : state)
    {
        VANTREL_OPTIONS options;
        options.library = SEDQ_LIBRARY_PATH;
        options.batch = true;
        options.size = QSize(1280, 820);
        options.file = path;
        VANTREL_HOST host(options);
        QString error;
        if (!host.start(&error))
            fail("the host does not start: " + error.toStdString());
        drain();
        SEDQ_FRAME_WND* window = analyzer_window();
        if (window == nullptr)
            fail("the host shows no analyzer window");
        const int before = node_count(window);
        eval(add_node(path, 0));
        drain();
        eval(add_node(path, 1));
        drain();
        if (node_count(window) != before + 2)
            fail("the two edits before the rounds were not made");
        eval("sedq_undo_view");
        const int undone = node_count(window);
        eval("sedq_redo_view");
        drain();
        if (undone != before + 1 || node_count(window) != before + 2)
            fail("sedq_undo_view and sedq_redo_view do not take back and make again the last edit");
        QElapsedTimer timer;
        timer.start();
        eval(script);
        const double rounds_ms = double(timer.nsecsElapsed()) / 1e6;
        if (node_count(window) != before + 2)
            fail("Undo and Redo did not come back to the same nodes");
        timer.restart();
        eval(add_node(path, 2));
        drain();
        const double edit_ms = double(timer.nsecsElapsed()) / 1e6;
        if (node_count(window) != before + 3)
            fail("the timed edit was not made");
        state.SetIterationTime(edit_ms / 1e3);
        state.counters["ms"] = edit_ms;
        state.counters["rounds_ms"] = rounds_ms;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    copy_examples();
    document();
    sedq_bench_repeated(benchmark::RegisterBenchmark("edit", undo_redo), SAMPLES)->Arg(10)->Arg(1000);
    sedq_counter_reporter reporter;
    sedq_run_interleaved(argc, argv, &reporter);
    std::printf("\nthe edit after R rounds of two Undos and two Redos from Tcl, %d mnemonic tables, min / median / max\n",
                TABLES);
    reporter.print_growth("ms of the next edit, 10 -> 1,000 rounds", "edit/10:ms", "edit/1000:ms", 3);
    reporter.print_growth("ms of the rounds themselves, 10 -> 1,000", "edit/10:rounds_ms", "edit/1000:rounds_ms", 100);
    return reporter.exit_code();
}
