// The SOF Manager: the table of embedded programming files with a compatibility column per
// instance, attaching, embedding, extracting, renaming and deleting, and the commands the
// selection allows.
#include "jtag_widget_test_support.h"

#include "sedq/frame/sedq_name_delegate.h"

#include <QHeaderView>
#include <QTreeView>
#include "sedq/model/sedq_repository.h"

namespace
{
using jtag_widget_test::jtag_widget_fixture;
using jtag_widget_test::probe;

// Helpers shared by the SOF Manager tests; the table model, headers, names and the attach and
// compile steps come from the JTAG fixture.
class jtag_sof_manager_test : public jtag_widget_fixture
{
protected:
    // Attaches copies of a compiled file under these names.
    void attach_copies(const QStringList& names)
    {
        // Compiled once, so every name gets a byte-identical copy; each copy is its own file on
        // disk, so each attach sees a distinct path and adds its own row.
        const QString compiled = compile_to("compiled.sof");
        for (const QString& name : names)
        {
            QFile::copy(compiled, m_dir.filePath(name));
            attach(m_dir.filePath(name));
        }
    }

    // One text per column of a table row, used to compare a whole row at once.
    QStringList row_texts(int row) const
    {
        QStringList texts;
        for (int column = 0; column < sof_model()->columnCount(); ++column)
            texts << (sof_model()->item(row, column) ? sof_model()->item(row, column)->text() : QString("<none>"));
        return texts;
    }
};

TEST_F(jtag_sof_manager_test, attached_files_are_listed_with_their_compatibility_per_instance)
{
    open_jtag({{"alpha"}, {"beta", true}, {"gamma"}});
    EXPECT_EQ(sof_headers(), QStringList({"Attached SOF Files", "alpha", "beta", "gamma"}))
        << "power-up views get no column";
    attach(compile_to("top.sof"));
    ASSERT_EQ(sof_names(), QStringList{"top.sof"});
    EXPECT_EQ(row_texts(0), QStringList({"top.sof", "compatible", "compatible", "compatible"}));
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_FALSE(sof_model()->item(0, 1)->isEditable());

    // A changed instance no longer matches the file; a file without instance information
    // says nothing.
    tx()->set_instance(0);
    // Only instance 0 ("alpha") changes, its depth going from 128 to 256, so only its cell for the
    // file compiled before the change turns "not compatible".
    tx()->set_sample_depth("256");
    // The same compiled file is embedded straight through the session under a second name, not
    // through attach; the row it adds shows an empty cell for every instance.
    ASSERT_TRUE(SEDQ_REPOSITORY::session(tx())->embed_sof_file(m_dir.filePath("top.sof").toLocal8Bit().constData(), "bare.sof"));
    // The rebuild kind makes the table list the new row and compute every compatibility cell again
    // after the depth change.
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_JTAG));
    refresh();
    EXPECT_EQ(row_texts(0), QStringList({"top.sof", "not compatible", "compatible", "compatible"}));
    EXPECT_EQ(row_texts(1), QStringList({"bare.sof", "", "", ""}));
}

// The instance columns follow every change of the set of instances, each column naming its
// instance and showing that instance's compatibility: an added instance, its Undo and Redo
// (from the Edit menu's commands), and the deletion of the first instance.
TEST_F(jtag_sof_manager_test, the_instance_columns_follow_undo_redo_and_deletion)
{
    open_jtag({{"alpha"}, {"beta"}});
    attach(compile_to("top.sof"));
    select({1});
    // With row 1 selected, the added instance lands at index 2, and its generated name is read
    // back so the expected headers can name it.
    press(ACTION_ADD);
    const QString added = tx()->get_instance_name_text(2);
    struct step
    {
        const char* name;
        int command;
        QStringList headers;
        QStringList cells;
    };
    const QString file = QStringLiteral("Attached SOF Files");
    // The order matters: Undo removes the added instance, Redo brings it back as "not compatible"
    // because the file was compiled before it existed, and Delete then removes "alpha" from the
    // redone set.
    const std::vector<step> steps = {
        {"undo the added instance", AFCQ_EDIT_UNDO_ACTION, {file, "alpha", "beta"}, {"top.sof", "compatible", "compatible"}},
        {"redo it", AFCQ_EDIT_REDO_ACTION, {file, "alpha", "beta", added},
         {"top.sof", "compatible", "compatible", "not compatible"}},
        {"delete the first instance", ACTION_DELETE, {file, "beta", added}, {"top.sof", "compatible", "not compatible"}},
    };
    // Before the loop the added instance is already there, so the starting headers equal those
    // expected after Redo.
    EXPECT_EQ(sof_headers().join(" | "), steps[1].headers.join(" | "));
    for (const step& s : steps)
    {
        SCOPED_TRACE(s.name);
        // Row 0 is selected before each step so Delete removes "alpha"; Undo and Redo get the same
        // selection.
        select({0});
        press(s.command);
        // Joined into one string so a failing step prints a single readable line.
        EXPECT_EQ(sof_headers().join(" | "), s.headers.join(" | "));
        EXPECT_EQ(row_texts(0).join(" | "), s.cells.join(" | "));
    }
}

