// The editor window's entries in the host menus, its two lazily built submenus and its
// preference pages.
#include "frame_test_support.h"

#include "host/prdq.h"
#include "host/standin/msg_control.h"
#include "host/standin/qui_control.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace
{
// An action as its shared id, a separator as "|", a submenu as its title.
QString token(QAction* entry)
{
    // Separators are checked first, so they read as "|" whatever text or object name they carry.
    if (entry->isSeparator())
        return "|";
    // A submenu entry is reported by its menu's title only, so nested contents are compared
    // separately, as the display format test does for the floating-point submenu.
    if (entry->menu() != nullptr)
        return entry->menu()->title();
    // An entry whose object name starts with "AFCQ_" reports the rest of that name, since mid(5)
    // drops the five prefix characters, so "AFCQ_349" gives "349". Any other entry falls back to
    // its visible text with the mnemonic ampersand kept, as in "Loc&k Mode".
    return entry->objectName().startsWith("AFCQ_") ? entry->objectName().mid(5) : entry->text();
}

// Maps every entry through token in menu order, giving a list that compares directly against a
// QStringList literal.
QStringList tokens(const QList<QAction*>& entries)
{
    QStringList list;
    for (QAction* entry : entries)
        list << token(entry);
    return list;
}

// The entries the window appended after the host's own last Edit entry.
QStringList appended_edit_entries(SEDQ_FRAME_WND* frame)
{
    QUI_EDIT_MENU* edit = frame->get_menu_record()->edit_menu;
    const QList<QAction*> entries = edit->actions();
    // Everything after the host's go-to entry counts as appended; if go_to_action were absent,
    // indexOf would give -1 and mid(0) would return the whole menu.
    return tokens(entries.mid(entries.indexOf(edit->go_to_action) + 1));
}
} // namespace

TEST_F(frame_test, edit_menu_appends_the_analyzer_entries_in_order)
{
    SEDQ_FRAME_WND* frame = make_frame();
    // The expected list is the whole tail after go-to, so any added, dropped or reordered entry
    // fails; "|" marks where the separators must fall between groups.
    const QStringList expected = {"349",
                                  "350",
                                  "351",
                                  "|",
                                  "Add Nodes with Plug-In",
                                  "|",
                                  "326",
                                  "358",
                                  "|",
                                  "327",
                                  "361",
                                  "|",
                                  "257",
                                  "258",
                                  "262",
                                  "|",
                                  "261",
                                  "259",
                                  "260",
                                  "|",
                                  "363",
                                  "357",
                                  "347",
                                  "|",
                                  "352",
                                  "377",
                                  "362",
                                  "|",
                                  "346",
                                  "345",
                                  "|",
                                  "376",
                                  "375",
                                  "|",
                                  "365",
                                  "364",
                                  "|",
                                  "367",
                                  "366",
                                  "|",
                                  "Bus &Bit Order",
                                  "Bus Displa&y Format",
                                  "|",
                                  "355",
                                  "117",
                                  "114",
                                  "|",
                                  "Loc&k Mode"};
    EXPECT_EQ(appended_edit_entries(frame), expected);
    QUI_EDIT_MENU* edit = frame->get_menu_record()->edit_menu;
    // The host's replace entry is hidden and its go-to entry disabled, while undo stays visible.
    EXPECT_FALSE(edit->replace_action->isVisible());
    EXPECT_FALSE(edit->go_to_action->isEnabled());
    EXPECT_TRUE(edit->undo_action->isVisible()) << "a child window shows the host's Edit entries";
    // Looking up the host's undo id through the tx manager returns the host's own undo action, so
    // both sides work on one action object.
    EXPECT_EQ(frame->get_tx_manager()->get_action(AFCQ_EDIT_UNDO_ACTION, QVariant()), edit->undo_action);
}

