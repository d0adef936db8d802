// A stored data log read through a node list the user has changed since it was acquired: the
// demo's counter_run (counter_probe) and uart_frames (fsm_uart), each edit made on the node
// table with clicks, keys and drops, then every reader of the log's samples asked as the panes
// ask it: the waveform's rows, the bus value, the time bar's value column, the list file and the
// csv export, and the decoder group's table. Every row keeps showing its own wire's samples.
#include "instance_widget_test_support.h"

#include "host/sli.h"
#include "host/standin/gen_control.h"
#include "host/standin/msg_control.h"
#include "host/standin/tst_control.h"
#include "sedq/model/sedq_edit_scope.h"
#include "sedq/model/sedq_grid_rows.h"
#include "sedq/view/sedq_grid.h"
#include "sedq/view/sedq_trigger_value_dlg.h"
#include "sedq/view/sedq_view.h"
#include "view/sedq_modal_step.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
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

// What each reader of counter_run shows at its trigger sample, by reader and row: the bus
// (whatever it is named), counter|enable, counter|wrap and the rows at the end of the list.
using reading = std::map<std::string, std::string>;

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

    // Saves the document over itself and opens it again in a new window of the same size.
    void save_and_reopen()
    {
        const QString path = m_dir.filePath("demo.vtl");
        ASSERT_TRUE(tx()->save_document(path.toLocal8Bit().constData()));
        close_frame(m_frame);
        m_frame = open_frame(path);
        m_frame->resize(1400, 2400);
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

    // The selected rows dragged onto the upper edge of `before` and dropped there. A drag made
    // here has no source, so the view takes it for a drag from elsewhere, which brings up the
    // Setup page; the user's own drag leaves the page it started on, and so does this one.
    void drop_before(int before, Qt::DropAction action)
    {
        const int page = pages()->currentIndex();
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
        show_page(page);
    }

    // The value column shows while a time bar stands; the master one is put at the trigger.
    QString tooltip_at(int row, int column) const
    {
        if (column == SEDQ_COLUMN_VALUE && view()->get_timebar_count() == 0)
            view()->insert_timebar(trigger_sample());
        refresh();
        return tooltip_at_point(cell(row, column).center());
    }

    QString tooltip_at_point(const QPoint& point) const
    {
        QToolTip::hideText();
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
        const std::vector<std::string> header =
            titles != lines.end() ? words_of(*titles) : std::vector<std::string>();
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

    // The bus row, named for the bits it holds.
    int bus_row() const { return row_of(BUS) >= 0 ? row_of(BUS) : row_of("counter|count[14..0]"); }

    // The rows whose pictures are read, by what they show.
    std::map<std::string, int> pictured_rows() const
    {
        return {{"bus", bus_row()}, {ENABLE, row_of(ENABLE)}};
    }

    std::vector<int> leaves_of(int bus) const
    {
        std::vector<int> members;
        tx()->get_all_descendants(bus, &members);
        members.erase(
            std::remove_if(members.begin(), members.end(), [this](int m) { return tx()->has_children(m); }),
            members.end());
        return members;
    }

    // The bus's value at the trigger as the waveform paints it, and its tooltip there.
    void read_waveform(reading* r)
    {
        const int bus = bus_row();
        const int trigger = trigger_sample();
        const SEDQ_WAVE_SUMMARY::BUS_ROWS* rows =
            view()->get_wave_summary().get_bus(tx(), bus, leaves_of(bus), false);
        const unsigned char* bytes = rows != nullptr ? rows->values.get_sample(trigger) : nullptr;
        (*r)["waveform: bus"] = bytes == nullptr ? "none" : std::to_string(bytes[0] | bytes[1] << 8);
        const QRect waveform = cell(bus, SEDQ_COLUMN_WAVEFORM);
        const int x = view()->find_point(trigger) + int(view()->get_transition_width() / 2);
        EXPECT_EQ(view()->find_transition(QPoint(x, 0), false), trigger);
        (*r)["waveform tooltip: bus"] = tooltip_at_point(QPoint(x, waveform.center().y())).toStdString();
        const SEDQ_WAVE_SUMMARY::NODE_ROWS* wave = view()->get_wave_summary().get_node(tx(), row_of(ENABLE));
        std::string samples;
        for (int sample = trigger - 2; sample <= trigger + 2; ++sample)
            samples += wave == nullptr ? '-' : wave->value(sample) ? '1' : '0';
        (*r)["waveform: " + std::string(ENABLE)] = samples;
    }

    // The list file's line of the trigger sample; a name the legend marks failed reads "failed".
    void read_list_file(reading* r)
    {
        std::map<std::string, bool> failed;
        const std::map<std::string, std::string> list = list_values(trigger_sample(), &failed);
        for (const auto& entry : list)
        {
            const bool bus =
                entry.first.find("counter|count[") == 0 && entry.first.find("..") != std::string::npos;
            const bool kept =
                entry.first == ENABLE || entry.first == "counter|wrap" || entry.first.find("ctrl|mode[") == 0;
            if (bus || kept)
                (*r)["list: " + (bus ? std::string("bus") : entry.first)] =
                    entry.second + (failed[entry.first] ? " failed" : "");
        }
    }

    // The sample Find Bus Value finds 21h at on the bus, searched from the first sample.
    void read_find_bus_value(reading* r)
    {
        view()->reset_timebars();
        select_rows({});
        tx()->set_node_selection_status(bus_row(), true);
        int found = -1;
        on_next_modal<SEDQ_TRIGGER_VALUE_DLG>(
            [this, &found](SEDQ_TRIGGER_VALUE_DLG* dialog)
            {
                ASSERT_NE(dialog, nullptr);
                dialog->get_value_edit()->setText("21");
                dialog->on_ok_button();
                found = view()->get_timebar(0);
            });
        view()->on_find_bus_value();
        standin::tst::set_regtest_mode(false);
        refresh();
        (*r)["find bus value 21h"] = std::to_string(found);
        select_rows({});
    }

    // The printed waveform cells of the bus and counter|enable, 16 samples around the trigger,
    // and their rows in a bmp export, as digests of the pictures.
    void read_pictures(reading* r)
    {
        select_rows({});
        for (const auto& [name, row] : pictured_rows())
        {
            QImage printed(16 * 20 + 2, 24, QImage::Format_RGB32);
            printed.fill(Qt::white);
            QPainter painter(&printed);
            view()->print_item(sedq_row_of_node(row), SEDQ_COLUMN_WAVEFORM, printed.rect(), &painter,
                               trigger_sample() - 8, trigger_sample() + 8);
            painter.end();
            (*r)["printout: " + name] = digest(printed);
        }
        view()->reset_timebars();
        const QString path = m_dir.filePath("view.bmp");
        ASSERT_TRUE(view()->export_image(path));
        const QImage exported(path);
        for (const auto& [name, row] : pictured_rows())
        {
            const QRect rect = cell(row, SEDQ_COLUMN_WAVEFORM);
            QImage strip =
                exported.copy(rect.left(), rect.top(), exported.width() - rect.left(), rect.height());
            (*r)["bmp export: " + name] = digest(without_dashed_columns(strip));
        }
    }

    // The trigger's mark crosses every row as a dashed line whose dashes follow the row's place
    // in the view: a column of the strip broken more than twice is left out.
    static QImage without_dashed_columns(QImage strip)
    {
        const QRgb white = qRgb(255, 255, 255);
        for (int x = 0; x < strip.width(); ++x)
        {
            int breaks = 0;
            for (int y = 1; y < strip.height(); ++y)
                breaks += (strip.pixel(x, y) == white) != (strip.pixel(x, y - 1) == white);
            for (int y = 0; breaks > 4 && y < strip.height(); ++y)
                strip.setPixel(x, y, white);
        }
        return strip;
    }

    static std::string digest(const QImage& image)
    {
        const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        return QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex().toStdString();
    }

    // Every reader of counter_run, on the Data page.
    reading read_counter_run()
    {
        show_instance(COUNTER_PROBE);
        show_page(DATA_PAGE);
        view()->reset_timebars();
        reading r;
        std::map<std::string, int> valued = pictured_rows();
        for (const char* name : {"counter|wrap", "ctrl|mode[1..0]"})
            valued[name] = row_of(name);
        for (const auto& [name, row] : valued)
            r["time bar: " + name] = tooltip_at(row, SEDQ_COLUMN_VALUE).toStdString();
        read_waveform(&r);
        read_list_file(&r);
        r["csv: " + std::string(ENABLE)] = csv_value(ENABLE);
        read_pictures(&r);
        read_find_bus_value(&r);
        return r;
    }

    // The demo copied afresh, with the serial decoder among the host's modules, in a window
    // tall enough to show every row.
    void open_the_demo(int instance)
    {
        for (const char* file : {"demo.vtl", "standin_project.json", "output/demo_top.sof"})
            QFile::remove(m_dir.filePath(file));
        const QString decoder = m_dir.filePath("modules/libsld_sed_uart.so");
        if (!QFile::exists(decoder))
        {
            ASSERT_TRUE(QDir(m_dir.path()).mkpath("modules"));
            ASSERT_TRUE(QFile::copy(SEDQ_DECODER_DIR "/libsld_sed_uart.so", decoder));
        }
        standin::gen::set_module_path(m_dir.filePath("modules").toStdString());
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
// rows above and around them; each row's check that the edit took place comes with it.
TEST_F(stored_log_rows_test, every_reader_shows_each_rows_own_wire_after_the_node_list_changed)
{
    const std::vector<edit_row> rows = {
        {"data enable of count[15] unticked on the setup page",
         [this]
         {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_DATA_ENABLE);
             show_page(DATA_PAGE);
             EXPECT_EQ(row_of("counter|count[15]"), -1) << "no longer captured";
         },
         "counter|count[14..0]"},
        {"data enable of count[15] unticked and ticked again",
         [this]
         {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_DATA_ENABLE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_DATA_ENABLE);
             show_page(DATA_PAGE);
             EXPECT_GE(row_of("counter|count[15]"), 0) << "captured again";
         }},
        {"count[15] deleted on the setup page",
         [this]
         {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_NAME);
             press_key(Qt::Key_Delete);
             EXPECT_EQ(row_of("counter|count[15]"), -1);
         },
         "counter|count[14..0]"},
        {"count[15] deleted on the data page",
         [this]
         {
             show_page(DATA_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_NAME);
             press_key(Qt::Key_Delete);
             EXPECT_EQ(row_of("counter|count[15]"), -1);
         },
         "counter|count[14..0]"},
        {"counter|wrap moved above the bus on the data page",
         [this]
         {
             show_page(DATA_PAGE);
             select_rows({"counter|wrap"});
             drop_before(row_of(BUS), Qt::MoveAction);
             EXPECT_EQ(row_of("counter|wrap"), row_of(BUS) - 1);
         }},
        {"counter|wrap copied above the bus on the data page",
         [this]
         {
             show_page(DATA_PAGE);
             const int rows = tx()->get_node_count(-1);
             select_rows({"counter|wrap"});
             drop_before(row_of(BUS), Qt::CopyAction);
             EXPECT_EQ(row_of("counter|wrap"), row_of(BUS) - 1);
             EXPECT_EQ(tx()->get_node_count(-1), rows + 1) << "the copy comes on top of the row";
         }},
        {"a node inserted and moved above the bus on the setup page",
         [this]
         {
             show_page(SETUP_PAGE);
             {
                 const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_CHECK_COMPILATION);
                 tx()->insert_node(QStringLiteral("ctrl|irq"), SDR_STYPE_PLAIN, SDR_TAP_PRE_SYNTHESIS, false);
             }
             refresh();
             select_rows({"ctrl|irq"});
             drop_before(row_of(BUS), Qt::MoveAction);
             EXPECT_EQ(row_of("ctrl|irq"), row_of(BUS) - 1);
         }},
        {"counter|wrap and ctrl|start grouped on the data page",
         [this]
         {
             show_page(DATA_PAGE);
             select_rows({"counter|wrap", "ctrl|start"});
             view()->on_node_group();
             refresh();
             EXPECT_TRUE(tx()->has_children(row_of("counter|wrap") - 1)) << "counter|wrap is in a group";
         }},
        {"data enable unticked, saved and reopened",
         [this]
         {
             show_page(SETUP_PAGE);
             click(row_of("counter|count[15]"), SEDQ_COLUMN_DATA_ENABLE);
             save_and_reopen();
         },
         "counter|count[14..0]"},
    };
    for (const edit_row& row : rows)
    {
        SCOPED_TRACE(row.name);
        open_counter_probe();
        const reading before = read_counter_run();
        ASSERT_EQ(before.at("time bar: bus"), "0021h")
            << "the demo's counter at the trigger, 33 in the bus's hex";
        ASSERT_EQ(before.at("waveform: bus"), "33");
        ASSERT_EQ(before.at("waveform tooltip: bus"), "0021h");
        ASSERT_EQ(before.at("list: bus"), "33");
        ASSERT_EQ(before.at("find bus value 21h"), std::to_string(trigger_sample()));
        ASSERT_EQ(before.at("time bar: counter|enable"), "1");
        ASSERT_EQ(before.at("waveform: counter|enable"), "11111");
        ASSERT_EQ(before.at("list: counter|enable"), "1");
        ASSERT_EQ(before.at("csv: counter|enable"), "1");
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
    reading before = read_counter_run();
    ASSERT_EQ(before.at("time bar: counter|wrap"), "0");
    show_page(SETUP_PAGE);
    {
        const SEDQ_EDIT_SCOPE edit(tx(), SEDQ_SKIP_COMPILATION_CHECK);
        ASSERT_TRUE(tx()->rename_node(row_of("counter|wrap"), QStringLiteral("ctrl|irq")));
    }
    refresh();
    reading after = read_counter_run();
    for (reading* each : {&before, &after})
        for (const char* wrap : {"time bar: counter|wrap", "list: counter|wrap"})
            each->erase(wrap);
    EXPECT_EQ(after, before);
    EXPECT_EQ(tooltip_at(row_of("ctrl|irq"), SEDQ_COLUMN_VALUE), "No Data")
        << "counter_run did not capture ctrl|irq";
}

