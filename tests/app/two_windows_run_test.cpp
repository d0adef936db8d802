// Two document windows of the host program on one device, reached as the user reaches them: the
// demo's window detached (Window > Detach Window), then a second document opened with the host's
// File > Open, of the same project or of a copy of the demo in another folder. While one window
// autoruns an instance, each acquisition command of the other is refused with its reason, and the
// autorun goes on; messages name the document they are about; each window offers each compile
// command once; and a window whose project is no longer the open one compiles and programs nothing.
#include "app/host_window_support.h"
#include "host/sdr/sdr_tx_session.h"
#include "host/standin/msg_control.h"
#include "host/standin/qui_control.h"
#include "host/standin/standin.h"
#include "sedq/frame/sedq_instance_list_model.h"
#include "sedq/frame/sedq_jtag_widget.h"
#include "sedq/frame/sedq_layout_widget.h"
#include "sedq/model/sedq_repository.h"
#include "sedq/model/sedq_tx_manager.h"
#include "sedq/model/sedq_types.h"
#include "sedq/view/sedq_view.h"

#include <QDir>
#include <QDockWidget>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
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
        m_b = open_in_host(second_document());
        ASSERT_NE(m_b, nullptr) << "Open shows the second document's window";
        make_second_ready();
    }

    // The device holds the second document's design too.
    virtual void make_second_ready()
    {
        ASSERT_TRUE(wait_for_status(m_b, SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR));
    }

    // The document the host's File > Open opens beside the first: another of the same project.
    virtual QString second_document()
    {
        const QString second = m_dir.filePath("second.vtl");
        EXPECT_TRUE(QFile::copy(m_dir.filePath("demo.vtl"), second));
        return second;
    }

    // The document window the host's File > Open shows for `path`.
    static SEDQ_FRAME_WND* open_in_host(const QString& path)
    {
        const QList<QUI_FRAME_WND*> before = QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list();
        standin::qui::push_file_choice(path);
        choose(main_window(), "AFCQ_OPEN_ACTION");
        for (QUI_FRAME_WND* frame : QUI_FRAME_MGR::get_frame_mgr()->get_opened_frame_wnd_list())
            if (!before.contains(frame) && qobject_cast<SEDQ_FRAME_WND*>(frame) != nullptr)
                return qobject_cast<SEDQ_FRAME_WND*>(frame);
        return nullptr;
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
        // The host deletes its own editor window and those in its document area; a second window
        // detached stands on its own and goes first, while the library that built it is loaded.
        for (SEDQ_FRAME_WND* frame : {m_a, m_b})
            if (frame != nullptr && frame != m_frame && frame->parentWidget() == nullptr)
                delete frame;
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

    // Opens the menu of the window's menu bar that holds `entry` with a click on its title and
    // clicks the entry, as the pointer does it.
    static void choose_with_pointer(QMainWindow* window, QAction* entry)
    {
        QMenuBar* bar = window->menuBar();
        for (QAction* title : bar->actions())
            if (title->isVisible() && title->menu() != nullptr && title->menu()->actions().contains(entry))
            {
                click(bar, bar->actionGeometry(title).center());
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_EQ(menu, title->menu()) << "the menu opened";
                ASSERT_TRUE(entry->isEnabled()) << entry->text().toStdString();
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
                settle();
                return;
            }
        FAIL() << entry->text().toStdString() << " is not in the menus";
    }

    // The window's visible menu entries whose text, without its key mark, begins with `text`.
    static int entries_named(QMainWindow* window, const QString& text)
    {
        int count = 0;
        for (QAction* entry : menu_entries(window))
            count += entry->text().remove('&').startsWith(text) ? 1 : 0;
        return count;
    }

    static QString name_of(SEDQ_FRAME_WND* frame) { return frame->windowTitle().remove("[*]"); }

    // The last row of the host's message window.
    static QString last_message_row()
    {
        QDockWidget* dock = main_window()->get_message_window();
        auto* rows = dock->findChild<QListWidget*>();
        return rows != nullptr && rows->count() > 0 ? rows->item(rows->count() - 1)->text() : QString();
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
// A problem of one of the two documents is named with its document, as the status bar names it,
// in the Messages window too: also in the window that the first problem brings up, which lists
// what was posted before it was made. Each window programs a file that does not exist.
TEST_F(two_windows_test, the_messages_window_names_the_document_a_message_is_about)
{
    for (SEDQ_FRAME_WND* frame : {m_a, m_b})
    {
        SCOPED_TRACE(name_of(frame).toStdString());
        auto* file = frame->findChild<QLineEdit*>("jtag_sof_file");
        ASSERT_NE(file, nullptr);
        click(file, QPoint(4, file->height() / 2));
        QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(file, "missing.sof");
        QTest::keyClick(file, Qt::Key_Return);
        QPushButton* program = program_button(frame);
        click(program, program->rect().center());
        settle();
        ASSERT_FALSE(standin::msg::posted().empty());
        const QString text = QString::fromStdString(standin::msg::posted().back().text);
        ASSERT_TRUE(text.startsWith("Cannot program the device: missing.sof")) << text.toStdString();
        const QString label = "Error [" + name_of(frame) + "]";
        EXPECT_EQ(main_window()->statusBar()->currentMessage().toStdString(), (label + ": " + text).toStdString());
        EXPECT_TRUE(main_window()->is_message_window_shown()) << "an error brings the list forward";
        EXPECT_EQ(last_message_row().toStdString(), (label + " (0): " + text).toStdString());
        EXPECT_TRUE(wait_for([frame] { return status_line(frame) != SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR; }));
    }
}

// The detached window's Processing menu offers Start Compilation and Start Relayne once each, as
// the attached window does, and so does the window once attached again.
TEST_F(two_windows_test, a_window_offers_each_compile_command_once_attached_or_detached)
{
    for (const char* step : {"detached", "attached again"})
    {
        SCOPED_TRACE(step);
        for (SEDQ_FRAME_WND* frame : {m_a, m_b})
        {
            EXPECT_EQ(entries_named(host_window(frame), "Start Compilation"), 1) << name_of(frame).toStdString();
            EXPECT_EQ(entries_named(host_window(frame), "Start Relayne"), 1) << name_of(frame).toStdString();
        }
        if (m_a->is_detached())
            choose(host_window(m_a), "AFCQ_ATTACH_ACTION");
        ASSERT_FALSE(m_a->is_detached());
    }
}

// The second document comes from a copy of the demo in another folder, with its own project: the
// host opens that project for it, and the first document's project is no longer the open one.
class two_projects_test : public two_windows_test
{
protected:
    QString second_document() override { return sedq_copy_demo_project(m_other); }

    // The device holds nothing of the project just opened: its Program makes the window ready.
    void make_second_ready() override
    {
        ASSERT_TRUE(wait_for_status(m_b, SEDQ_INSTANCE_WIDGET::SEDQ_PROGRAM_DEVICE_STR));
        program_button(m_b)->click();
        ASSERT_TRUE(wait_for_status(m_b, SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR));
    }

    static QString folder(const QTemporaryDir& dir) { return QDir::toNativeSeparators(QDir::cleanPath(dir.path())); }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A change the next compile builds into the design: the Data Enable box of a bus member.
    static void edit_design(SEDQ_FRAME_WND* frame)
    {
        SEDQ_VIEW* view = frame->get_layout_widget()->get_view();
        QRect box;
        ASSERT_TRUE(view->get_item_rect(SEDQ_VIEW::HEADER_ROWS + 1, SEDQ_COLUMN_DATA_ENABLE, &box));
        click(view, box.center());
        ASSERT_TRUE(frame->isWindowModified());
    }

    // The compiles the host ran, each "chi:compile(<flow>,"<programming file>",<ok>)".
    static std::vector<std::string> compiles()
    {
        std::vector<std::string> made;
        for (const std::string& call : standin::calls("chi"))
            if (call.rfind("chi:compile(", 0) == 0)
                made.push_back(call);
        return made;
    }

    static QAction* host_compile_entry(QMainWindow* window)
    {
        for (QAction* entry : menu_entries(window))
            if (entry->text().remove('&') == "Start Compilation")
                return entry;
        return nullptr;
    }

    QTemporaryDir m_other;
};

// Start Compilation and Program from the first document's window would act on the second
// document's project, the open one: both are refused, saying why, and neither project's
// programming file nor the second window's status changes. Closed and opened again, the first
// document works in its own project and compiles into it, and the second window is refused.
TEST_F(two_projects_test, commands_of_a_window_whose_project_is_not_open_are_refused_with_the_reason)
{
    const QString first_sof = m_dir.filePath("output/demo_top.sof");
    const QString second_sof = m_other.filePath("output/demo_top.sof");
    const QByteArray first_before = contents(first_sof);
    const QByteArray second_before = contents(second_sof);
    ASSERT_FALSE(second_before.isEmpty());
    const QString name = name_of(m_a);
    ASSERT_EQ(name.toStdString(), ("demo.vtl (" + folder(m_dir) + ")").toStdString());
    const QString reason = name + " belongs to the project in " + folder(m_dir) +
                           ", and the open project is the one in " + folder(m_other) + "; close " + name +
                           " and open it again to work in its project";
    edit_design(m_a);
    ASSERT_TRUE(wait_for_status(m_a, SEDQ_INSTANCE_WIDGET::SEDQ_COMPILE_DESIGN_STR));

    QAction* compile = host_compile_entry(host_window(m_a));
    ASSERT_NE(compile, nullptr);
    choose_with_pointer(host_window(m_a), compile);
    wait_for([] { return !standin::qui::flow_running(); });
    const QString refused = "Compilation not started: " + reason;
    EXPECT_EQ(standin::msg::posted().back().text, refused.toStdString());
    EXPECT_EQ(main_window()->statusBar()->currentMessage().toStdString(), ("Error [" + name + "]: " + refused).toStdString());
    EXPECT_TRUE(compiles().empty()) << "nothing was compiled";
    EXPECT_EQ(contents(second_sof), second_before);
    EXPECT_EQ(contents(first_sof), first_before);
    EXPECT_TRUE(m_a->isWindowModified()) << "nor saved";

    QPushButton* program = program_button(m_a);
    click(program, program->rect().center());
    EXPECT_EQ(standin::msg::posted().back().text, ("Cannot program the device: " + reason).toStdString());
    EXPECT_TRUE(wait_for([this] { return status_line(m_a) != SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR; }));
    EXPECT_EQ(status_line(m_b).toStdString(), SEDQ_INSTANCE_WIDGET::SEDQ_READY_TO_ACQUIRE_STR.toStdString())
        << "the other window is untouched";

    // As the reason says: the document closed (its change let go) and opened again.
    standin::qui::push_dialog_answer("Do you want to save the changes", QMessageBox::Discard);
    QPointer<SEDQ_FRAME_WND> closing = m_a;
    choose(host_window(m_a), "AFCQ_CLOSE_ACTION");
    flush_deletions();
    ASSERT_TRUE(closing.isNull()) << "File > Close closed it";
    // The host window's File > Open opens a window of its own while no document window is in it.
    choose(host_window(m_b), "AFCQ_DETACH_ACTION");
    m_a = open_in_host(m_dir.filePath("demo.vtl"));
    ASSERT_NE(m_a, nullptr);
    edit_design(m_a);
    ASSERT_TRUE(wait_for_status(m_a, SEDQ_INSTANCE_WIDGET::SEDQ_COMPILE_DESIGN_STR));
    choose_with_pointer(host_window(m_a), host_compile_entry(host_window(m_a)));
    ASSERT_TRUE(wait_for_status(m_a, SEDQ_INSTANCE_WIDGET::SEDQ_PROGRAM_DEVICE_STR)) << status_line(m_a).toStdString();
    EXPECT_EQ(compiles(), std::vector<std::string>({"chi:compile(15,\"" + first_sof.toStdString() + "\",1)"}));
    EXPECT_NE(contents(first_sof), first_before) << "its own project's programming file";
    EXPECT_EQ(contents(second_sof), second_before);

    // The second document's project is now the one that is not open.
    const QString second_name = name_of(m_b);
    program = program_button(m_b);
    click(program, program->rect().center());
    EXPECT_EQ(standin::msg::posted().back().text,
              ("Cannot program the device: " + second_name + " belongs to the project in " + folder(m_other) +
               ", and the open project is the one in " + folder(m_dir) + "; close " + second_name +
               " and open it again to work in its project")
                  .toStdString());
    EXPECT_TRUE(wait_for([this] { return status_line(m_b) != SEDQ_INSTANCE_WIDGET::SEDQ_WAITING_FOR_JTAG_STR; }));
}
} // namespace
