// Main-window framework stand-in: menus, toolbars, documents, flows, frame manager and the
// modal auto-responder.
#include "host/atcl.h"
#include "host/qui.h"
#include "host/standin/msg_control.h"
#include "host/standin/ntfq_control.h"
#include "host/standin/qui_control.h"
#include "host/standin/standin.h"
#include "host/standin/tst_control.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// A document window as the analyzer builds it: it records the notifications it receives
// and keeps its own actions for analyzer toolbar commands.
class test_frame : public QUI_FRAME_WND
{
public:
    // Passes the shared frame info and the window mode straight to the base; the overrides below
    // only record what arrives, so tests can read it afterwards.
    test_frame(QUI_FRAME_INFO* info, QUI_FW_STATE_ENUM state) : QUI_FRAME_WND(info, state) {}
    // Keeps the data of each flow-finish notification, narrowed to int, in arrival order, and
    // returns true as handled; the flow tests compare this list with the flow number given to
    // start_flow, e.g. {15} after one started flow.
    bool ntfq_msg_post_notify_flow_finish(unsigned long data, bool) override
    {
        flow_finishes.push_back(static_cast<int>(data));
        return true;
    }
    // Counts PRDQ-updated notifications; one post must show up as exactly one increment.
    bool ntfq_msg_prdq_updated(unsigned long, bool) override
    {
        ++prdq_updates;
        return true;
    }
    // Flow numbers in the order their finish notifications came in; stays empty until the event
    // loop turns after start_flow.
    std::vector<int> flow_finishes;
    // Starts at zero, so one delivered post reads as 1.
    int prdq_updates = 0;
};

// Every frame in a test is built through make with this fixture's one info object, so untitled
// numbering (Untitled1, Untitled2) counts across all frames of a test.
class QuiTest : public ::testing::Test
{
protected:
    // Returns an owning pointer; a test that hands a frame to another owner, such as an MDI
    // subwindow, must release it so it is not deleted twice.
    std::unique_ptr<test_frame> make(QUI_FW_STATE_ENUM state)
    {
        return std::make_unique<test_frame>(&info, state);
    }
    // Shared by all frames of the test; frames are locals of the test body, so they are destroyed
    // before this member.
    QUI_FRAME_INFO info;
};