TEST_F(frame_test, lock_mode_and_bit_order_submenus_are_exclusive_groups)
{
    SEDQ_FRAME_WND* frame = make_frame();
    // Two sets are checked: the three lock mode ids and the two bus bit order ids.
    for (const std::vector<int>& ids :
         {std::vector<int>{AFCQ_SEDQ_LOCK_MODE_ALL_ACTION, AFCQ_SEDQ_LOCK_MODE_INCREMENTAL_ACTION,
                           AFCQ_SEDQ_LOCK_MODE_TRIGGER_ACTION},
          std::vector<int>{AFCQ_SEDQ_BUS_MSB_TO_LSB_ACTION, AFCQ_SEDQ_BUS_LSB_TO_MSB_ACTION}})
    {
        // The group is taken from the first id, then its size and each member are compared to it.
        // An action in another group, or an extra action in this one, fails.
        QActionGroup* group = action(frame, ids[0])->actionGroup();
        ASSERT_NE(group, nullptr) << ids[0];
        EXPECT_TRUE(group->isExclusive());
        // The cast turns the unsigned vector size into int to match the group's action count.
        EXPECT_EQ(group->actions().size(), static_cast<int>(ids.size())) << ids[0];
        for (int id : ids)
            EXPECT_EQ(action(frame, id)->actionGroup(), group) << id;
    }
}

TEST_F(frame_test, bus_display_format_menu_holds_fourteen_entries_with_display_types_and_is_reused)
{
    SEDQ_FRAME_WND* frame = make_frame();
    QMenu* menu = frame->get_bus_display_format_menu();
    // A second call returns the same pointer, showing the menu is built on first request and then
    // reused.
    EXPECT_EQ(frame->get_bus_display_format_menu(), menu);
    EXPECT_EQ(frame->get_num_bus_display_actions(), 14);
    // Fourteen top-level tokens: eleven ids, one submenu title and two separators.
    EXPECT_EQ(tokens(menu->actions()), QStringList({"335", "343", "342", "341", "&Floating-point", "338",
                                                    "332", "330", "|", "331", "336", "|", "339", "340"}));
    // Index 4 is the "&Floating-point" entry, and its submenu's two actions are checked next.
    const QMenu* floating_point = menu->actions().at(4)->menu();
    ASSERT_NE(floating_point, nullptr);
    EXPECT_EQ(tokens(floating_point->actions()), QStringList({"334", "333"}));
    // Each format action carries its display type as an int in data(). The pairs are looked up by
    // id, not by menu position, so this check does not depend on menu order.
    const std::vector<std::pair<int, int>> types = {
        {AFCQ_SEDQ_BUS_DISPLAY_FORMAT_ACTION, SDR_GTYPE_HEX},
        {AFCQ_SEDQ_BUS_UNSIGNED_ACTION, SDR_GTYPE_UNSIGNED},
        {AFCQ_SEDQ_BUS_TWOS_COMPLEMENT_ACTION, SDR_GTYPE_TWOS_COMPLEMENT},
        {AFCQ_SEDQ_BUS_SIGNED_MAGNITUDE_ACTION, SDR_GTYPE_SIGNED_MAGNITUDE},
        {AFCQ_SEDQ_BUS_FLOAT_ACTION, SDR_GTYPE_FLOAT},
        {AFCQ_SEDQ_BUS_DOUBLE_ACTION, SDR_GTYPE_DOUBLE},
        {AFCQ_SEDQ_BUS_OCTAL_ACTION, SDR_GTYPE_OCTAL},
        {AFCQ_SEDQ_BUS_BINARY_ACTION, SDR_GTYPE_BINARY},
        {AFCQ_SEDQ_BUS_ASCII_ACTION, SDR_GTYPE_ASCII},
        {AFCQ_SEDQ_BUS_BAR_CHART_ACTION, SDR_GTYPE_CHART_8},
        {AFCQ_SEDQ_BUS_LINE_CHART_ACTION, SDR_GTYPE_CHART_9},
        {AFCQ_SEDQ_BUS_SIGNED_BAR_CHART_ACTION, SDR_GTYPE_CHART_10},
        {AFCQ_SEDQ_BUS_SIGNED_LINE_CHART_ACTION, SDR_GTYPE_CHART_11}};
    QActionGroup* group = action(frame, AFCQ_SEDQ_BUS_DISPLAY_FORMAT_ACTION)->actionGroup();
    ASSERT_NE(group, nullptr);
    for (const auto& [id, type] : types)
    {
        EXPECT_EQ(action(frame, id)->data().toInt(), type) << id;
        EXPECT_EQ(action(frame, id)->actionGroup(), group) << id;
    }
    // The thirteen pairs above plus two separators give 15, so the group's separators belong to
    // the same group as the formats.
    EXPECT_EQ(group->actions().size(), 15) << "13 formats and the two separators";
}

