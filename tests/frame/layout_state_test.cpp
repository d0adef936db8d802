// The window state the pane layout keeps in the document, pane visibility, and splitters of
// one kind moving together.
#include "frame_test_support.h"

#include "host/standin/msg_control.h"
#include "sedq/frame/sedq_hierarchy_widget.h"
#include "sedq/frame/sedq_jtag_widget.h"
#include "sedq/frame/sedq_splitter.h"

#include <QDir>
#include <QSignalSpy>
#include <QSplitter>

namespace
{
// The splitter of a kind inside an instance page (the page itself is the 511 splitter).
SEDQ_SPLITTER* splitter_of_kind(SEDQ_LAYOUT_WIDGET* layout, int tab, int id)
{
    // The page of an instance tab is itself a SEDQ_SPLITTER, so asking for that page's own id
    // returns the page without searching its children.
    auto* page = qobject_cast<SEDQ_SPLITTER*>(layout->get_instance_tab_widget()->widget(tab));
    if (page != nullptr && page->get_id() == id)
        return page;
    // Otherwise the first descendant splitter with the id is returned, searching the whole subtree
    // (findChildren is recursive by default); nullptr means the page has no splitter of that kind,
    // and callers assert on that before using the result.
    for (auto* splitter : page->findChildren<SEDQ_SPLITTER*>())
        if (splitter->get_id() == id)
            return splitter;
    return nullptr;
}

QSplitter* hierarchy_log_splitter(SEDQ_LAYOUT_WIDGET* layout, int tab)
{
    // Kind 783 is the row whose moves a later test finds stored under "hierarchy widget width".
    return splitter_of_kind(layout, tab, 783);
}
} // namespace

