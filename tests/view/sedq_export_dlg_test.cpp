// The export dialog: its texts and defaults, the file names and clock intervals it derives,
// the period it refuses while staying open, the files the exporter writes compared with the
// log's bits, failures it reports, and pictures of the view read back at their size with the
// view given back as it was.
#include "sedq_view_test_support.h"

#include "host/standin/afcq_control.h"
#include "host/standin/qui_control.h"
#include "host/standin/sdr_file_control.h"
#include "host/standin/sli_control.h"
#include "sedq/view/sedq_export_dlg.h"
#include "sedq/view/sedq_image_export_option.h"
#include "support/sli_test_support.h"
#include "support/special_files.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>

namespace
{
// Drives the export dialog over a document built from generated wires and checks what it shows,
// what it derives and what it writes. open_log builds a trigger whose leaves and log channels come
// from one wire list, kept in m_wires, so exported files can be compared with those bits. dialog()
// builds a new dialog over the current log, and export_as fills its fields and accepts it. Results
// are read from the messages shown, the exporter's last request and the files left in the test
// directory. Static tests call the dialog's name, clock and format helpers without any window.
class export_dlg_test : public view_test
{
protected:
    // A document of `wires` leaves over a log of `depth` samples, shown in data mode.
    void open_log(int wires, int depth, QSize size = QSize(1200, 800))
    {
        // varied_wires also fills valid, which becomes the log's valid string, so the log and
        // m_wires describe the same samples.
        std::string valid;
        m_wires = sli_test::varied_wires(wires, depth, 7, &valid);
        open(write_document(
                 [&](SDR_DATA_SESSION& s)
                 {
                     SDR_DATA_TRIGGER* trigger = trigger_of(s);
                     standin::sdr::log_spec log;
                     log.depth = depth;
                     // Each wire adds one leaf and one channel in the same order, so log channel c
                     // holds the bits of m_wires[c]. The CSV test relies on this order when it
                     // matches columns to wires.
                     for (const auto& wire : m_wires)
                     {
                         add_leaves(trigger, {wire.name});
                         log.channels.push_back(wire.bits);
                         log.connected.push_back(wire.connected);
                     }
                     log.valid = valid;
                     // The trigger sits a quarter of the way in. With depth 300 that is sample 75,
                     // the CSV row whose time must read 0.
                     log.trigger_position = depth / 4;
                     standin::sdr::make_log(trigger, log);
                 }),
             size);
        show_data_tab(true);
    }

    const SDR_DATA_LOG* log()
    {
        const SDR_DATA_LOG* current = nullptr;
        // current stays null when no log is reported, and dialog() then passes that null on to the
        // dialog.
        tx()->is_data_available(false, -1, &current);
        return current;
    }

    std::unique_ptr<SEDQ_EXPORT_DLG> dialog()
    {
        // A new dialog on each call, so it reads the view's time units and the log as they are at
        // that moment. frame() fills two of the constructor's parameters.
        return std::make_unique<SEDQ_EXPORT_DLG>(log(), frame(), frame(), tx());
    }

    // Accepts the shown dialog with the typed file, format and period.
    void export_as(SEDQ_EXPORT_DLG* dlg, const QString& file, int format, const QString& period = "1",
                   int unit = 0)
    {
        // The dialog is shown first, so a refused accept can be seen to leave it visible.
        dlg->show();
        dlg->get_file_widget()->get_line_edit()->setText(file);
        // Format indices follow the combo: 0 csv, 1 tbl, 2 vcd, 3 bmp, 4 jpg. On accept the typed
        // file is given the format's extension, as export_file_name shows.
        dlg->get_format_combo()->setCurrentIndex(format);
        dlg->get_period_edit()->setText(period);
        // Unit indices follow the combo: 0 s, 1 ms, 2 us, 3 ns, 4 ps, 5 MHz.
        dlg->get_unit_combo()->setCurrentIndex(unit);
        dlg->accept();
    }

