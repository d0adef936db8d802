// The editor window's document commands: new, open, save, save as, the question before unsaved
// work goes, detach and attach, edit routing, menu updates and the two host notifications.
#include "frame_test_support.h"

#include "host/acf.h"
#include "host/cfgq.h"
#include "host/standin/acf_control.h"
#include "host/standin/afcq_control.h"
#include "host/standin/cfgq_control.h"
#include "host/standin/msg_control.h"
#include "host/standin/msg_speaker_control.h"
#include "host/standin/qui_control.h"
#include "host/standin/sdr_control.h"
#include "host/standin/tst_control.h"
#include "sedq/advanced_trigger/sedq_object_widget.h"
#include "sedq/frame/sedq_instance_widget.h"
#include "sedq/view/sedq_view.h"
#include "support/special_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QToolBar>
#include <QSignalSpy>
#include <QTreeView>
#include "sedq/model/sedq_repository.h"

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace
{
// Every save question begins with this text. Answers are queued against it, and one test adds the
// document's display name and a question mark to match the whole question.
constexpr const char* SAVE_QUESTION = "Do you want to save the changes to";

// The last hint the model sent.
int last_hint(const QSignalSpy& spy)
{
    // The hint is the second argument of updated(QObject*, int), so it is at(1) of the last
    // recorded call. With no call recorded the result is 0, which no expected hint equals.
    return spy.isEmpty() ? 0 : spy.last().at(1).toInt();
}
} // namespace

// Adds document helpers to frame_test. They all go through the window's tx manager, so they work
// the same for attached, detached and main windows.
class frame_commands_test : public frame_test
{
protected:
    // The local starts at 0, so if get_sample_depth leaves it untouched the result is 0 rather
    // than garbage.
    static int depth_of(SEDQ_FRAME_WND* frame)
    {
        int depth = 0;
        frame->get_tx_manager()->get_sample_depth(&depth, -1);
        return depth;
    }

    // One undoable change of the document, as the configuration pane makes it: a deeper sample.
    static void edit(SEDQ_FRAME_WND* frame)
    {
        // Doubles the current depth and writes it back as text, so a document written at 128 goes
        // to 256, then 512. While the depth is non-zero each call sets a new value, marks the
        // window modified and makes unchanged() false. The tests rely on that to tell saved files
        // from unsaved ones.
        frame->get_tx_manager()->set_sample_depth(QString::number(depth_of(frame) * 2));
    }

    // Whether the document is as written, at its first depth.
    static bool unchanged(SEDQ_FRAME_WND* frame) { return depth_of(frame) == 128; }

    // fullpath() gives a std::string in the local 8-bit encoding. fromLocal8Bit turns it back so
    // that names holding non-ASCII characters compare equal to the QString a test chose.
    static QString path_of(SEDQ_FRAME_WND* frame)
    {
        return QString::fromLocal8Bit(frame->get_file_path().fullpath().c_str());
    }
};

// New and Open must fill the tx manager, set the title from the file name, and reject a file whose
// content is not a document.
TEST_F(frame_commands_test, new_and_open_give_the_window_its_document_and_title)
{
    // make_frame gives a window with no document, so new_file must succeed before the tx manager
    // holds an instance.
    SEDQ_FRAME_WND* frame = make_frame();
    ASSERT_TRUE(frame->new_file());
    EXPECT_FALSE(frame->get_tx_manager()->is_empty());
    EXPECT_EQ(frame->get_tx_manager()->get_num_instances(), 1);
    // The title is compared with startsWith because it carries the modified placeholder after the
    // name.
    EXPECT_TRUE(frame->windowTitle().startsWith("Untitled1.vtl"));
    // Two instance specs give two instances. The file is named doc.vtl, which the title check
    // below expects.
    const QString path = write_document({{"alpha"}, {"beta"}});
    ASSERT_TRUE(frame->open_file(path));
    EXPECT_EQ(frame->get_tx_manager()->get_num_instances(), 2);
    EXPECT_EQ(path_of(frame), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(frame->windowTitle().startsWith("doc.vtl"));
    // The file has the right extension but arbitrary text. open_file must judge it by its content
    // and return false.
    QFile junk(m_dir.filePath("junk.vtl"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an analyzer file");
    junk.close();
    EXPECT_FALSE(frame->open_file(junk.fileName()));
}

TEST_F(frame_commands_test, save_writes_the_document_and_a_failed_save_keeps_it_modified)
{
    // open_frame loads an existing file, so the window has a path to save back to.
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    edit(frame);
    EXPECT_TRUE(frame->isWindowModified());
    // The next save fails once. save_file must return false and keep the modified mark, so the
    // changes are still offered.
    standin::sdr::fail_next_save();
    EXPECT_FALSE(frame->save_file(path_of(frame)));
    EXPECT_TRUE(frame->isWindowModified());
    const QString copy = m_dir.filePath("copy.vtl");
    // A save to another path succeeds, clears the mark and renames the document to that path.
    ASSERT_TRUE(frame->save_file(copy));
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_EQ(path_of(frame), copy);
    // Closing and reopening reads the depth from disk. The file must hold the doubled depth, not
    // 128.
    close_frame(frame);
    SEDQ_FRAME_WND* reopened = open_frame(copy);
    EXPECT_FALSE(unchanged(reopened)) << "the saved file holds the change";
}

// An attached window's Save As goes through the host's file chooser. A cancel keeps the document
// modified; a choice renames and saves it.
TEST_F(frame_commands_test, save_as_of_a_child_window_goes_through_the_hosts_chooser)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    edit(frame);
    // The queued cancel answers the next chooser call. save_as returns false and the edit stays
    // marked.
    standin::qui::push_file_cancel();
    // An empty FIO_PATH lets the window propose its own document. A later test checks the
    // proposal.
    EXPECT_FALSE(frame->save_as(FIO_PATH()));
    EXPECT_TRUE(frame->isWindowModified());
    const QString target = m_dir.filePath("renamed.vtl");
    // The queued choice answers the chooser. The document is written at target, the window takes
    // that path and the mark clears.
    standin::qui::push_file_choice(target);
    EXPECT_TRUE(frame->save_as(FIO_PATH()));
    EXPECT_EQ(path_of(frame), target);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(frame->isWindowModified());
}

// Save As onto a FIFO, a socket or a device replaced it with the document and said it had saved.
// Both windows' Save As refuse them with the reason and keep the document's name, so that the
// next Save goes where the last one went.
TEST_F(frame_commands_test, save_as_where_no_file_belongs_says_why_and_keeps_the_name)
{
    // Each special file has a label, a path in the temporary folder, and the reason text its
    // refusal must contain.
    const std::vector<sedq_special_file> targets = sedq_make_special_files(m_dir.path());
    // Both window kinds are run because they reach the chooser by different routes: the host's
    // chooser for an attached window, the window's own dialog for a main window.
    for (const QUI_FW_STATE_ENUM state : {QUI_FW_STATE_ATTACHED, QUI_FW_STATE_MAIN_WINDOW})
    {
        SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}), state);
        edit(frame);
        const QString name = path_of(frame), title = frame->windowTitle();
        for (const sedq_special_file& target : targets)
        {
            SCOPED_TRACE(std::string(target.label) + (state == QUI_FW_STATE_ATTACHED ? ", child" : ", main"));
            // The messages are cleared for each target, so back() is this target's refusal and not
            // one left from the previous target.
            standin::msg::reset();
            if (state == QUI_FW_STATE_ATTACHED)
                standin::qui::push_file_choice(target.path);
            else
                standin::afcq::push_file_dialog_result(true, target.path);
            // The refusal must be OSEDQ_CANNOT_SAVE with exactly one child holding the reason. The
            // target must be as it was, and the window's path, title and mark must stay, so the
            // next Save still goes to the document's own file.
            EXPECT_FALSE(frame->save_as(FIO_PATH()));
            ASSERT_FALSE(standin::msg::shown().empty());
            const standin::msg::message_record& shown = standin::msg::shown().back();
            EXPECT_EQ(shown.help_key, "OSEDQ_CANNOT_SAVE");
            ASSERT_EQ(shown.children.size(), 1u);
            EXPECT_NE(shown.children[0].text.find(target.reason), std::string::npos) << shown.children[0].text;
            EXPECT_TRUE(sedq_is_unchanged(target));
            EXPECT_EQ(path_of(frame), name);
            EXPECT_EQ(frame->windowTitle(), title);
            EXPECT_TRUE(frame->isWindowModified());
        }
        close_frame(frame);
    }
}