// A new document and one opened without stored window state look the same.
TEST_F(frame_test, a_document_without_window_state_opens_with_every_pane_and_the_default_jtag_area)
{
    // The new document is built in place rather than read from a file, so both ways a frame gets
    // its layout are compared against the same expectations.
    SEDQ_FRAME_WND* created = make_frame();
    ASSERT_TRUE(created->new_file());
    // The frame is resized, shown and settled by hand, because an unshown splitter has no laid-out
    // sizes to compare.
    created->resize(1200, 800);
    created->show();
    settle();
    // Each row pairs a label for failure messages with a frame; the opened document has one
    // instance and stores no window state.
    const std::pair<const char*, SEDQ_FRAME_WND*> rows[] = {{"opened", open_frame(write_document({{"alpha"}}))},
                                                            {"new", created}};
    for (const auto& [name, frame] : rows)
    {
        SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
        // All five pane actions start checked, so every pane is on by default.
        for (int id :
             {AFCQ_SEDQ_INSTANCE_PANE_ACTION, AFCQ_SEDQ_JTAG_PANE_ACTION, AFCQ_SEDQ_CONFIG_PANE_ACTION,
              AFCQ_SEDQ_HIERARCHY_PANE_ACTION, AFCQ_SEDQ_LOG_PANE_ACTION})
            EXPECT_TRUE(action(frame, id)->isChecked()) << name << " " << id;
        EXPECT_TRUE(layout->get_jtag_widget()->isVisibleTo(frame)) << name;
        // 120 is the default first section of the outer layout splitter, and 398 the default
        // second section of the splitter that holds the JTAG pane; both frames must land on
        // exactly these values.
        EXPECT_EQ(layout->sizes().value(0), 120) << name;
        EXPECT_EQ(qobject_cast<QSplitter*>(layout->get_jtag_widget()->parentWidget())->sizes().value(1), 398)
            << name;
        // The SOF manager section of the JTAG pane starts hidden.
        EXPECT_FALSE(layout->get_jtag_widget()->is_sof_manager_visible()) << name;
    }
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// Every split the user set comes back exactly, however often the document is saved and opened.
TEST_F(frame_test, saving_and_reopening_gives_back_the_same_splits)
{
    // The extra spec fields give alpha an advanced trigger page at data/setup tab 2, which holds
    // splitters 1590 and 1351.
    const QString path = write_document({{"alpha", 2, 1, {0}}});
    QList<QList<int>> first_sizes;
    // Round 0 drags and saves; rounds 1 and 2 only open and save again, so any drift added by a
    // save and restore would build up and show by round 2.
    for (int round = 0; round < 3; ++round)
    {
        SEDQ_FRAME_WND* frame = open_frame(path);
        SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
        // Tab 2 is brought on show so the advanced page's splitters exist and have geometry before
        // they are moved or read.
        layout->get_data_setup_tab_widget(-1)->setCurrentIndex(2);
        settle();
        if (round == 0)
            for (const auto& [id, pos] : {std::pair{511, 260}, {783, 300}, {1590, 90}, {1351, 280}})
            {
                SEDQ_SPLITTER* splitter = splitter_of_kind(layout, 0, id);
                // The three-argument moveSplitter belongs to SEDQ_SPLITTER and places the handle;
                // the emit after it raises the signal a real drag raises, which is what stores and
                // relays the position.
                splitter->moveSplitter(nullptr, pos, 1); // the user's drag
                // Emitting through the QSplitter base names Qt's own splitterMoved signal.
                emit static_cast<QSplitter*>(splitter)->splitterMoved(pos, 1);
            }
        // The four kinds are read in a fixed order, so comparing the lists also checks that each
        // splitter got its own sizes back.
        QList<QList<int>> sizes;
        for (int id : {511, 783, 1590, 1351})
            sizes << splitter_of_kind(layout, 0, id)->sizes();
        if (round == 0)
            first_sizes = sizes;
        // Round 0 compares against itself; later rounds must reproduce the dragged sizes to the
        // pixel.
        EXPECT_EQ(sizes, first_sizes) << "round " << round;
        ASSERT_TRUE(frame->save_file(path));
        // The frame is closed before the next round, so that round sees only what the file holds.
        close_frame(frame);
    }
}

// A hierarchy and log row dragged smaller than it asks for comes back at that height, on the
// page shown at once and on an instance page shown later.
TEST_F(frame_test, a_small_hierarchy_and_log_row_comes_back_at_its_height)
{
    // Two instances: tab 1's page exists but is not shown when the document opens.
    const QString path = write_document({{"alpha"}, {"beta"}});
    SEDQ_FRAME_WND* first = open_frame(path);
    SEDQ_SPLITTER* page = splitter_of_kind(first->get_layout_widget(), 0, 511);
    // Half the lower row's size hint is a height the layout would not pick by itself.
    const int wanted = page->widget(1)->sizeHint().height() / 2;
    // The handle position is the total of both sections minus the wanted height; e.g. sections of
    // 500 and 300 with a hint of 200 give wanted 100 and pos 700, leaving about 100 below the
    // handle.
    const int pos = page->sizes().value(0) + page->sizes().value(1) - wanted;
    page->moveSplitter(nullptr, pos, 1); // the user's drag
    emit static_cast<QSplitter*>(page)->splitterMoved(pos, 1);
    // The actual height is read back instead of using wanted, because the splitter may round or
    // clamp the drag.
    const int stored = page->sizes().value(1);
    // Precondition: the stored height must be below the size hint, or the case where the layout
    // would grow the row back is not exercised.
    ASSERT_LT(stored, page->widget(1)->sizeHint().height());
    ASSERT_TRUE(first->save_file(path));
    close_frame(first);

    SEDQ_FRAME_WND* second = open_frame(path);
    SEDQ_LAYOUT_WIDGET* layout = second->get_layout_widget();
    // The page on show when the document opens must keep the smaller height, not grow to its hint.
    EXPECT_EQ(splitter_of_kind(layout, 0, 511)->sizes().value(1), stored);
    layout->get_instance_tab_widget()->setCurrentIndex(1);
    settle();
    // The page laid out only when it first shows must take the same stored height.
    EXPECT_EQ(splitter_of_kind(layout, 1, 511)->sizes().value(1), stored) << "the page shown later";
}

// A pane collapsed to nothing when the document was saved is given room again when its page
// shows: the object library below the node list of an advanced trigger page.
TEST_F(frame_test, a_collapsed_pane_comes_back_with_a_usable_size)
{
    // Tab 2 of alpha is the advanced trigger page, whose 1590 splitter has the node list above and
    // the object library below.
    const QString path = write_document({{"alpha", 2, 1, {0}}});
    SEDQ_FRAME_WND* first = open_frame(path);
    first->get_layout_widget()->get_data_setup_tab_widget(-1)->setCurrentIndex(2);
    settle();
    SEDQ_SPLITTER* nodes = splitter_of_kind(first->get_layout_widget(), 0, 1590);
    // Dragging the handle to the splitter's full height collapses the second section to zero; 1590
    // is collapsible, so zero is allowed.
    nodes->moveSplitter(nullptr, nodes->height(), 1);
    emit static_cast<QSplitter*>(nodes)->splitterMoved(nodes->height(), 1);
    ASSERT_EQ(nodes->sizes().value(1), 0) << "the object library is collapsed";
    ASSERT_TRUE(first->save_file(path));
    close_frame(first);

    SEDQ_FRAME_WND* second = open_frame(path);
    second->get_layout_widget()->get_data_setup_tab_widget(-1)->setCurrentIndex(2);
    settle();
    SEDQ_SPLITTER* reopened = splitter_of_kind(second->get_layout_widget(), 0, 1590);
    // The library must get at least a fifth of the splitter; e.g. a 500-pixel-high splitter must
    // give it 100 or more, while the node list also keeps some room.
    EXPECT_GE(reopened->sizes().value(1), reopened->height() / 5) << "the object library has room again";
    EXPECT_GT(reopened->sizes().value(0), 0);
}

// A name the local encoding cannot carry would reach the repository as another name: the window
// refuses it, saying why, and opens or writes nothing.
TEST_F(frame_test, names_the_local_encoding_cannot_carry_are_refused_with_the_reason)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}}));
    // Messages from opening the document are cleared, so the count of two below covers only these
    // two calls.
    standin::msg::reset();
    // The bad name sits in the test's own directory, so the listing below can show that nothing
    // was written there.
    const QString bad = m_dir.filePath(QStringLiteral("bad") + QChar(0xD800) + QStringLiteral(".vtl"));
    // Save is tried before open, matching the order of the help keys checked below.
    EXPECT_FALSE(frame->save_file(bad));
    EXPECT_FALSE(frame->open_file(bad));
    const std::vector<standin::msg::message_record>& shown = standin::msg::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].help_key, "OSEDQ_CANNOT_SAVE");
    EXPECT_EQ(shown[1].help_key, "OSEDQ_INVALID_VTL_FILE_STRUCTURE");
    for (const auto& message : shown)
    {
        // Each message carries exactly one child, and that child names the reason.
        ASSERT_EQ(message.children.size(), 1u);
        EXPECT_NE(message.children[0].text.find("the file name is not valid in the local character encoding"),
                  std::string::npos);
    }
    // Only the document write_document made remains; no file appears under the refused name.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"doc.vtl"});
    // The failed open leaves the current document and instance as they were.
    EXPECT_STREQ(frame->get_tx_manager()->get_instance(), "alpha") << "the open document stays";
}

