// The bundled demo run from the window: its project compiled and programmed, both instances
// selected in the instance manager and Run pressed; the engine acquires on its own thread and
// each instance ends showing its new data. The pane's picture is kept in the build tree.
#include "instance_widget_test_support.h"

#include "host/afcq.h"
#include "sedq/frame/sedq_jtag_widget.h"
#include "sedq/state_flow/sedq_state_text_edit.h"
#include "sedq/view/sedq_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTest>

#include <random>
#include "host/standin/msg_control.h"
#include "host/standin/sldq_control.h"
#include "sedq/model/sedq_repository.h"

namespace
{
class instance_demo_run_test : public instance_widget_test::instance_widget_fixture
{
protected:
    void SetUp() override
    {
        instance_widget_fixture::SetUp();
        m_previous_folder = QDir::currentPath();
    }

    void TearDown() override
    {
        instance_widget_fixture::TearDown();
        QDir::setCurrent(m_previous_folder);
    }

    // The host works in the project's folder, where the document names its programming file.
    void work_in_the_project_folder() { QDir::setCurrent(m_dir.path()); }

    void compile_and_program_demo()
    {
        compile_and_program("output/demo_top.sof");
        tx()->update_all_views(nullptr, SEDQ_UPDATE_INSTANCES);
        refresh();
    }

    // Both instances selected and run on the engine's thread until every request has ended.
    void run_both_instances()
    {
        tx()->set_logging(true);
        standin::chi::set_pace_ms(5);
        standin::chi::set_delivery(standin::chi::delivery::thread);
        select({0, 1});
        run_to_the_end();
    }

    // The data tab's view of the current instance, painted into an image.
    QImage data_view_picture()
    {
        m_frame->get_layout_widget()->get_data_setup_tab_widget(-1)->setCurrentIndex(0);
        refresh();
        SEDQ_VIEW* view = m_frame->get_layout_widget()->get_view();
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->paint(&painter, nullptr, view, view->rect(), true);
        return image;
    }

    QString m_previous_folder;
};

TEST_F(instance_demo_run_test, the_demo_runs_from_the_instance_manager_to_its_new_data)
{
    open_demo();
    ASSERT_EQ(model()->rowCount(), 2);
    EXPECT_EQ(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_PROGRAM_DEVICE_STR) << "the demo is shipped compiled";
    compile_and_program_demo();
    EXPECT_EQ(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR);
    SDR_DATA_LOG* before[2] = {SEDQ_REPOSITORY::session(tx())->get_log_at(0, false),
                               SEDQ_REPOSITORY::session(tx())->get_log_at(1, false)};
    run_both_instances();
    for (int instance : {0, 1})
    {
        const SDR_DATA_LOG* shown = tx()->get_tx_session()->get_log_at(instance, false);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, before[instance]) << "a new log per run";
        EXPECT_TRUE(shown->is_data_available(false)) << instance;
        EXPECT_EQ(status_text(instance), SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR);
    }
    EXPECT_EQ(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
    const QPixmap picture = m_frame->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString(SEDQ_BINARY_DIR) + "/instance_manager_demo.png", "PNG"));

    // The data tab shows the new samples as waveforms.
    const QImage image = data_view_picture();
    SEDQ_VIEW* view = m_frame->get_layout_widget()->get_view();
    int wave_pixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int pen : {108, 109})
                wave_pixels += image.pixel(x, y) == AFCQ_PEN(pen).get_pen().color().rgb();
    EXPECT_GT(wave_pixels, 1000) << "one-bit waveforms drawn";
    // Two time bars: the value column opens beside the names with the values at the master.
    view->insert_timebar(40);
    view->insert_timebar(100);
    view->save_timebars();
    refresh();
    EXPECT_GT(view->get_column_width(SEDQ_COLUMN_VALUE), 0);
    EXPECT_TRUE(m_frame->grab().save(QString(SEDQ_BINARY_DIR) + "/demo_waveforms.png", "PNG"));
}

