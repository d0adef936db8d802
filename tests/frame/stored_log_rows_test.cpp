// A stored data log read through a node list the user has changed since it was acquired: the
// demo's counter_run (counter_probe) and uart_frames (fsm_uart), each edit made on the node
// table with clicks, keys and drops, then every reader of the log's samples asked as the panes
// ask it: the waveform's rows, the bus value, the time bar's value column, the list file and the
// csv export, and the decoder group's table. Every row keeps showing its own wire's samples.
#include "instance_widget_test_support.h"

#include "host/sli.h"
#include "host/standin/msg_control.h"
#include "sedq/model/sedq_edit_scope.h"
#include "sedq/model/sedq_grid_rows.h"
#include "sedq/view/sedq_grid.h"
#include "sedq/view/sedq_view.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <map>
#include <sstream>

namespace
{
constexpr int COUNTER_PROBE = 0;
constexpr int FSM_UART = 1;
constexpr int DATA_PAGE = 0;
constexpr int SETUP_PAGE = 1;
const char* const BUS = "counter|count[15..0]";
const char* const ENABLE = "counter|enable";

// What the readers of counter_run show at its trigger sample.
struct reading
{
    QString time_bar_bus;          // the value column's tooltip at the master time bar
    QString time_bar_enable;
    std::string enable_wave;       // the waveform row of counter|enable around the trigger
    std::string list_bus;          // the list file's line of the trigger sample
    std::string list_enable;
    bool list_enable_failed = true; // " [failed connection]" in the list's legend
    std::string csv_enable;        // the csv export's line of the trigger sample

    bool operator==(const reading& o) const
    {
        return time_bar_bus == o.time_bar_bus && time_bar_enable == o.time_bar_enable &&
               enable_wave == o.enable_wave && list_bus == o.list_bus && list_enable == o.list_enable &&
               list_enable_failed == o.list_enable_failed && csv_enable == o.csv_enable;
    }
};

std::ostream& operator<<(std::ostream& out, const reading& r)
{
    return out << "{time bar " << r.time_bar_bus.toStdString() << "/"
               << r.time_bar_enable.toStdString() << ", wave " << r.enable_wave << ", list " << r.list_bus << "/"
               << r.list_enable << (r.list_enable_failed ? " failed" : "") << ", csv " << r.csv_enable << "}";
}

std::vector<std::string> lines_of(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<std::string> lines;
    std::istringstream in(file.readAll().toStdString());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> words_of(const std::string& text, char separator = ' ')
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);)
        if (!word.empty())
            words.push_back(word);
    return words;
}

class stored_log_rows_test : public instance_widget_test::instance_widget_fixture
{
protected:
    SEDQ_VIEW* view() const { return m_frame->get_layout_widget()->get_view(); }
    QTabWidget* pages() const { return m_frame->get_layout_widget()->get_data_setup_tab_widget(-1); }

    void show_instance(int instance)
    {
        m_frame->get_layout_widget()->get_instance_tab_widget()->setCurrentIndex(instance);
        refresh();
    }

    void show_page(int page)
    {
        pages()->setCurrentIndex(page);
        refresh();
    }

    // The row of the list the shown page holds that carries `name`.
    int row_of(const std::string& name) const
    {
        const SDR_TX_SIGNAL_NODES* nodes = tx()->get_nodes(-1);
        for (int row = 0; nodes != nullptr && row < nodes->get_num_nodes(); ++row)
            if (name == nodes->get_node_name(row))
                return row;
        return -1;
    }

    QRect cell(int row, int column) const
    {
        QRect rect;
        EXPECT_TRUE(view()->get_item_rect(sedq_row_of_node(row), column, &rect)) << row << ", " << column;
        return rect;
    }

    void click(int row, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        QApplication::setActiveWindow(m_frame);
        view()->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(view(), Qt::LeftButton, keys, cell(row, column).center());
        refresh();
    }

    void press_key(Qt::Key key) const
    {
        QTest::keyClick(view(), key);
        refresh();
    }

