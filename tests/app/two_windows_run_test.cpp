// Two document windows of the host program on one device, reached as the user reaches them: the
// demo's window detached (Window > Detach Window), then a second document of the same project
// opened with the host's File > Open. While one window autoruns an instance, each acquisition
// command of the other is refused with its reason, and the autorun goes on.
#include "app/host_window_support.h"
#include "host/sdr/sdr_tx_session.h"
#include "host/standin/msg_control.h"
#include "host/standin/qui_control.h"
#include "sedq/frame/sedq_instance_list_model.h"
#include "sedq/frame/sedq_jtag_widget.h"
#include "sedq/frame/sedq_layout_widget.h"
#include "sedq/model/sedq_repository.h"
#include "sedq/model/sedq_tx_manager.h"

#include <QPushButton>
#include <QTreeView>

namespace
{
constexpr int COUNTER_PROBE = 0;
constexpr int FSM_UART = 1;

class two_windows_test : public demo_window_test
{
protected:
    QString document() override { return sedq_copy_demo_project(m_dir); }

    void SetUp() override
    {
        demo_window_test::SetUp();
        m_a = m_frame;
        // The demo's project is compiled: its Program makes the device ready.
        program_button(m_a)->click();
        ASSERT_TRUE(wait_for_status(m_a, SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR));
        choose(host_window(m_a), "AFCQ_DETACH_ACTION");
        ASSERT_EQ(m_a->parentWidget(), nullptr) << "the window stands on its own";
        const QString second = m_dir.filePath("second.vtl");
        ASSERT_TRUE(QFile::copy(m_dir.filePath("demo.vtl"), second));
        standin::qui::push_file_choice(second);
        choose(main_window(), "AFCQ_OPEN_ACTION");
        for (QUI_FRAME_WND* frame : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
            if (frame != m_a && qobject_cast<SEDQ_FRAME_WND*>(frame) != nullptr)
                m_b = qobject_cast<SEDQ_FRAME_WND*>(frame);
        ASSERT_NE(m_b, nullptr) << "Open shows the second document's window";
        ASSERT_TRUE(wait_for_status(m_b, SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR));
    }

    void TearDown() override
    {
        for (SEDQ_FRAME_WND* frame : {m_a, m_b})
            if (frame != nullptr && frame->get_tx_manager()->is_instance_acquiring(COUNTER_PROBE))
            {
                select_row(frame, COUNTER_PROBE);
                frame->get_tx_manager()->get_action(AFCQ_SEDQ_STOP_ACTION, QVariant())->trigger();
            }
        wait_for([this] { return is_idle(m_a) && is_idle(m_b); });
        demo_window_test::TearDown();
    }

    static QUI_FRAME_WND* main_window()
    {
        for (QUI_FRAME_WND* frame : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
            if (frame->is_main_window())
                return frame;
        return nullptr;
    }

    static QPushButton* program_button(SEDQ_FRAME_WND* frame)
    {
        return frame->get_layout_widget()->get_jtag_widget()->findChild<QPushButton*>("jtag_program");
    }

    // The entry named `name` in the window's menus, chosen.
    static void choose(QMainWindow* window, const QString& name)
    {
        for (QAction* entry : menu_entries(window))
            if (entry->objectName() == name)
            {
                ASSERT_TRUE(entry->isEnabled()) << name.toStdString();
                entry->trigger();
                settle();
                return;
            }
        FAIL() << name.toStdString() << " is not in the menus";
    }

    // The frame's acquisition command as its window's Processing menu offers it: chosen when it
    // is enabled; whether it was.
    static bool choose_command(SEDQ_FRAME_WND* frame, int id)
    {
        QAction* command = frame->get_tx_manager()->get_action(AFCQ_ACTION_ENUM(id), QVariant());
        EXPECT_TRUE(menu_entries(host_window(frame)).contains(command)) << id;
        if (!command->isEnabled())
            return false;
        command->trigger();
        settle();
        return true;
    }

    // A click on the instance's row of the frame's instance manager.
    static void select_row(SEDQ_FRAME_WND* frame, int row)
    {
        QTreeView* tree = frame->get_layout_widget()->get_instance_widget()->get_tree();
        click(tree->viewport(), tree->visualRect(tree->model()->index(row, 0)).center());
    }

    static bool acquiring(SEDQ_FRAME_WND* frame, int instance)
    {
        return frame->get_tx_manager()->is_instance_acquiring(instance);
    }

    static bool is_idle(SEDQ_FRAME_WND* frame)
    {
        return frame == nullptr || (!frame->get_tx_manager()->is_any_instance_acquiring() &&
                                    frame->get_layout_widget()->get_instance_widget()->get_request_count() == 0);
    }

    static QString status_of(SEDQ_FRAME_WND* frame, int row)
    {
        QTreeView* tree = frame->get_layout_widget()->get_instance_widget()->get_tree();
        return tree->model()->index(row, SEDQ_INSTANCE_COLUMN_STATUS).data().toString();
    }

    static int log_count(SEDQ_FRAME_WND* frame, int instance)
    {
        const SDR_TX_SESSION* session = frame->get_tx_manager()->get_tx_session();
        return session->get_data_session()->m_instances[size_t(instance)]->get_active_trigger()->get_num_logs();
    }

    // Handles events until `done` holds; false after a while.
    template <typename DONE>
    static bool wait_for(DONE done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    SEDQ_FRAME_WND* m_a = nullptr;
    SEDQ_FRAME_WND* m_b = nullptr;
};

// Each window in turn autoruns counter_probe while the other tries each command on it. Run,
// Autorun and Read Data are refused before anything is made, with where the instance acquires;
// Program is refused while the chain is busy; Stop there has nothing of its own to stop. A run
// of the other instance, which the acquisition does not hold, starts and ends.
TEST_F(two_windows_test, commands_in_one_window_respect_the_other_windows_autorun)
{
    for (bool a_acquires : {true, false})
    {
        SEDQ_FRAME_WND* acquirer = a_acquires ? m_a : m_b;
        SEDQ_FRAME_WND* other = a_acquires ? m_b : m_a;
        SCOPED_TRACE(a_acquires ? "the first window autoruns" : "the second window autoruns");
        select_row(acquirer, COUNTER_PROBE);
        ASSERT_TRUE(choose_command(acquirer, AFCQ_SEDQ_AUTORUN_ACTION));
        ASSERT_TRUE(wait_for([acquirer] { return acquiring(acquirer, COUNTER_PROBE); }));
        const int logs = log_count(other, COUNTER_PROBE);
        const bool modified = other->isWindowModified();
        const std::string refusal = "Instance \"counter_probe\" is acquiring on this device for " +
                                    acquirer->windowTitle().remove("[*]").toStdString() +
                                    ". Stop it there, then run or read it here.";
        for (int command : {AFCQ_SEDQ_RUN_ACTION, AFCQ_SEDQ_AUTORUN_ACTION, AFCQ_SEDQ_READ_DATA_ACTION})
        {
            const size_t shown = standin::msg::shown().size();
            select_row(other, COUNTER_PROBE);
            ASSERT_TRUE(choose_command(other, command)) << command;
            ASSERT_EQ(standin::msg::shown().size(), shown + 1) << command;
            EXPECT_EQ(standin::msg::shown().back().text, refusal);
            EXPECT_EQ(other->get_layout_widget()->get_instance_widget()->get_request_count(), 0) << command;
            EXPECT_FALSE(acquiring(other, COUNTER_PROBE)) << command;
            EXPECT_EQ(log_count(other, COUNTER_PROBE), logs) << command;
            EXPECT_EQ(other->isWindowModified(), modified) << command;
        }
        EXPECT_FALSE(choose_command(other, AFCQ_SEDQ_STOP_ACTION)) << "nothing of its own acquires";

        const size_t posted = standin::msg::posted().size();
        program_button(other)->click();
        settle();
        ASSERT_GT(standin::msg::posted().size(), posted);
        EXPECT_EQ(standin::msg::posted().back().text,
                  "Cannot program the device: the JTAG chain is busy: an acquisition is in progress; stop it, "
                  "then program the device");
        EXPECT_TRUE(wait_for([other] { return status_line(other) != SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR; }))
            << "the programmer gives the chain back";

        select_row(other, FSM_UART);
        ASSERT_TRUE(choose_command(other, AFCQ_SEDQ_RUN_ACTION));
        EXPECT_EQ(other->get_layout_widget()->get_instance_widget()->get_request_count(), 1);
        EXPECT_TRUE(wait_for([other] { return is_idle(other); })) << "the other instance's run ends";
        EXPECT_EQ(status_of(other, FSM_UART), SEDQ_INSTANCE_WIDGET::SEDQ_NOT_RUNNING_STR);
        EXPECT_TRUE(acquiring(acquirer, COUNTER_PROBE)) << "the autorun goes on";

        select_row(acquirer, COUNTER_PROBE);
        ASSERT_TRUE(choose_command(acquirer, AFCQ_SEDQ_STOP_ACTION));
        ASSERT_TRUE(wait_for([acquirer] { return is_idle(acquirer); }));
    }
}
} // namespace