TEST_F(frame_test, plugin_menu_is_built_once_with_its_action_group)
{
    SEDQ_FRAME_WND* frame = make_frame();
    QMenu* menu = frame->get_plugin_menu();
    EXPECT_EQ(frame->get_plugin_menu(), menu);
    // The menu is created with no entries.
    EXPECT_TRUE(menu->actions().isEmpty());
    QActionGroup* group = frame->get_plugin_action_group();
    ASSERT_NE(group, nullptr);
    // The group is parented to the frame, so Qt deletes it together with the window.
    EXPECT_EQ(group->parent(), frame);
    EXPECT_FALSE(menu->property("action group").isValid()) << "no QVariant of a type the library registers";
}

TEST_F(frame_test, file_menu_places_list_file_and_export_after_save_as)
{
    SEDQ_FRAME_WND* frame = make_frame();
    QUI_FILE_MENU* file = frame->get_menu_record()->file_menu;
    const QList<QAction*> entries = file->actions();
    // get_placement_action is the anchor the new entries follow; the assert stops the test before
    // mid could run with -1.
    const int placement = entries.indexOf(file->get_placement_action());
    ASSERT_GE(placement, 0);
    // The three entries right after the anchor must be a separator and then two ids.
    EXPECT_EQ(tokens(entries.mid(placement + 1, 3)), QStringList({"|", "344", "154"}));
    // The host's own entries stay usable, and the failure message names the entry by its text.
    for (QAction* entry : {file->new_action, file->save_action, file->print_action})
        EXPECT_TRUE(entry->isVisible() && entry->isEnabled()) << entry->text().toStdString();
}