    static std::string last_message()
    {
        // Returns an empty string when no message was shown, so a test that expects a message
        // fails on its text rather than by reading an empty container.
        const auto& shown = standin::msg::shown();
        return shown.empty() ? std::string() : shown.back().text;
    }

    // The wires of the last open_log, in channel order, which tests compare with exported names
    // and bits.
    std::vector<sli_test::wire> m_wires;
};

// Collects every item text of the combo in index order, so a whole list can be compared at once.
QStringList items_of(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

TEST_F(export_dlg_test, texts_and_defaults)
{
    open_log(3, 16);
    auto dlg = dialog();
    EXPECT_EQ(dlg->windowTitle(), "Export");
    EXPECT_EQ(dlg->get_description_label()->text(), "Specify settings for exporting Vantrel waveform data");
    EXPECT_EQ(items_of(dlg->get_format_combo()),
              QStringList({"Comma Separated Values - (*.csv)", "Table File - (*.tbl)", "Value Change Dump - (*.vcd)",
                           "BMP Image File - (*.bmp)", "JPEG Image File - (*.jpg)"}));
    EXPECT_EQ(items_of(dlg->get_unit_combo()), QStringList({"s", "ms", "us", "ns", "ps", "MHz"}));
    EXPECT_EQ(dlg->get_file_widget()->get_line_edit()->text(), m_dir.filePath("view.csv"))
        << "beside the analyzer file, with the format's extension";
    EXPECT_EQ(dlg->get_file_widget()->get_filters(),
              QStringList({"Export Types(*.csv;*.tbl;*.vcd;*.bmp;*.jpg)", "All Files(*.*)"}));
    EXPECT_EQ(dlg->get_period_edit()->text(), "1");
    EXPECT_EQ(dlg->get_unit_combo()->currentIndex(), 0);
    EXPECT_TRUE(dlg->get_clock_edit()->isReadOnly());
    // The clock field shows the log's clock name and cannot be typed into.
    EXPECT_EQ(dlg->get_clock_edit()->text().toStdString(), log()->get_signal_set()->get_clock_name());
    const QDialogButtonBox* buttons = dlg->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    // Only the three text formats take a clock period. For the picture formats, indices 3 and 4,
    // the period and unit fields are disabled.
    for (int format : {0, 1, 2, 3, 4})
    {
        dlg->get_format_combo()->setCurrentIndex(format);
        EXPECT_EQ(dlg->get_period_edit()->isEnabled(), format < 3) << format;
        EXPECT_EQ(dlg->get_unit_combo()->isEnabled(), format < 3) << format;
    }
}

TEST(sedq_export_dlg_names, default_and_export_file_names)
{
    const struct
    {
        const char* session;
        const char* proposed;
    } defaults[] = {{"/work/designs/counter.vtl", "/work/designs/counter.csv"},
                    {"/data/v1.2/design", "/data/v1.2/design.csv"},
                    {"C:\\designs\\top.vtl", "C:\\designs\\top.csv"},
                    {"relative.vtl", "relative.csv"},
                    {"", ""}};
    // A session name that has an extension has it replaced, and one without has it appended, even
    // when a directory holds a dot. An empty session gives an empty proposal.
    for (const auto& row : defaults)
        EXPECT_EQ(SEDQ_EXPORT_DLG::proposed_file_name(row.session, ".csv"), row.proposed) << row.session;
    const struct
    {
        const char* typed;
        const char* extension;
        const char* file;
    } names[] = {{"trace.csv.bak", ".csv", "trace.csv"},
                 {"trace", ".csv", "trace.csv"},
                 {"trace.csv", ".csv", "trace.csv"},
                 {"trace.vcd", ".csv", "trace.vcd.csv"},
                 {"trace.CSV", ".csv", "trace.CSV.csv"},
                 {"/data/x.csv_dir/out", ".csv", "/data/x.csv_dir/out.csv"},
                 {"/data/x.csv_dir/out.csv", ".csv", "/data/x.csv_dir/out.csv"},
                 {"pic.bmp", ".bmp", "pic.bmp"}};
    // A typed name is cut just after an exact, case-sensitive match of the extension in its file
    // part, or the extension is appended. So trace.csv.bak becomes trace.csv and trace.CSV becomes
    // trace.CSV.csv, and a .csv inside a directory name is ignored.
    for (const auto& row : names)
        EXPECT_EQ(SEDQ_EXPORT_DLG::export_file_name(row.typed, row.extension), row.file) << row.typed;
}

TEST(sedq_export_dlg_names, clock_intervals_and_formats)
{
    const struct
    {
        const char* name;
        double period;
        int unit_index;
        long long interval;
        BIG_TIME::TIME_UNIT unit;
    } rows[] = {{"1 s", 1, 0, 1000000000000LL, BIG_TIME::S},  {"2 ms", 2, 1, 2000000000LL, BIG_TIME::MS},
                {"3 us", 3, 2, 3000000LL, BIG_TIME::US},      {"10 ns", 10, 3, 10000, BIG_TIME::NS},
                {"7 ps", 7, 4, 7, BIG_TIME::PS},              {"100 MHz", 100, 5, 10000, BIG_TIME::MHZ},
                {"3 MHz truncates", 3, 5, 333333, BIG_TIME::MHZ}, {"unknown unit is ps", 12, 9, 12, BIG_TIME::PS},
                {"10000 s", 10000, 0, 10000000000000000LL, BIG_TIME::S}};
    // Intervals are in picoseconds, so 2 ms gives 2×10^9. A frequency becomes its period: 100 MHz
    // gives 10000 ps, and 3 MHz gives 333333 with the fraction dropped. Unit index 9 lies past the
    // combo and counts as ps. The 10000 s row needs 10^16, which does not fit in 32 bits.
    for (const auto& row : rows)
    {
        BIG_TIME::TIME_UNIT unit = BIG_TIME::NS;
        EXPECT_EQ(SEDQ_EXPORT_DLG::clock_interval(row.period, row.unit_index, &unit), row.interval) << row.name;
        EXPECT_EQ(unit, row.unit) << row.name;
    }
    const std::pair<int, SLI_DATA_LOG_EXPORTER_OUTPUT_FORMAT> formats[] = {
        {0, SLI_OUTPUT_FORMAT_CSV}, {1, SLI_OUTPUT_FORMAT_TBL}, {2, SLI_OUTPUT_FORMAT_VCD},
        {3, SLI_OUTPUT_FORMAT_BMP}, {4, SLI_OUTPUT_FORMAT_JPG}, {7, SLI_OUTPUT_FORMAT_TBL}};
    // Index 7 lies past the five formats. It comes back as TBL, not as the CSV that found starts
    // with.
    for (const auto& format : formats)
    {
        SLI_DATA_LOG_EXPORTER_OUTPUT_FORMAT found = SLI_OUTPUT_FORMAT_CSV;
        SEDQ_EXPORT_DLG::format_extension(format.first, &found);
        EXPECT_EQ(found, format.second) << format.first;
    }
}

// The dialog proposes the sample period the view's time axis was given, in a unit the period
// field takes, and a file beside the document whose extension follows the chosen format.
TEST_F(export_dlg_test, the_proposal_is_the_known_period_and_a_file_beside_the_document)
{
    open_log(2, 8);
    const struct
    {
        const char* name;
        bool show_time;
        double value;
        const char* unit;
        const char* period;
        const char* proposed_unit;
    } rows[] = {{"no period known", false, 10, "ns", "1", "s"},
                {"10 ns", true, 10, "ns", "10", "ns"},
                {"half a nanosecond is 500 ps", true, 0.5, "ns", "500", "ps"},
                {"a long period in a larger unit", true, 25000, "us", "25", "ms"},
                {"100 MHz", true, 100, "MHz", "100", "MHz"},
                {"50 GHz as its period", true, 50000, "MHz", "20", "ps"}};
    // With no period known the proposal is 1 s. Otherwise the period is moved to a unit that gives
    // a whole number within the field's limit of 10000: 0.5 ns becomes 500 ps, 25000 us becomes 25
    // ms, and 50000 MHz becomes its 20 ps period.
    for (const auto& row : rows)
    {
        view()->set_time_units(row.show_time, row.value, row.unit);
        auto dlg = dialog();
        EXPECT_EQ(dlg->get_period_edit()->text(), row.period) << row.name;
        EXPECT_EQ(dlg->get_unit_combo()->currentText(), row.proposed_unit) << row.name;
    }
    view()->set_time_units(true, 10, "ns");
    auto dlg = dialog();
    QLineEdit* file = dlg->get_file_widget()->get_line_edit();
    // While the file still holds the proposed name, changing the format changes its extension.
    dlg->get_format_combo()->setCurrentIndex(2);
    EXPECT_EQ(file->text(), m_dir.filePath("view.vcd"));
    file->setText(m_dir.filePath("trace.csv.bak"));
    dlg->get_format_combo()->setCurrentIndex(1);
    EXPECT_EQ(file->text(), m_dir.filePath("trace.csv.bak")) << "a name of the user's own stays";
    // Back to CSV and accepted with the proposed 10 ns, which reaches the exporter as 10000 ps.
    dlg->get_format_combo()->setCurrentIndex(0);
    dlg->show();
    dlg->accept();
    EXPECT_EQ(standin::sli::last_request().clock_interval_ps, 10000) << "10 ns per sample";
}

// A period the exporter cannot use is refused with the dialog still open and nothing written.
TEST_F(export_dlg_test, a_period_out_of_range_keeps_the_dialog_open)
{
    open_log(2, 8);
    // Each of these is refused: 0.5 and 0 are below 1, 20000 is above 10000, and the rest are not
    // numbers.
    const char* periods[] = {"0.5", "20000", "abc", "", "0"};
    for (const char* period : periods)
    {
        auto dlg = dialog();
        export_as(dlg.get(), m_dir.filePath("p"), 0, period);
        EXPECT_TRUE(dlg->isVisible()) << period;
        EXPECT_EQ(last_message(), "Enter a value between 1 and 10000") << period;
        EXPECT_FALSE(QFile::exists(m_dir.filePath("p.csv"))) << period;
    }
    auto dlg = dialog();
    // The upper bound itself is accepted. 10000 at unit index 3 is 10000 ns, which is 10^7 ps.
    export_as(dlg.get(), m_dir.filePath("p"), 0, "10000", 3);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(m_dir.filePath("p.csv")));
    EXPECT_EQ(standin::sli::last_request().clock_interval_ps, 10000000);
}

TEST_F(export_dlg_test, csv_and_vcd_hold_the_log_bits)
{
    open_log(24, 300);
    const std::vector<std::string> expected = sli_test::expected_values(log());
    auto dlg = dialog();
    // The typed trace.csv.bak is written as trace.csv, and the success message names the file
    // actually written.
    export_as(dlg.get(), m_dir.filePath("trace.csv.bak"), 0, "10", 3);
    EXPECT_EQ(last_message(), "Successfully exported data to file \"" + m_dir.filePath("trace.csv").toStdString() + "\"");
    const sli_test::table csv = sli_test::read_csv(m_dir.filePath("trace.csv"));
    // Column 0 holds the time, so wire c sits in column c+1 and the header has one more entry than
    // there are wires.
    ASSERT_EQ(csv.header.size(), m_wires.size() + 1);
    ASSERT_EQ(csv.rows.size(), 300u);
    for (size_t c = 0; c < m_wires.size(); ++c)
    {
        EXPECT_EQ(csv.header[c + 1], m_wires[c].name);
        for (size_t s = 0; s < csv.rows.size(); ++s)
            ASSERT_EQ(csv.rows[s][c + 1], std::string(1, expected[c][s])) << "wire " << c << " sample " << s;
    }
    EXPECT_EQ(csv.rows[75][0], "0") << "times count from the trigger";
    dlg = dialog();
    // 100 at unit index 5 is 100 MHz, a 10 ns period, which the dump gives as its timescale.
    export_as(dlg.get(), m_dir.filePath("trace"), 2, "100", 5);
    const sli_test::dump dump = sli_test::read_dump(m_dir.filePath("trace.vcd"), 1, 300);
    ASSERT_EQ(dump.error, "");
    EXPECT_EQ(dump.timescale, "10ns") << "100 MHz";
    // The dump holds the same expected strings as the CSV, one string per wire in channel order.
    EXPECT_EQ(dump.values, expected);
}

// A bus of the node list reaches a waveform viewer as one bus: its bits are given again under
// the bus's name, most significant first as the list shows them.
TEST_F(export_dlg_test, a_vcd_gives_the_bits_of_a_bus_under_its_name)
{
    const std::vector<sli_test::wire> wires = {{"top|fsm.idle", "1100"}, {"top|fsm.busy", "0110"},
                                               {"top|fsm.done", "0011"}, {"top|irq", "0101"}};
    open(write_document(
        [&](SDR_DATA_SESSION& s)
        {
            SDR_DATA_TRIGGER* trigger = trigger_of(s);
            standin::sdr::log_spec log;
            log.depth = 4;
            for (const auto& wire : wires)
            {
                add_leaves(trigger, {wire.name});
                log.channels.push_back(wire.bits);
            }
            // Groups the fsm leaves into a bus named top|fsm. top|irq stays outside the bus.
            standin::sdr::add_group(trigger, 0, 2, "top|fsm");
            standin::sdr::make_log(trigger, log);
        }));
    show_data_tab(true);
    auto dlg = dialog();
    export_as(dlg.get(), m_dir.filePath("states"), 2);
    const sli_test::dump dump = sli_test::read_dump(m_dir.filePath("states.vcd"), 1, 4);
    ASSERT_EQ(dump.error, "");
    // The four leaves come first, then the bus's bits from [2] down to [0]. The values show that
    // [2] carries idle, the first leaf listed, so the most significant bit is the one the list
    // shows first.
    const std::vector<std::string> names = {"top|fsm.idle", "top|fsm.busy", "top|fsm.done", "top|irq",
                                            "top|fsm[2]",   "top|fsm[1]",   "top|fsm[0]"};
    EXPECT_EQ(dump.names, names);
    const std::vector<std::string> values = {"1100", "0110", "0011", "0101", "1100", "0110", "0011"};
    EXPECT_EQ(dump.values, values);
}

// A full disk said only that the file "could not be written whole": the refusal names the
// system's reason, as every file written over another does.
TEST_F(export_dlg_test, failures_are_reported_and_write_nothing)
{
    open_log(2, 8);
    // From here on writes fail for lack of space, as the expected reason shows.
    standin::sdr_file::fill_disk_after(0);
    auto dlg = dialog();
    export_as(dlg.get(), m_dir.filePath("full"), 1);
    EXPECT_EQ(last_message(), "Cannot export data to file \"" + m_dir.filePath("full.tbl").toStdString() + "\"")
        << "a failed write is not a log without data";
    // The reason arrives as the message's single child, naming the file and the system's error
    // text.
    ASSERT_EQ(standin::msg::shown().back().children.size(), 1u);
    EXPECT_EQ(standin::msg::shown().back().children[0].text,
              m_dir.filePath("full.tbl").toStdString() + ": the file cannot be written: No space left on device");
    // The failed write leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("full.tbl")));
    // With a null log the dialog reports that there is no data instead of exporting. The failed
    // check on the signal set is recorded as an internal error.
    SEDQ_EXPORT_DLG without_log(nullptr, frame(), frame(), tx());
    export_as(&without_log, m_dir.filePath("none"), 0);
    EXPECT_EQ(last_message(), "Cannot export data -- data log contains no data");
    EXPECT_EQ(internal_errors(), std::vector<std::string>({"signal_set != NULL"}));
    EXPECT_FALSE(QFile::exists(m_dir.filePath("none.csv")));
}

// An export over a FIFO, a socket or a device replaced it with a plain file and said it had
// succeeded. The table and the picture say why they wrote nothing, and leave the thing as it is.
// A name holding the replacement character is a name like any other.
TEST_F(export_dlg_test, what_is_no_place_for_a_file_is_named_and_left_as_it_is)
{
    open_log(2, 8);
    // Each special file gets a link whose name already ends in the format's extension. The typed
    // name therefore stays as it is on accept, and the export targets the special file itself.
    for (const sedq_special_file& special : sedq_make_special_files(m_dir.filePath(".")))
        for (const int format : {0, 3})
        {
            SCOPED_TRACE(std::string(special.label) + (format == 0 ? ", csv" : ", bmp"));
            const QString typed = special.path + (format == 0 ? ".csv" : ".bmp");
            ASSERT_TRUE(QFile::link(special.path, typed));
            // The messages are cleared for each case, so exactly one message is expected from each
            // export.
            standin::msg::reset();
            auto dlg = dialog();
            export_as(dlg.get(), typed, format);
            ASSERT_EQ(standin::msg::shown().size(), 1u);
            const standin::msg::message_record& shown = standin::msg::shown().back();
            EXPECT_EQ(shown.text, "Cannot export data to file \"" + typed.toStdString() + "\"");
            ASSERT_EQ(shown.children.size(), 1u);
            EXPECT_EQ(shown.children[0].text, typed.toStdString() + ": " + special.reason);
            // The special file must be as it was before the export was refused.
            EXPECT_TRUE(sedq_is_unchanged(special));
        }
    auto dlg = dialog();
    // A name that holds U+FFFD must export like any other name and give a non-empty file.
    const QString replacement = m_dir.filePath(QStringLiteral("bad") + QChar(QChar::ReplacementCharacter) + ".csv");
    export_as(dlg.get(), replacement, 0);
    EXPECT_EQ(last_message(), "Successfully exported data to file \"" + replacement.toStdString() + "\"");
    EXPECT_GT(QFileInfo(replacement).size(), 0);
}

// An export replaced a read-only file (which became writable, its owner's protection gone, even
// for root) and broke a hard link (the other name kept the old data). Every format follows the
// document save: the read-only file is refused with the reason, the linked one rewritten in place.
TEST_F(export_dlg_test, every_format_writes_over_a_file_as_a_save_does)
{
    open_log(2, 8);
    const char* const suffixes[] = {".csv", ".tbl", ".vcd", ".bmp", ".jpg"};
    // Every format is tried over every guarded file. A null file.reason means the export must
    // succeed, and any other value means it must be refused with that reason.
    for (int format = 0; format < 5; ++format)
        for (const sedq_guarded_file& file : sedq_make_guarded_files(m_dir.path(), suffixes[format]))
        {
            SCOPED_TRACE(std::string(file.label) + ", " + suffixes[format]);
            standin::msg::reset();
            auto dlg = dialog();
            export_as(dlg.get(), file.path, format);
            ASSERT_FALSE(standin::msg::shown().empty());
            const standin::msg::message_record& shown = standin::msg::shown().back();
            // A missing or extra child gives an empty reason, which fails the comparison for a
            // file that should be refused.
            const std::string reason = shown.children.size() == 1 ? shown.children[0].text : std::string();
            if (file.reason == nullptr)
                EXPECT_EQ(shown.text,
                          "Successfully exported data to file \"" + file.path.toStdString() + "\"");
            else
            {
                EXPECT_EQ(shown.text, "Cannot export data to file \"" + file.path.toStdString() + "\"");
                EXPECT_EQ(reason, file.path.toStdString() + ": " + file.reason);
            }
            EXPECT_TRUE(sedq_is_kept_as_a_save_keeps_it(file));
        }
}

// The view goes back to its place in the window, so the next export paints the same picture.
TEST_F(export_dlg_test, two_pictures_in_a_row_are_the_same)
{
    open_log(5, 64, QSize(1000, 700));
    // The view's geometry is taken before any export, and each picture must leave the view there.
    const QRect place = view()->geometry();
    QImage pictures[2];
    for (QImage& picture : pictures)
    {
        auto dlg = dialog();
        export_as(dlg.get(), m_dir.filePath("pic"), 3);
        // Pending work runs before the file is read and the view checked, so any restoring of the
        // view has already happened.
        settle();
        picture = QImage(m_dir.filePath("pic.bmp"));
        EXPECT_EQ(view()->geometry(), place) << "the view is given back its place";
    }
    EXPECT_EQ(pictures[1].size(), pictures[0].size());
    // Equal images show that the first export left nothing changed that shows up in the second
    // picture.
    EXPECT_TRUE(pictures[1] == pictures[0]);
}

TEST_F(export_dlg_test, pictures_read_back_at_the_view_size)
{
    open_log(5, 64, QSize(1000, 700));
    const QSize view_size = view()->size();
    // The picture takes the size the view needs to draw everything, not the window's size, and the
    // view keeps its own size afterwards.
    const int needed_height = view()->calculate_needed_vertical_pixels();
    for (int format : {3, 4})
    {
        auto dlg = dialog();
        export_as(dlg.get(), m_dir.filePath("pic"), format);
        const QString file = m_dir.filePath(format == 3 ? "pic.bmp" : "pic.jpg");
        QImageReader reader(file);
        // QImageReader names the JPEG format "jpeg", even though the file ends in .jpg.
        EXPECT_EQ(reader.format(), format == 3 ? QByteArray("bmp") : QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(view()->calculate_needed_horizontal_pixels(), needed_height)) << format;
        EXPECT_FALSE(reader.read().isNull()) << format;
        EXPECT_EQ(view()->size(), view_size) << "the view is given back its size";
    }
}

// The picture is of the whole acquisition; the view comes back zoomed and scrolled as the user
// left it, its scroll bar on show.
TEST_F(export_dlg_test, a_picture_leaves_the_view_at_its_zoom_and_scroll_position)
{
    open_log(5, 1000, QSize(1000, 700));
    focus_view();
    // The view is fitted to the window and then zoomed in three times, so the log no longer fits
    // and the scroll bar appears.
    view()->on_fit_in_window();
    for (int step = 0; step < 3; ++step)
    {
        // Emitted as if the view menu were opening, before the zoom action's enabled state is
        // checked.
        emit frame()->get_menu_record()->view_menu->aboutToShow();
        QAction* zoom_in = tx()->get_action(AFCQ_SEDQ_ZOOM_IN_ACTION, QVariant());
        ASSERT_TRUE(zoom_in->isEnabled());
        zoom_in->trigger();
        settle();
    }
    QScrollBar* bar = view()->get_horizontal_scroll_bar();
    ASSERT_FALSE(bar->isHidden()) << "zoomed in, the view scrolls";
    // Scrolling to the middle makes the first shown transition greater than 0. A picture that
    // reset the scroll position would then be caught by the comparisons below.
    bar->setValue(bar->maximum() / 2);
    settle();
    const int first = view()->get_first_transition();
    const int last = view()->get_last_transition();
    ASSERT_GT(first, 0);
    for (int format : {3, 4})
    {
        SCOPED_TRACE(format);
        auto dlg = dialog();
        export_as(dlg.get(), m_dir.filePath("middle"), format);
        settle();
        EXPECT_FALSE(QImage(m_dir.filePath(format == 3 ? "middle.bmp" : "middle.jpg")).isNull());
        EXPECT_FALSE(bar->isHidden()) << "the scroll bar stays";
        EXPECT_EQ(view()->get_first_transition(), first) << "the same samples";
        EXPECT_EQ(view()->get_last_transition(), last) << "at the same zoom";
    }
}

// A picture wider than images may be asks; the answer decides its width, closing it exports
// nothing.
TEST_F(export_dlg_test, the_size_limit_question_decides_the_width)
{
    open_log(3, 64);
    // A name column 40000 pixels wide pushes the needed width to at least 32766, wide enough that
    // exporting asks about the size limit.
    view()->set_column_width(SEDQ_COLUMN_NAME, QPoint(40000, 5), false);
    ASSERT_GE(view()->calculate_needed_horizontal_pixels(), 32766);
    // A small scroll range and a value of 7, which each export must leave as it was.
    view()->get_horizontal_scroll_bar()->setMaximum(50);
    view()->get_horizontal_scroll_bar()->setValue(7);
    const QSize view_size = view()->size();
    // Answers the option dialog as it is shown by clicking fit all or truncate. It returns false
    // so the event still goes on.
    struct chooser : QObject
    {
        bool fit_all = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (auto* option = qobject_cast<SEDQ_IMAGE_EXPORT_OPTION*>(watched); option && event->type() == QEvent::Show)
                (fit_all ? option->get_fitall_button() : option->get_truncate_button())->click();
            return false;
        }
    } choose;
    // Installed on the application, so the option dialog created inside export_image is seen too.
    qApp->installEventFilter(&choose);
    const struct
    {
        const char* name;
        bool fit_all;
        int answer;
        int width; // 0: no file
    } rows[] = {{"fit all", true, QDialog::Accepted, 32765},
                {"maintain spacing", false, QDialog::Accepted, view_size.width()},
                {"closed", true, QDialog::Rejected, 0}};
    for (const auto& row : rows)
    {
        choose.fit_all = row.fit_all;
        // The queued answer is the result of the size limit dialog. Accepted exports at the chosen
        // width, and Rejected writes no file.
        standin::qui::push_dialog_answer("Image Size Limit Reached", row.answer);
        const QString file = m_dir.filePath(QStringLiteral("%1.bmp").arg(row.name));
        EXPECT_EQ(view()->export_image(file), row.width != 0) << row.name;
        // Fit all squeezes the picture to 32765 pixels, and maintain spacing cuts it at the view's
        // width. For a missing file QImageReader gives an invalid size, whose width is -1.
        EXPECT_EQ(QImageReader(file).size().width(), row.width != 0 ? row.width : -1) << row.name;
        EXPECT_EQ(view()->size(), view_size) << row.name;
        EXPECT_EQ(view()->get_horizontal_scroll_bar()->value(), 7) << row.name;
    }
    // Removed so that dialogs in later tests are not clicked.
    qApp->removeEventFilter(&choose);
}

TEST_F(export_dlg_test, the_window_export_command_runs_the_dialog)
{
    open_log(2, 8);
    // The Export dialog is answered Rejected. Having no answers left afterwards proves that the
    // dialog was shown.
    standin::qui::push_dialog_answer("Export", QDialog::Rejected);
    // Called by name, which needs export_action to be a slot or invokable on the frame.
    ASSERT_TRUE(QMetaObject::invokeMethod(frame(), "export_action"));
    EXPECT_EQ(standin::qui::pending_dialog_answers(), 0) << "the dialog was shown";
    EXPECT_TRUE(standin::msg::shown().empty()) << "a cancelled export says nothing";
}