TEST_F(jtag_sof_manager_test, a_document_without_instances_shows_only_the_file_column)
{
    open_jtag({});
    EXPECT_EQ(sof_headers(), QStringList{"Attached SOF Files"});
}

TEST_F(jtag_sof_manager_test, attaching_a_missing_file_says_so_and_adds_nothing)
{
    open_jtag({{"alpha"}});
    const QString missing = m_dir.filePath("missing.sof");
    // The path has no file behind it, so attaching must report it and add no row.
    attach(missing);
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_EQ(standin::msg::shown().back().text,
              "Cannot attach SRAM Object File \"" + missing.toStdString() +
                  "\" -- file does not exist or cannot be read");
    EXPECT_TRUE(sof_names().isEmpty());
    // Queues a cancelled result for the next file dialog, which on_sof_manager_attach opens.
    standin::afcq::push_file_dialog_result(false);
    const size_t shown = standin::msg::shown().size();
    jtag()->on_sof_manager_attach();
    // The count of shown messages is taken before the call, so any new message shows as a change.
    EXPECT_EQ(standin::msg::shown().size(), shown) << "a cancelled dialog embeds nothing";
    // The dialog offers both SOF and POF filters, each as a described entry followed by its bare
    // pattern.
    EXPECT_EQ(standin::afcq::last_file_dialog().name_filters,
              QStringList({"SRAM Object Files (*.sof)", "*.sof", "Programmer Object File (*.pof)", "*.pof"}));
    EXPECT_EQ(standin::afcq::file_dialog_titles().last(), "Attach SOF File");
}

// The button beside the file field embeds the document's programming file.
TEST_F(jtag_sof_manager_test, the_attach_button_embeds_the_documents_programming_file)
{
    open_jtag({{"alpha"}});
    // The programming file named here is what the attach button embeds; the row is listed under
    // the file's own name, not its full path.
    tx()->set_jtag_chain(compile_to("output.sof"));
    refresh();
    ASSERT_TRUE(jtag()->get_attach_button()->isEnabled());
    jtag()->get_attach_button()->click();
    refresh();
    EXPECT_EQ(sof_names(), QStringList{"output.sof"});
}

TEST_F(jtag_sof_manager_test, an_extracted_file_is_byte_for_byte_the_attached_one)
{
    open_jtag({{"alpha"}});
    const QString original = compile_to("top.sof");
    attach(original);
    select_sof_rows({0});
    const QString extracted = m_dir.filePath("extracted.sof");
    standin::afcq::push_file_dialog_result(true, extracted);
    // The command is triggered through its action here and through the slot after the reopen, so
    // both paths are checked.
    action_of(ACTION_SOF_EXTRACT)->trigger();
    // Guards the comparison below: two empty reads would compare equal without proving anything.
    ASSERT_FALSE(contents(original).isEmpty());
    EXPECT_EQ(contents(extracted), contents(original));
    EXPECT_TRUE(standin::afcq::last_file_dialog().save);
    EXPECT_EQ(standin::afcq::file_dialog_titles().last(), "Extract SOF File");

    // The file survives a save and a reopen of the document.
    ASSERT_TRUE(m_frame->save_file(m_dir.filePath("saved.vtl")));
    // Closing and opening the saved document drops every in-memory copy, so the second extraction
    // must come from the stored document.
    close_frame(m_frame);
    m_frame = open_frame(m_dir.filePath("saved.vtl"));
    select_sof_rows({0});
    standin::afcq::push_file_dialog_result(true, m_dir.filePath("again.sof"));
    jtag()->on_sof_manager_extract();
    EXPECT_EQ(contents(m_dir.filePath("again.sof")), contents(original));
}