bool has_call(const std::string& call)
{
    const auto& calls = standin::calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Lets a toolbar layout be compared as one string list: each action by object name, "|" for a
// separator, and an empty string for an unnamed widget action.
QStringList button_names(QToolBar* toolbar)
{
    QStringList names;
    for (QAction* action : toolbar->actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

// Both window modes must build the same nine-entry menu bar with the same standard actions; of the
// entries checked, only the visibility of Undo differs.
TEST_F(QuiTest, menus_exist_in_both_modes_with_their_standard_actions)
{
    for (QUI_FW_STATE_ENUM state : {QUI_FW_STATE_MAIN_WINDOW, QUI_FW_STATE_ATTACHED})
    {
        // Tags any failure with the mode's numeric value, so a report names which of the two modes
        // broke.
        SCOPED_TRACE(state);
        auto frame = make(state);
        QUI_MENU_RECORD* menu = frame->get_menu_record();
        ASSERT_NE(menu, nullptr);
        // Adding or removing a top-level menu changes this count.
        EXPECT_EQ(frame->menuBar()->actions().size(), 9);
        EXPECT_TRUE(menu->file_menu->actions().contains(menu->file_menu->get_placement_action()));
        // Seven File actions are expected to be removable; the print list must end with the Print
        // action itself.
        EXPECT_EQ(menu->file_menu->get_removable_actions().size(), 7);
        EXPECT_EQ(menu->file_menu->get_print_actions().last(), menu->file_menu->print_action);
        EXPECT_TRUE(menu->file_menu->actions().contains(menu->file_menu->create_update_menu->menuAction()));
        EXPECT_FALSE(menu->file_menu->save_action->isVisible()); // a document window offers it
        EXPECT_EQ(menu->edit_menu->undo_action->objectName(), "AFCQ_694");
        EXPECT_EQ(menu->edit_menu->go_to_action->objectName(), "AFCQ_218");
        EXPECT_EQ(menu->edit_menu->replace_action->objectName(), "AFCQ_474");
        // Undo is shown only in main-window mode, while the Edit menu entry on the bar stays
        // hidden in both modes.
        EXPECT_EQ(menu->edit_menu->undo_action->isVisible(), state == QUI_FW_STATE_MAIN_WINDOW);
        EXPECT_FALSE(menu->edit_menu->menuAction()->isVisible());
        EXPECT_TRUE(menu->view_menu->utility_windows_menu->actions().contains(
            menu->view_menu->message_window_action));
        // Three kept actions are expected in Tools.
        EXPECT_EQ(menu->tools_menu->get_kept_actions().size(), 3);
        // Detach starts disabled; the MDI test enables it by hand before detaching.
        EXPECT_FALSE(menu->window_menu->detach_action->isEnabled());
        EXPECT_NE(menu->processing_menu->rly_action, nullptr);
    }
}

// A menu action must keep working after its submenu is deleted, and the menu record must not keep
// pointers to deleted menus.
TEST_F(QuiTest, menu_entries_survive_the_removal_of_their_submenu)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    QUI_VIEW_MENU* view = frame->get_menu_record()->view_menu;
    QAction* messages = view->message_window_action;
    // The test relies on the action outliving its submenu; re-adding it to View keeps it in a live
    // menu.
    delete view->utility_windows_menu;
    view->addAction(messages);
    messages->trigger();
    EXPECT_TRUE(frame->is_message_window_shown());
    delete frame->get_menu_record()->assignment_menu; // a stand-alone window drops it
    // The record's pointer is expected to clear itself when its menu is deleted, leaving no
    // dangling pointer.
    EXPECT_EQ(frame->get_menu_record()->assignment_menu, nullptr);
    // With View gone, the same action is triggered again and must no longer show the message
    // window.
    delete frame->get_menu_record()->view_menu;
    messages->trigger();
    EXPECT_FALSE(frame->is_message_window_shown());
}

// Argument order is insert_action_after(after, action): the second action goes right after the
// first, moves if already present, and is appended when the first is not in the menu.
TEST_F(QuiTest, insert_action_after_places_moves_and_appends)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    QUI_QMENU menu("m", frame.get());
    QAction* a = menu.addAction("a");
    QAction* b = menu.addAction("b");
    QAction* c = menu.addAction("c");
    // Parentless stack actions declared after the menu, so they are destroyed before it.
    QAction x("x", nullptr);
    QAction y("y", nullptr);
    menu.insert_action_after(a, &x);
    // x goes right after a: {a, x, b, c}.
    EXPECT_EQ(menu.actions(), (QList<QAction*>{a, &x, b, c}));
    menu.insert_action_after(c, &x); // already in the menu: moves
    // x is moved, not duplicated: {a, b, c, x}.
    EXPECT_EQ(menu.actions(), (QList<QAction*>{a, b, c, &x}));
    menu.insert_action_after(&y, a); // `after` not in the menu: appends
    // y is not in the menu, so a is moved to the end: {b, c, x, a}.
    EXPECT_EQ(menu.actions(), (QList<QAction*>{b, c, &x, a}));
    // A null action is not inserted; it is reported as one internal error from the HOST module.
    menu.insert_action_after(b, nullptr);
    ASSERT_EQ(standin::msg::internal_errors().size(), 1u);
    EXPECT_EQ(standin::msg::internal_errors()[0].module, "HOST");
    // Hides only the listed entries: a goes hidden, c stays visible.
    menu.show_all_actions({a, b}, false);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(c->isVisible());
}

TEST_F(QuiTest, host_toolbars_are_precreated_and_standard_holds_the_combo_box)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    // The five host toolbars exist as soon as the frame is built; Default is not among them and is
    // only made on request.
    for (const char* name : {"File", "Standard", "Utility Windows", "Applications", "Processing"})
        EXPECT_NE(frame->get_toolbar(name), nullptr) << name;
    EXPECT_EQ(frame->get_toolbar("Default"), nullptr);
    // The File layout is New, Open, Save, a separator, then Print.
    EXPECT_EQ(
        button_names(frame->get_toolbar("File")),
        (QStringList{"AFCQ_NEW_ACTION", "AFCQ_OPEN_ACTION", "AFCQ_SAVE_ACTION", "|", "AFCQ_PRINT_ACTION"}));
    // Exactly one combo box is listed, and its parent is the Standard toolbar.
    ASSERT_EQ(frame->get_toolbar_combo_boxes().size(), 1);
    EXPECT_EQ(frame->get_toolbar_combo_boxes()[0]->parent(), frame->get_toolbar("Standard"));
    QToolBar* file = frame->get_toolbar("File");
    // Removing and deleting a toolbar must drop it from the name lookup rather than leave a
    // dangling entry.
    frame->removeToolBar(file);
    delete file;
    EXPECT_EQ(frame->get_toolbar("File"), nullptr);
}

// A document window that deletes the Standard toolbar takes the combo box with it; the list
// must not keep handing the deleted box out.
TEST_F(QuiTest, deleting_the_standard_toolbar_drops_its_combo_box_from_the_list)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    ASSERT_EQ(frame->get_toolbar_combo_boxes().size(), 1);
    QToolBar* standard = frame->get_toolbar("Standard");
    frame->removeToolBar(standard);
    delete standard;
    // The list is expected to empty itself once the combo box is destroyed along with its toolbar.
    EXPECT_TRUE(frame->get_toolbar_combo_boxes().isEmpty());
    frame.reset(); // the frame's own teardown does not touch the list any more
}