TEST_F(frame_test, window_state_round_trips_through_save_and_open)
{
    const QString first_path = write_document({{"alpha"}, {"beta"}});
    SEDQ_FRAME_WND* first = open_frame(first_path);
    SEDQ_LAYOUT_WIDGET* layout = first->get_layout_widget();
    // The SOF manager is toggled on, away from its default off, so its restore can be seen.
    layout->get_jtag_widget()->on_sof_manager_toggle();
    // The outer splitter's first section becomes 150 and the rest goes to the second, keeping the
    // total, so setSizes has nothing to rescale.
    layout->setSizes({150, layout->sizes()[0] + layout->sizes()[1] - 150});
    auto* top = qobject_cast<QSplitter*>(layout->get_jtag_widget()->parentWidget());
    // The JTAG pane's parent splitter gets 420 for its second section, again keeping the total.
    top->setSizes({top->sizes()[0] + top->sizes()[1] - 420, 420});
    action(first, AFCQ_SEDQ_HIERARCHY_PANE_ACTION)->setChecked(false);
    action(first, AFCQ_SEDQ_CONFIG_PANE_ACTION)->setChecked(false);
    // Tab 0 is chosen because Setup (tab 1) is what shows without a stored tab, so getting 0 back
    // proves it was stored.
    first->get_layout_widget()->get_data_setup_tab_widget(-1)->setCurrentIndex(0);
    const QString second_path = m_dir.filePath("saved.vtl");
    // Saving under a new name makes the reopened document the saved one, not the one written at
    // the start.
    ASSERT_TRUE(first->save_file(second_path));
    close_frame(first);

    SEDQ_FRAME_WND* second = open_frame(second_path);
    SEDQ_TX_MANAGER* tx = second->get_tx_manager();
    // The stored JTAG size is 420 wide and 150 high, matching the 420 and 150 sections set above.
    EXPECT_EQ(tx->get_size_state("frame size", QSize()), QSize(1200, 800));
    EXPECT_EQ(tx->get_size_state("jtag widget size", QSize()), QSize(420, 150));
    EXPECT_FALSE(action(second, AFCQ_SEDQ_HIERARCHY_PANE_ACTION)->isChecked());
    EXPECT_FALSE(action(second, AFCQ_SEDQ_CONFIG_PANE_ACTION)->isChecked());
    EXPECT_TRUE(action(second, AFCQ_SEDQ_LOG_PANE_ACTION)->isChecked());
    EXPECT_TRUE(action(second, AFCQ_SEDQ_INSTANCE_PANE_ACTION)->isChecked());
    // Unchecking the hierarchy action also leaves the hierarchy widget hidden after reopening, not
    // just the action unchecked.
    EXPECT_FALSE(second->get_layout_widget()->get_hierarchy_widget()->isVisibleTo(second));
    EXPECT_TRUE(second->get_layout_widget()->get_jtag_widget()->is_sof_manager_visible());
    EXPECT_EQ(second->get_layout_widget()->sizes().value(0), 150);
    EXPECT_EQ(second->get_layout_widget()->get_data_setup_tab_widget(-1)->currentIndex(), 0);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// The lower row (hierarchy, data log) and the top row (instance manager, JTAG pane): a row's
// splitter hides with its last pane and comes back with its first, and a document saved with a
// row closed opens with that row hidden.
TEST_F(frame_test, hiding_both_panes_of_a_row_hides_their_splitter_until_one_returns)
{
    // Each row names one pair of pane actions and whether the document is saved and opened again
    // between hiding and showing.
    const struct
    {
        const char* name;
        int first;
        int second;
        bool reopened;
    } rows[] = {
        {"the lower row", AFCQ_SEDQ_HIERARCHY_PANE_ACTION, AFCQ_SEDQ_LOG_PANE_ACTION, false},
        {"the top row", AFCQ_SEDQ_INSTANCE_PANE_ACTION, AFCQ_SEDQ_JTAG_PANE_ACTION, false},
        {"the top row, saved and opened again", AFCQ_SEDQ_INSTANCE_PANE_ACTION, AFCQ_SEDQ_JTAG_PANE_ACTION,
         true},
    };
    for (const auto& row : rows)
    {
        // Each row writes its own file named after the row, so the rows share no stored state.
        const QString path = write_document({{"alpha"}}, QString(row.name) + ".vtl");
        SEDQ_FRAME_WND* frame = open_frame(path);
        // The lambda looks the splitter up on each call because reopening replaces frame; frame is
        // captured by reference so the new frame is seen.
        const auto splitter = [&frame, &row]
        {
            SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
            // Lower row: the 783 splitter of the first page; top row: the widget the JTAG pane
            // sits in.
            return row.first == AFCQ_SEDQ_HIERARCHY_PANE_ACTION ? hierarchy_log_splitter(layout, 0)
                                                                : layout->get_jtag_widget()->parentWidget();
        };
        ASSERT_NE(splitter(), nullptr) << row.name;
        // The QObject is owned by the splitter, so Qt deletes it along with the splitter.
        new QObject(splitter()); // a non-widget child has no visibility and must be passed over
        action(frame, row.first)->setChecked(false);
        // With only one pane of the row hidden, the row's splitter still shows.
        EXPECT_FALSE(splitter()->isHidden()) << row.name;
        action(frame, row.second)->setChecked(false);
        if (row.reopened)
        {
            ASSERT_TRUE(frame->save_file(path)) << row.name;
            close_frame(frame);
            // For the reopen row, both panes are off at the moment of saving.
            frame = open_frame(path);
        }
        EXPECT_TRUE(splitter()->isHidden()) << row.name;
        // Turning on just the second pane is enough to bring the splitter back.
        action(frame, row.second)->setChecked(true);
        EXPECT_FALSE(splitter()->isHidden()) << row.name;
        close_frame(frame);
    }
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// Tab 1's page is not on show while tab 0's splitter is moved.
TEST_F(frame_test, moving_a_splitter_moves_its_kind_in_every_instance_tab)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}, {"beta"}}));
    SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
    QSplitter* first = hierarchy_log_splitter(layout, 0);
    QSplitter* second = hierarchy_log_splitter(layout, 1);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The spy watches the second splitter's own signal: a relay that re-emitted it would bounce
    // moves back and forth between the splitters of one kind.
    QSignalSpy relayed(second, SIGNAL(splitterMoved(int, int)));
    // Only the signal is emitted, with no drag, so the 783 splitter on tab 1 can only move if the
    // relay moves it.
    emit first->splitterMoved(333, 1);
    layout->get_instance_tab_widget()->setCurrentIndex(1);
    settle();
    // Read after tab 1 shows, when its splitter has geometry.
    EXPECT_EQ(second->sizes().value(0), 333);
    EXPECT_TRUE(relayed.isEmpty()) << "a relayed move is not relayed again";
    // The move is also stored in the document state under the kind's key; -1 is the default
    // returned when nothing is stored.
    EXPECT_EQ(frame->get_tx_manager()->get_int_state("hierarchy widget width", -1), 333);
}