TEST_F(jtag_sof_manager_test, an_extraction_that_cannot_write_says_so)
{
    open_jtag({{"alpha"}});
    attach(compile_to("top.sof"));
    select_sof_rows({0});
    // The folder does not exist, so the write fails and the message must be shown.
    standin::afcq::push_file_dialog_result(true, m_dir.filePath("no_such_folder/x.sof"));
    jtag()->on_sof_manager_extract();
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_EQ(standin::msg::shown().back().text,
              "Cannot extract SRAM Object File. Attached SOF in Vantrel File is corrupt, or you do not have "
              "permission to write to SOF.");
}

// The user's edit arrives as a changed item; what the session refuses shows the stored name.
TEST_F(jtag_sof_manager_test, renaming_stores_the_name_and_a_refused_one_shows_the_stored_name)
{
    // The rows run in order: the first rename is stored, and each later one is refused, leaving
    // "renamed.sof" both shown and stored.
    const struct
    {
        const char* name;
        const char* typed;
        const char* shown;
    } rows[] = {{"new name", "renamed.sof", "renamed.sof"},
                {"empty", "", "renamed.sof"},
                {"taken", "b.sof", "renamed.sof"}};
    open_jtag({{"alpha"}});
    attach_copies({"a.sof", "b.sof"});
    select_sof_rows({0});
    action_of(ACTION_SOF_RENAME)->trigger();
    // Renaming must open exactly one line editor in the table's viewport.
    EXPECT_EQ(jtag()->get_sof_table()->viewport()->findChildren<QLineEdit*>().size(), 1) << "editing started";
    for (const auto& row : rows)
    {
        // Setting the item's text raises the same change the delegate makes when the user commits
        // an edit.
        sof_model()->item(0, 0)->setText(row.typed);
        refresh();
        EXPECT_EQ(sof_model()->item(0, 0)->text(), row.shown) << row.name;
        // The session's stored name is checked apart from the shown text, so a refused name that
        // only showed would still fail.
        EXPECT_STREQ(tx()->get_tx_session()->get_embedded_sof_file_name_at(0), "renamed.sof") << row.name;
    }
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

TEST_F(jtag_sof_manager_test, deleting_removes_exactly_the_selected_files_in_any_selection_order)
{
    open_jtag({{"alpha"}});
    attach_copies({"a.sof", "b.sof", "c.sof", "d.sof"});
    // The rows are given out of order; removing them one at a time in that order would shift the
    // later rows, so only "b.sof" (row 1) may remain.
    select_sof_rows({3, 0, 2});
    action_of(ACTION_SOF_DELETE)->trigger();
    refresh();
    EXPECT_EQ(sof_names(), QStringList{"b.sof"});
    EXPECT_EQ(tx()->get_tx_session()->get_embedded_sof_file_count(), 1);
    EXPECT_TRUE(standin::msg::shown().empty()) << "no question is asked";
}

TEST_F(jtag_sof_manager_test, the_selection_decides_the_commands)
{
    struct row
    {
        const char* name;
        bool jtag;
        std::vector<int> selected;
        bool del, rename, extract, program;
    };
    // Program needs both a single selected file and a chain; Rename and Extract need exactly one
    // file; Delete takes any non-empty selection; Attach is always on.
    const row rows[] = {{"nothing", true, {}, false, false, false, false},
                        {"one", true, {1}, true, true, true, true},
                        {"two", true, {0, 1}, true, false, false, false},
                        {"one without a chain", false, {0}, true, true, true, false}};
    for (const row& r : rows)
    {
        // Each row opens a fresh window, with or without the stored cable and device, and attaches
        // two files.
        open_jtag({{"alpha"}}, r.jtag);
        attach_copies({"a.sof", "b.sof"});
        select_sof_rows(r.selected);
        EXPECT_TRUE(action_of(ACTION_SOF_ATTACH)->isEnabled()) << r.name;
        EXPECT_EQ(action_of(ACTION_SOF_DELETE)->isEnabled(), r.del) << r.name;
        EXPECT_EQ(action_of(ACTION_SOF_RENAME)->isEnabled(), r.rename) << r.name;
        EXPECT_EQ(action_of(ACTION_SOF_EXTRACT)->isEnabled(), r.extract) << r.name;
        EXPECT_EQ(action_of(ACTION_SOF_PROGRAM)->isEnabled(), r.program) << r.name;
        close_frame(m_frame);
        // Cleared after closing so nothing later uses the closed window.
        m_frame = nullptr;
    }
}

TEST_F(jtag_sof_manager_test, the_opened_table_shows_its_attached_file_at_the_default_size)
{
    open_jtag({{"alpha"}});
    attach(compile_to("top.sof"));
    QPushButton* toggle = nullptr;
    // The toggle has no name of its own and is found by its ">>" text; the last match is kept.
    for (QPushButton* button : jtag()->findChildren<QPushButton*>())
        if (button->text() == ">>")
            toggle = button;
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    refresh();
    QTreeView* table = jtag()->get_sof_table();
    // The row's rectangle in viewport coordinates must lie wholly inside the viewport, so the
    // default size shows the whole row.
    const QRect row = table->visualRect(sof_model()->index(0, 0));
    EXPECT_GT(row.height(), 0);
    EXPECT_GE(row.top(), 0);
    EXPECT_LT(row.bottom(), table->viewport()->height()) << "the whole row shows";
}

TEST_F(jtag_sof_manager_test, the_table_opens_and_closes_with_its_state_kept_in_the_document)
{
    open_jtag({{"alpha"}});
    // The table's context menu holds six actions: Delete first, a separator next and Program last.
    const QList<QAction*> menu = jtag()->get_sof_table()->actions();
    ASSERT_EQ(menu.size(), 6);
    EXPECT_TRUE(menu[1]->isSeparator());
    EXPECT_EQ(menu[0], action_of(ACTION_SOF_DELETE));
    EXPECT_EQ(menu[5], action_of(ACTION_SOF_PROGRAM));
    // The table starts hidden until the toggle opens it.
    EXPECT_FALSE(jtag()->get_sof_table()->isVisibleTo(jtag()));
    QPushButton* toggle = nullptr;
    for (QPushButton* button : jtag()->findChildren<QPushButton*>())
        if (button->text() == ">>")
            toggle = button;
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_TRUE(jtag()->is_sof_manager_visible());
    EXPECT_TRUE(jtag()->get_sof_table()->isVisibleTo(jtag()));
    // The default given is the opposite of the expected value, so only a value actually stored in
    // the document passes.
    EXPECT_TRUE(tx()->get_visible_state("sof manager visible", false));
    toggle->click();
    EXPECT_FALSE(jtag()->is_sof_manager_visible());
    EXPECT_FALSE(tx()->get_visible_state("sof manager visible", true));
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}
} // namespace