TEST_F(QuiTest, toolbar_from_button_names_maps_separators_frame_actions_and_skips_unknown_names)
{
    auto frame = make(QUI_FW_STATE_ATTACHED);
    // The two analyzer actions are added to the frame itself, so name lookup finds them among the
    // frame's own actions.
    for (int id : {AFCQ_SEDQ_TOOLBAR_FIND_ACTION, AFCQ_SEDQ_TOOLBAR_WAVEFORM_CENTER_ON_TRIGGER_ACTION})
        frame->addAction(afcq_create_action(static_cast<AFCQ_ACTION_ENUM>(id), frame.get()));
    // Eleven names give nine buttons: attach, detach and Save keep their names, the separator name
    // becomes a separator, Undo and the two analyzer actions show the object names of the actions
    // they resolve to, and two names that resolve to nothing are skipped and logged.
    QToolBar* toolbar = frame->create_toolbar(
        "Default",
        {"AFCQ_ATTACH_ACTION", "AFCQ_DETACH_ACTION", "AFCQ_SEPARATOR_ACTION", "AFCQ_SAVE_ACTION",
         "AFCQ_UNDO_ACTION", "AFCQ_NO_SUCH_ACTION", "AFCQ_SEDQ_TOOLBAR_WAVEFORM_CENTER_ON_TRIGGER_ACTION",
         "AFCQ_SEDQ_TOOLBAR_FIND_ACTION", "AFCQ_SEDQ_TOOLBAR_START_COMPILE_ACTION",
         "AFCQ_CORVANE_HELP_ACTION", "AFCQ_MSWQ_ACTION"});
    frame->addToolBar(toolbar);
    EXPECT_EQ(button_names(toolbar),
              (QStringList{"AFCQ_ATTACH_ACTION", "AFCQ_DETACH_ACTION", "|", "AFCQ_SAVE_ACTION", "AFCQ_694",
                           "AFCQ_509", "AFCQ_506", "AFCQ_CORVANE_HELP_ACTION", "AFCQ_MSWQ_ACTION"}));
    // Button 4 (counting from 0) is Undo; triggering it must fire the Edit menu's Undo action, so
    // the button is that action or one wired to it.
    QSignalSpy undone(frame->get_menu_record()->edit_menu->undo_action, &QAction::triggered);
    toolbar->actions()[4]->trigger();
    EXPECT_EQ(undone.count(), 1) << "the Undo button triggers the host's Undo";
    EXPECT_TRUE(has_call("qui:unknown_toolbar_button(\"AFCQ_NO_SUCH_ACTION\")"));
    EXPECT_TRUE(has_call("qui:unknown_toolbar_button(\"AFCQ_SEDQ_TOOLBAR_START_COMPILE_ACTION\")"));
    // After create_toolbar and addToolBar, lookup by the name Default finds the new toolbar.
    EXPECT_EQ(frame->get_toolbar("Default"), toolbar);
}

TEST_F(QuiTest, update_toolbar_replaces_buttons_keeps_widgets_and_reports_a_missing_toolbar)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    // Replaces only the button actions of Standard; the combo box widget must stay on the toolbar.
    frame->update_toolbar("Standard", {"AFCQ_REDO_ACTION", "AFCQ_SEPARATOR_ACTION", "AFCQ_FIND_NEXT_ACTION"});
    QStringList names = button_names(frame->get_toolbar("Standard"));
    names.removeAll(QString()); // the combo box's widget action has no name
    // Redo and Find Next appear under their actions' object names, with the separator between
    // them.
    EXPECT_EQ(names, (QStringList{"AFCQ_459", "|", "AFCQ_179"}));
    EXPECT_EQ(frame->get_toolbar("Standard")->findChildren<QComboBox*>().size(), 1);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
    // An unknown toolbar name is reported as one internal error whose expression is the null check
    // on the toolbar.
    frame->update_toolbar("Nowhere", {"AFCQ_SAVE_ACTION"});
    ASSERT_EQ(standin::msg::internal_errors().size(), 1u);
    EXPECT_EQ(standin::msg::internal_errors()[0].expression, "toolbar != NULL");
}

TEST_F(QuiTest, toolbar_categories_hold_the_host_lists)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    // File_short is found by direct lookup yet is absent from the full map, so the map does not
    // hold every name that get_toolbar_category accepts.
    EXPECT_EQ(frame->get_toolbar_category("File_short"),
              (QStringList{"AFCQ_SAVE_ACTION", "AFCQ_PRINT_ACTION"}));
    EXPECT_EQ(frame->get_toolbar_category("Attached/Detached"),
              (QStringList{"AFCQ_ATTACH_ACTION", "AFCQ_DETACH_ACTION"}));
    // An unknown category gives an empty list.
    EXPECT_TRUE(frame->get_toolbar_category("Nothing").isEmpty());
    const QMap<QString, QStringList> categories = frame->get_toolbar_categories();
    EXPECT_TRUE(categories.contains("File"));
    EXPECT_TRUE(categories.contains("Edit"));
    EXPECT_FALSE(categories.contains("File_short"));
    // Utility Windows predefines the message window and then the Tcl console; Default predefines
    // nothing.
    EXPECT_EQ(frame->get_predefined_toolbar_buttons("Utility Windows"),
              (QStringList{"AFCQ_MSWQ_ACTION", "AFCQ_TCL_CONSOLE_ACTION"}));
    EXPECT_TRUE(frame->get_predefined_toolbar_buttons("Default").isEmpty());
}