// A name that holds the replacement character (U+FFFD) was refused as "not valid in the local
// character encoding", and a file saved under one by an earlier build no longer opened. It is a
// name like any other: File > Save As saves under it, and File > Open opens it again.
TEST_F(frame_commands_test, a_name_holding_the_replacement_character_saves_and_reopens)
{
    // The name is built with QChar so that the file name really contains U+FFFD and not an escape
    // sequence.
    const QString name = m_dir.filePath(QStringLiteral("r") + QChar(QChar::ReplacementCharacter) + ".vtl");
    // A second file is opened first, so that reopening the odd name is a real change of document
    // and not a no-op on the file already open.
    const QString other = write_document({{"other"}}, "other.vtl");
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    // The menu's actions are triggered, not save_as, so the commands run the same path as a user's
    // choice, with any questions they raise.
    QUI_FILE_MENU* file = frame->get_menu_record()->file_menu;
    edit(frame);
    standin::msg::reset();
    standin::qui::push_file_choice(name);
    // Save As from the menu, answered by the queued choice of the odd name.
    file->save_as_action->trigger();
    EXPECT_EQ(path_of(frame), name);
    EXPECT_FALSE(frame->isWindowModified());
    // The document's own notes (its clock) may come; nothing about the name does.
    for (const standin::msg::message_record& shown : standin::msg::shown())
        EXPECT_NE(shown.help_key, "OSEDQ_CANNOT_SAVE") << shown.text;
    // Opening other.vtl and then the odd name, each open must leave the window's path equal to the
    // chosen file. The window is unmodified after the save, so no save question is queued.
    for (const QString& opened : {other, name})
    {
        standin::qui::push_file_choice(opened);
        file->open_action->trigger();
        EXPECT_EQ(path_of(frame), opened);
    }
    // The reopened document has the doubled depth, which shows the save wrote under the odd name.
    EXPECT_FALSE(unchanged(frame)) << "the file holds the change";
    edit(frame);
    // A plain Save must write to the odd name again and clear the mark.
    file->save_action->trigger();
    EXPECT_FALSE(frame->isWindowModified()) << "and saves again under its name";
    // A dialog shown without a queued answer would be listed here. The list must be empty.
    EXPECT_TRUE(standin::qui::unanswered_dialogs().empty());
}