// A name of kilobytes (a generated design's hierarchy path) widens the instance list's name
// column and its SOF Manager column only as far as its first characters need; both still hold
// the whole name, which the SOF column shows as its tooltip.
TEST_F(jtag_sof_manager_test, a_long_instance_name_takes_the_room_of_its_first_characters)
{
    std::string path = "top";
    // Each step appends a piece that names the current length; from "top" (3 characters) the first
    // step gives "top|gen_block_3_datapath" (24), and it repeats until the path reaches 2000
    // characters.
    while (path.size() < 2000)
        path += "|gen_block_" + std::to_string(path.size()) + "_datapath";
    const std::string long_name = path + "|probe";
    open_jtag({{"alpha"}, {long_name}, {"gamma"}});
    // Every ">>" button is clicked so the SOF table opens and its header is laid out.
    for (QPushButton* button : jtag()->findChildren<QPushButton*>())
        if (button->text() == ">>")
            QTest::mouseClick(button, Qt::LeftButton);
    refresh();
    ASSERT_TRUE(jtag()->get_sof_table()->isVisible());
    const QString name = QString::fromStdString(long_name);
    // Only this many leading characters are measured for the width.
    const QString first = name.left(SEDQ_NAME_DELEGATE::MEASURED_CHARACTERS);
    QTreeView* list = pane()->get_tree();
    QHeaderView* sof = jtag()->get_sof_table()->header();
    // The SOF header is measured in the bold version of its font.
    QFont bold = sof->font();
    bold.setBold(true);
    // The two columns are checked the same way, each with the font metrics it is drawn with.
    const struct
    {
        const char* what;
        QString shown;
        int width;
        QFontMetrics metrics;
    } columns[] = {{"instance list", text(1, SEDQ_INSTANCE_COLUMN_NAME), list->columnWidth(SEDQ_INSTANCE_COLUMN_NAME),
                    list->fontMetrics()},
                   {"SOF Manager", sof_headers().value(2), sof->sectionSize(2), QFontMetrics(bold)}};
    for (const auto& column : columns)
    {
        EXPECT_EQ(column.shown, name) << column.what;
        // Wide enough for the measured start of the name, yet less than a quarter of the width the
        // whole name would need.
        EXPECT_GE(column.width, column.metrics.horizontalAdvance(first)) << column.what;
        EXPECT_LT(column.width, column.metrics.horizontalAdvance(name) / 4) << column.what;
    }
    // The whole name reaches the SOF column as its tooltip.
    EXPECT_EQ(sof_model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), name);
}