// fsm_uart's serial decoder group reads uart_frames from its own wires after the state bus above
// it is deleted; showing the log again leaves the log's decoder table as it was acquired, and
// so does saving the document and opening it again.
TEST_F(stored_log_rows_test, the_decoder_group_decodes_its_own_wires_after_the_rows_above_it_go)
{
    open_the_demo(FSM_UART);
    show_page(DATA_PAGE);
    const auto decoded = [this]
    {
        const int group = row_of("uart_tx|data[7..0]");
        const SDR_DATA_LOG* log = nullptr;
        tx()->is_data_available(false, -1, &log);
        const SDR_PLUGIN_GROUP* record = tx()->get_signal_nodes(-1)->get_plugin_group(group);
        const SDR_DATA_MNEMONICS_TABLE* table =
            log != nullptr && record != nullptr
                ? log->get_static_plugin_mnemonics_table(record->get_plugin_id())
                : nullptr;
        std::vector<std::string> entries;
        for (int j = 0; table != nullptr && j < table->get_num_entries(); ++j)
            entries.push_back(std::string(table->get_value(j)) + "=" + table->get_first_symbol(j));
        entries.push_back("time bar: " + tooltip_at(group, SEDQ_COLUMN_VALUE).toStdString());
        return entries;
    };
    const std::vector<std::string> before = decoded();
    ASSERT_GT(before.size(), 2u) << "uart_frames is decoded as the demo opens";
    ASSERT_EQ(before.back(), "time bar: 6Eh") << "the byte the trigger waits for, \"n\"";
    click(row_of("fsm|state"), SEDQ_COLUMN_NAME);
    press_key(Qt::Key_Delete);
    ASSERT_EQ(row_of("fsm|state"), -1) << "the state bus is deleted";
    EXPECT_EQ(decoded(), before);
    standin::msg::push_answer(6); // Yes: the log is shown again from the data log pane
    ASSERT_TRUE(tx()->set_active(QString(), QString(), QStringLiteral("uart_frames")));
    refresh();
    EXPECT_EQ(decoded(), before) << "the log's table is not decoded again from other wires";
    save_and_reopen();
    show_instance(FSM_UART);
    show_page(DATA_PAGE);
    EXPECT_EQ(decoded(), before) << "the table saved is the one acquired";
}