// The project's question ("Do you want to enable Vantrel File ... for the current project?")
// came before the target was looked at: the user was asked to make the project use a file that
// the save then refused. File > Save As onto a target the save refuses says why and asks
// nothing; onto a new file the question comes.
TEST_F(frame_commands_test, save_as_asks_about_the_project_only_for_a_target_it_can_write)
{
    // A project is set in the temporary folder with a device family assigned, so that saving a new
    // file can raise the project question.
    standin::acf::set_project(true, m_dir.path().toStdString());
    standin::acf::set_assignment(ACF_DEVICE_FAMILY, "Halcyte");
    // A folder named like a document, a FIFO and a file with no write bits: three targets that
    // exist but must not take the save.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.vtl"));
    // mkfifo returns 0 on success. Mode 0600 limits the FIFO to its owner.
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_dir.filePath("fifo.vtl")).constData(), 0600), 0);
    QFile read_only(m_dir.filePath("read_only.vtl"));
    ASSERT_TRUE(read_only.open(QIODevice::WriteOnly));
    read_only.close();
    // Every write bit is removed, so even the owner cannot write the file. It is empty, so any
    // write would show in its size.
    ASSERT_TRUE(
        read_only.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Each row pairs a target with the exact reason text its refusal must carry. The one row with
    // a null reason must be written and must raise the question.
    const struct
    {
        const char* name;
        QString target;
        const char* reason; // null: the save goes ahead
    } rows[] = {{"a FIFO", m_dir.filePath("fifo.vtl"), "not a regular file (a FIFO)"},
                {"a folder", m_dir.filePath("folder.vtl"), "not a regular file (a folder)"},
                {"a read-only file", read_only.fileName(), "the file cannot be written"},
                {"a missing folder", m_dir.filePath("no_such_folder/a.vtl"), "the folder does not exist"},
                {"a new file", m_dir.filePath("new.vtl"), nullptr}};
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The project holds no answer yet, so that the question would come.
        standin::acf::clear_assignment(ACF_ENABLE_VANTREL);
        // Each row edits again so that there is something to save. After a refused save the depth
        // just doubles once more.
        edit(frame);
        standin::msg::reset();
        standin::qui::push_file_choice(row.target);
        frame->get_menu_record()->file_menu->save_as_action->trigger();
        // The help keys of every message shown during this Save As, in the order shown.
        std::vector<std::string> keys;
        for (const standin::msg::message_record& shown : standin::msg::shown())
            keys.push_back(shown.help_key);
        // The question is found by its help key. It must be asked only for the new file.
        const bool asked =
            std::count(keys.begin(), keys.end(), "YNCSEDQ_ENABLE_CURRENT_VANTREL_FILE_ON_SAVE") > 0;
        EXPECT_EQ(asked, row.reason == nullptr);
        // The enable assignment exists afterwards only when the save went ahead, as the effect of
        // a Yes.
        EXPECT_EQ(standin::acf::has_assignment(ACF_ENABLE_VANTREL), row.reason == nullptr)
            << "Yes to the question";
        // The mark stays exactly for the refused targets; the written new file clears it.
        EXPECT_EQ(frame->isWindowModified(), row.reason != nullptr);
        if (row.reason == nullptr)
            continue;
        // The document's own notes (its clock) may come first; the refusal says why.
        ASSERT_EQ(keys.back(), "OSEDQ_CANNOT_SAVE");
        // The one child message is the target path, a colon and a space, then the reason, e.g.
        // ".../fifo.vtl: not a regular file (a FIFO)".
        ASSERT_EQ(standin::msg::shown().back().children.size(), 1u);
        EXPECT_EQ(standin::msg::shown().back().children[0].text,
                  row.target.toStdString() + ": " + row.reason);
    }
    // Size 0 and no owner write bit show that the refused save neither wrote the file nor changed
    // its permissions.
    EXPECT_EQ(read_only.size(), 0) << "the read-only file is left as it was";
    EXPECT_EQ(read_only.permissions() & QFileDevice::WriteOwner, 0);
}

// A main window's Save As returns what the save gave: true only when the dialog was accepted and
// the write succeeded.
TEST_F(frame_commands_test, save_as_of_a_main_window_answers_what_the_save_gave)
{
    struct row
    {
        const char* name;
        bool accept;
        bool fail_save;
        bool saved;
    };
    // Each row says whether the dialog is accepted, whether the write fails, and what save_as must
    // return.
    const row rows[] = {{"chosen and written", true, false, true},
                        {"chosen, the write fails", true, true, false},
                        {"cancelled", false, false, false}};
    // A main window uses its own dialog, answered with push_file_dialog_result and not with the
    // host's chooser.
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}), QUI_FW_STATE_MAIN_WINDOW);
    for (const row& r : rows)
    {
        edit(frame);
        // The target is named from the row with spaces made underscores: "chosen, the write fails"
        // gives "as_chosen,_the_write_fails.vtl". Each row has its own file, and whether it exists
        // shows whether the write happened.
        const QString target = m_dir.filePath(QString("as_%1.vtl").arg(r.name).replace(' ', '_'));
        standin::afcq::push_file_dialog_result(r.accept, target);
        if (r.fail_save)
            standin::sdr::fail_next_save();
        EXPECT_EQ(frame->save_as(FIO_PATH()), r.saved) << r.name;
        // The file exists only when saved, so a failed write leaves no file and a cancel writes
        // nothing.
        EXPECT_EQ(QFileInfo::exists(target), r.saved) << r.name;
        EXPECT_EQ(frame->isWindowModified(), !r.saved) << r.name;
        // Even the cancelled row's dialog must be a save dialog filtered to the document's one
        // file type.
        EXPECT_EQ(standin::afcq::last_file_dialog().name_filters, QStringList({"Vantrel File (*.vtl)"}))
            << r.name;
        EXPECT_TRUE(standin::afcq::last_file_dialog().save) << r.name;
    }
}

// Only the name proposed by the dialog is checked. Every dialog is cancelled, so nothing is
// written.
TEST_F(frame_commands_test, save_as_proposes_the_document_and_never_a_file_its_owner_cannot_write)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}), QUI_FW_STATE_MAIN_WINDOW);
    const QString path = path_of(frame);
    standin::afcq::push_file_dialog_result(false);
    EXPECT_FALSE(frame->save_as(FIO_PATH()));
    // With an empty FIO_PATH the proposal is the window's own file, doc.vtl.
    EXPECT_EQ(QFileInfo(standin::afcq::last_file_dialog().proposed).fileName(), "doc.vtl");
    const QString locked = m_dir.filePath("locked.vtl");
    ASSERT_TRUE(QFile::copy(path, locked));
    // A copy of the document that its owner may only read.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    standin::afcq::push_file_dialog_result(false);
    // Given as the preset name, the read-only copy is not proposed, so the dialog never defaults
    // to a file the save could not write.
    EXPECT_FALSE(frame->save_as(FIO_PATH(locked.toStdString())));
    EXPECT_NE(QFileInfo(standin::afcq::last_file_dialog().proposed).fileName(), "locked.vtl");
    // The preselect-read-only state bit lifts that rule, and the same call now proposes
    // locked.vtl.
    frame->set_frame_state_bits(QUI_FW_BIT_PRESELECT_READ_ONLY);
    standin::afcq::push_file_dialog_result(false);
    EXPECT_FALSE(frame->save_as(FIO_PATH(locked.toStdString())));
    EXPECT_EQ(QFileInfo(standin::afcq::last_file_dialog().proposed).fileName(), "locked.vtl")
        << "the host may allow a read-only proposal";
}