TEST_F(frame_test, main_window_processing_menu_holds_only_the_analyzer_commands)
{
    // A main window gets the most pruning of the states tested here.
    SEDQ_FRAME_WND* frame = make_frame(QUI_FW_STATE_MAIN_WINDOW);
    QUI_MENU_RECORD* menu = frame->get_menu_record();
    EXPECT_EQ(tokens(menu->processing_menu->actions()),
              QStringList({"22", "19", "23", "21", "|", "507", "508"}));
    const QList<QAction*> bar = frame->menuBar()->actions();
    // The project and window menus are dropped from the menu bar, although their objects still
    // exist in the record.
    EXPECT_FALSE(bar.contains(menu->project_menu->menuAction()));
    EXPECT_FALSE(bar.contains(menu->window_menu->menuAction()));
    // The tools menu is left with exactly its kept actions, in the same order.
    EXPECT_EQ(menu->tools_menu->actions(), menu->tools_menu->get_kept_actions());
    EXPECT_FALSE(menu->help_menu->actions().contains(menu->help_menu->tutorial_action));
    EXPECT_EQ(frame->get_toolbar("Standard"), nullptr);
    EXPECT_TRUE(frame->get_toolbar_combo_boxes().isEmpty());
    // Building a main window in this setup reports no internal error, unlike the missing-toolbar
    // case below.
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// Inside the host the host's own compile entries serve; a window on its own carries the
// analyzer's in their place (detaching adds them, attaching takes them away again).
TEST_F(frame_test, processing_menu_offers_each_compile_command_once)
{
    const auto compile_entries = [](SEDQ_FRAME_WND* frame)
    {
        // Only visible entries whose text, ampersands removed, starts with "Start " are collected,
        // so hidden host entries don't count.
        QStringList texts;
        for (QAction* entry : frame->get_menu_record()->processing_menu->actions())
            if (entry->isVisible() && entry->text().remove('&').startsWith("Start "))
                texts << entry->text().remove('&');
        return texts;
    };
    const QStringList host = {"Start Compilation", "Start Relayne Recompile"};
    const QStringList own = {"Start Compilation", "Start Relayne"};
    SEDQ_FRAME_WND* attached = make_frame(QUI_FW_STATE_ATTACHED);
    EXPECT_EQ(compile_entries(attached), host);
    SEDQ_FRAME_WND* detached = make_frame(QUI_FW_STATE_DETACHED);
    EXPECT_EQ(compile_entries(detached), own);
    const QStringList entries = tokens(detached->get_menu_record()->processing_menu->actions());
    // A detached window ends its processing menu with the same two ids a main window's ends with.
    EXPECT_EQ(entries.mid(entries.size() - 2), QStringList({"507", "508"}));
    // Attaching the window brings back the host list.
    detached->attach_window();
    EXPECT_EQ(compile_entries(detached), host);
    attached->detach_window();
    // Detaching an already attached window yields the analyzer entries in the reverse order from a
    // window built detached, so both orders are pinned.
    EXPECT_EQ(compile_entries(attached), QStringList({"Start Relayne", "Start Compilation"}));
}

TEST_F(frame_test, main_window_view_and_file_menus_are_pruned)
{
    SEDQ_FRAME_WND* frame = make_frame(QUI_FW_STATE_MAIN_WINDOW);
    QUI_MENU_RECORD* menu = frame->get_menu_record();
    const QStringList view = tokens(menu->view_menu->actions());
    // The seven tokens from this entry on are pinned, so the view menu's neighbouring layout is
    // checked, not just membership.
    const int messages = view.indexOf("MSWQ_ACTION");
    ASSERT_GE(messages, 0);
    EXPECT_EQ(view.mid(messages, 7), QStringList({"MSWQ_ACTION", "|", "728", "729", "730", "708", "|"}));
    // No view entry may keep a submenu after pruning.
    for (QAction* entry : menu->view_menu->actions())
        EXPECT_EQ(entry->menu(), nullptr) << "no submenu is left: " << entry->text().toStdString();
    EXPECT_TRUE(frame->is_message_window_shown()) << "the message window is opened once";
    const QList<QAction*> file = menu->file_menu->actions();
    // The new entry and every action listed as removable are gone from the File menu, while save
    // stays enabled.
    EXPECT_FALSE(file.contains(menu->file_menu->new_action));
    for (QAction* removed : menu->file_menu->get_removable_actions())
        EXPECT_FALSE(file.contains(removed)) << removed->text().toStdString();
    EXPECT_TRUE(menu->file_menu->save_action->isEnabled());
}

TEST_F(frame_test, main_window_pruning_stops_after_reporting_a_missing_toolbar)
{
    // The Applications toolbar is made absent before the frame is built.
    standin::qui::omit_toolbar("Applications");
    SEDQ_FRAME_WND* frame = make_frame(QUI_FW_STATE_MAIN_WINDOW);
    // Exactly one internal error is reported, and it carries the failed expression's text.
    ASSERT_EQ(standin::msg::internal_errors().size(), 1u);
    EXPECT_EQ(standin::msg::internal_errors()[0].expression, "application_toolbar != NULL");
    QUI_MENU_RECORD* menu = frame->get_menu_record();
    // The tutorial entry surviving shows that pruning stopped at the missing toolbar, while
    // construction of the window carried on.
    EXPECT_TRUE(menu->help_menu->actions().contains(menu->help_menu->tutorial_action))
        << "nothing after the missing toolbar is pruned";
    EXPECT_NE(frame->get_layout_widget(), nullptr) << "the window is still built";
}

TEST_F(frame_test, preference_pages_list_colours_and_fonts_shared_between_windows)
{
    SEDQ_FRAME_WND* first = make_frame();
    SEDQ_FRAME_WND* second = make_frame();
    // Each window offers one root page with id 52, holding four children with ids 53 to 56.
    ASSERT_EQ(first->get_preference_pages().size(), 1);
    AFCQ_PAGE_INFO* root = first->get_preference_pages().first();
    EXPECT_EQ(first->get_page_id(), 52);
    ASSERT_EQ(root->m_children.size(), 4);
    QList<int> ids;
    for (AFCQ_PAGE_INFO* page : root->m_children)
        ids << page->m_id;
    EXPECT_EQ(ids, QList<int>({53, 54, 55, 56}));
    // Children at index 1 and 2 must be the colour and font pages; dynamic_cast returns null for
    // any other type, which the assert catches.
    auto* colors = dynamic_cast<PRDQ_COLOR_INFO*>(root->m_children[1]);
    auto* fonts = dynamic_cast<PRDQ_FONT_INFO*>(root->m_children[2]);
    ASSERT_TRUE(colors != nullptr && fonts != nullptr);
    // The colour list has nineteen entries and the font list thirteen, with one sample entry each
    // checked by name or id.
    ASSERT_EQ(colors->m_colors->size(), 19);
    EXPECT_EQ(colors->m_colors->at(10).name, "Duplicated Nodes");
    EXPECT_EQ(colors->m_colors->at(10).id, 315);
    ASSERT_EQ(fonts->m_fonts->size(), 13);
    EXPECT_EQ(fonts->m_fonts->at(4).id, 66);
    auto* second_colors =
        dynamic_cast<PRDQ_COLOR_INFO*>(second->get_preference_pages().first()->m_children[1]);
    // Equal m_colors pointers show the entry list is shared between windows, while the root pages
    // differ per window.
    EXPECT_EQ(second_colors->m_colors, colors->m_colors) << "the entry lists are built once";
    EXPECT_NE(second->get_preference_pages().first(), root) << "the pages are each window's own";
}

TEST_F(frame_test, edit_menu_update_hides_clipboard_entries_and_checks_the_lock_mode)
{
    // The window is opened on a written document, not built empty, so the edit menu update has a
    // view to consult.
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    SEDQ_TX_MANAGER* tx = frame->get_tx_manager();
    tx->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_INCREMENTAL, false);
    // Emitting aboutToShow by hand runs the same update the menu runs when it opens.
    emit frame->get_menu_record()->edit_menu->aboutToShow();
    for (int id : {AFCQ_EDIT_COPY_ACTION, AFCQ_EDIT_CUT_ACTION, AFCQ_EDIT_PASTE_ACTION})
        EXPECT_FALSE(action(frame, id)->isVisible()) << id;
    // The checked lock mode entry follows the mode set on the tx manager before the menu opened.
    EXPECT_TRUE(action(frame, AFCQ_SEDQ_LOCK_MODE_INCREMENTAL_ACTION)->isChecked());
    EXPECT_FALSE(action(frame, AFCQ_SEDQ_LOCK_MODE_ALL_ACTION)->isChecked());
    EXPECT_TRUE(action(frame, AFCQ_SEDQ_MNEMONIC_TABLE_SETUP_ACTION)->isEnabled());
    // Triggering the trigger-mode entry changes the mode held by the tx manager, read back with
    // the same false argument used to set it.
    action(frame, AFCQ_SEDQ_LOCK_MODE_TRIGGER_ACTION)->trigger();
    EXPECT_EQ(tx->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_TRIGGER)
        << "the view takes the lock mode entries";
}
