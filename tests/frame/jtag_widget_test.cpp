// The JTAG pane's chain settings: the user's choices stored in the document, stored names shown
// without being written back, the scan of the simulated chain and its status texts, the
// controls an acquisition locks, and panes whose host layout lacks parts.
#include "jtag_widget_test_support.h"

#include "host/sdr/sdr_file.h"

#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QToolTip>

namespace
{
using jtag_widget_test::jtag_widget_fixture;
using jtag_widget_test::probe;

// Adds checks of the status label's shortened text and its tooltip to the JTAG fixture.
class jtag_widget_test : public jtag_widget_fixture
{
protected:
    // Too narrow for the whole status, the label shows its start and an ellipsis, as a label
    // of that text shortened by the font would, and its tooltip holds the whole text.
    void expect_status_shortened_in_a_narrow_pane(const QString& text)
    {
        // The status label is found by its object name.
        QLabel* status = jtag()->findChild<QLabel*>("jtag_status");
        ASSERT_NE(status, nullptr);
        // Twice the text's width, so the whole text fits and no tooltip is expected.
        const QSize wide(status->fontMetrics().horizontalAdvance(text) * 2, status->height());
        status->resize(wide);
        EXPECT_TRUE(tooltip_of(status).isEmpty()) << "the whole text shows: no tooltip";
        // Half the text's width, so the text must be shortened.
        const int narrow = status->fontMetrics().horizontalAdvance(text) / 2;
        const QSize size(narrow, status->height());
        // Fixing both minimum and maximum keeps a layout from resizing the label back.
        status->setMinimumSize(size);
        status->setMaximumSize(size);
        status->resize(size);
        // A reference label holding the font's own right-elided text for the status label's
        // content width; the two are compared pixel by pixel.
        QLabel shortened(status->fontMetrics().elidedText(text, Qt::ElideRight, status->contentsRect().width()));
        shortened.setAlignment(status->alignment());
        shortened.setFont(status->font());
        shortened.resize(size);
        // Checks the reference itself: its first three characters are kept and it ends with the
        // ellipsis character.
        EXPECT_TRUE(shortened.text().startsWith(text.left(3)) && shortened.text().endsWith(QChar(0x2026)));
        EXPECT_EQ(text_picture(status), text_picture(&shortened)) << "the start of the text, shortened";
        EXPECT_EQ(tooltip_of(status), text);
        // Restores the size limits so later checks in the same test see a freely sized label.
        status->setMinimumSize(0, 0);
        status->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The text a label paints, on white, without the background of the window that holds it.
    static QImage text_picture(QWidget* label)
    {
        // Painted onto a white image without the window background flag, so only the label's own
        // drawing differs between two pictures.
        QImage picture(label->size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        label->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    }
    static QString tooltip_of(QWidget* widget)
    {
        // Hiding before and after keeps an earlier tooltip from being read and leaves none open
        // for the next check.
        QToolTip::hideText();
        // A tooltip help event at (1, 1) in the widget, with its global position, asks the widget
        // for its tooltip the way hovering does.
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::sendEvent(widget, &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    }
};

TEST_F(jtag_widget_test, the_users_hardware_and_device_are_kept_in_the_document)
{
    // Opened without the stored cable and device, so the user's choice is the only source of them.
    open_jtag({{"alpha"}}, false);
    ASSERT_EQ(hardware_combo()->count(), 1);
    // One cable is listed but none is chosen, so the status reports that no device is selected.
    EXPECT_EQ(hardware_combo()->currentIndex(), -1);
    EXPECT_EQ(jtag_status(), "No device is selected");
    choose_next(hardware_combo());
    refresh();
    EXPECT_EQ(stored_hardware(), instance_widget_test::CABLE);
    EXPECT_EQ(stored_device(), instance_widget_test::DEVICE) << "a new cable takes the first device of its chain";
    EXPECT_EQ(device_combo()->currentText(), instance_widget_test::DEVICE);
    EXPECT_EQ(jtag_status(), "JTAG ready");
    // A choice made by the user marks the document modified, unlike a refresh of stored names
    // below.
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_EQ(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_COMPILE_DESIGN_STR)
        << "the instance manager moves past the JTAG configuration";

    const QString saved = m_dir.filePath("saved.vtl");
    ASSERT_TRUE(m_frame->save_file(saved));
    close_frame(m_frame);
    // Reopening the saved document checks that both names were stored, not only shown.
    m_frame = open_frame(saved);
    EXPECT_EQ(stored_hardware(), instance_widget_test::CABLE);
    EXPECT_EQ(stored_device(), instance_widget_test::DEVICE);
    EXPECT_EQ(hardware_combo()->currentText(), instance_widget_test::CABLE) << "shown after opening";
    EXPECT_EQ(device_combo()->currentText(), instance_widget_test::DEVICE);
}

TEST_F(jtag_widget_test, stored_names_missing_from_the_chain_are_shown_as_none_and_kept)
{
    open_jtag({{"alpha"}}, false);
    // Neither name is on the simulated chain, so neither combo can show it.
    tx()->set_jtag_hardware("USB-Cable [2-1]", false);
    tx()->set_jtag_device("@2: OTHER", false);
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_JTAG));
    refresh();
    EXPECT_EQ(hardware_combo()->currentIndex(), -1);
    EXPECT_EQ(device_combo()->currentIndex(), -1);
    EXPECT_EQ(stored_hardware(), "USB-Cable [2-1]") << "a refresh never writes a name back";
    EXPECT_EQ(stored_device(), "@2: OTHER");
    EXPECT_EQ(jtag_status(), "No devices detected");
    // The refresh wrote nothing, so the document stays unmodified.
    EXPECT_FALSE(m_frame->isWindowModified());

    // Switching to the known cable makes the pane scan its chain, which lists one device, while
    // the stored device still matches none.
    tx()->set_jtag_hardware(instance_widget_test::CABLE, false);
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_JTAG));
    refresh();
    EXPECT_EQ(hardware_combo()->currentText(), instance_widget_test::CABLE);
    EXPECT_EQ(device_combo()->count(), 1) << "the chain of the shown cable was scanned";
    EXPECT_EQ(device_combo()->currentIndex(), -1);
    EXPECT_EQ(stored_device(), "@2: OTHER");
    EXPECT_EQ(jtag_status(), "Selected device not found");
}