TEST_F(frame_commands_test, regression_tests_save_as_without_a_dialog_and_only_under_a_preselected_name)
{
    // In regression test mode save_as shows no dialog and can save only under a name it already
    // has.
    standin::tst::set_regtest_mode(true);
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}), QUI_FW_STATE_MAIN_WINDOW);
    edit(frame);
    // With no name given it saves under the document's own file, so the call succeeds and clears
    // the mark.
    EXPECT_TRUE(frame->save_as(FIO_PATH()));
    EXPECT_FALSE(frame->isWindowModified()) << "saved under the document's own name";
    // An untitled document has no existing file to preselect, so its save_as fails instead of
    // asking.
    SEDQ_FRAME_WND* untitled = make_frame(QUI_FW_STATE_MAIN_WINDOW);
    ASSERT_TRUE(untitled->new_file());
    EXPECT_FALSE(untitled->save_as(FIO_PATH())) << "an untitled file that does not exist is not preselected";
    // file_dialog_titles records every dialog shown. It is empty, so neither call opened one.
    EXPECT_TRUE(standin::afcq::file_dialog_titles().isEmpty()) << "no dialog is shown";
}

// Closing a modified window asks first, and the answer decides whether it closes and whether the
// file is written.
TEST_F(frame_commands_test, closing_a_modified_window_asks_and_never_loses_the_changes)
{
    struct row
    {
        const char* name;
        int answer;
        bool closes, saved;
    };
    // Cancel keeps the window open, Discard closes it without writing, and Save writes and then
    // closes.
    const row rows[] = {{"cancel", QMessageBox::Cancel, false, false},
                        {"discard", QMessageBox::Discard, true, false},
                        {"save", QMessageBox::Save, true, true}};
    for (const row& r : rows)
    {
        // Each row writes its own file (cancel.vtl, discard.vtl, save.vtl), so the reopen below
        // reads only this row's outcome.
        const QString path = write_document({{"alpha"}}, QString("%1.vtl").arg(r.name));
        SEDQ_FRAME_WND* frame = open_frame(path);
        edit(frame);
        // The answer is matched by the question's leading text and used up when the question is
        // asked.
        standin::qui::push_dialog_answer(SAVE_QUESTION, r.answer);
        EXPECT_EQ(frame->close(), r.closes) << r.name;
        // No answer is left pending, so the question was asked.
        EXPECT_EQ(standin::qui::pending_dialog_answers(), 0) << r.name;
        if (!r.closes)
        {
            // After Cancel the edit stays in place and the window stays marked.
            EXPECT_TRUE(frame->isWindowModified()) << r.name;
        }
        close_frame(frame);
        SEDQ_FRAME_WND* reopened = open_frame(path);
        // Only the file from the Save row holds the doubled depth. The Cancel and Discard files
        // still read 128.
        EXPECT_EQ(unchanged(reopened), !r.saved) << r.name;
        close_frame(reopened);
    }
}

// Two documents of one name from two folders: each window's title, the question before it
// closes and what it says while it works name the folder too, so that the two are told apart.
// The Save button the user sees for `frame`: on its own toolbar, or on the host main window's
// toolbar that carries an attached window's buttons.
QAbstractButton* save_button(QMainWindow* shown_in)
{
    // Only the main window's direct-child toolbars are searched, and only visible ones, so a
    // hidden bar that holds a Save action is passed over. The action is found by its object name
    // and mapped to the button that shows it.
    for (QToolBar* bar : shown_in->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        for (QAction* button : bar->actions())
            if (bar->isVisible() && button->objectName() == "AFCQ_SAVE_ACTION")
                return qobject_cast<QAbstractButton*>(bar->widgetForAction(button));
    // No visible bar carries the Save action.
    return nullptr;
}

// With two files of one name open, the title, the save question and the failed-save message all
// show the folder. Each row covers one window kind and one way of saving.
TEST_F(frame_commands_test, two_documents_of_one_name_are_told_apart_by_their_folders)
{
    struct row
    {
        const char* name;
        bool in_host_window; // attached in the host main window, whose bars act for the active one
        bool by_toolbar;     // Save from the toolbar button, else from the File menu's entry
    };
    const row rows[] = {
        {"own windows, File > Save", false, false},
        {"own windows, Save button", false, true},
        {"in the host main window, its Save button", true, true},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        // Each row gets a fresh temporary folder with subfolders a and b for the two same-named
        // documents.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
        // For the host row, a host main window with an MDI area takes the frames as subwindows. It
        // is sized and shown so that its toolbars are visible to save_button.
        QUI_FRAME_WND* host = r.in_host_window ? make_host_main_window() : nullptr;
        if (host != nullptr)
        {
            host->create_mdi_area();
            host->resize(1200, 800);
            host->show();
        }
        // Writes demo.vtl in the fixture folder and copies it into the given subfolder, returning
        // the copy's path. Both documents have the same content.
        const auto copy_to = [&](const char* folder) {
            const QString path = QDir(dir.path()).filePath(QString(folder) + "/demo.vtl");
            EXPECT_TRUE(QFile::copy(write_document({{"alpha"}}, "demo.vtl"), path));
            return path;
        };
        SEDQ_FRAME_WND* first = open_frame(copy_to("a"));
        // While only one demo.vtl is open, the title is the file name and the modified
        // placeholder.
        EXPECT_EQ(first->windowTitle(), "demo.vtl[*]") << "alone, its file name names it";
        SEDQ_FRAME_WND* second = open_frame(copy_to("b"));
        // Once the second opens, both titles add their folder in native separators in parentheses,
        // e.g. "demo.vtl (<temp>/a)".
        const QString first_name = "demo.vtl (" + QDir::toNativeSeparators(QDir(dir.path()).filePath("a")) + ")";
        const QString second_name = "demo.vtl (" + QDir::toNativeSeparators(QDir(dir.path()).filePath("b")) + ")";
        EXPECT_EQ(first->windowTitle(), first_name + "[*]");
        EXPECT_EQ(second->windowTitle(), second_name + "[*]");

        // Both documents are edited, so each close asks and each failed save must leave its mark.
        edit(first);
        edit(second);
        for (SEDQ_FRAME_WND* frame : {first, second})
        {
            const QString name = frame == first ? first_name : second_name;
            // In the host, the frame's parent is its MDI subwindow. Activating it makes the host's
            // bars act for this frame, and settle lets the activation finish.
            if (host != nullptr)
            {
                host->get_mdi_area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame->parentWidget()));
                settle();
            }
            else
            {
                // The queued answer matches only the full question with the folder. Cancel keeps
                // the window, and no pending answer shows that this exact text was asked.
                standin::qui::push_dialog_answer(QString(SAVE_QUESTION) + " " + name + "?", QMessageBox::Cancel);
                EXPECT_FALSE(frame->close());
                EXPECT_EQ(standin::qui::pending_dialog_answers(), 0) << "the question names " << name.toStdString();
            }

            // A save chosen for the window that fails: the message says which document could not.
            standin::msg::reset();
            // The save is made to fail so that a message is shown; what is checked is which
            // speaker it names.
            standin::sdr::fail_next_save();
            // The button is looked up on the host for the host row and on the frame otherwise.
            QAbstractButton* button = save_button(host != nullptr ? host : frame);
            // A button is needed only when the row saves from the toolbar.
            ASSERT_TRUE(!r.by_toolbar || button != nullptr);
            // The click or the menu trigger is queued and then processed, so it runs from the
            // event loop as a user's action does, not inside this call.
            QMetaObject::invokeMethod(
                frame,
                [frame, button, &r] {
                    if (r.by_toolbar)
                        QTest::mouseClick(button, Qt::LeftButton);
                    else
                        frame->get_menu_record()->file_menu->save_action->trigger();
                },
                Qt::QueuedConnection);
            QApplication::processEvents();
            ASSERT_FALSE(standin::msg::shown().empty());
            // Every message shown has a speaker recorded. The last speaker must be this document's
            // name with its folder.
            ASSERT_EQ(standin::msg::shown_speakers().size(), standin::msg::shown().size());
            EXPECT_EQ(standin::msg::shown_speakers().back(), name.toStdString()) << standin::msg::shown().back().text;
            EXPECT_TRUE(frame->isWindowModified());
        }
        // Both frames are closed before the host main window is destroyed.
        close_frame(second);
        close_frame(first);
        destroy_host_main_window();
    }
}