TEST_F(QuiTest, flow_is_recorded_and_finishes_after_the_event_loop_turns)
{
    auto frame = make(QUI_FW_STATE_ATTACHED);
    ASSERT_TRUE(frame->open_file("/tmp/qui_flow.vtl")); // a flow compiles a document with a file
    std::vector<std::pair<QUI_FRAME_WND*, int>> compiled;
    // Stands in for the compile: records each frame and flow number it is handed; it is cleared
    // before the assertions so it runs for no later test.
    standin::qui::set_flow_simulator([&](QUI_FRAME_WND* f, int flow) { compiled.push_back({f, flow}); });
    ASSERT_TRUE(frame->can_start_flow());
    // The flags true, false, true are logged as 1, 0, 1.
    frame->start_flow(15, "", true, false, true);
    EXPECT_TRUE(has_call("qui:start_flow(15,\"\",1,0,1)"));
    EXPECT_FALSE(frame->can_start_flow());
    // While flow 15 is pending, flow 80 is refused and logged, not queued: only 15 is ever
    // recorded or finished.
    frame->start_flow(80, "", true, false, true); // one flow at a time
    EXPECT_TRUE(has_call("qui:start_flow_refused(80)"));
    // Finishing waits for the event loop, so nothing is notified yet.
    EXPECT_TRUE(frame->flow_finishes.empty());
    // One turn of the loop runs the simulator and delivers the finish notification for 15 only.
    QCoreApplication::processEvents();
    standin::qui::set_flow_simulator(nullptr);
    EXPECT_EQ(frame->flow_finishes, std::vector<int>{15});
    ASSERT_EQ(compiled.size(), 1u);
    EXPECT_EQ(compiled[0].first, frame.get());
    // The record holds the single started flow, marked finished, and the frame can start another.
    ASSERT_EQ(standin::qui::flows().size(), 1u);
    EXPECT_TRUE(standin::qui::flows()[0].finished);
    EXPECT_TRUE(frame->can_start_flow());
}

TEST_F(QuiTest, flow_is_refused_when_the_host_forbids_it_and_dropped_by_a_reset)
{
    auto frame = make(QUI_FW_STATE_ATTACHED);
    ASSERT_TRUE(frame->open_file("/tmp/qui_flow.vtl"));
    // While the host forbids flows, can_start_flow is false and start_flow records nothing.
    standin::qui::set_flow_allowed(false);
    EXPECT_FALSE(frame->can_start_flow());
    frame->start_flow(15, "", true, false, true);
    EXPECT_TRUE(standin::qui::flows().empty());
    standin::qui::set_flow_allowed(true);
    frame->start_flow(15, "", true, false, true);
    standin::reset_all(); // a test that ends before the loop turns leaves nothing behind
    // The reset dropped the pending finish: turning the loop delivers nothing, yet the frame is
    // free to start again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->flow_finishes.empty());
    EXPECT_TRUE(frame->can_start_flow());
}

// The texts of the posted messages of that kind.
std::vector<std::string> posted(const std::string& kind)
{
    // Walks the posted records in order, so the result keeps posting order.
    std::vector<std::string> texts;
    for (const standin::msg::message_record& record : standin::msg::posted())
        if (record.kind == kind)
            texts.push_back(record.text);
    return texts;
}

// A compilation that does not start says why; a document that never had a file is first given
// one, as Save does, and compiles under it.
TEST_F(QuiTest, a_flow_that_cannot_start_says_why_and_a_new_document_is_named_first)
{
    const std::string refused = "Compilation not started: ";
    // One row per reason a compile cannot start, plus a never-saved document that is named and
    // then compiles; told is the exact single error message expected.
    struct row
    {
        const char* name;
        bool has_file;
        bool allowed;
        bool running;
        const char* chosen; // the name given to Save As; null: the dialog is cancelled
        std::string told;   // empty: the flow starts
    };
    // All refusals share one prefix; a started flow posts no error at all.
    const row rows[] = {
        {"forbidden", true, false, false, nullptr, refused + "the host cannot start a compilation now"},
        {"another runs", true, true, true, nullptr, refused + "another compilation is running"},
        {"never saved, name refused", false, true, false, nullptr,
         refused + "the document has not been saved; save it under a name to compile it"},
        {"never saved, named", false, true, false, "/tmp/qui_named.vtl", ""},
    };
    for (const row& r : rows)
    {
        standin::reset_all();
        auto frame = make(QUI_FW_STATE_ATTACHED);
        if (r.has_file)
        {
            ASSERT_TRUE(frame->open_file("/tmp/qui_flow.vtl"));
        }
        standin::qui::set_flow_allowed(r.allowed);
        // The running case is made by starting flow 15 first; flow 80 is then the one under test.
        if (r.running)
            frame->start_flow(15, "", true, false, true);
        // A queued file choice answers the Save As that a never-saved document gets; with none
        // queued that dialog counts as cancelled.
        if (r.chosen != nullptr)
            standin::qui::push_file_choice(r.chosen);
        // Started is judged by growth of the flow list, since the list may already hold flow 15.
        const size_t flows_before = standin::qui::flows().size();
        frame->start_flow(80, "", true, false, true);
        const bool started = standin::qui::flows().size() > flows_before;
        EXPECT_EQ(started, r.told.empty()) << r.name;
        // Exactly one E message equal to told, or none when the flow starts.
        EXPECT_EQ(posted("E"), r.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.told})
            << r.name;
        if (r.chosen != nullptr)
        {
            // The name chosen in Save As becomes the document's path.
            EXPECT_EQ(frame->get_file_path(), FIO_PATH(r.chosen)) << r.name;
        }
    }
    // Leaves no flows or messages behind for the next test.
    standin::reset_all();
}