// Each state of the simulated chain gives its status text.
TEST_F(jtag_widget_test, the_status_line_follows_the_chain)
{
    struct row
    {
        const char* name;
        std::vector<std::string> hardware;
        std::vector<std::string> devices;
        bool connected;
        const char* status;
    };
    // Each row sets the simulated chain and expects its status; the last row keeps the names but
    // disconnects the cable.
    const row rows[] = {
        {"ready", {instance_widget_test::CABLE}, {instance_widget_test::DEVICE}, true, "JTAG ready"},
        {"cable gone", {"Other [1]"}, {instance_widget_test::DEVICE}, true, "No devices detected"},
        {"empty chain", {instance_widget_test::CABLE}, {}, true, "No devices detected"},
        {"device gone", {instance_widget_test::CABLE}, {"@1: ELSE"}, true, "Selected device not found"},
        {"unplugged", {instance_widget_test::CABLE}, {instance_widget_test::DEVICE}, false, "JTAG communication error"},
    };
    open_jtag({{"alpha"}});
    for (const row& r : rows)
    {
        standin::chi::set_chain(r.hardware, r.devices, r.connected);
        scan_button()->click();
        refresh();
        EXPECT_EQ(jtag_status(), r.status) << r.name;
        // Only the status may change with a scan; the stored cable and device never do.
        EXPECT_EQ(stored_hardware(), instance_widget_test::CABLE) << r.name << ": a scan changes no setting";
        EXPECT_EQ(stored_device(), instance_widget_test::DEVICE) << r.name;
    }
    // The view updates the pane sent; the scan's last two are the values the next test feeds to
    // the pane.
    const std::vector<unsigned> reports = standin::sldq::view_updates();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2], 0x41u) << "a scan uses the chain";
    EXPECT_EQ(reports.back(), 0x1u);
}

TEST_F(jtag_widget_test, a_scan_makes_the_instance_manager_wait_for_the_chain_and_then_look_again)
{
    open_jtag({{"alpha"}});
    // The first value from a scan makes the instance manager show that it waits for the chain.
    jtag()->on_view_updated(0x41);
    refresh();
    EXPECT_EQ(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR);
    jtag()->on_view_updated(0x1);
    refresh();
    EXPECT_NE(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR);
    // A value without bit 0x1 must not touch the waiting state.
    jtag()->on_view_updated(0x40);
    refresh();
    EXPECT_NE(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR) << "without bit 0x1 nothing happens";
}

TEST_F(jtag_widget_test, an_acquisition_locks_the_chain_and_the_file_until_it_stops)
{
    open_jtag({{"alpha"}});
    // The path need not exist; a stored file alone enables Program.
    tx()->set_jtag_chain(m_dir.filePath("top.sof"));
    refresh();
    ASSERT_TRUE(program_button()->isEnabled());
    // The running hint disables every chain and file control, each named in a failure by its
    // object name.
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_ACQUISITION_RUNNING | SEDQ_UPDATE_JTAG));
    refresh();
    for (QWidget* control : std::initializer_list<QWidget*>{hardware_combo(), device_combo(), scan_button(),
                                                            browse_button(), file_edit(), program_button()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(jtag_status(), "Acquisition in progress");
    // The locked status is also checked for shortening and its tooltip in a narrow pane.
    expect_status_shortened_in_a_narrow_pane("Acquisition in progress");
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_ACQUISITION_STOPPED | SEDQ_UPDATE_JTAG));
    refresh();
    for (QWidget* control : std::initializer_list<QWidget*>{hardware_combo(), device_combo(), scan_button(),
                                                            browse_button(), file_edit(), program_button()})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(jtag_status(), "JTAG ready");
}