TEST_F(frame_commands_test, a_change_that_left_the_window_unmarked_is_still_offered_for_saving)
{
    // Closing must still ask when a change has left the window unmarked.
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    SEDQ_REPOSITORY::instance(frame->get_tx_manager())->set_enabled(false);
    // The window is unmarked here, yet closing must still ask.
    ASSERT_FALSE(frame->isWindowModified());
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Cancel);
    EXPECT_FALSE(frame->close());
    // The answer was used up, so the question came although the mark was missing.
    EXPECT_EQ(standin::qui::pending_dialog_answers(), 0) << "the question was asked";
    // After Cancel the window stays shown and now carries the mark.
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(frame_commands_test, a_window_acquiring_data_refuses_to_close_before_asking)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    edit(frame);
    // With instance 0 acquiring, save_modified(true) refuses at once with a CANT_CLOSE message and
    // asks nothing.
    frame->get_tx_manager()->set_instance_acq_state(0, SEDQ_ACQ_STATE_RUNNING);
    EXPECT_FALSE(frame->save_modified(true));
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_NE(standin::msg::shown().back().help_key.find("CANT_CLOSE"), std::string::npos);
    EXPECT_TRUE(standin::qui::unanswered_dialogs().empty()) << "the save question is not asked";
    // Once acquisition stops, the same call asks the question, and Discard lets it return true.
    frame->get_tx_manager()->set_instance_acq_state(0, SEDQ_ACQ_STATE_NOT_RUNNING);
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Discard);
    EXPECT_TRUE(frame->save_modified(true));
}

// New and Open from the menu ask before unsaved work goes. Cancel keeps the document and Discard
// replaces it.
TEST_F(frame_commands_test, new_and_open_from_the_menu_ask_before_replacing_unsaved_work)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    edit(frame);
    // Cancel to New keeps doc.vtl and its edit.
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Cancel);
    frame->get_menu_record()->file_menu->new_action->trigger();
    EXPECT_EQ(path_of(frame), m_dir.filePath("doc.vtl")) << "Cancel keeps the document";
    EXPECT_FALSE(unchanged(frame));
    const QString other = write_document({{"other"}}, "other.vtl");
    // Cancel to Open also keeps doc.vtl as the document.
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Cancel);
    standin::qui::push_file_choice(other);
    frame->get_menu_record()->file_menu->open_action->trigger();
    EXPECT_EQ(path_of(frame), m_dir.filePath("doc.vtl"));
    // Discard lets New go ahead: the path is empty, the title is Untitled and the depth is back to
    // 128.
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Discard);
    frame->get_menu_record()->file_menu->new_action->trigger();
    EXPECT_TRUE(frame->get_file_path().is_empty());
    EXPECT_TRUE(frame->windowTitle().startsWith("Untitled"));
    EXPECT_TRUE(unchanged(frame)) << "a fresh document";
}

// A main window opens files through its own dialog and asks before unsaved work goes.
TEST_F(frame_commands_test, a_main_window_opens_through_its_own_dialog)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}), QUI_FW_STATE_MAIN_WINDOW);
    const QString other = write_document({{"one"}, {"two"}}, "other.vtl");
    // Picking the file already open is a no-op, and no dialog is left without an answer.
    standin::afcq::push_file_dialog_result(true, path_of(frame));
    frame->get_menu_record()->file_menu->open_action->trigger();
    EXPECT_TRUE(standin::qui::unanswered_dialogs().empty()) << "a file already open is not opened again";
    edit(frame);
    standin::afcq::push_file_dialog_result(true, other);
    // The dialog result and the answer are both queued before the trigger, because the one action
    // uses both.
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Cancel);
    frame->get_menu_record()->file_menu->open_action->trigger();
    // Cancel stops the open, so the document keeps its single instance.
    EXPECT_EQ(frame->get_tx_manager()->get_num_instances(), 1) << "Cancel stops the open";
    standin::afcq::push_file_dialog_result(true, other);
    standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Discard);
    frame->get_menu_record()->file_menu->open_action->trigger();
    // Discard lets other.vtl open with its two instances, and the window takes its path.
    EXPECT_EQ(frame->get_tx_manager()->get_num_instances(), 2);
    EXPECT_EQ(path_of(frame), other);
    // The first dialog recorded is the open dialog, with its title.
    EXPECT_EQ(standin::afcq::file_dialog_titles().value(0), "Open File");
}