TEST_F(QuiTest, frame_manager_keeps_creation_order_and_finds_open_files)
{
    auto first = make(QUI_FW_STATE_MAIN_WINDOW);
    auto second = make(QUI_FW_STATE_ATTACHED);
    auto third = make(QUI_FW_STATE_MAIN_WINDOW);
    QUI_FRAME_MGR* manager = qui_get_app()->get_frame_wnd_mgr();
    // Frames are listed in creation order, whatever their mode.
    EXPECT_EQ(manager->get_opened_frame_wnd_list(),
              (QList<QUI_FRAME_WND*>{first.get(), second.get(), third.get()}));
    // With no override, the main frame is the last one made, here third, though first is also a
    // main window.
    EXPECT_EQ(qui_get_main_frame_wnd(), third.get());
    // The override wins until its frame is destroyed; then the main frame falls back to third.
    standin::qui::set_main_frame_wnd(first.get());
    EXPECT_EQ(qui_get_main_frame_wnd(), first.get());
    first.reset();
    EXPECT_EQ(qui_get_main_frame_wnd(), third.get());
    EXPECT_EQ(manager->get_opened_frame_wnd_list(), (QList<QUI_FRAME_WND*>{second.get(), third.get()}));
    // An attached frame reports the current main frame as its main window.
    EXPECT_EQ(second->get_main_window(), third.get());
    ASSERT_TRUE(second->open_file("/tmp/qui_a.vtl"));
    // The ./ in the path is normalized before matching, so another frame finds the open file.
    EXPECT_TRUE(third->find_open_file("/tmp/./qui_a.vtl", false));
    EXPECT_FALSE(third->find_open_file("/tmp/qui_b.vtl", false));
    EXPECT_FALSE(manager->open_file("/tmp/qui_no_such_file.txt", false, true, true));
    EXPECT_EQ(standin::qui::opened_files(), std::vector<std::string>{"/tmp/qui_no_such_file.txt"});
}

TEST_F(QuiTest, document_commands_keep_path_title_and_untitled_names)
{
    auto first = make(QUI_FW_STATE_ATTACHED);
    auto second = make(QUI_FW_STATE_ATTACHED);
    // Asking for the untitled name does not use it up: the first new_file below still gets
    // Untitled1, the second Untitled2.
    EXPECT_STREQ(info.get_untitled(), "Untitled1.vtl");
    ASSERT_TRUE(first->new_file());
    ASSERT_TRUE(second->new_file());
    // [*] is Qt's placeholder for the window-modified mark in a title.
    EXPECT_EQ(first->windowTitle(), "Untitled1.vtl[*]");
    EXPECT_EQ(second->windowTitle(), "Untitled2.vtl[*]");
    // An empty path is refused.
    EXPECT_FALSE(first->open_file(QString()));
    ASSERT_TRUE(first->open_file("/tmp/dir/demo.vtl"));
    // The title is the file name alone; the full path is kept separately.
    EXPECT_EQ(first->windowTitle(), "demo.vtl[*]");
    EXPECT_EQ(first->get_file_path().fullpath(), "/tmp/dir/demo.vtl");
    standin::tst::set_regtest_mode(true); // save-as takes the proposal without a dialog
    // With regtest mode on, an empty proposal saves under the untitled name, the bare
    // Untitled2.vtl.
    ASSERT_TRUE(second->save_as(FIO_PATH()));
    EXPECT_EQ(second->get_file_path().str(), "Untitled2.vtl");
    standin::tst::set_regtest_mode(false);
    // A queued cancel makes save_as fail; a queued choice then replaces the proposed /tmp/x.vtl.
    standin::qui::push_file_cancel();
    EXPECT_FALSE(second->save_as(FIO_PATH("/tmp/x.vtl")));
    standin::qui::push_file_choice("/tmp/chosen.vtl");
    ASSERT_TRUE(second->save_as(FIO_PATH("/tmp/x.vtl")));
    EXPECT_EQ(second->windowTitle(), "chosen.vtl[*]");
    // Both queued answers were used up.
    EXPECT_EQ(standin::qui::pending_file_choices(), 0);
}