// The file field and its browse button set the document's programming file; the attach button
// beside it follows.
TEST_F(jtag_widget_test, the_programming_file_is_typed_or_browsed_into_the_document)
{
    open_jtag({{"alpha"}});
    // With no file stored, neither Attach nor Program can act.
    EXPECT_FALSE(jtag()->get_attach_button()->isEnabled());
    EXPECT_FALSE(program_button()->isEnabled()) << "no file yet";
    file_edit()->setText(m_dir.filePath("typed.sof"));
    // Return commits the typed text into the document.
    QTest::keyClick(file_edit(), Qt::Key_Return);
    refresh();
    EXPECT_EQ(stored_sof_file(), m_dir.filePath("typed.sof"));
    EXPECT_TRUE(jtag()->get_attach_button()->isEnabled());
    EXPECT_TRUE(program_button()->isEnabled());

    // The queued result answers the dialog that the browse button opens.
    standin::afcq::push_file_dialog_result(true, m_dir.filePath("browsed.sof"));
    browse_button()->click();
    refresh();
    EXPECT_EQ(stored_sof_file(), m_dir.filePath("browsed.sof"));
    EXPECT_EQ(file_edit()->text(), m_dir.filePath("browsed.sof"));
    // A cancelled dialog must leave the stored file as it was.
    standin::afcq::push_file_dialog_result(false);
    browse_button()->click();
    refresh();
    EXPECT_EQ(stored_sof_file(), m_dir.filePath("browsed.sof")) << "a cancelled dialog changes nothing";
}

// Hint kinds are taken in order and only the first applies.
TEST_F(jtag_widget_test, a_refresh_and_rebuild_hint_refreshes_only)
{
    open_jtag({{"alpha"}});
    attach(compile_to("top.sof"));
    ASSERT_EQ(sof_model()->rowCount(), 1);
    // A mark in a role the table does not set; rebuilding would replace the items and lose it.
    sof_model()->item(0, 0)->setData("marked", Qt::UserRole + 7);
    tx()->set_jtag_chain("changed.sof");
    // With refresh and rebuild both set, the file field is refreshed but the mark survives, so
    // only the refresh kind applied.
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_JTAG));
    refresh();
    EXPECT_EQ(file_edit()->text(), "changed.sof");
    EXPECT_EQ(sof_model()->item(0, 0)->data(Qt::UserRole + 7).toString(), "marked") << "the table was not rebuilt";
    // A hint with no kind does nothing, and a rebuild aimed at the log pane leaves this pane
    // alone.
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_JTAG));
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_LOG));
    refresh();
    EXPECT_EQ(sof_model()->item(0, 0)->data(Qt::UserRole + 7).toString(), "marked") << "no kind, or not this pane";
}

// A host pane of another shape is reported and keeps its own file row; nothing is used after
// the report.
TEST_F(jtag_widget_test, a_host_pane_without_its_file_row_parts_is_reported_and_stays_usable)
{
    using standin::sldq::missing_part;
    // Each row builds the host pane without one part and expects the assertion expression the pane
    // reports for it.
    const struct
    {
        const char* name;
        missing_part part;
        const char* expression;
    } rows[] = {{"no grid", missing_part::settings_grid, "sub_layout != NULL"},
                {"no label", missing_part::file_label, "item != NULL"},
                {"no browse layout", missing_part::browse_controls, "item != NULL"}};
    // One document is written once and opened again for every row.
    const QString path = write_probes({{"alpha"}});
    for (const auto& row : rows)
    {
        // Errors are cleared per row so each window's report is counted alone.
        standin::msg::clear_internal_errors();
        standin::sldq::build_without(row.part);
        SEDQ_FRAME_WND* frame = open_frame(path);
        SEDQ_JTAG_WIDGET* pane = frame->get_layout_widget()->get_jtag_widget();
        // Exactly one report per missing part.
        ASSERT_EQ(standin::msg::internal_errors().size(), 1u) << row.name;
        EXPECT_EQ(standin::msg::internal_errors()[0].expression, row.expression) << row.name;
        EXPECT_EQ(standin::msg::internal_errors()[0].file, "sld/sedq/frame/sedq_jtag_widget.cpp") << row.name;
        // Without its file row the attach button is not shown.
        EXPECT_FALSE(pane->get_attach_button()->isVisibleTo(pane)) << row.name;
        // Updates of both kinds after the report must raise no further error.
        pane->on_update(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_JTAG));
        pane->on_update(nullptr, sedq_hint(SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_JTAG));
        EXPECT_EQ(standin::msg::internal_errors().size(), 1u) << row.name;
        // Each window is closed before the next row builds a host of another shape.
        close_frame(frame);
    }
}
} // namespace