// The other tab has never been shown, so its splitters have no geometry of their own yet: the
// moves must still be there once the tab shows.
TEST_F(frame_test, splitter_moves_reach_an_instance_tab_never_shown)
{
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha"}, {"beta"}}));
    SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
    const struct
    {
        int id;
        int pos;
    } rows[] = {{511, 300}, {783, 700}, {711, 700}};
    for (const auto& r : rows)
    {
        SEDQ_SPLITTER* first = splitter_of_kind(layout, 0, r.id);
        ASSERT_NE(first, nullptr) << r.id;
        // Precondition: tab 1's splitter of the same kind is not visible, so it has no geometry
        // when the move is relayed to it.
        ASSERT_FALSE(splitter_of_kind(layout, 1, r.id)->isVisible()) << r.id;
        first->moveSplitter(nullptr, r.pos, 1); // where the user drags the handle to
        emit static_cast<QSplitter*>(first)->splitterMoved(r.pos, 1);
    }
    layout->get_instance_tab_widget()->setCurrentIndex(1);
    settle();
    for (const auto& r : rows)
    {
        SEDQ_SPLITTER* second = splitter_of_kind(layout, 1, r.id);
        ASSERT_TRUE(second->isVisible()) << r.id;
        // The whole sizes list is compared with tab 0's, not just the moved section.
        EXPECT_EQ(second->sizes(), splitter_of_kind(layout, 0, r.id)->sizes()) << r.id;
    }
}