    // The selected rows dragged onto the upper edge of `before` and dropped there.
    void drop_before(int before, Qt::DropAction action) const
    {
        QMimeData nodes;
        nodes.setData("SEDQ_NODE_CLIPBOARD_FORMAT", QByteArray());
        const QRect target = cell(before, SEDQ_COLUMN_NAME);
        const QPoint point(target.center().x(), target.top() + 2);
        QDragEnterEvent enter(point, action, &nodes, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &enter);
        QDragMoveEvent move(point, action, &nodes, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
        QDropEvent drop(point, action, &nodes, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &drop);
        refresh();
    }

    QString tooltip_at(int row, int column) const
    {
        QToolTip::hideText();
        refresh();
        const QPoint point = cell(row, column).center();
        QHelpEvent help(QEvent::ToolTip, point, view()->mapToGlobal(point));
        QApplication::sendEvent(view(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    int trigger_sample() const
    {
        int trigger = -1;
        tx()->get_trigger_position(&trigger, -1);
        return trigger;
    }

    // The list file's value of each key of the legend at `sample`, and the legend's lines.
    std::map<std::string, std::string> list_values(int sample, std::map<std::string, bool>* failed)
    {
        const QString path = m_dir.filePath("list.txt");
        EXPECT_TRUE(view()->create_list_file(path));
        const std::vector<std::string> lines = lines_of(path);
        std::map<std::string, std::string> key_of;
        for (const std::string& line : lines)
        {
            const size_t equals = line.find(" = ");
            if (equals == std::string::npos || line.find("Key") == 0)
                continue;
            std::string name = line.substr(equals + 3);
            const size_t mark = name.find(" [failed connection]");
            const bool broken = mark != std::string::npos;
            if (broken)
                name.erase(mark);
            key_of[name] = words_of(line.substr(0, equals)).front();
            (*failed)[name] = broken;
        }
        int depth = 0;
        tx()->get_data_sample_depth(&depth, -1);
        std::map<std::string, std::string> values;
        const size_t first = lines.size() - size_t(depth);
        const auto titles = std::find_if(lines.begin(), lines.end(),
                                          [](const std::string& line) { return line.find("Signals->") == 0; });
        const std::vector<std::string> header = titles != lines.end() ? words_of(*titles) : std::vector<std::string>();
        const std::vector<std::string> cells = words_of(lines[first + size_t(sample)].substr(10));
        for (const auto& key : key_of)
            for (size_t k = 1; k < header.size(); ++k)
                if (header[k] == key.second && k - 1 < cells.size())
                    values[key.first] = cells[k - 1];
        return values;
    }

    // The csv export's column `name` on the line of the trigger (time 0).
    std::string csv_value(const std::string& name)
    {
        const SDR_DATA_LOG* log = nullptr;
        tx()->is_data_available(false, -1, &log);
        SLI_DATA_LOG_EXPORTER exporter;
        const QString path = m_dir.filePath("log.csv");
        if (!exporter.create_vector_database(log, SLI_OUTPUT_FORMAT_CSV, 0) ||
            !exporter.export_file(path.toLocal8Bit().constData()))
            return "no export";
        const std::vector<std::string> lines = lines_of(path);
        const std::vector<std::string> header = words_of(lines.front(), ',');
        const auto column = std::find(header.begin(), header.end(), name) - header.begin();
        for (const std::string& line : lines)
        {
            const std::vector<std::string> cells = words_of(line, ',');
            if (!cells.empty() && cells.front() == "0" && size_t(column) < cells.size())
                return cells[size_t(column)];
        }
        return "none";
    }

    // Every reader of counter_run, on the Data page.
    reading read_counter_run()
    {
        show_instance(COUNTER_PROBE);
        show_page(DATA_PAGE);
        reading r;
        const int trigger = trigger_sample();
        if (view()->get_timebar_count() == 0)
            view()->insert_timebar(trigger); // the value column reads at the master time bar
        const int bus = row_of(BUS) >= 0 ? row_of(BUS) : row_of("counter|count[14..0]");
        const int enable = row_of(ENABLE);
        r.time_bar_bus = tooltip_at(bus, SEDQ_COLUMN_VALUE);
        r.time_bar_enable = tooltip_at(enable, SEDQ_COLUMN_VALUE);
        const SEDQ_WAVE_SUMMARY::NODE_ROWS* wave = view()->get_wave_summary().get_node(tx(), enable);
        for (int sample = trigger - 2; sample <= trigger + 2; ++sample)
            r.enable_wave += wave == nullptr ? '-' : wave->value(sample) ? '1' : '0';
        std::map<std::string, bool> failed;
        const std::map<std::string, std::string> list = list_values(trigger, &failed);
        const auto list_bus = std::find_if(list.begin(), list.end(),
                                           [](const auto& entry) { return entry.first.find("counter|count[") == 0 &&
                                                                          entry.first.find("..") != std::string::npos; });
        r.list_bus = list_bus != list.end() ? list_bus->second : "none";
        r.list_enable = list.count(ENABLE) != 0 ? list.at(ENABLE) : "none";
        r.list_enable_failed = failed.count(ENABLE) == 0 || failed.at(ENABLE);
        r.csv_enable = csv_value(ENABLE);
        return r;
    }

    // The demo copied afresh, in a window tall enough to show every row.
    void open_the_demo(int instance)
    {
        for (const char* file : {"demo.vtl", "standin_project.json", "output/demo_top.sof"})
            QFile::remove(m_dir.filePath(file));
        open_demo();
        standin::msg::set_strict(false);
        m_frame->resize(1400, 2400);
        refresh();
        show_instance(instance);
    }

    void open_counter_probe() { open_the_demo(COUNTER_PROBE); }

    // The rows carrying these names become the selection, as clicks on them leave it.
    void select_rows(const std::vector<std::string>& names) const
    {
        tx()->select_node_range(0, tx()->get_node_count(-1) - 1, false);
        for (const std::string& name : names)
            tx()->set_node_selection_status(row_of(name), true);
        refresh();
    }
};

struct edit_row
{
    const char* name;
    std::function<void()> edit;
    const char* bus = BUS; // the bus row's name on the data page afterwards
};
} // namespace

// The bus reads 33 at the trigger and counter|enable is 1 throughout, whatever became of the
// rows above and around them.
TEST_F(stored_log_rows_test, every_reader_shows_each_rows_own_wire_after_the_node_list_changed)
{
    const std::vector<edit_row> rows = {
        {"data enable of count[15] unticked on the setup page",
         [this] {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_DATA_ENABLE);
         },
         "counter|count[14..0]"},
        {"count[15] deleted on the setup page",
         [this] {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_NAME);
             press_key(Qt::Key_Delete);
         },
         "counter|count[14..0]"},
        {"count[15] deleted on the data page",
         [this] {
             show_page(DATA_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_NAME);
             press_key(Qt::Key_Delete);
         },
         "counter|count[14..0]"},
        {"counter|wrap moved above the bus on the data page",
         [this] {
             show_page(DATA_PAGE);
             select_rows({"counter|wrap"});
             drop_before(row_of(BUS), Qt::MoveAction);
         }},
        {"counter|wrap copied above the bus on the data page",
         [this] {
             show_page(DATA_PAGE);
             select_rows({"counter|wrap"});
             drop_before(row_of(BUS), Qt::CopyAction);
         }},
        {"a node inserted and moved above the bus on the setup page",
         [this] {
             show_page(SETUP_PAGE);
             {
                 const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_CHECK_COMPILATION);
                 tx()->insert_node(QStringLiteral("ctrl|irq"), SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false);
             }
             refresh();
             select_rows({"ctrl|irq"});
             drop_before(row_of(BUS), Qt::MoveAction);
         }},
        {"counter|wrap and ctrl|start grouped on the data page",
         [this] {
             show_page(DATA_PAGE);
             select_rows({"counter|wrap", "ctrl|start"});
             const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_CHECK_COMPILATION);
             tx()->group_selected_nodes();
         }},
        {"data enable unticked, saved and reopened",
         [this] {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_DATA_ENABLE);
             const QString path = m_dir.filePath("demo.vtl");
             ASSERT_TRUE(tx()->save_document(path.toLocal8Bit().constData()));
             close_frame(m_frame);
             m_frame = open_frame(path);
             m_frame->resize(1400, 2400);
             refresh();
         },
         "counter|count[14..0]"},
    };
    for (const edit_row& row : rows)
    {
        SCOPED_TRACE(row.name);
        open_counter_probe();
        const reading before = read_counter_run();
        ASSERT_TRUE(before.time_bar_bus.startsWith("33")) << "the demo's counter at the trigger";
        ASSERT_EQ(before.enable_wave, "11111");
        ASSERT_EQ(before.list_enable, "1");
        ASSERT_FALSE(before.list_enable_failed);
        row.edit();
        show_instance(COUNTER_PROBE);
        show_page(DATA_PAGE);
        EXPECT_GE(row_of(row.bus), 0) << "the bus is named for the bits it holds: " << row.bus;
        EXPECT_EQ(read_counter_run(), before);
        close_frame(m_frame);
        m_frame = nullptr;
    }
}

