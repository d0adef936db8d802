// Tables copied from another analyzer file: the source chosen through the setup dialog and the
// browse field, the two lists, the overwrite question per name, and what the document keeps.
#include "view/sedq_modal_step.h"
#include "view/sedq_view_test_support.h"

#include "support/special_files.h"

#include "host/sdr/sdr_file_limits.h"
#include "host/standin/afcq_control.h"
#include "host/standin/sdr_file_control.h"
#include "host/standin/msg_control.h"
#include "sedq/plugins/sedq_mnemonic_dlg.h"
#include "sedq/plugins/sedq_mnemonic_import_dlg.h"
#include "sedq/plugins/sedq_mnemonic_new_table_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include "sedq/model/sedq_repository.h"

#include <unistd.h>

namespace
{
// Answers queued with standin::msg::push_answer for the overwrite question. In these tests
// ANSWER_OK makes the import replace the document's table, and ANSWER_CANCEL keeps it.
constexpr int ANSWER_OK = 1;
constexpr int ANSWER_CANCEL = 2;

// Display texts of column 0, in list order, so that lists can be compared as QStringLists.
QStringList texts_of(const QListView* list)
{
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}
} // namespace

// SetUp writes a source file into a temporary folder of its own, away from the fixture's working
// folder m_dir, and opens a separate document. Each test then imports from that file, either
// directly or through the setup dialog's Import button.
class mnemonic_import_test : public view_test
{
protected:
    // The document has "shared" (A 0) and "mine"; the source file, in a folder of its own, has
    // "shared" (B 11), "extra" (C 1) and "unsized" of width 0.
    void SetUp() override
    {
        view_test::SetUp();
        ASSERT_TRUE(m_other.isValid());
        m_source = m_other.filePath(QStringLiteral("source.vtl"));
        // "shared" exists in both files with different widths and symbols (width 2 and B here,
        // width 1 and A in the document), so an overwrite shows in the width as well as the first
        // symbol.
        auto source = standin::sdr::make_session(m_source.toStdString());
        source->get_mnemonics()->create_table("shared", 2)->add_entry("B", "11");
        source->get_mnemonics()->create_table("extra", 1)->add_entry("C", "1");
        // A table of width 0 checks that a zero width survives import, undo and a save.
        source->get_mnemonics()->create_table("unsized", 0);
        std::string error;
        // The file must exist before any test browses to it; on failure, the writer's error text
        // is printed.
        ASSERT_TRUE(sdr_write_session_file(*source, m_source.toStdString(), &error)) << error;
        open(write_document([](SDR_DATA_SESSION& s) {
            s.get_mnemonics()->create_table("shared", 1)->add_entry("A", "0");
            s.get_mnemonics()->create_table("mine", 1);
        }));
    }

    SDR_DATA_SESSION* document() { return SEDQ_REPOSITORY::session(tx())->get_data_session(); }
    SDR_DATA_MNEMONICS* tables() { return document()->get_mnemonics(); }

    // Builds the import dialog straight on the document and a path, skipping the setup dialog and
    // the file chooser, then shows it and drains events.
    std::unique_ptr<SEDQ_MNEMONIC_IMPORT_DLG> import_from(const QString& path)
    {
        auto dialog = std::make_unique<SEDQ_MNEMONIC_IMPORT_DLG>(document(), path, view(), tx());
        dialog->show();
        settle();
        return dialog;
    }

    // Each name must match exactly one row of the available list. That row alone is selected
    // before the select button is pressed. A repeated name presses the button again for the same
    // row, which lets a test check that the selected list keeps each name once.
    static void choose(SEDQ_MNEMONIC_IMPORT_DLG* dialog, const QStringList& names)
    {
        for (const QString& name : names)
        {
            QListView* list = dialog->get_available_list();
            const QModelIndexList found =
                list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << name.toStdString();
            list->selectionModel()->select(found[0], QItemSelectionModel::ClearAndSelect);
            QTest::mouseClick(dialog->get_select_button(), Qt::LeftButton);
        }
    }