TEST_F(QuiTest, open_command_brings_an_open_file_forward_instead_of_reopening_it)
{
    auto first = make(QUI_FW_STATE_ATTACHED);
    auto second = make(QUI_FW_STATE_ATTACHED);
    ASSERT_TRUE(first->open_file("/tmp/qui_open.vtl"));
    // Clears the log so only calls made by the open command below are seen.
    standin::clear_calls();
    standin::qui::push_file_choice("/tmp/qui_open.vtl");
    // Choosing a file another frame already has open must not open it again.
    second->get_menu_record()->file_menu->open_action->trigger();
    EXPECT_FALSE(has_call("qui:open_file(\"/tmp/qui_open.vtl\")"));
    standin::qui::push_file_choice("/tmp/qui_other.vtl");
    // A file not open elsewhere goes through the open call and becomes this frame's path.
    second->on_open_action();
    EXPECT_TRUE(has_call("qui:open_file(\"/tmp/qui_other.vtl\")"));
    EXPECT_EQ(second->get_file_path().fullpath(), "/tmp/qui_other.vtl");
    second->on_open_action(); // headless with nothing scripted: cancelled, never waiting
    EXPECT_TRUE(has_call("qui:file_dialog_unanswered(\"Open File\")"));
}

TEST_F(QuiTest, child_frame_detaches_from_and_attaches_to_the_mdi_area)
{
    auto main = make(QUI_FW_STATE_MAIN_WINDOW);
    // A frame created after the main window has an MDI area is placed in it as a subwindow: one
    // here.
    QMdiArea* area = main->create_mdi_area();
    auto child = make(QUI_FW_STATE_ATTACHED);
    ASSERT_TRUE(child->main_wnd_has_mdi_area());
    ASSERT_EQ(area->subWindowList().size(), 1);
    // Detach is disabled by default, so it is enabled by hand first.
    child->get_menu_record()->window_menu->detach_action->setEnabled(true);
    child->detach_window();
    EXPECT_TRUE(child->is_detached());
    // A detached frame is top-level: it has no parent widget.
    EXPECT_EQ(child->parentWidget(), nullptr);
    EXPECT_TRUE(child->get_menu_record()->window_menu->attach_action->isEnabled());
    child->attach_window();
    EXPECT_FALSE(child->is_detached());
    // Attaching puts the frame back inside a QMdiSubWindow.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(child->parentWidget()), nullptr);
    child.release(); // owned by its subwindow now
    // Deleting the main window takes the area and its subwindows; flushing pending deferred
    // deletions makes sure every frame is gone before the manager's list is checked.
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qui_get_app()->get_frame_wnd_mgr()->get_opened_frame_wnd_list().isEmpty());
}

TEST_F(QuiTest, printer_is_one_pdf_printer_with_a_file_name)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    QPrinter* printer = frame->get_printer();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    // One printer per frame: a second call returns the same object.
    EXPECT_TRUE(printer->outputFileName().endsWith(".pdf"));
    EXPECT_EQ(frame->get_printer(), printer);
    // The temporary frame lives until the end of this statement, after its file name has been
    // compared; each frame must get a different output file name.
    EXPECT_NE(make(QUI_FW_STATE_MAIN_WINDOW)->get_printer()->outputFileName(), printer->outputFileName());
}

TEST_F(QuiTest, notifications_reach_the_frame_handlers_through_the_notify_map)
{
    auto frame = make(QUI_FW_STATE_ATTACHED);
    // post returns the number of deliveries: one frame here, and 0 for a name no handler takes.
    EXPECT_EQ(standin::ntfq::post("NTFQ_MSG_PRDQ_UPDATED"), 1);
    EXPECT_EQ(frame->prdq_updates, 1);
    // The data value 80 arrives as the flow number.
    EXPECT_EQ(standin::ntfq::post("NTFQ_MSG_POST_NOTIFY_FLOW_FINISH", 80), 1);
    EXPECT_EQ(frame->flow_finishes, std::vector<int>{80});
    EXPECT_EQ(standin::ntfq::post("NTFQ_MSG_SOMETHING_ELSE"), 0);
}

// The responder closes the dialog itself; the watchdog only turns a hang into a failure.
struct watched_dialog
{
    QDialog dialog;
    // Set only by the fallback; true means the responder never closed the dialog.
    bool watchdog_fired = false;
    // Arms a 5 s fallback before exec; with the dialog as context, the lambda cannot run once the
    // dialog, and so this struct, is destroyed.
    int exec()
    {
        QTimer::singleShot(5000, &dialog,
                           [this]
                           {
                               watchdog_fired = true;
                               dialog.reject();
                           });
        return dialog.exec();
    }
};