// What was acquired, and where the user left the time bars, is in the saved file: the window
// opened on it again shows the same data tab.
TEST_F(instance_demo_run_test, the_acquired_demo_saved_and_opened_again_shows_the_same_data)
{
    open_demo();
    compile_and_program_demo();
    run_both_instances();
    SEDQ_VIEW* view = m_frame->get_layout_widget()->get_view();
    data_view_picture();
    view->insert_timebar(40);
    view->insert_timebar(100);
    view->save_timebars();
    const QImage acquired = data_view_picture();
    const QString path = m_dir.filePath("demo.vtl");
    ASSERT_TRUE(m_frame->save_file(path));
    close_frame(m_frame);
    m_frame = nullptr;
    settle();

    m_frame = open_frame(path);
    const SDR_DATA_LOG* shown = tx()->get_tx_session()->get_log_at(0, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->is_data_available(false));
    const QImage reopened = data_view_picture();
    ASSERT_EQ(reopened.size(), acquired.size());
    EXPECT_TRUE(reopened == acquired) << "the data tab after opening the saved file differs";
    if (reopened != acquired)
    {
        acquired.save(QString(SEDQ_BINARY_DIR) + "/demo_before_save.png", "PNG");
        reopened.save(QString(SEDQ_BINARY_DIR) + "/demo_after_open.png", "PNG");
    }
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// Reports one at a time: the picture shows both instances in the middle of their runs.
TEST_F(instance_demo_run_test, the_status_column_follows_each_instances_run)
{
    open_demo();
    compile_and_program_demo();
    select({0, 1});
    press(ACTION_RUN);
    step();
    step();
    step();
    EXPECT_EQ(status_text(0), SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_TRIGGER_STR);
    EXPECT_EQ(status_text(1), "Currently in state 1: ST1") << "the state-based flow of the second instance";
    EXPECT_EQ(status_line(), SEDQ_INSTANCE_WIDGET::SEDQ_ACQUISITION_IN_PROGRESS_STR);
    EXPECT_FALSE(action_of(ACTION_RUN)->isEnabled());
    EXPECT_TRUE(action_of(ACTION_STOP)->isEnabled());
    EXPECT_TRUE(m_frame->grab().save(QString(SEDQ_BINARY_DIR) + "/instance_manager_demo_running.png", "PNG"));
    end_all_runs();
    EXPECT_EQ(pane()->get_request_count(), 0);
}

// Clicks the tab `index` of a tab bar, as the mouse does.
void click_tab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    if (index < bar->count())
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

void click_tab(SEDQ_INSTANCE_TABS* tabs, int index)
{
    if (index < tabs->count())
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
}

// An hour of runs in a few seconds: the engine reports on its own thread while the user runs,
// stops and autoruns either instance or both and goes from instance to instance and page to page
// (the data, setup, advanced trigger and state flow pages). Run under the address and thread
// sanitizers, it is the hunt for a fault of the run's reports meeting the pages.
TEST_F(instance_demo_run_test, runs_stops_and_autoruns_meet_page_changes_without_fault)
{
    open_demo();
    compile_and_program_demo();
    tx()->set_logging(true);
    standin::chi::set_pace_ms(1);
    standin::chi::set_delivery(standin::chi::delivery::thread);
    SEDQ_LAYOUT_WIDGET* layout = m_frame->get_layout_widget();
    std::mt19937 random(57);
    const int commands[] = {ACTION_RUN, ACTION_AUTORUN, ACTION_STOP, ACTION_RUN};
    const std::vector<std::vector<int>> selections = {{0}, {1}, {0, 1}, {1}};
    int started = 0;
    for (int round = 0; round < 60; ++round)
    {
        select(selections[random() % selections.size()]);
        QAction* command = action_of(commands[random() % 4]);
        if (command->isEnabled())
        {
            command->trigger();
            ++started;
        }
        for (unsigned change = random() % 4; change > 0; --change)
        {
            click_tab(layout->get_instance_tab_widget(), int(random() % 2));
            click_tab(layout->get_data_setup_tab_widget(SEDQ_CURRENT), int(random() % 4));
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(random() % 8));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (action_of(ACTION_STOP)->isEnabled())
    {
        select({0, 1});
        action_of(ACTION_STOP)->trigger();
    }
    end_all_runs();
    EXPECT_GT(started, 20);
    EXPECT_EQ(pane()->get_request_count(), 0);
    EXPECT_FALSE(tx()->is_any_instance_acquiring());
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// Enable Power-Up Trigger on the first instance inserts its power-up view before the second
// instance while that one autoruns: the run moves with its instance. Its row still shows the
// run, its setup page stays locked, Stop ends it. The first instance turns to its Setup page
// (its power-up view, which does not acquire, may be edited there), and its Data page shows no
// setup controls over the waveform.
TEST_F(instance_demo_run_test, a_power_up_view_inserted_before_an_autorunning_instance_leaves_its_run_with_it)
{
    open_demo();
    compile_and_program_demo();
    SEDQ_LAYOUT_WIDGET* layout = m_frame->get_layout_widget();
    SEDQ_VIEW* view = layout->get_view();
    select({1});
    press(ACTION_AUTORUN);
    step();
    step();
    const QString running = status_text(1);
    ASSERT_NE(running, SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR);
    click_tab(layout->get_instance_tab_widget(), 0);
    click_tab(layout->get_data_setup_tab_widget(SEDQ_CURRENT), 0);
    refresh();

    select({0});
    press(ACTION_ENABLE_POWERUP);
    ASSERT_TRUE(powerup_row(0).isValid());
    EXPECT_EQ(status_text(1), running);
    EXPECT_TRUE(tx()->is_instance_acquiring(2)) << "fsm_uart is entry 2 now";
    EXPECT_FALSE(tx()->is_instance_acquiring(1)) << "counter_probe's power-up view";
    ASSERT_TRUE(tx()->is_setup_mode()) << "the new power-up view opens on its Setup page";
    EXPECT_TRUE(view->get_lock_mode_combo()->isVisible());
    EXPECT_TRUE(view->get_lock_mode_combo()->isEnabled()) << "counter_probe's power-up view does not acquire";
    click_tab(layout->get_data_setup_tab_widget(SEDQ_CURRENT), 0);
    refresh();
    ASSERT_TRUE(tx()->is_data_mode(SEDQ_CURRENT));
    EXPECT_FALSE(view->get_lock_mode_combo()->isVisible()) << "counter_probe's data page";

    click_tab(layout->get_instance_tab_widget(), 1);
    click_tab(layout->get_data_setup_tab_widget(SEDQ_CURRENT), 1);
    refresh();
    ASSERT_TRUE(tx()->is_setup_mode());
    EXPECT_TRUE(view->get_lock_mode_combo()->isVisible());
    EXPECT_FALSE(view->get_lock_mode_combo()->isEnabled()) << "fsm_uart's setup page while it acquires";
    EXPECT_FALSE(action_of(AFCQ_SEDQ_INSERT_NODES_ACTION)->isEnabled()) << "no nodes added to fsm_uart's run";

    select({1});
    ASSERT_TRUE(action_of(ACTION_STOP)->isEnabled());
    press(ACTION_STOP);
    end_all_runs();
    EXPECT_EQ(status_text(1), SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR);
    EXPECT_FALSE(tx()->is_any_instance_acquiring());
    EXPECT_EQ(pane()->get_request_count(), 0);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// Edit > Undo takes the power-up view out again while fsm_uart autoruns, with a report of the run
// still waiting to be handled: the report lands on fsm_uart's row, which the rows rebuilt after
// the undo keep, and nothing is reported as an internal error. Redo puts the view back in the
// same way, and Stop still ends the run.
TEST_F(instance_demo_run_test, a_report_waiting_while_undo_and_redo_move_an_autorunning_entry_finds_its_row)
{
    open_demo();
    compile_and_program_demo();
    select({1});
    press(ACTION_AUTORUN);
    step();
    select({0});
    press(ACTION_ENABLE_POWERUP);
    ASSERT_TRUE(tx()->is_instance_acquiring(2));
    for (int id : {int(AFCQ_EDIT_UNDO_ACTION), int(AFCQ_EDIT_REDO_ACTION)})
    {
        standin::chi::step(); // the report is posted, not yet handled
        QAction* command = action_of(id);
        ASSERT_TRUE(command->isEnabled()) << id;
        command->trigger();
        refresh();
        const int fsm_uart = id == AFCQ_EDIT_UNDO_ACTION ? 1 : 2;
        EXPECT_TRUE(tx()->is_instance_acquiring(fsm_uart)) << id;
        EXPECT_EQ(model()->instance_at(1), fsm_uart) << id;
        EXPECT_NE(status_text(1), SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR) << id;
        EXPECT_TRUE(standin::msg::internal_errors().empty()) << id;
    }
    select({1});
    press(ACTION_STOP);
    end_all_runs();
    EXPECT_EQ(status_text(1), SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR);
    EXPECT_FALSE(tx()->is_any_instance_acquiring());
}

// counter_probe's Setup page while it autoruns: its node list stays as the run loaded it. A row
// selected with the mouse and the Delete key, Edit > Delete, and names dragged in from another
// program change nothing; once Stop ends the run, the same key deletes the row.
TEST_F(instance_demo_run_test, the_setup_node_list_of_an_acquiring_instance_takes_no_delete_or_drop)
{
    open_demo();
    compile_and_program_demo();
    SEDQ_LAYOUT_WIDGET* layout = m_frame->get_layout_widget();
    SEDQ_VIEW* view = layout->get_view();
    select({0});
    press(ACTION_AUTORUN);
    step();
    ASSERT_TRUE(tx()->is_instance_acquiring(0));
    click_tab(layout->get_instance_tab_widget(), 0);
    click_tab(layout->get_data_setup_tab_widget(SEDQ_CURRENT), 1);
    refresh();
    ASSERT_TRUE(tx()->is_setup_mode());
    const int rows = tx()->get_node_count(SEDQ_CURRENT);
    // A click on a row not yet selected (a second click on the name would rename it).
    const auto delete_with_key = [&](int row) {
        QRect name;
        ASSERT_TRUE(view->get_item_rect(SEDQ_VIEW::HEADER_ROWS + row, SEDQ_COLUMN_NAME, &name));
        QApplication::setActiveWindow(m_frame);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, name.center());
        QTest::keyClick(view, Qt::Key_Delete);
        refresh();
    };
    delete_with_key(3);
    EXPECT_EQ(tx()->get_node_count(SEDQ_CURRENT), rows) << "the Delete key";
    m_frame->on_update_edit_menu();
    EXPECT_FALSE(action_of(AFCQ_EDIT_DELETE_ACTION)->isEnabled()) << "Edit > Delete";
    QMimeData names;
    names.setText(QStringLiteral("fsm|busy"));
    QDragEnterEvent enter(view->rect().center(), Qt::CopyAction, &names, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "a drop of names";

    select({0});
    press(ACTION_STOP);
    end_all_runs();
    delete_with_key(4);
    EXPECT_EQ(tx()->get_node_count(SEDQ_CURRENT), rows - 1) << "the key deletes once the run ended";
}

// fsm_uart's State-Based Trigger Flow page while it autoruns: a key typed into its flow text
// reaches neither the text nor the document, as its resources pane takes no edit either. Once
// Stop ends the run, the same key types.
TEST_F(instance_demo_run_test, the_flow_text_of_an_acquiring_instance_takes_no_typing)
{
    open_demo();
    compile_and_program_demo();
    SEDQ_LAYOUT_WIDGET* layout = m_frame->get_layout_widget();
    select({1});
    press(ACTION_AUTORUN);
    step();
    ASSERT_TRUE(tx()->is_instance_acquiring(1));
    click_tab(layout->get_instance_tab_widget(), 1);
    QTabWidget* pages = layout->get_data_setup_tab_widget(SEDQ_CURRENT);
    click_tab(pages, pages->count() - 1);
    refresh();
    SEDQ_STATE_TEXT_EDIT* editor = pages->currentWidget()->findChild<SEDQ_STATE_TEXT_EDIT*>();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    QStringList stored = tx()->get_state_texts(SEDQ_CURRENT);
    const QString shown = editor->toPlainText();
    const auto type_x = [&] {
        QApplication::setActiveWindow(m_frame);
        editor->setFocus(Qt::MouseFocusReason);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_X);
        refresh();
    };
    type_x();
    EXPECT_EQ(editor->toPlainText(), shown);
    EXPECT_EQ(tx()->get_state_texts(SEDQ_CURRENT), stored);

    select({1});
    press(ACTION_STOP);
    end_all_runs();
    type_x();
    EXPECT_EQ(editor->toPlainText(), shown + "x") << "the key types once the run ended";
}

// Duplicate Trigger copies one trigger of an instance onto the other: while the instance
// autoruns, its power-up row offers no copy onto the trigger the run loaded, while its own row
// still copies onto the power-up view, which does not acquire; once Stop ends the run, the
// power-up row offers it again.
TEST_F(instance_demo_run_test, duplicate_trigger_waits_until_the_instance_stops)
{
    open_demo();
    select({0});
    press(ACTION_ENABLE_POWERUP);
    compile_and_program_demo();
    select({0});
    press(ACTION_AUTORUN);
    step();
    ASSERT_TRUE(tx()->is_instance_acquiring(0));
    select({}, {0});
    EXPECT_FALSE(action_of(ACTION_DUPLICATE)->isEnabled()) << "the power-up row";
    select({0});
    EXPECT_TRUE(action_of(ACTION_DUPLICATE)->isEnabled()) << "the instance row";
    press(ACTION_STOP);
    end_all_runs();
    select({}, {0});
    EXPECT_TRUE(action_of(ACTION_DUPLICATE)->isEnabled()) << "the power-up row, stopped";
    select({0});
    EXPECT_TRUE(action_of(ACTION_DUPLICATE)->isEnabled()) << "the instance row, stopped";
}

// Two windows on one device. Program in either follows the device into the other's status line;
// while one window acquires, Program in the other is refused with the reason, and the run goes
// on against the design it started on.
TEST_F(instance_demo_run_test, program_in_a_second_window_follows_and_respects_the_first_windows_run)
{
    standin::sldq::set_program_delay_ms(0);
    open_demo();
    work_in_the_project_folder();
    SEDQ_FRAME_WND* first = m_frame;
    ASSERT_TRUE(QFile::copy(m_dir.filePath("demo.vtl"), m_dir.filePath("second.vtl")));
    SEDQ_FRAME_WND* second = open_frame(m_dir.filePath("second.vtl"));
    second->get_tx_manager()->set_jtag_hardware(instance_widget_test::CABLE, true);
    second->get_tx_manager()->set_jtag_device(instance_widget_test::DEVICE, true);
    second->get_tx_manager()->update_all_views(nullptr, SEDQ_UPDATE_INSTANCES);
    refresh();
    const auto status_of = [](SEDQ_FRAME_WND* frame) {
        return frame->get_layout_widget()->get_instance_widget()->get_status_line()->text();
    };
    const auto program_button = [](SEDQ_FRAME_WND* frame) {
        return frame->get_layout_widget()->get_jtag_widget()->findChild<QPushButton*>("jtag_program");
    };
    ASSERT_EQ(status_of(second), SEDQ_INSTANCE_WIDGET::SEDQ_PROGRAM_DEVICE_STR);

    program_button(first)->click();
    QTest::qWait(20);
    refresh();
    EXPECT_EQ(status_of(first), SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR);
    EXPECT_EQ(status_of(second), SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR) << "the device holds its design";

    select({0});
    press(ACTION_AUTORUN);
    step();
    ASSERT_TRUE(tx()->is_instance_acquiring(0));
    const auto device = standin::chi::device_pairs();
    ASSERT_TRUE(program_button(second)->isEnabled());
    program_button(second)->click();
    QTest::qWait(20);
    refresh();
    ASSERT_FALSE(standin::msg::posted().empty());
    EXPECT_EQ(standin::msg::posted().back().text,
              "Cannot program the device: the JTAG chain is busy: an acquisition is in progress; stop it, then "
              "program the device");
    EXPECT_TRUE(tx()->is_instance_acquiring(0)) << "the first window's autorun goes on";
    EXPECT_EQ(standin::chi::device_pairs(), device);

    select({0});
    press(ACTION_STOP);
    end_all_runs();
    EXPECT_FALSE(tx()->is_any_instance_acquiring());
    EXPECT_EQ(pane()->get_request_count(), 0);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}
} // namespace

namespace
{
// The keys of the panes other than the canvas, pressed on the demo the way a user presses them:
// while the instance acquires (Autorun, which the engine keeps acquiring until the test ends it)
// and under the lock modes picked in Edit > Lock Mode. Each key is decided by its command's rule
// when pressed, whatever state the pane's actions were given before: where the rule refuses it,
// the key edits nothing, asks nothing and takes no undo step.
class pane_keys_test : public instance_demo_run_test
{
protected:
    enum STATE
    {
        ACQUIRING,
        LOCK_INCREMENTAL,
        LOCK_TRIGGER
    };
    static const char* state_name(STATE state)
    {
        return state == ACQUIRING ? "acquiring" : state == LOCK_INCREMENTAL ? "lock mode 1" : "lock mode 2";
    }

    // A key and the states in which its command's rule refuses it.
    struct KEY_ROW
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<STATE> refused;
    };

    // What a key may change: the document's contents as the pane's reader sees them, its undo
    // history and its modified mark.
    struct SNAPSHOT
    {
        QString contents;
        bool undo = false;
        bool modified = false;
    };

    // How a pane is tried: the instance whose run or lock counts, the widget the keys go to,
    // the selection the keys act on, and what they would change.
    struct PANE
    {
        int instance;
        std::function<QWidget*()> target;
        std::function<void()> prepare;
        std::function<QStringList()> read;
    };

    void SetUp() override
    {
        instance_demo_run_test::SetUp();
        work_in_the_project_folder();
        open_demo();
        compile_and_program_demo();
    }

    SNAPSHOT snapshot(const PANE& pane) const
    {
        tx()->on_update_edit_undo();
        return {pane.read().join(", "), action_of(AFCQ_EDIT_UNDO_ACTION)->isEnabled(), data()->is_modified()};
    }

    void expect_refused_keys_do_nothing(const PANE& pane, const std::vector<KEY_ROW>& keys)
    {
        for (const KEY_ROW& row : keys)
            for (STATE state : row.refused)
            {
                pane.prepare();
                enter(state, pane.instance);
                const SNAPSHOT before = snapshot(pane);
                const size_t messages = standin::msg::shown().size();
                press_key(pane.target(), row.key, row.modifiers);
                const SNAPSHOT after = snapshot(pane);
                const std::string where = std::string(state_name(state)) + ", " + row.name;
                EXPECT_EQ(after.contents, before.contents) << where;
                EXPECT_EQ(after.undo, before.undo) << where;
                EXPECT_EQ(after.modified, before.modified) << where;
                for (size_t i = messages; i < standin::msg::shown().size(); ++i)
                    EXPECT_EQ(standin::msg::shown()[i].kind.rfind('Y', 0), std::string::npos)
                        << where << ": asked " << standin::msg::shown()[i].text;
                if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                {
                    ADD_FAILURE() << "an editor opened: " << where;
                    QTest::keyClick(editor, Qt::Key_Escape);
                }
                leave(state, pane.instance);
            }
    }

    // Autorun on the instance alone, or the lock mode picked from Edit > Lock Mode.
    void enter(STATE state, int instance)
    {
        if (state != ACQUIRING)
            return pick_lock_mode(state == LOCK_INCREMENTAL ? SEDQ_LOCK_MODE_ALLOW_INCREMENTAL
                                                            : SEDQ_LOCK_MODE_ALLOW_TRIGGER);
        select({instance});
        press(ACTION_AUTORUN);
        step();
        ASSERT_TRUE(tx()->is_instance_acquiring(instance));
    }

    void leave(STATE state, int instance)
    {
        if (state != ACQUIRING)
            return pick_lock_mode(SEDQ_LOCK_MODE_ALLOW_ALL);
        select({instance});
        press(ACTION_STOP);
        end_all_runs();
        ASSERT_FALSE(tx()->is_any_instance_acquiring());
    }

    void press_key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        ASSERT_NE(target, nullptr);
        target->window()->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target->window()->windowHandle(), key, modifiers);
        refresh();
    }

    // The instance's page `page` (0 data, 1 setup) brought to the front with clicks on its tabs.
    void show_page(int instance, int page)
    {
        SEDQ_LAYOUT_WIDGET* layout = m_frame->get_layout_widget();
        click_tab(layout->get_instance_tab_widget(), instance);
        refresh();
        click_tab(layout->get_data_setup_tab_widget(SEDQ_CURRENT), page);
        refresh();
    }

    SEDQ_VIEW* view() const { return m_frame->get_layout_widget()->get_view(); }

    QStringList node_names() const
    {
        QStringList names;
        for (int node = 0; node < tx()->get_node_count(SEDQ_CURRENT); ++node)
        {
            QString name;
            tx()->get_node(node, nullptr, &name, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
            names << name;
        }
        return names;
    }
};

constexpr int COUNTER = 0;
constexpr int FSM_UART = 1;

// Delete and Rename wait for no run; Delete is no command under a lock. Rename (F2) and the
// enable box (Space) are allowed under either lock: they change no compiled design.
TEST_F(pane_keys_test, the_instance_lists_keys_follow_their_commands_rules_when_pressed)
{
    QTreeView* list = pane()->get_tree();
    const std::vector<KEY_ROW> keys = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {ACQUIRING, LOCK_INCREMENTAL, LOCK_TRIGGER}},
        {"Space", Qt::Key_Space, Qt::NoModifier, {ACQUIRING}},
    };
    PANE instances;
    instances.instance = COUNTER;
    instances.target = [&] { return list; };
    // The rules last ran with counter_probe selected (its box current) on an idle document.
    instances.prepare = [&] {
        list->setCurrentIndex(cell(COUNTER, SEDQ_INSTANCE_COLUMN_ENABLED));
        select({COUNTER});
        refresh();
        ASSERT_TRUE(action_of(ACTION_DELETE)->isEnabled());
    };
    instances.read = [&] {
        QStringList rows;
        for (int row = 0; row < model()->rowCount(); ++row)
            rows << text(row, 0) + (check_state(row) == Qt::Checked ? " on" : " off");
        return rows;
    };
    expect_refused_keys_do_nothing(instances, keys);
}