    static void press_ok(SEDQ_MNEMONIC_IMPORT_DLG* dialog)
    {
        QTest::mouseClick(dialog->get_button_box()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    // Symbol of the table's first entry, or an empty string when the table is missing or has no
    // entries, so "A", "B" and "" can be told apart.
    QString first_symbol(const char* table)
    {
        const SDR_DATA_MNEMONICS_TABLE* found = tables()->find_table(table);
        return found != nullptr && found->get_num_entries() > 0 ? QString::fromUtf8(found->get_first_symbol(0))
                                                                : QString();
    }

    // A separate temporary folder for the source and the special files, away from the folder the
    // document is saved in.
    QTemporaryDir m_other;
    QString m_source;
};

TEST_F(mnemonic_import_test, the_setup_dialog_imports_from_a_file_outside_the_working_folder)
{
    // Queues the file chooser's answer, so that the setup dialog's Import button gets the source
    // path without any real dialog.
    standin::afcq::push_file_dialog_result(true, m_source);
    on_next_modal<SEDQ_MNEMONIC_IMPORT_DLG>([](SEDQ_MNEMONIC_IMPORT_DLG* dialog) {
        ASSERT_NE(dialog, nullptr);
        // The browse field shows only the file name, even though the file lies outside the working
        // folder.
        EXPECT_EQ(dialog->get_browse()->get_line_edit()->text(), QStringLiteral("source.vtl"));
        EXPECT_TRUE(dialog->get_browse()->get_line_edit()->isReadOnly());
        EXPECT_EQ(texts_of(dialog->get_available_list()), QStringList({"shared", "extra", "unsized"}));
        // "extra" is chosen twice; the selected list must still hold it once.
        choose(dialog, {"extra", "unsized", "extra"});
        EXPECT_EQ(texts_of(dialog->get_selected_list()), QStringList({"extra", "unsized"})) << "one entry a name";
        press_ok(dialog);
    });
    auto setup = std::make_unique<SEDQ_MNEMONIC_DLG>(view(), frame());
    setup->show();
    QTest::mouseClick(setup->get_import_button(), Qt::LeftButton);
    // Four tables: the document's shared and mine, then extra and unsized. The setup dialog
    // reloads its working copy after the import.
    EXPECT_EQ(setup->get_table_combo()->count(), 4) << "the working copy is loaded again";
    EXPECT_EQ(first_symbol("extra"), QStringLiteral("C"));
    ASSERT_NE(tables()->find_table("unsized"), nullptr);
    EXPECT_EQ(tables()->find_table("unsized")->get_width(), 0);
    // Neither chosen name exists in the document, so no overwrite question may be shown.
    EXPECT_TRUE(standin::msg::shown().empty()) << "no name was taken: no question";
    // A single undo must remove both imported tables, then redo brings them back before the save.
    tx()->on_edit_undo();
    EXPECT_EQ(tables()->find_table("extra"), nullptr) << "the import is one edit";
    EXPECT_EQ(tables()->find_table("unsized"), nullptr);
    tx()->on_edit_redo();
    const QString saved = m_dir.filePath(QStringLiteral("saved.vtl"));
    ASSERT_TRUE(frame()->save_file(saved));
    std::string error;
    // The saved file is read back on its own, without the open document, so the check rests only
    // on what was written.
    const std::unique_ptr<SDR_DATA_SESSION> reread = sdr_read_session_file(saved.toStdString(), &error);
    ASSERT_NE(reread, nullptr) << "imported tables survive save and reopen: " << error;
    ASSERT_NE(reread->get_mnemonics()->find_table("extra"), nullptr);
    EXPECT_STREQ(reread->get_mnemonics()->find_table("extra")->get_first_symbol("1"), "C");
    ASSERT_NE(reread->get_mnemonics()->find_table("unsized"), nullptr);
    EXPECT_EQ(reread->get_mnemonics()->find_table("unsized")->get_width(), 0);
}

TEST_F(mnemonic_import_test, the_overwrite_question_is_asked_for_each_existing_name)
{
    // The first pass copies "extra", so the second asks for both names.
    const struct
    {
        const char* name;
        int answer;
        size_t questions;
        const char* shared_symbol;
        int shared_width;
    } rows[] = {{"cancel keeps the document's table", ANSWER_CANCEL, 1, "A", 1},
                {"ok overwrites it, width and all", ANSWER_OK, 2, "B", 2}};
    for (const auto& row : rows)
    {
        standin::msg::reset();
        // One answer is queued for each question expected, so an extra or missing question shows
        // up in the count check.
        for (size_t i = 0; i < row.questions; ++i)
            standin::msg::push_answer(row.answer);
        auto dialog = import_from(m_source);
        choose(dialog.get(), {"shared", "extra"});
        press_ok(dialog.get());
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << row.name;
        ASSERT_EQ(standin::msg::shown().size(), row.questions) << row.name;
        // The first question is always about "shared", the first name chosen.
        EXPECT_EQ(standin::msg::shown()[0].text, "Mnemonic table \"shared\" already exists. Do you want to overwrite it?");
        EXPECT_EQ(first_symbol("shared"), QLatin1String(row.shared_symbol)) << row.name;
        // On OK, the document's table takes the source's width of 2 as well as its entries.
        EXPECT_EQ(tables()->find_table("shared")->get_width(), row.shared_width) << row.name;
        EXPECT_EQ(first_symbol("extra"), QStringLiteral("C")) << row.name << ": the next name goes on";
    }
}

// The setup dialog's copy after an import through it: new tables at the end of the list, a
// replaced one in its place showing what was imported, an entry added before the import kept.
// The copy is modified only where it differs from the document, which puts a replaced table at
// its end; unmodified, it is the document's tables and OK writes nothing (no step of its own).
TEST_F(mnemonic_import_test, the_setup_dialog_takes_in_the_imported_tables)
{
    // Document tables in their stored order, converted by loaded_form into the form the setup
    // dialog holds, so they can be compared with get_sets().to_contents().
    const auto document_tables = [this] {
        QVector<SDR_DATA_MNEMONICS_TABLE_CONTENT> contents;
        for (int i = 0; i < tables()->get_num_tables(); ++i)
            contents.append(tables()->get_table(i)->get_content());
        return SEDQ_MNEMONIC_SETS::loaded_form(contents);
    };
    // The number of undo steps in the data instance, used to tell whether OK added a step of its
    // own.
    const auto steps = [this] { return SEDQ_REPOSITORY::instance(tx())->get_data_instance()->history().step_count(); };
    // The rows run in order on the same document, each starting from what the last one left. Row 1
    // imports extra, row 2 adds M to mine and imports unsized, and row 3 replaces shared and
    // extra, answering OK twice.
    const struct
    {
        const char* name;
        const char* added_to_mine; // an entry's symbol, added before the import
        QStringList chosen;
        int answers;
        QStringList listed;
        const char* shown_symbol;
        bool modified;
        int entries_of_mine;
        bool ok_makes_a_step; // a copy that differs only in order writes no table anew
    } rows[] = {
        {"new tables only", nullptr, {"extra"}, 0, {"shared", "mine", "extra"}, "A", false, 0, false},
        {"a new table after an entry added", "M", {"unsized"}, 0, {"shared", "mine", "extra", "unsized"}, "A", true, 1,
         true},
        {"a table replaced and one again", nullptr, {"shared", "extra"}, 2, {"shared", "mine", "extra", "unsized"}, "B",
         true, 1, false},
    };
    for (const auto& row : rows)
    {
        standin::msg::reset();
        for (int i = 0; i < row.answers; ++i)
            standin::msg::push_answer(ANSWER_OK);
        auto setup = std::make_unique<SEDQ_MNEMONIC_DLG>(view(), frame());
        setup->show();
        // added is empty when the row has no symbol, and it is only used when added_to_mine is
        // set.
        const QString one = QStringLiteral("1"), added = QString::fromLatin1(row.added_to_mine);
        if (row.added_to_mine != nullptr)
        {
            // The entry is added to the dialog's copy of "mine" before the import, to check that
            // the reload after the import does not lose it.
            ASSERT_TRUE(setup->add_entry(setup->get_sets().find(QStringLiteral("mine")), &one, &added, 1)) << row.name;
        }
        standin::afcq::push_file_dialog_result(true, m_source);
        on_next_modal<SEDQ_MNEMONIC_IMPORT_DLG>([&row](SEDQ_MNEMONIC_IMPORT_DLG* dialog) {
            ASSERT_NE(dialog, nullptr);
            choose(dialog, row.chosen);
            press_ok(dialog);
        });
        QTest::mouseClick(setup->get_import_button(), Qt::LeftButton);
        QStringList listed;
        for (int i = 0; i < setup->get_table_combo()->count(); ++i)
            listed << setup->get_table_combo()->itemText(i);
        EXPECT_EQ(listed, row.listed) << row.name;
        // Every row expects "shared" as the current table; its first symbol changes from A to B
        // only in the row that replaces it.
        const mySET* shown = setup->get_current_set();
        ASSERT_NE(shown, nullptr) << row.name;
        EXPECT_EQ(shown->name, QStringLiteral("shared")) << row.name;
        ASSERT_NE(shown->head, nullptr) << row.name;
        EXPECT_EQ(shown->head->symbol, QLatin1String(row.shown_symbol)) << row.name;
        EXPECT_EQ(setup->is_modified(), row.modified) << row.name;
        // The copy counts as modified exactly when its contents differ from the document's.
        EXPECT_EQ(setup->get_sets().to_contents() == document_tables(), !row.modified) << row.name;
        const mySET* mine = setup->get_sets().find(QStringLiteral("mine"));
        ASSERT_NE(mine, nullptr) << row.name;
        EXPECT_EQ(mine->count, row.entries_of_mine) << row.name << ": the edit is kept";
        const int before_ok = steps();
        // A snapshot of the document's change counter: OK must move it only when the copy was
        // modified.
        const unsigned long long changes = tables()->get_change_count();
        QTest::mouseClick(setup->get_button_box()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(tables()->get_change_count() != changes, row.modified) << row.name << ": OK writes a modified copy";
        EXPECT_EQ(steps(), before_ok + (row.ok_makes_a_step ? 1 : 0)) << row.name;
        // Whatever OK did, the copy and the document must match afterwards, which is the starting
        // point of the next row.
        EXPECT_EQ(setup->get_sets().to_contents(), document_tables()) << row.name;
    }
}

// "<" takes back the chosen names wherever they stand in the list, one or several, together or
// apart, picked in any order; ">>" then adds what is missing after what stayed.
TEST_F(mnemonic_import_test, names_taken_back_leave_the_others_in_order)
{
    // picked holds row indices into the selected list after select-all, which holds shared, extra,
    // unsized. For example, {2, 0} takes back unsized and then shared, which leaves extra.
    const struct
    {
        const char* what;
        std::vector<int> picked;
        QStringList left;
    } rows[] = {
        {"none", {}, {"shared", "extra", "unsized"}},
        {"the middle one", {1}, {"shared", "unsized"}},
        {"first and last, the last picked first", {2, 0}, {"extra"}},
        {"a run of two", {1, 2}, {"shared"}},
        {"all three", {0, 2, 1}, {}},
    };
    for (const auto& row : rows)
    {
        auto dialog = import_from(m_source);
        QTest::mouseClick(dialog->get_select_all_button(), Qt::LeftButton);
        QListView* selected = dialog->get_selected_list();
        // Whatever selection select-all left is cleared, so only the picked rows are taken back.
        selected->clearSelection();
        for (int picked : row.picked)
            selected->selectionModel()->select(selected->model()->index(picked, 0), QItemSelectionModel::Select);
        QTest::mouseClick(dialog->get_unselect_button(), Qt::LeftButton);
        EXPECT_EQ(texts_of(selected), row.left) << row.what;
        QTest::mouseClick(dialog->get_select_all_button(), Qt::LeftButton);
        // The expected list after ">>" is what stayed, then each missing name in source order. For
        // example, with {1} picked it is shared, unsized, extra.
        QStringList again = row.left;
        for (const char* name : {"shared", "extra", "unsized"})
            if (!again.contains(name))
                again << name;
        EXPECT_EQ(texts_of(selected), again) << row.what << ": each name once, the missing ones after";
        QTest::mouseClick(dialog->get_unselect_all_button(), Qt::LeftButton);
        EXPECT_TRUE(texts_of(selected).isEmpty()) << row.what;
        // Taking names back never changes the list of available tables.
        EXPECT_EQ(texts_of(dialog->get_available_list()), QStringList({"shared", "extra", "unsized"})) << row.what;
    }
}

TEST_F(mnemonic_import_test, importing_from_the_documents_own_file_overwrites_nothing)
{
    // The path under which the document itself was saved.
    const QString own = QString::fromStdString(document()->m_name);
    auto dialog = import_from(own);
    // With its own file as source, the dialog reads the open document instead of loading the file
    // a second time.
    EXPECT_EQ(dialog->get_source(), document());
    QTest::mouseClick(dialog->get_select_all_button(), Qt::LeftButton);
    press_ok(dialog.get());
    // Both of the document's names exist already, so each gets the question. The checks that
    // follow show that nothing was replaced and no undo step was made.
    EXPECT_EQ(standin::msg::shown().size(), 2u) << "asked for each name";
    EXPECT_EQ(first_symbol("shared"), QStringLiteral("A"));
    EXPECT_FALSE(tx()->get_tx_instance()->is_undo_available());
    // Browsing away from the document's own file must not close the document.
    standin::afcq::push_file_dialog_result(true, m_source);
    // Browsing to another file replaces the dialog's source; the document still has its data
    // session and its tables afterwards.
    QTest::mouseClick(dialog->get_browse()->get_browse_button(), Qt::LeftButton);
    EXPECT_EQ(texts_of(dialog->get_available_list()), QStringList({"shared", "extra", "unsized"}));
    ASSERT_NE(tx()->get_tx_session()->get_data_session(), nullptr);
    EXPECT_NE(tables()->find_table("mine"), nullptr) << "the document is still usable";
}

TEST_F(mnemonic_import_test, a_missing_or_foreign_file_is_reported_and_ok_without_selection_rejects)
{
    auto dialog = import_from(m_source);
    QLineEdit* field = dialog->get_browse()->get_line_edit();
    const QString missing = m_other.filePath(QStringLiteral("gone.vtl"));
    standin::afcq::push_file_dialog_result(true, missing);
    QTest::mouseClick(dialog->get_browse()->get_browse_button(), Qt::LeftButton);
    ASSERT_EQ(standin::msg::shown().size(), 1u);
    // A missing file is reported with the full path, while an invalid one below is reported with
    // the file name only.
    EXPECT_EQ(standin::msg::shown()[0].text, "Cannot find Vantrel File \"" + missing.toStdString() + "\"");
    // After a missing file, the field goes back to the previous name and the loaded source and its
    // lists are kept.
    EXPECT_EQ(field->text(), QStringLiteral("source.vtl")) << "the field is restored";
    EXPECT_EQ(dialog->get_available_list()->model()->rowCount(), 3) << "the source stays";
    // Choosing "extra" here checks that the invalid file below clears the selected list too.
    choose(dialog.get(), {"extra"});
    const QString junk = m_other.filePath(QStringLiteral("junk.vtl"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an analyzer file");
    file.close();
    standin::afcq::push_file_dialog_result(true, junk);
    QTest::mouseClick(dialog->get_browse()->get_browse_button(), Qt::LeftButton);
    ASSERT_EQ(standin::msg::shown().size(), 2u);
    EXPECT_EQ(standin::msg::shown()[1].text, "Invalid Vantrel File \"junk.vtl\"");
    // An invalid file empties the field and both lists, so the dialog is left with no source.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(dialog->get_available_list()->model()->rowCount() + dialog->get_selected_list()->model()->rowCount(), 0);
    // OK with nothing selected rejects, and "extra", chosen from the dropped source, is not
    // imported.
    press_ok(dialog.get());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(tables()->find_table("extra"), nullptr);
}

// A file chosen through Import Table... that is no analyzer file to read is reported with the
// reason below the message (a FIFO is never opened, so the window never waits on it), the
// import dialog holds nothing, the setup dialog keeps the reason and the document is unchanged.
TEST_F(mnemonic_import_test, a_file_that_cannot_be_read_is_reported_with_the_reason)
{
    struct ROW
    {
        std::string label;
        QString path;
        std::string message;
        std::string reason;
    };
    const QString missing = m_other.filePath(QStringLiteral("gone.vtl"));
    const QString folder = m_other.filePath(QStringLiteral("folder.vtl"));
    ASSERT_TRUE(QDir(m_other.path()).mkdir(QStringLiteral("folder.vtl")));
    std::vector<ROW> rows = {
        {"missing", missing, "Cannot find Vantrel File \"gone.vtl\"", "the file does not exist"},
        {"a folder", folder, "Invalid Vantrel File \"folder.vtl\"", "a folder, not a file"}};
    // Each special file comes with its own label, path and the reason expected below the message;
    // it is reported by file name as an invalid file.
    for (const sedq_special_file& special : sedq_make_special_files(m_other.path()))
        rows.push_back({special.label, special.path,
                        "Invalid Vantrel File \"" + QFileInfo(special.path).fileName().toStdString() + "\"",
                        special.reason});
    // The unreadable case relies on file permissions, and root can read the file anyway, so the
    // row is added only for other users.
    if (::geteuid() != 0) // root reads any file
    {
        const QString locked = m_other.filePath(QStringLiteral("locked.vtl"));
        ASSERT_TRUE(QFile::copy(m_source, locked));
        // Write permission for the owner only: the file exists but cannot be read.
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        rows.push_back({"unreadable", locked, "Invalid Vantrel File \"locked.vtl\"", "the file cannot be read"});
    }
    // One setup dialog serves every row, and the messages are reset per row, so each row must show
    // exactly its own message.
    auto setup = std::make_unique<SEDQ_MNEMONIC_DLG>(view(), frame());
    setup->show();
    for (const ROW& row : rows)
    {
        SCOPED_TRACE(row.label);
        standin::msg::reset();
        standin::afcq::push_file_dialog_result(true, row.path);
        // The import dialog must open with no tables listed; pressing OK closes it without
        // importing anything.
        on_next_modal<SEDQ_MNEMONIC_IMPORT_DLG>([](SEDQ_MNEMONIC_IMPORT_DLG* dialog) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->get_available_list()->model()->rowCount(), 0);
            press_ok(dialog);
        });
        QTest::mouseClick(setup->get_import_button(), Qt::LeftButton);
        ASSERT_EQ(standin::msg::shown().size(), 1u);
        EXPECT_EQ(standin::msg::shown()[0].text, row.message);
        // The reason is the message's only child, and it holds the row's reason as text.
        ASSERT_EQ(standin::msg::shown()[0].children.size(), 1u) << "the reason goes with the message";
        EXPECT_NE(standin::msg::shown()[0].children[0].text.find(row.reason), std::string::npos)
            << standin::msg::shown()[0].children[0].text;
        // The setup dialog keeps the reason after the import dialog has closed.
        EXPECT_NE(setup->get_import_problem().find(row.reason), std::string::npos) << setup->get_import_problem();
        // The fixture's two tables, shared and mine, remain in every row.
        EXPECT_EQ(tables()->get_num_tables(), 2);
    }
}

// An import the document cannot hold whole is refused whole: the message says the change is
// not made, and nothing of it is kept. One that fits exactly is made without a word.
TEST_F(mnemonic_import_test, an_import_past_the_table_limit_keeps_nothing)
{
    const struct
    {
        const char* name;
        long long limit;
        int tables_after;
        const char* refusal;
    } rows[] = {
        {"one table too many", 3, 2,
         "The change is not made: the document would hold more than 3 mnemonic tables, the most an analyzer file "
         "may hold."},
        {"exactly the limit", 4, 4, nullptr},
    };
    for (const auto& row : rows)
    {
        standin::msg::reset();
        // Lowers the table limit used for analyzer files to this row's value.
        standin::sdr_file::lower_limit(int(SDR_FILE_ELEMENT::TABLE), row.limit);
        auto dialog = import_from(m_source);
        choose(dialog.get(), {"extra", "unsized"});
        press_ok(dialog.get());
        EXPECT_EQ(tables()->get_num_tables(), row.tables_after) << row.name;
        // Only an import that fits is accepted and closes the dialog.
        EXPECT_EQ(dialog->result() == QDialog::Accepted && !dialog->isVisible(), row.refusal == nullptr) << row.name;
        if (row.refusal == nullptr)
        {
            EXPECT_TRUE(standin::msg::shown().empty()) << row.name;
            continue;
        }
        ASSERT_EQ(standin::msg::shown().size(), 1u) << row.name;
        EXPECT_EQ(standin::msg::shown()[0].text, row.refusal) << row.name;
        // A refused import leaves the dialog open, so that fewer tables can be chosen.
        EXPECT_TRUE(dialog->isVisible()) << row.name << ": open, for fewer tables to be chosen";
        EXPECT_FALSE(tx()->get_tx_instance()->is_undo_available()) << row.name << ": no edit was made";
    }
}

// Tables added in the setup dialog and not saved yet survive an import; one the import would
// replace is replaced only after the overwrite question, and OK then writes them all.
class mnemonic_import_after_edits_test : public mnemonic_import_test, public testing::WithParamInterface<int>
{
};

TEST_P(mnemonic_import_after_edits_test, keeps_the_tables_added_before_it_in_the_same_dialog)
{
    const int answer = GetParam();
    // Rewrites the source file so that its "added : width = 1" has the full name a table added in
    // the dialog gets, while extra stays new to the document.
    auto source = standin::sdr::make_session(m_source.toStdString());
    source->get_mnemonics()->create_table("extra", 1)->add_entry("C", "1");
    source->get_mnemonics()->create_table("added : width = 1", 1)->add_entry("D", "0");
    std::string error;
    ASSERT_TRUE(sdr_write_session_file(*source, m_source.toStdString(), &error)) << error;
    auto setup = std::make_unique<SEDQ_MNEMONIC_DLG>(view(), frame());
    setup->show();
    // Add Table turns "kept" and "added" with width 1 into "kept : width = 1" and "added : width =
    // 1". Both live only in the dialog's copy, not in the document.
    for (const char* name : {"kept", "added"})
    {
        on_next_modal<SEDQ_MNEMONIC_NEW_TABLE_DLG>([name](SEDQ_MNEMONIC_NEW_TABLE_DLG* dialog) {
            ASSERT_NE(dialog, nullptr);
            dialog->get_name_edit()->setText(QString::fromLatin1(name));
            dialog->get_width_edit()->setText(QStringLiteral("1"));
        });
        QTest::mouseClick(setup->get_add_table_button(), Qt::LeftButton);
    }
    standin::msg::reset();
    // A single answer for the single question expected, the one about the table added in the
    // dialog.
    standin::msg::push_answer(answer);
    standin::afcq::push_file_dialog_result(true, m_source);
    on_next_modal<SEDQ_MNEMONIC_IMPORT_DLG>([](SEDQ_MNEMONIC_IMPORT_DLG* dialog) {
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->get_select_all_button(), Qt::LeftButton);
        press_ok(dialog);
    });
    QTest::mouseClick(setup->get_import_button(), Qt::LeftButton);
    // Only the table added in the dialog collides; extra is new and is copied without a question.
    ASSERT_EQ(standin::msg::shown().size(), 1u);
    EXPECT_EQ(standin::msg::shown()[0].text,
              "Mnemonic table \"added : width = 1\" already exists. Do you want to overwrite it?");
    QStringList shown;
    for (int i = 0; i < setup->get_table_combo()->count(); ++i)
        shown << setup->get_table_combo()->itemText(i);
    // The document's tables come first, then the two added in the dialog in their place, then the
    // new extra at the end.
    EXPECT_EQ(shown, QStringList({"shared", "mine", "kept : width = 1", "added : width = 1", "extra"}));
    QTest::mouseClick(setup->get_button_box()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_NE(tables()->find_table("kept : width = 1"), nullptr);
    ASSERT_NE(tables()->find_table("added : width = 1"), nullptr);
    // With OK, the imported D replaces the empty table added in the dialog; with Cancel, the empty
    // one is written and has no first symbol.
    EXPECT_EQ(first_symbol("added : width = 1"), answer == ANSWER_OK ? QStringLiteral("D") : QString());
    EXPECT_EQ(first_symbol("extra"), QStringLiteral("C"));
}

// The suite runs once with each answer, and the generator turns the answer into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(answers, mnemonic_import_after_edits_test, testing::Values(ANSWER_CANCEL, ANSWER_OK),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == ANSWER_OK ? "ok_replaces_the_added_table"
                                                                        : "cancel_keeps_the_added_table");
                         });