TEST_F(QuiTest, modal_responder_evaluates_the_command_then_accepts_the_dialog)
{
    standin::tst::set_regtest_mode(true);
    // Arms the responder with a Tcl command and a 1000 ms delay for the next modal dialog.
    qui_prepare_for_modal_dlg_if_in_test("set ::qui_seen [llength [list a b c]]", 1000);
    ASSERT_TRUE(standin::qui::responder_armed());
    EXPECT_EQ(standin::qui::armed_delay_ms(), 1000);
    watched_dialog watched;
    watched.dialog.setWindowTitle("Add Table");
    // The responder must accept the dialog well before the 5 s fallback.
    EXPECT_EQ(watched.exec(), QDialog::Accepted);
    EXPECT_FALSE(watched.watchdog_fired);
    // The responder disarms after one use.
    EXPECT_FALSE(standin::qui::responder_armed());
    ASSERT_EQ(standin::qui::responses().size(), 1u);
    // The record holds the Tcl code, the command's result (llength of a b c gives 3), the dialog
    // title and how the dialog was closed.
    const standin::qui::response response = standin::qui::responses()[0];
    EXPECT_EQ(response.code, TCL_OK);
    EXPECT_EQ(response.result, "3");
    EXPECT_EQ(response.dialog_title, "Add Table");
    EXPECT_TRUE(response.accepted);
    EXPECT_FALSE(response.rejected);
    // The command ran in the shared interpreter, so the global it set is visible here.
    EXPECT_STREQ(Tcl_GetVar(atcl_get_interpreter(), "::qui_seen", TCL_GLOBAL_ONLY), "3");
}

// A dialog that refuses to be accepted (input not valid) is rejected instead.
class refusing_dialog : public QDialog
{
public:
    // Ignoring accept keeps the dialog open, so the responder has to reject it instead.
    void accept() override {}
};

TEST_F(QuiTest, modal_responder_rejects_a_dialog_that_refuses_accept_and_survives_a_tcl_error)
{
    standin::tst::set_regtest_mode(true);
    // An unknown command gives TCL_ERROR; the responder must still close the dialog.
    qui_prepare_for_modal_dlg_if_in_test("no_such_command_here", 1000);
    refusing_dialog dialog;
    bool watchdog_fired = false;
    // The same 5 s fallback as in watched_dialog, written out for this dialog type.
    QTimer::singleShot(5000, &dialog,
                       [&]
                       {
                           watchdog_fired = true;
                           dialog.QDialog::reject();
                       });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(watchdog_fired);
    ASSERT_EQ(standin::qui::responses().size(), 1u);
    EXPECT_EQ(standin::qui::responses()[0].code, TCL_ERROR);
    EXPECT_TRUE(standin::qui::responses()[0].rejected);
}

// Follow-ups chain: the command of the first dialog arms the responder and opens a second
// modal dialog, which is answered inside the first one's command.
int open_inner_dialog(ClientData, Tcl_Interp* interp, int, const char**)
{
    // Arming here, inside the outer command, targets the inner dialog opened next.
    qui_prepare_for_modal_dlg_if_in_test("set ::qui_inner 1", 1000);
    watched_dialog inner;
    inner.dialog.setWindowTitle("Inner");
    const int result = inner.exec();
    // The result is ok only if the responder, not the fallback, accepted the inner dialog;
    // TCL_VOLATILE makes Tcl copy the string.
    Tcl_SetResult(interp,
                  const_cast<char*>(result == QDialog::Accepted && !inner.watchdog_fired ? "ok" : "bad"),
                  TCL_VOLATILE);
    return TCL_OK;
}

TEST_F(QuiTest, modal_responder_answers_nested_dialogs_in_order)
{
    standin::tst::set_regtest_mode(true);
    // Registers the command so the outer responder's script can open the inner dialog.
    Tcl_CreateCommand(atcl_get_interpreter(), "qui_open_inner", open_inner_dialog, nullptr, nullptr);
    qui_prepare_for_modal_dlg_if_in_test("qui_open_inner", 1000);
    watched_dialog outer;
    outer.dialog.setWindowTitle("Outer");
    EXPECT_EQ(outer.exec(), QDialog::Accepted);
    EXPECT_FALSE(outer.watchdog_fired);
    const auto responses = standin::qui::responses();
    // The inner response is recorded first, as it completes while the outer command is still
    // running; the outer result is the ok from that check.
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].dialog_title, "Inner");
    EXPECT_EQ(responses[1].dialog_title, "Outer");
    EXPECT_EQ(responses[1].result, "ok");
}

TEST_F(QuiTest, modal_responder_stays_off_outside_regression_tests)
{
    // Without regtest mode the call is only logged and no responder is armed.
    qui_prepare_for_modal_dlg_if_in_test("set ::x 1", 1000);
    EXPECT_FALSE(standin::qui::responder_armed());
    EXPECT_TRUE(has_call("qui:qui_prepare_for_modal_dlg_if_in_test(\"set ::x 1\",1000)"));
}