// No fixture and no frame: splitters are built directly to test the relay on its own.
TEST(sedq_splitter, only_splitters_of_one_kind_move_together)
{
    // hubs is the map every splitter is handed, keyed by splitter id; its entries are freed by
    // qDeleteAll at the end, and the three splitters by their unique_ptrs.
    QMap<int, SEDQ_SPLITTER*> hubs;
    auto make = [&hubs](int id)
    {
        auto* splitter = new SEDQ_SPLITTER(&hubs, id, Qt::Horizontal, nullptr);
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        splitter->resize(400, 100);
        // The sections start at 200 and 200, so a relayed move to 120 shows as a change.
        splitter->setSizes({200, 200});
        splitter->show();
        return splitter;
    };
    std::unique_ptr<SEDQ_SPLITTER> a(make(1)), b(make(1)), other(make(2));
    const QList<int> other_sizes = other->sizes();
    // a and b share id 1; other has id 2 and must not follow.
    emit static_cast<QSplitter*>(a.get())->splitterMoved(120, 1);
    EXPECT_EQ(b->sizes().value(0), 120);
    EXPECT_EQ(other->sizes(), other_sizes);
    // One entry per distinct id: three splitters, two ids, two entries.
    EXPECT_EQ(hubs.size(), 2);
    qDeleteAll(hubs);
}