// The node table's Delete on either page: a running instance keeps its rows, and a lock keeps
// them on the Setup page (lock mode 1 lets pre-synthesis rows go, as an incremental compile
// takes them). The bars placed on the Data page stay where they are.
TEST_F(pane_keys_test, the_node_tables_delete_key_follows_its_commands_rule_when_pressed)
{
    for (int page : {0, 1})
    {
        PANE nodes;
        nodes.instance = COUNTER;
        nodes.target = [&] { return view(); };
        nodes.prepare = [&, page] {
            show_page(COUNTER, page);
            ASSERT_EQ(tx()->is_setup_mode(), page == 1);
            if (page == 0 && view()->get_timebar_count() == 0)
                view()->insert_timebar(40);
            tx()->select_node_range(0, 0, true);
            view()->update();
            refresh();
        };
        nodes.read = [&] {
            QStringList contents = node_names();
            for (int bar = 0; bar < view()->get_timebar_count(); ++bar)
                contents << QString("bar at %1").arg(view()->get_timebar(bar));
            return contents;
        };
        const std::vector<STATE> refused =
            page == 1 ? std::vector<STATE>{ACQUIRING, LOCK_TRIGGER} : std::vector<STATE>{ACQUIRING};
        SCOPED_TRACE(page == 1 ? "Setup page" : "Data page");
        expect_refused_keys_do_nothing(nodes, {{"Delete", Qt::Key_Delete, Qt::NoModifier, refused}});
    }
}