TEST_F(QuiTest, queued_answers_press_message_box_buttons_and_reject_unexpected_dialogs)
{
    // Answers are keyed by text: recompile matches a fragment of the message box's text, Plain a
    // dialog title, and Nope matches nothing and stays queued.
    standin::qui::push_dialog_answer("recompile", QMessageBox::No);
    standin::qui::push_dialog_answer("Plain", 7);
    standin::qui::push_dialog_answer("Nope", 1);
    // The queued No is pressed instead of waiting for a user.
    EXPECT_EQ(QMessageBox::question(nullptr, "Corvane", "Do you want to recompile?"), QMessageBox::No);
    watched_dialog plain;
    plain.dialog.setWindowTitle("Plain");
    // A plain dialog ends with the queued number 7 as its result code.
    EXPECT_EQ(plain.exec(), 7);
    watched_dialog unexpected;
    unexpected.dialog.setWindowTitle("Surprise");
    // A dialog with no matching answer is rejected and listed as its title, a newline and an empty
    // text.
    EXPECT_EQ(unexpected.exec(), QDialog::Rejected);
    EXPECT_FALSE(plain.watchdog_fired || unexpected.watchdog_fired);
    EXPECT_EQ(standin::qui::unanswered_dialogs(), std::vector<std::string>{"Surprise\n"});
    // Only the unused Nope answer is left.
    EXPECT_EQ(standin::qui::pending_dialog_answers(), 1);
}
// On a headless display nobody can answer: a modal dialog with nothing queued for it is
// rejected and listed instead of waiting for ever, and so is the message box of the host.
TEST_F(QuiTest, headless_modal_dialogs_without_answers_are_rejected_not_waited_on)
{
    // Headless behaviour is checked only on the offscreen platform.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    ASSERT_EQ(standin::qui::pending_dialog_answers(), 0);
    watched_dialog plain;
    plain.dialog.setWindowTitle("Nobody There");
    // With nothing queued, the dialog is rejected at once rather than left to the fallback.
    EXPECT_EQ(plain.exec(), QDialog::Rejected);
    EXPECT_FALSE(plain.watchdog_fired);
    bool box_watchdog_fired = false;
    // A message box is listed the same way, as title and text joined by a newline.
    QMessageBox box(QMessageBox::Question, "Corvane", "Overwrite?", QMessageBox::Yes | QMessageBox::No);
    QTimer::singleShot(5000, &box,
                       [&]
                       {
                           box_watchdog_fired = true;
                           box.done(QMessageBox::Yes);
                       });
    EXPECT_NE(box.exec(), QMessageBox::Yes);
    EXPECT_FALSE(box_watchdog_fired);
    EXPECT_EQ(standin::qui::unanswered_dialogs(),
              (std::vector<std::string>{"Nobody There\n", "Corvane\nOverwrite?"}));
}
} // namespace

namespace
{
// A modal dialog closed on a display whose window system activates nothing afterwards (no
// window manager): the window it belonged to gets the keyboard back.
TEST_F(QuiTest, a_closed_modal_dialog_gives_its_window_the_keyboard_back)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    QDialog dialog(frame.get());
    // The zero-delay timer runs once exec's loop is going; clearing the active window mimics a
    // display where closing activates nothing.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QApplication::setActiveWindow(nullptr); // the dialog's window goes, nothing is active
        dialog.accept();
    });
    dialog.exec();
    // A few turns of the loop give the window time to be activated again.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The dialog's parent frame is expected to be the active window again.
    EXPECT_EQ(QApplication::activeWindow(), frame.get());
}

// A menu entry that its menu enables only as it opens runs from its key while another widget has
// the focus: the window brings the menu up to date first. That holds for a menu attached to the
// bar after the window gathered its keys, with entries and keys of its own, and for a key given to
// an entry later.
TEST_F(QuiTest, a_key_brings_its_menu_up_to_date_for_menus_and_keys_that_came_later)
{
    auto frame = make(QUI_FW_STATE_MAIN_WINDOW);
    auto* field = new QLineEdit(frame.get());
    frame->show();
    QApplication::setActiveWindow(frame.get());
    field->setFocus();
    // The menu is not yet on the bar; its entries are enabled only when it is about to show.
    auto* tools = new QMenu(QStringLiteral("Tools"), frame.get());
    QAction* early = tools->addAction(QStringLiteral("Early"));
    early->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
    QAction* later = tools->addAction(QStringLiteral("Later"));
    for (QAction* entry : {early, later})
    {
        entry->setEnabled(false);
        QObject::connect(tools, &QMenu::aboutToShow, entry, [entry] { entry->setEnabled(true); });
    }
    // This key press comes before Tools is attached.
    QTest::keyClick(field, Qt::Key_X); // the window gathers the keys of its menus
    // Attached after the window gathered its keys, so its shortcut was not among those gathered.
    frame->menuBar()->addMenu(tools);
    QSignalSpy early_runs(early, &QAction::triggered);
    // The entry is disabled until its menu updates; the key must still run it exactly once.
    QTest::keyClick(field, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(early_runs.count(), 1) << "the key of an entry of a menu attached since";

    // Disabled again and given a shortcut only now, after the menu was attached.
    later->setEnabled(false);
    later->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    QSignalSpy later_runs(later, &QAction::triggered);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(later_runs.count(), 1) << "a key given to an entry since";
    // Both shortcuts were consumed, so only the earlier plain x reached the field.
    EXPECT_EQ(field->text(), QStringLiteral("x")) << "the keys of the entries never reach the field";
}
} // namespace