TEST_F(frame_test, moving_a_splitter_stores_its_position_under_its_key)
{
    // The same one-instance document with an advanced page on tab 2, so splitters 1590 and 1351
    // exist.
    SEDQ_FRAME_WND* frame = open_frame(write_document({{"alpha", 2, 1, {0}}}));
    SEDQ_LAYOUT_WIDGET* layout = frame->get_layout_widget();
    layout->get_data_setup_tab_widget(-1)->setCurrentIndex(2);
    settle();
    struct row
    {
        int id;
        const char* key;
        int pos;
        std::function<int(QSplitter*)> stored;
    };
    // stored gives the expected value: 140 and 300 for a move to those positions, 269 for 1351
    // moved to 270, and for 511 the splitter's own second section after the move rather than the
    // handle position.
    const row rows[] = {
        {1590, "advanced trigger node widget height", 140, [](QSplitter*) { return 140; }},
        {1351, "advanced trigger node widget width", 270, [](QSplitter*) { return 269; }},
        {783, "hierarchy widget width", 300, [](QSplitter*) { return 300; }},
        {511, "hierarchy widget height", 400, [](QSplitter* s) { return s->sizes().value(1); }}};
    for (const row& r : rows)
    {
        QSplitter* splitter = splitter_of_kind(layout, 0, r.id);
        ASSERT_NE(splitter, nullptr) << r.key;
        // Only the signal is emitted: three kinds store a value derived from pos, while 511 stores
        // what its second section ends up at.
        emit splitter->splitterMoved(r.pos, 1);
        // The default -99 is returned when nothing was stored under the key.
        EXPECT_EQ(frame->get_tx_manager()->get_int_state(r.key, -99), r.stored(splitter)) << r.key;
    }
}

TEST(sedq_splitter, a_relayed_move_past_the_handles_of_a_splitter_is_ignored)
{
    QMap<int, SEDQ_SPLITTER*> hubs;
    std::unique_ptr<SEDQ_SPLITTER> wide(new SEDQ_SPLITTER(&hubs, 1, Qt::Horizontal, nullptr));
    std::unique_ptr<SEDQ_SPLITTER> narrow(new SEDQ_SPLITTER(&hubs, 1, Qt::Horizontal, nullptr));
    // wide has three sections and so handles 1 and 2; narrow has two sections and only handle 1.
    for (int i = 0; i < 3; ++i)
        wide->addWidget(new QWidget);
    narrow->addWidget(new QWidget);
    narrow->addWidget(new QWidget);
    // Only narrow is given a size; wide is never sized or shown.
    narrow->resize(400, 100);
    const QList<int> narrow_sizes = narrow->sizes();
    // The move names handle 2, which exists on wide only; relayed to narrow it must be dropped,
    // not applied to another handle.
    emit static_cast<QSplitter*>(wide.get())->splitterMoved(150, 2);
    EXPECT_EQ(narrow->sizes(), narrow_sizes) << "the narrow splitter has no handle 2";
    qDeleteAll(hubs);
}

// The node list of an advanced trigger page opens usable: at half the column while the document
// keeps no height for it (the page was never laid out when it was built), else at the height the
// user left it at; either way the object library below keeps room.
TEST_F(frame_test, the_node_list_of_an_advanced_page_opens_at_half_the_column_or_its_stored_height)
{
    // Both instances have an advanced page, so tab 1's page is laid out only when shown later.
    const QString path = write_document({{"alpha", 2, 1, {0}}, {"beta", 2, 1, {0}}});
    SEDQ_FRAME_WND* first = open_frame(path);
    SEDQ_LAYOUT_WIDGET* layout = first->get_layout_widget();
    layout->get_data_setup_tab_widget(-1)->setCurrentIndex(2);
    settle();
    SEDQ_SPLITTER* nodes = splitter_of_kind(layout, 0, 1590);
    // The two sections added together, without the handle.
    const int total = nodes->sizes().value(0) + nodes->sizes().value(1);
    // Over 200 pixels, so half the column is clearly different from a minimum size.
    ASSERT_GT(total, 200);
    // Without a stored height the node list gets half the column, within a pixel for odd totals: a
    // total of 401 gives 200.
    EXPECT_NEAR(nodes->sizes().value(0), total / 2, 1) << "half the column";
    nodes->moveSplitter(nullptr, 140, 1); // the user's drag
    emit static_cast<QSplitter*>(nodes)->splitterMoved(140, 1);
    ASSERT_TRUE(first->save_file(path));
    close_frame(first);

    SEDQ_FRAME_WND* second = open_frame(path);
    layout = second->get_layout_widget();
    // The instance is switched first, then the data/setup tab, so tab 1's 1590 splitter is first
    // laid out here and must take the stored 140 instead of half.
    layout->get_instance_tab_widget()->setCurrentIndex(1);
    settle();
    layout->get_data_setup_tab_widget(-1)->setCurrentIndex(2);
    settle();
    EXPECT_EQ(splitter_of_kind(layout, 1, 1590)->sizes().value(0), 140) << "the stored height, on a page shown later";
}