// The flow editor takes no typing while its instance runs nor under either lock.
TEST_F(pane_keys_test, the_flow_editors_keys_follow_its_rule_when_pressed)
{
    const auto editor = [&]() -> SEDQ_STATE_TEXT_EDIT* {
        for (SEDQ_STATE_WIDGET* page : m_frame->findChildren<SEDQ_STATE_WIDGET*>())
            if (page->get_instance() == FSM_UART)
                for (SEDQ_STATE_TEXT_EDIT* each : page->findChildren<SEDQ_STATE_TEXT_EDIT*>())
                    if (each->isVisible())
                        return each;
        return nullptr;
    };
    PANE flow;
    flow.instance = FSM_UART;
    flow.target = editor;
    flow.prepare = [&] {
        click_tab(m_frame->get_layout_widget()->get_instance_tab_widget(), FSM_UART);
        refresh();
        for (SEDQ_STATE_WIDGET* page : m_frame->findChildren<SEDQ_STATE_WIDGET*>())
            if (page->get_instance() == FSM_UART)
                bring_to_front(page);
        ASSERT_NE(editor(), nullptr);
        editor()->moveCursor(QTextCursor::End);
    };
    flow.read = [&] { return tx()->get_state_texts(FSM_UART); };
    const std::vector<STATE> all = {ACQUIRING, LOCK_INCREMENTAL, LOCK_TRIGGER};
    expect_refused_keys_do_nothing(flow, {
                                             {"x", Qt::Key_X, Qt::NoModifier, all},
                                             {"Backspace", Qt::Key_Backspace, Qt::NoModifier, all},
                                             {"Return", Qt::Key_Return, Qt::NoModifier, all},
                                         });
}
} // namespace