// File > Open of a file that cannot be opened (missing, a device) after the user let the edits
// go: the window keeps its document, the edits, the modified mark, its path and title, and the
// document still saves under its own name.
TEST_F(frame_commands_test, a_file_that_does_not_open_leaves_the_window_as_it_was)
{
    // Each row sets a window kind and a file that will not open.
    struct row
    {
        const char* label;
        QUI_FW_STATE_ENUM state;
        QString file;
    };
    // A missing file and a device for a child window, and a missing file for a main window, which
    // uses its own dialog.
    const row rows[] = {
        {"missing, child window", QUI_FW_STATE_ATTACHED, m_dir.filePath("missing.vtl")},
        {"a device, child window", QUI_FW_STATE_ATTACHED, QStringLiteral("/dev/zero")},
        {"missing, main window", QUI_FW_STATE_MAIN_WINDOW, m_dir.filePath("missing.vtl")},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.label);
        standin::msg::reset();
        SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}), r.state);
        edit(frame);
        const QString title = frame->windowTitle();
        ASSERT_TRUE(frame->isWindowModified());
        // The file choice is queued on the route that this window kind uses.
        if (r.state == QUI_FW_STATE_MAIN_WINDOW)
            standin::afcq::push_file_dialog_result(true, r.file);
        else
            standin::qui::push_file_choice(r.file);
        // Discard lets the edits go, so the open goes ahead to the file and fails there.
        standin::qui::push_dialog_answer(SAVE_QUESTION, QMessageBox::Discard);
        frame->get_menu_record()->file_menu->open_action->trigger();
        // Exactly one message: FILE_NOT_FOUND for the missing file, and INVALID_VTL_FILE_STRUCTURE
        // for /dev/zero.
        ASSERT_EQ(standin::msg::shown().size(), 1u);
        EXPECT_NE(standin::msg::shown()[0].help_key.find(r.file.startsWith("/dev") ? "INVALID_VTL_FILE_STRUCTURE"
                                                                                   : "FILE_NOT_FOUND"),
                  std::string::npos);
        EXPECT_EQ(path_of(frame), m_dir.filePath("doc.vtl"));
        EXPECT_EQ(frame->windowTitle(), title);
        EXPECT_TRUE(frame->isWindowModified());
        EXPECT_FALSE(unchanged(frame)) << "the edit is kept";
        // Save needs no dialog because the path was kept, and it writes doc.vtl and clears the
        // mark.
        frame->get_menu_record()->file_menu->save_action->trigger();
        EXPECT_FALSE(frame->isWindowModified());
        close_frame(frame);
        // Reopening doc.vtl in the same kind of window shows that the edit reached the disk.
        SEDQ_FRAME_WND* again = open_frame(m_dir.filePath("doc.vtl"), r.state);
        EXPECT_FALSE(unchanged(again)) << "and saved";
        close_frame(again);
    }
}