// A row renamed to a node the log did not capture shows no data; the rows below it keep theirs.
TEST_F(stored_log_rows_test, a_row_renamed_to_a_node_the_log_lacks_shows_no_data)
{
    open_counter_probe();
    show_page(DATA_PAGE);
    ASSERT_NE(tooltip_at(row_of("counter|wrap"), SEDQ_COLUMN_VALUE), "No Data");
    const reading before = read_counter_run();
    show_page(SETUP_PAGE);
    {
        const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_SKIP_COMPILATION_CHECK);
        ASSERT_TRUE(tx()->rename_node(row_of("counter|wrap"), QStringLiteral("ctrl|irq")));
    }
    refresh();
    EXPECT_EQ(read_counter_run(), before);
    EXPECT_EQ(tooltip_at(row_of("ctrl|irq"), SEDQ_COLUMN_VALUE), "No Data")
        << "counter_run did not capture ctrl|irq";
}

// fsm_uart's serial decoder group reads uart_frames from its own wires after the state bus above
// it is deleted, and showing the log again leaves the log's decoder table as it was acquired.
TEST_F(stored_log_rows_test, the_decoder_group_decodes_its_own_wires_after_the_rows_above_it_go)
{
    open_the_demo(FSM_UART);
    show_page(DATA_PAGE);
    const auto decoded = [this] {
        const int group = row_of("uart_tx|data[7..0]");
        const SDR_DATA_LOG* log = nullptr;
        tx()->is_data_available(false, -1, &log);
        const SDR_PLUGIN_GROUP* record = tx()->get_signal_nodes(-1)->get_plugin_group(group);
        const SDR_DATA_MNEMONICS_TABLE* table =
            log != nullptr && record != nullptr ? log->get_static_plugin_mnemonics_table(record->get_plugin_id())
                                                : nullptr;
        std::vector<std::string> entries;
        for (int j = 0; table != nullptr && j < table->get_num_entries(); ++j)
            entries.push_back(std::string(table->get_value(j)) + "=" + table->get_first_symbol(j));
        entries.push_back("time bar: " + tooltip_at(group, SEDQ_COLUMN_VALUE).toStdString());
        return entries;
    };
    const std::vector<std::string> before = decoded();
    ASSERT_GT(before.size(), 2u) << "uart_frames is decoded as the demo opens";
    click(row_of("fsm|state"), SEDQ_COLUMN_NAME);
    press_key(Qt::Key_Delete);
    ASSERT_EQ(row_of("fsm|state"), -1) << "the state bus is deleted";
    EXPECT_EQ(decoded(), before);
    standin::msg::push_answer(6); // Yes: the log is shown again from the data log pane
    ASSERT_TRUE(tx()->set_active(QString(), QString(), QStringLiteral("uart_frames")));
    refresh();
    EXPECT_EQ(decoded(), before) << "the log's table is not decoded again from other wires";
}