TEST_F(frame_commands_test, a_detached_window_carries_its_own_shortcuts_and_compile_entries)
{
    // The host main window makes the frame start attached, so that it can detach and attach.
    make_host_main_window();
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    // The menu pointer is kept so that the same menu is checked again after attaching.
    QMenu* processing = frame->get_menu_record()->processing_menu;
    frame->detach_window();
    EXPECT_TRUE(frame->is_detached());
    const QList<QAction*> entries = processing->actions();
    ASSERT_GE(entries.size(), 2);
    // Detached, the processing menu ends with recompile and then compile.
    EXPECT_EQ(entries.mid(entries.size() - 2),
              QList<QAction*>({action(frame, AFCQ_SEDQ_TOOLBAR_START_RECOMPILE_ACTION),
                               action(frame, AFCQ_SEDQ_TOOLBAR_START_COMPILE_ACTION)}));
    // Detached, the window's own actions carry the standard shortcuts and F3 for Find Next.
    EXPECT_EQ(action(frame, AFCQ_EDIT_UNDO_ACTION)->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(action(frame, AFCQ_EDIT_FIND_NEXT_ACTION)->shortcut(), QKeySequence("F3"));
    EXPECT_EQ(frame->get_menu_record()->file_menu->save_action->shortcut(), QKeySequence(QKeySequence::Save));
    // Attached again, the compile entries leave the menu and the window's shortcuts are cleared.
    frame->attach_window();
    EXPECT_FALSE(frame->is_detached());
    EXPECT_FALSE(processing->actions().contains(action(frame, AFCQ_SEDQ_TOOLBAR_START_COMPILE_ACTION)));
    EXPECT_TRUE(action(frame, AFCQ_EDIT_UNDO_ACTION)->shortcut().isEmpty());
    EXPECT_TRUE(frame->get_menu_record()->file_menu->print_action->shortcut().isEmpty());
}

TEST_F(frame_commands_test, undo_and_redo_go_to_the_canvas_while_it_has_the_focus)
{
    // This instance spec gives the window a third tab, index 2, which holds the canvas.
    SEDQ_FRAME_WND* frame = open_frame(write_document({instance_spec("alpha", 2, 2, {1})}));
    QTabWidget* pages = frame->get_layout_widget()->get_data_setup_tab_widget(-1);
    ASSERT_GE(pages->count(), 3);
    // settle lets the page change finish before the focus moves.
    pages->setCurrentIndex(2);
    settle();
    edit(frame);
    SEDQ_OBJECT_WIDGET* canvas = frame->get_layout_widget()->get_object_widget();
    canvas->setFocus();
    // The focus must really be on the canvas, or the routing below would not be tested.
    ASSERT_EQ(frame->focusWidget(), canvas);
    QUI_EDIT_MENU* menu = frame->get_menu_record()->edit_menu;
    // With the canvas focused, Undo and Cut go to the canvas, and the document's depth change must
    // survive them.
    menu->undo_action->trigger();
    menu->cut_action->trigger();
    EXPECT_FALSE(unchanged(frame)) << "the canvas takes undo; the document's history stays";
    // With the view focused, Undo goes to the document's history and brings the depth back to 128.
    frame->get_layout_widget()->get_view()->setFocus();
    menu->undo_action->trigger();
    EXPECT_TRUE(unchanged(frame));
    menu->paste_action->trigger();
    // Redo then brings the depth change back.
    menu->redo_action->trigger();
    EXPECT_FALSE(unchanged(frame));
}

TEST_F(frame_commands_test, file_menu_offers_printing_and_the_list_only_with_data)
{
    // Print, preview, list file and export data are enabled by page, acquisition and whether the
    // document has data.
    SEDQ_FRAME_WND* frame = open_frame(write_document({instance_spec("alpha", 2, 1, {}, false, false, 0)}));
    QUI_FILE_MENU* file = frame->get_menu_record()->file_menu;
    QTabWidget* pages = frame->get_layout_widget()->get_data_setup_tab_widget(-1);
    struct row
    {
        const char* name;
        int page;
        bool acquiring;
        bool print, list, export_data;
    };
    // Print and preview need the data page and no running acquisition. List file and export need
    // only the data page.
    const row rows[] = {{"data page", 0, false, true, true, true},
                        {"setup page", 1, false, true, false, false},
                        {"data page while acquiring", 0, true, false, true, true}};
    for (const row& r : rows)
    {
        pages->setCurrentIndex(r.page);
        frame->get_tx_manager()->set_instance_acq_state(0, r.acquiring ? SEDQ_ACQ_STATE_RUNNING
                                                                       : SEDQ_ACQ_STATE_NOT_RUNNING);
        // aboutToShow is emitted by hand because the menu is never opened, and the window updates
        // the enabled states on it.
        emit file->aboutToShow();
        EXPECT_EQ(file->print_action->isEnabled(), r.print) << r.name;
        EXPECT_EQ(file->print_preview_action->isEnabled(), r.print) << r.name;
        EXPECT_EQ(action(frame, AFCQ_SEDQ_CREATE_LIST_FILE_ACTION)->isEnabled(), r.list) << r.name;
        EXPECT_EQ(action(frame, AFCQ_SEDQ_EXPORT_DATA_ACTION)->isEnabled(), r.export_data) << r.name;
    }
    // A document opened from a plain spec has all three disabled.
    SEDQ_FRAME_WND* without_data = open_frame(write_document({{"beta"}}, "no_data.vtl"));
    emit without_data->get_menu_record()->file_menu->aboutToShow();
    EXPECT_FALSE(without_data->get_menu_record()->file_menu->print_action->isEnabled());
    EXPECT_FALSE(action(without_data, AFCQ_SEDQ_CREATE_LIST_FILE_ACTION)->isEnabled());
    EXPECT_FALSE(action(without_data, AFCQ_SEDQ_EXPORT_DATA_ACTION)->isEnabled()) << "no data log to export";
}

// The menus offer Mnemonic Table Setup and Create List File wherever the focus is, and the view
// takes them itself only while it has the focus: with the focus in the instance list the setup
// did nothing, and with it in the view the list was written and opened twice.
TEST_F(frame_commands_test, the_views_commands_in_the_menus_run_once_wherever_the_focus_is)
{
    // Each command in the menus must run exactly once, with the view focused and with the instance
    // list focused.
    SEDQ_FRAME_WND* frame = open_frame(write_document({instance_spec("alpha", 2, 1, {}, false, false, 0)}));
    frame->get_layout_widget()->get_data_setup_tab_widget(-1)->setCurrentIndex(0);
    SEDQ_VIEW* view = frame->get_layout_widget()->get_view();
    QWidget* instances = frame->get_layout_widget()->get_instance_widget()->get_tree();
    // Counts open dialogs whose title begins with "Mnemonic Table Setup". rfind with position 0 is
    // a prefix test.
    const auto setup_dialogs = [] {
        const std::vector<std::string> titles = standin::qui::unanswered_dialogs();
        return std::count_if(titles.begin(), titles.end(),
                             [](const std::string& title) { return title.rfind("Mnemonic Table Setup", 0) == 0; });
    };
    struct row
    {
        const char* name;
        int id;
        QMenu* menu;
        // runs returns a count that grows by one each time the command runs: setup dialogs shown,
        // or files opened.
        std::function<size_t()> runs;
    };
    const row rows[] = {
        {"Mnemonic Table Setup", AFCQ_SEDQ_MNEMONIC_TABLE_SETUP_ACTION, frame->get_menu_record()->edit_menu,
         [&] { return size_t(setup_dialogs()); }},
        {"Create List File", AFCQ_SEDQ_CREATE_LIST_FILE_ACTION, frame->get_menu_record()->file_menu,
         [] { return standin::qui::opened_files().size(); }},
    };
    for (const row& r : rows)
        for (QWidget* focus : {static_cast<QWidget*>(view), instances})
        {
            SCOPED_TRACE(std::string(r.name) + (focus == view ? ", the view focused" : ", the instance list focused"));
            QApplication::setActiveWindow(frame->window()); // a dialog shown before took it
            // The mouse focus reason matches a click, and settle lets the view connect or
            // disconnect.
            focus->setFocus(Qt::MouseFocusReason);
            settle();
            // The view is connected only while it has the focus, so each case starts from a known
            // state.
            ASSERT_EQ(view->is_connected(), focus == view);
            emit r.menu->aboutToShow();
            ASSERT_TRUE(action(frame, r.id)->isEnabled());
            const size_t before = r.runs();
            action(frame, r.id)->trigger();
            settle();
            // Exactly one more run, neither none nor two.
            EXPECT_EQ(r.runs(), before + 1);
        }
}

// The toolbar's Find did nothing while the node view or the canvas had the focus: the window left
// it to their own connections, which hear the Edit menu's Find, not the toolbar's.
TEST_F(frame_commands_test, find_opens_one_dialog_from_the_toolbar_or_the_menu_wherever_the_focus_is)
{
    // Find must open exactly one dialog from the toolbar or the Edit menu, wherever the focus is.
    SEDQ_FRAME_WND* frame = open_frame(write_document({instance_spec("alpha", 2, 2, {1})}));
    SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
    QTabWidget* pages = layout->get_data_setup_tab_widget(-1);
    ASSERT_GE(pages->count(), 3);
    // Counts Find dialogs, whose title is "Find" or begins with "Find" and a newline.
    const auto find_dialogs = [] {
        const std::vector<std::string> titles = standin::qui::unanswered_dialogs();
        return std::count_if(titles.begin(), titles.end(),
                             [](const std::string& title) { return title.rfind("Find\n", 0) == 0 || title == "Find"; });
    };
    QWidget* view = layout->get_view();
    QWidget* instances = layout->get_instance_widget()->get_tree();
    QWidget* canvas = layout->get_object_widget();
    struct row
    {
        const char* name;
        int page; // 1 setup, 2 the advanced level
        QWidget* focus;
        int id;
    };
    // Each row pairs the toolbar's or the Edit menu's Find with a focus that can be taken on its
    // page.
    const row rows[] = {
        {"toolbar, the view focused", 1, view, AFCQ_SEDQ_TOOLBAR_FIND_ACTION},
        {"toolbar, the instance list focused", 1, instances, AFCQ_SEDQ_TOOLBAR_FIND_ACTION},
        {"toolbar, the canvas focused", 2, canvas, AFCQ_SEDQ_TOOLBAR_FIND_ACTION},
        {"Edit menu, the view focused", 1, view, AFCQ_EDIT_FIND_ACTION},
        {"Edit menu, the canvas focused", 2, canvas, AFCQ_EDIT_FIND_ACTION},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        pages->setCurrentIndex(r.page);
        settle();
        QApplication::setActiveWindow(frame->window()); // a dialog shown before took it
        r.focus->setFocus(Qt::MouseFocusReason);
        settle();
        // If the focus is not really there, the row would test nothing.
        ASSERT_TRUE(r.focus->hasFocus());
        emit frame->get_menu_record()->edit_menu->aboutToShow();
        ASSERT_TRUE(action(frame, r.id)->isEnabled());
        const auto before = find_dialogs();
        action(frame, r.id)->trigger();
        settle();
        // Exactly one new Find dialog.
        EXPECT_EQ(find_dialogs(), before + 1);
    }
}

TEST_F(frame_commands_test, edit_and_view_menus_follow_the_document_and_the_page)
{
    // A window with no document has every listed edit action and the plugin menu disabled.
    SEDQ_FRAME_WND* empty = make_frame();
    emit empty->get_menu_record()->edit_menu->aboutToShow();
    for (int id : {AFCQ_EDIT_UNDO_ACTION, AFCQ_EDIT_REDO_ACTION, AFCQ_SEDQ_MNEMONIC_TABLE_SETUP_ACTION,
                   AFCQ_SEDQ_SAVE_TO_LOG_ACTION, AFCQ_SEDQ_LOGGING_ACTION, AFCQ_SEDQ_INSERT_NODES_ACTION,
                   AFCQ_SEDQ_ADD_STATE_MACHINE_ACTION, AFCQ_SEDQ_RECREATE_MNEMONICS_ACTION})
        EXPECT_FALSE(action(empty, id)->isEnabled()) << id;
    EXPECT_FALSE(empty->get_plugin_menu()->isEnabled());

    SEDQ_FRAME_WND* frame = open_frame(write_document({instance_spec("alpha", 2, 2, {1})}, "view.vtl"));
    QTabWidget* pages = frame->get_layout_widget()->get_data_setup_tab_widget(-1);
    // The view actions are switched on first, so the check shows that the menu update turns them
    // off on the setup page.
    for (int id : {AFCQ_SEDQ_FIT_IN_WINDOW_ACTION, AFCQ_SEDQ_ZOOM_IN_ACTION, AFCQ_SEDQ_ZOOM_OUT_ACTION,
                   AFCQ_SEDQ_CENTER_ON_TRIGGER_ACTION})
        action(frame, id)->setEnabled(true);
    pages->setCurrentIndex(1);
    emit frame->get_menu_record()->view_menu->aboutToShow();
    for (int id : {AFCQ_SEDQ_FIT_IN_WINDOW_ACTION, AFCQ_SEDQ_ZOOM_IN_ACTION, AFCQ_SEDQ_ZOOM_OUT_ACTION,
                   AFCQ_SEDQ_CENTER_ON_TRIGGER_ACTION})
        EXPECT_FALSE(action(frame, id)->isEnabled()) << "setup page, " << id;
    // The advanced page offers no mnemonic table setup, but Save to Log stays enabled.
    pages->setCurrentIndex(2);
    emit frame->get_menu_record()->edit_menu->aboutToShow();
    EXPECT_FALSE(action(frame, AFCQ_SEDQ_MNEMONIC_TABLE_SETUP_ACTION)->isEnabled())
        << "no mnemonic tables on an advanced page";
    EXPECT_TRUE(action(frame, AFCQ_SEDQ_SAVE_TO_LOG_ACTION)->isEnabled());
}

TEST_F(frame_commands_test, host_notifications_refresh_the_panes_with_their_hints)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    SEDQ_TX_MANAGER* tx = frame->get_tx_manager();
    // Records every updated(QObject*, int) emitted by the tx manager, so the last hint can be
    // read.
    QSignalSpy spy(tx, SIGNAL(updated(QObject*, int)));
    // The current setting is kept so that the test can flip it and check the static follows.
    const bool shown = SEDQ_TX_MANAGER::m_cfg_show_time_bars;
    // Overrides the show-time-bars setting. The prdq notification must read it again into the
    // static.
    standin::cfgq::set(32, CFGQ_SEDQ_SHOW_TIME_BARS_STR, !shown);
    EXPECT_TRUE(frame->ntfq_msg_prdq_updated(0, false));
    EXPECT_EQ(SEDQ_TX_MANAGER::m_cfg_show_time_bars, !shown) << "the settings are read again";
    // Each notification sends its own hint, which is compared as given.
    EXPECT_EQ(last_hint(spy), 0x20000039);
    EXPECT_TRUE(frame->ntfq_msg_post_notify_flow_finish(0, false));
    EXPECT_EQ(last_hint(spy), 0x20000031);
    // The override is removed and the notification sent again, so the static is read back without
    // it for later tests.
    standin::cfgq::clear(32, CFGQ_SEDQ_SHOW_TIME_BARS_STR);
    frame->ntfq_msg_prdq_updated(0, false);
}
