// The data log pane: the tree of signal sets, triggers and logs with the shown items marked,
// stored expanded states, the logs acquisitions add, choosing the shown log, renaming in place,
// deleting (refused while acquiring), the logging switch, and commands that act on the pane's
// own instance whichever entry is current.
#include "log_widget_test_support.h"

#include "sedq/frame/sedq_jtag_widget.h"

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include "sedq/model/sedq_repository.h"

namespace
{
using log_widget_test::instance_tree;
using log_widget_test::log_widget_fixture;

// Exercises the log pane of each open instance by building instance trees through the fixture,
// driving the tree view, its actions and the document, and checking the tree, the icons and the
// stored document together. Each test first opens trees with open_trees or open_two, and reads the
// pane again through log_pane after anything that may rebuild the window. Questions are answered
// from a queue, so push_answer must come before the action that asks. refresh lets the deferred
// rebuilds run before the tree is read. m_frame, tx() and the recorded messages are state shared
// by the fixture and every test.
class log_widget_test : public log_widget_fixture
{
protected:
    // alpha: set_a (trigger_a: log_1, log_2, power-up log_p; trigger_b), set_b (trigger_c:
    // log_3); beta: its default set and trigger with log_b.
    void open_two()
    {
        open_trees({{"alpha",
                     {{"set_a", {{"trigger_a", {"log_1", "log_2"}, {"log_p"}, true}, {"trigger_b", {}}}, true},
                      {"set_b", {{"trigger_c", {"log_3"}}}}}},
                    {"beta", {{"signal_set_1", {{"trigger_1", {"log_b"}}}}}}});
    }

    // QIcon has no equality, so both icons are rendered at 16x16 and the images are compared; id
    // is cast to AFCQ_ICON_ENUM as it stands.
    static bool same_icon(const QIcon& icon, int id)
    {
        return icon.pixmap(16, 16).toImage() == afcq_get_icon(AFCQ_ICON_ENUM(id)).pixmap(16, 16).toImage();
    }

    // Deletes the items with the focus on the pane, answering the question.
    void delete_items(int instance, const QStringList& items, int answer = 6)
    {
        // The order matters: the commands act only while the tree has the focus, and the answer
        // must be queued before the delete asks its question. refresh then lets the tree rebuild
        // before callers read it.
        select_items(instance, items);
        focus(instance);
        standin::msg::push_answer(answer);
        action_of(ACTION_DELETE)->trigger();
        refresh();
    }

    // What the user types into the item's editor, committed with Return.
    void type_name(int instance, const QString& item, const QString& text)
    {
        // A failed ASSERT here ends only this helper, not the calling test, which then goes on
        // with its own checks.
        QStandardItem* target = item_at(instance, item);
        ASSERT_NE(target, nullptr) << item.toStdString();
        QTreeView* tree = log_pane(instance)->get_tree();
        // edit opens the delegate's line edit as a child of the viewport, which is why it is
        // looked up there. Return commits the text into the item, and the pane handles the change
        // from the model's signal.
        tree->edit(target->index());
        QLineEdit* editor = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        refresh();
    }
};

TEST_F(log_widget_test, the_tree_shows_sets_triggers_and_logs_with_the_shown_ones_marked)
{
    open_two();
    ASSERT_NE(log_pane(0), nullptr);
    // Paths come in depth-first order, with the power-up log log_p listed after the trigger's
    // ordinary logs log_1 and log_2.
    EXPECT_EQ(tree_paths(0), QStringList({"alpha", "alpha/set_a", "alpha/set_a/trigger_a",
                                             "alpha/set_a/trigger_a/log_1", "alpha/set_a/trigger_a/log_2",
                                             "alpha/set_a/trigger_a/log_p", "alpha/set_a/trigger_b", "alpha/set_b",
                                             "alpha/set_b/trigger_c", "alpha/set_b/trigger_c/log_3"}));
    const struct
    {
        const char* item;
        int icon;
        bool expanded;
    } rows[] = {{"alpha", 55, true},
                {"alpha/set_a", 61, true},
                {"alpha/set_a/trigger_a", 63, true},
                {"alpha/set_a/trigger_a/log_2", 57, false},
                {"alpha/set_a/trigger_a/log_1", 56, false},
                {"alpha/set_a/trigger_b", 62, false},
                {"alpha/set_b", 60, false},
                {"alpha/set_b/trigger_c", 62, false}};
    // A missing item stops the loop through its ASSERT, so an icon or expanded state is never read
    // from a null item.
    for (const auto& row : rows)
    {
        QStandardItem* item = item_at(0, row.item);
        ASSERT_NE(item, nullptr) << row.item;
        EXPECT_TRUE(same_icon(item->icon(), row.icon)) << row.item;
        EXPECT_EQ(log_pane(0)->get_tree()->isExpanded(item->index()), row.expanded) << row.item;
    }
    // The power-up log is told apart by its background brush, while an ordinary log keeps the
    // default empty brush.
    EXPECT_EQ(item_at(0, "alpha/set_a/trigger_a/log_p")->background(), SEDQ_POWERUP_BRUSH);
    EXPECT_EQ(item_at(0, "alpha/set_a/trigger_a/log_1")->background(), QBrush());
    // The second pane is built and filled even though its tab is not the current one.
    EXPECT_EQ(tree_paths(1), QStringList({"beta", "beta/signal_set_1", "beta/signal_set_1/trigger_1",
                                                    "beta/signal_set_1/trigger_1/log_b"}));
    EXPECT_TRUE(same_icon(item_at(1, "beta/signal_set_1/trigger_1/log_b")->icon(), 57))
        << "a pane behind another tab marks its own instance's shown log";
}

TEST_F(log_widget_test, expanding_and_collapsing_is_kept_in_the_document_and_rebuilds_do_not_write_it)
{
    open_two();
        SDR_DATA_SIGNAL_SET* set_b = data_instance(0)->m_signal_sets[1].get();
    // set_b starts collapsed, so expanding it in the view must write true into the document's
    // signal set.
    log_pane(0)->get_tree()->expand(item_at(0, "alpha/set_b")->index());
    EXPECT_TRUE(set_b->is_expanded());
    // trigger_a starts expanded, and collapsing it must store false on the document's trigger.
    log_pane(0)->get_tree()->collapse(item_at(0, "alpha/set_a/trigger_a")->index());
    EXPECT_FALSE(data_instance(0)->m_signal_sets[0]->m_triggers[0]->is_expanded());
    log_pane(0)->get_tree()->expand(item_at(0, "alpha/set_a/trigger_a/log_1")->index());
    // The stored state is changed behind the view; after the rebuild the view must follow the
    // document, not its own earlier state.
    set_b->set_expanded_status(false);
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_LOG));
    refresh();
    EXPECT_FALSE(log_pane(0)->get_tree()->isExpanded(item_at(0, "alpha/set_b")->index()));
    EXPECT_FALSE(set_b->is_expanded());
    EXPECT_TRUE(data_instance(0)->is_expanded()) << "the rebuild's own expanding is not stored again";
    EXPECT_FALSE(m_frame->isWindowModified()) << "expanded states do not modify the document";
}

TEST_F(log_widget_test, every_acquisition_adds_its_log_while_logging_is_on)
{
    open_trees({{"alpha", {{"signal_set_1", {{"trigger_1", {"first"}, {}, true}}, true}}}});
    compile_and_program();
    tx()->set_logging(true);
    // Each loop selects instance 0, runs, and waits for every run to end, so the two runs add
    // log_1 and then log_2 after the existing log "first".
    for (int run = 0; run < 2; ++run)
    {
        select({0});
        press(ACTION_RUN);
        end_all_runs();
    }
    // The window may have rebuilt its pages for the new data: the pane is looked up again.
    EXPECT_EQ(tree_paths(0), QStringList({"alpha", "alpha/signal_set_1", "alpha/signal_set_1/trigger_1",
                                                    "alpha/signal_set_1/trigger_1/first",
                                                    "alpha/signal_set_1/trigger_1/log_1",
                                                    "alpha/signal_set_1/trigger_1/log_2"}));
    EXPECT_TRUE(same_icon(item_at(0, "alpha/signal_set_1/trigger_1/log_2")->icon(), 57))
        << "the newest is shown";
    EXPECT_TRUE(same_icon(item_at(0, "alpha/signal_set_1/trigger_1/first")->icon(), 56));

    // With logging off, further runs must not grow the tree past what one temporary log adds.
    tx()->set_logging(false);
    for (int run = 0; run < 2; ++run)
    {
        select({0});
        press(ACTION_RUN);
        end_all_runs();
        // 7 is the six paths above plus one temporary log, and it stays 7 on the second run, so
        // that log is reused rather than added again.
        EXPECT_EQ(tree_paths(0).size(), 7) << "without logging one temporary log takes every run";
    }
}

// Runs with logging on add one item each to the pane that is there: the items of the logs
// kept stay where they were (no reset, no row taken out), whatever the run showed.
TEST_F(log_widget_test, a_run_adds_the_item_of_its_log_and_keeps_the_others)
{
    open_trees({{"alpha", {{"signal_set_1", {{"trigger_1", {"first"}, {}, true}}, true}}}});
    compile_and_program();
    tx()->set_logging(true);
    // The QPointer becomes null if the pane is deleted, so comparing it with a fresh lookup shows
    // whether the window replaced the pane.
    const QPointer<SEDQ_LOG_WIDGET> pane = log_pane(0);
    // Both spies must stay at zero, which proves each run inserts its item instead of resetting
    // the model or removing rows.
    QSignalSpy resets(pane->get_tree_model(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(pane->get_tree_model(), &QAbstractItemModel::rowsAboutToBeRemoved);
    // Persistent indexes follow their rows; kept[0] is "first" and each run appends its new log,
    // so kept[n] must stay at row n.
    std::vector<QPersistentModelIndex> kept{item_at(0, "alpha/signal_set_1/trigger_1/first")->index()};
    for (int run = 1; run <= 3; ++run)
    {
        select({0});
        press(ACTION_RUN);
        end_all_runs();
        // A failed ASSERT ends the test here, because a replaced pane would make the spies and the
        // kept indexes meaningless.
        ASSERT_EQ(log_pane(0), pane.data()) << "run " << run;
        for (size_t row = 0; row < kept.size(); ++row)
        {
            ASSERT_TRUE(kept[row].isValid()) << "run " << run;
            EXPECT_EQ(kept[row].row(), int(row)) << "run " << run;
        }
        // Run n adds log_n: run 1 adds log_1, run 3 adds log_3.
        const QStandardItem* added = item_at(0, QStringLiteral("alpha/signal_set_1/trigger_1/log_%1").arg(run));
        ASSERT_NE(added, nullptr) << "run " << run;
        EXPECT_TRUE(same_icon(added->icon(), 57)) << "run " << run << " shows its log";
        EXPECT_TRUE(same_icon(item_at(0, "alpha/signal_set_1/trigger_1/first")->icon(), 56)) << "run " << run;
        kept.emplace_back(added->index());
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
}

// The pane's Save to Log during an Autorun: before the run's first capture the log shown holds
// nothing, so it says so and keeps nothing (nothing listed, saved or opened again); once the
// capture is shown it keeps a copy of it.
TEST_F(log_widget_test, save_to_log_keeps_only_a_capture_during_an_autorun)
{
    open_trees({{"alpha", {{"signal_set_1", {{"trigger_1", {"first"}, {}, true}}, true}}}});
    compile_and_program();
    tx()->set_logging(true);
    select({0});
    press(ACTION_AUTORUN);
    // The button is found through the action it carries, and it is looked up again on each call in
    // case the pane was rebuilt.
    const auto save_button = [this]
    {
        for (QToolButton* button : log_pane(0)->findChildren<QToolButton*>())
            if (button->defaultAction() == action_of(ACTION_SAVE_TO_LOG))
                return button;
        return static_cast<QToolButton*>(nullptr);
    };
    // True only once the log at position 0 exists and holds data; before the first capture it is
    // null or has no data.
    const auto shown_samples = [this]
    {
        const SDR_DATA_LOG* shown = tx()->get_tx_session()->get_log_at(0, false);
        return shown != nullptr && shown->is_data_available(false);
    };
    // The first click must come before any step runs, while the run's log is still empty.
    ASSERT_FALSE(shown_samples()) << "the run's log waits for its data";
    const QStringList waiting = tree_paths(0);
    ASSERT_NE(save_button(), nullptr);
    QTest::mouseClick(save_button(), Qt::LeftButton);
    refresh();
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_EQ(standin::msg::shown().back().help_key, "OSEDQ_NO_DATA_TO_SAVE");
    // Nothing is added to the tree when there is nothing to save.
    EXPECT_EQ(tree_paths(0), waiting);

    // Steps the autorun at most 100 times, waiting for the first capture to be shown; the ASSERT
    // after it fails rather than hangs if none comes.
    for (int report = 0; report < 100 && !shown_samples(); ++report)
        step();
    ASSERT_TRUE(shown_samples());
    // Lists the names of the active trigger's logs that hold data, so the count before and after a
    // save can be compared.
    const auto logs_with_samples = [this]
    {
        QStringList names;
        const SDR_DATA_TRIGGER* trigger = data_instance(0)->get_active_trigger();
        for (int log = 0; log < trigger->get_num_logs(); ++log)
            if (trigger->get_log_at(log)->is_data_available(false))
                names << QString::fromStdString(trigger->get_log_at(log)->m_name);
        return names;
    };
    const QStringList captured = logs_with_samples();
    QTest::mouseClick(save_button(), Qt::LeftButton);
    refresh();
    // One more log with samples than before, which is the copy the click made of the capture
    // shown.
    EXPECT_EQ(logs_with_samples().size(), captured.size() + 1) << "a copy of the capture shown";
    select({0});
    press(ACTION_STOP);
    end_all_runs();
    // Saving and reopening checks that the copy is written to the file, not only kept in memory.
    const QString path = m_dir.filePath("autorun.vtl");
    ASSERT_TRUE(m_frame->save_file(path));
    close_frame(m_frame);
    m_frame = open_frame(path);
    EXPECT_EQ(logs_with_samples().size(), captured.size() + 1);
    // 3 counts alpha, signal_set_1 and trigger_1; each further path must be a log that holds
    // samples.
    EXPECT_EQ(tree_paths(0).size(), 3 + captured.size() + 1) << "every log listed holds samples";
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

TEST_F(log_widget_test, renaming_in_place_stores_the_name_at_every_level)
{
    const struct
    {
        const char* item;
        const char* typed;
        const char* renamed;
    } rows[] = {{"alpha/set_a/trigger_a/log_1", "first", "alpha/set_a/trigger_a/first"},
                {"alpha/set_a/trigger_b", "second", "alpha/set_a/second"},
                {"alpha/set_b", "other_set", "alpha/other_set"},
                {"alpha", "renamed", "renamed"}};
    open_two();
    for (const auto& row : rows)
    {
        type_name(0, row.item, row.typed);
        EXPECT_NE(item_at(0, row.renamed), nullptr) << row.item;
        // The old path must be gone, so the rename replaced the item's name instead of adding a
        // second item.
        EXPECT_EQ(item_at(0, row.item), nullptr) << row.item;
    }
    EXPECT_STREQ(data_instance(0)->get_name(), "renamed");
    // The log is looked up in the document under its new name, so the rename reached the stored
    // data and not only the tree.
    EXPECT_NE(data_instance(0)->m_signal_sets[0]->m_triggers[0]->find_log("first"), nullptr);
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// An empty or taken name leaves the stored one, which the tree shows again once the model's
// signal has returned (rebuilding within it would delete the item being edited).
TEST_F(log_widget_test, a_refused_rename_shows_the_stored_name_again)
{
    open_two();
        QStandardItem* item = item_at(0, "alpha/set_a/trigger_a/log_1");
    // Setting the text directly goes through the same model signal that an editor commit uses,
    // without needing an editor.
    item->setText("");
    // The same pointer shows that the tree was not rebuilt inside the signal; the rebuild happens
    // at the next refresh.
    EXPECT_EQ(item_at(0, "alpha/set_a/trigger_a/log_1"), item) << "the tree is rebuilt later, not inside the signal";
    refresh();
    EXPECT_EQ(item_at(0, "alpha/set_a/trigger_a/log_1")->text(), "log_1");
    // log_2 is already held by a sibling under trigger_a, so this name is refused as a duplicate.
    type_name(0, "alpha/set_a/trigger_a/log_1", "log_2");
    EXPECT_EQ(item_at(0, "alpha/set_a/trigger_a/log_1")->text(), "log_1");
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_EQ(standin::msg::shown().back().text, "Ignored duplicate name");
    // Neither refused rename marks the document modified.
    EXPECT_FALSE(m_frame->isWindowModified());
}

TEST_F(log_widget_test, double_clicking_chooses_what_the_editor_shows)
{
    open_two();
    // Double-clicking a set shows that set and one of its logs; set_b has only log_3, so that is
    // the one shown.
    emit log_pane(0)->get_tree()->doubleClicked(item_at(0, "alpha/set_b")->index());
    refresh();
    EXPECT_STREQ(tx()->get_signal_set(), "set_b");
    EXPECT_STREQ(tx()->get_log(), "log_3");
    EXPECT_TRUE(same_icon(item_at(0, "alpha/set_b")->icon(), 61));
    EXPECT_TRUE(same_icon(item_at(0, "alpha/set_a")->icon(), 60));

    emit log_pane(0)->get_tree()->doubleClicked(item_at(0, "alpha/set_a/trigger_a/log_1")->index());
    refresh();
    EXPECT_STREQ(tx()->get_log(), "log_1");
    QStandardItem* shown = item_at(0, "alpha/set_a/trigger_a/log_1");
    // Double-clicking the log already shown must not rebuild the tree, which the unchanged item
    // pointer proves.
    emit log_pane(0)->get_tree()->doubleClicked(shown->index());
    EXPECT_EQ(item_at(0, "alpha/set_a/trigger_a/log_1"), shown) << "the shown log: nothing happens";
    // An invalid index must be tolerated; nothing is checked after it beyond not failing.
    emit log_pane(0)->get_tree()->doubleClicked(QModelIndex());
}

TEST_F(log_widget_test, deleting_asks_first_and_removes_deeper_items_before_their_parents)
{
    open_two();
        // Answer 7 is queued instead of the default, and the log must remain afterwards.
        delete_items(0, {"alpha/set_a/trigger_a/log_1"}, 7);
    EXPECT_NE(item_at(0, "alpha/set_a/trigger_a/log_1"), nullptr) << "No keeps everything";
    ASSERT_FALSE(standin::msg::shown().empty());
    EXPECT_EQ(standin::msg::shown().back().text,
              "This modification to the Vantrel File cannot be undone.  Do you still want to continue?");

    // The parent trigger_a sits between its own logs in the selection; removing deeper items first
    // means no log item is handled after its parent is gone. trigger_a goes together with log_p.
    delete_items(0, {"alpha/set_a/trigger_a/log_2", "alpha/set_a/trigger_a", "alpha/set_a/trigger_a/log_1"});
    EXPECT_EQ(tree_paths(0), QStringList({"alpha", "alpha/set_a", "alpha/set_a/trigger_b", "alpha/set_b",
                                             "alpha/set_b/trigger_c", "alpha/set_b/trigger_c/log_3"}));
    // A single log can be deleted on its own after the earlier deletes.
    delete_items(0, {"alpha/set_b/trigger_c/log_3"});
    EXPECT_EQ(item_at(0, "alpha/set_b/trigger_c/log_3"), nullptr);
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// The selected logs of a trigger go together; exactly the others stay, in their order, through
// a save and an open (a log of the same name under another trigger stays), and the shown log
// that went leaves the one before it shown.
TEST_F(log_widget_test, deleted_logs_stay_deleted_through_save_and_reopen)
{
    open_trees({{"alpha",
                 {{"set_a",
                   {{"trigger_a", {"log_1", "log_2", "log_3", "log_4", "log_5", "log_6"}, {}, true},
                    {"trigger_b", {"log_2", "log_7"}, {}, true}},
                   true}}}});
    // log_6, log_2 and log_3 of trigger_a go together with log_7 of trigger_b, while trigger_b's
    // own log_2 must stay despite sharing a name with a deleted log.
    delete_items(0, {"alpha/set_a/trigger_a/log_6", "alpha/set_a/trigger_a/log_2", "alpha/set_a/trigger_a/log_3",
                     "alpha/set_a/trigger_b/log_7"});
    EXPECT_STREQ(tx()->get_log(), "log_5") << "the shown log went: the one before it is shown";
    const QString path = m_dir.filePath("kept.vtl");
    ASSERT_TRUE(m_frame->save_file(path));
    close_frame(m_frame);
    m_frame = open_frame(path);
    // The reopened frame builds a new pane, so refresh lets it fill before the paths are read.
    refresh();
    EXPECT_EQ(tree_paths(0), QStringList({"alpha", "alpha/set_a", "alpha/set_a/trigger_a", "alpha/set_a/trigger_a/log_1",
                                          "alpha/set_a/trigger_a/log_4", "alpha/set_a/trigger_a/log_5",
                                          "alpha/set_a/trigger_b", "alpha/set_a/trigger_b/log_2"}));
    EXPECT_STREQ(tx()->get_log(), "log_5");
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// A Delete keeps the items of the logs left, and with them what the view holds of them
// (selection, scroll position), whether the pane removed the logs itself or the document lost
// them otherwise; ranges selected over each other remove each log once; while a name two logs hold
// is shown, both items are marked.
TEST_F(log_widget_test, a_delete_keeps_the_items_of_the_logs_left)
{
    using NAMES = std::vector<std::string>;
    const NAMES six{"log_1", "log_2", "log_3", "log_4", "log_5", "log_6"};
    const struct
    {
        const char* name;
        NAMES logs;
        // Ranges are inclusive: {1, 3} selects rows 1, 2 and 3.
        std::vector<std::pair<int, int>> selected; // ranges of rows, first and last
        NAMES removed_otherwise;                   // by the model, as a script removes them
        QStringList left;
        QStringList marked;
    } rows[] = {
        {"a run in the middle", six, {{2, 3}}, {}, {"log_1", "log_2", "log_5", "log_6"}, {"log_6"}},
        {"runs apart, the shown log among them", six, {{1, 1}, {4, 5}}, {}, {"log_1", "log_3", "log_4"}, {"log_4"}},
        {"ranges selected over each other", six, {{1, 3}, {2, 4}}, {}, {"log_1", "log_6"}, {"log_6"}},
        {"logs removed otherwise", six, {}, {"log_2", "log_4"}, {"log_1", "log_3", "log_5", "log_6"}, {"log_6"}},
        {"a name two logs hold", {"x", "y", "x", "z"}, {{3, 3}}, {}, {"x", "y", "x"}, {"x", "x"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        open_trees({{"alpha", {{"set_a", {{"trigger_a", row.logs, {}, true}}, true}}}});
        QStandardItem* trigger = item_at(0, "alpha/set_a/trigger_a");
        ASSERT_NE(trigger, nullptr);
        QItemSelectionModel* selection = log_pane(0)->get_tree()->selectionModel();
        // Marks each selected row; the fill ends at second + 1 because the ranges are inclusive.
        std::vector<bool> going(row.logs.size(), false);
        for (const auto& range : row.selected)
        {
            selection->select(QItemSelection(trigger->child(range.first)->index(), trigger->child(range.second)->index()),
                              QItemSelectionModel::Select);
            std::fill(going.begin() + range.first, going.begin() + range.second + 1, true);
        }
        std::vector<std::pair<QPersistentModelIndex, QStandardItem*>> kept;
        // A row is kept when it is neither selected nor named in removed_otherwise; the match is
        // by name, as the removal is.
        for (int log = 0; log < trigger->rowCount(); ++log)
            if (!going[size_t(log)] && std::find(row.removed_otherwise.begin(), row.removed_otherwise.end(),
                                                 row.logs[size_t(log)]) == row.removed_otherwise.end())
                kept.emplace_back(trigger->child(log)->index(), trigger->child(log));
        // An empty selection takes the path where the document loses the logs and then tells every
        // view to rebuild.
        if (row.selected.empty())
        {
            for (const std::string& log : row.removed_otherwise)
                tx()->remove_log_tree_item("set_a", "trigger_a", log.c_str());
            tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REBUILD | SEDQ_UPDATE_LOG));
            refresh();
        }
        else
        {
            focus(0);
            standin::msg::push_answer(6);
            action_of(ACTION_DELETE)->trigger();
            refresh();
        }
        // The trigger item must be the same object, so the tree was updated in place and not made
        // anew.
        ASSERT_EQ(item_at(0, "alpha/set_a/trigger_a"), trigger) << "the tree was made anew";
        QStringList left;
        QStringList marked;
        for (int log = 0; log < trigger->rowCount(); ++log)
        {
            left << trigger->child(log)->text();
            if (same_icon(trigger->child(log)->icon(), 57))
                marked << trigger->child(log)->text();
        }
        EXPECT_EQ(left, row.left);
        EXPECT_EQ(marked, row.marked);
        // The kept items must be exactly the rows left, in order, each with a valid index and the
        // same item object.
        ASSERT_EQ(kept.size(), size_t(trigger->rowCount()));
        for (size_t log = 0; log < kept.size(); ++log)
        {
            EXPECT_TRUE(kept[log].first.isValid()) << "the item of " << row.left.value(int(log)).toStdString();
            EXPECT_EQ(trigger->child(int(log)), kept[log].second) << row.left.value(int(log)).toStdString();
        }
        EXPECT_EQ(tx()->get_num_logs(0, 0, 0), row.left.size());
        EXPECT_TRUE(standin::msg::internal_errors().empty());
        // Each row opens its own frame, so this one is closed before the next row opens.
        close_frame(m_frame);
        m_frame = nullptr;
    }
}

TEST_F(log_widget_test, deleting_the_instance_item_removes_the_instance_and_its_tab)
{
    open_two();
    ASSERT_EQ(m_frame->get_layout_widget()->get_instance_tab_widget()->count(), 2);
    QStandardItemModel* sof_files = m_frame->get_layout_widget()->get_jtag_widget()->get_sof_model();
    // Column 0 is skipped; the columns from 1 on carry the names of the instances in their
    // headers.
    const auto sof_columns = [sof_files] {
        QStringList headers;
        for (int column = 1; column < sof_files->columnCount(); ++column)
            headers << sof_files->headerData(column, Qt::Horizontal).toString();
        return headers;
    };
    ASSERT_EQ(sof_columns(), QStringList({"alpha", "beta"}));
    delete_items(0, {"alpha"});
    EXPECT_EQ(tx()->get_num_instances(), 1);
    EXPECT_STREQ(tx()->get_instance(), "beta");
    EXPECT_EQ(tab_titles(m_frame->get_layout_widget()->get_instance_tab_widget()), QStringList{"beta"});
    EXPECT_EQ(sof_columns(), QStringList{"beta"}) << "the programming-file manager drops the deleted instance";
}

// An acquisition writes into its instance's logs and reports by instance index.
TEST_F(log_widget_test, nothing_is_deleted_while_an_acquisition_runs)
{
    open_two();
    compile_and_program();
    // The run is on beta, yet deletes in alpha's pane are refused too, because the check is
    // is_any_instance_acquiring.
    select({1});
    press(ACTION_RUN);
    ASSERT_TRUE(tx()->is_any_instance_acquiring());
    const struct
    {
        const char* item;
        const char* message;
    } rows[] = {{"alpha/set_a/trigger_a/log_1", "Cannot perform action -- Vantrel Logic Analyzer data acquisition is in progress"},
                {"alpha", "Cannot delete an instance while acquisition is in progress"}};
    for (const auto& row : rows)
    {
        delete_items(0, {row.item});
        ASSERT_FALSE(standin::msg::shown().empty());
        EXPECT_EQ(standin::msg::shown().back().text, row.message) << row.item;
        EXPECT_NE(item_at(0, row.item), nullptr) << row.item;
    }
    // The refusal comes before the question, so no yes/no box appears at all.
    for (const auto& message : standin::msg::shown())
        EXPECT_NE(message.kind, "YN") << "no question is asked: " << message.text;
    EXPECT_EQ(tx()->get_num_instances(), 2);
}

// The pane of an instance that is not current acts on its own instance; the current one stays.
TEST_F(log_widget_test, a_pane_acts_on_its_own_instance_whichever_is_current)
{
    open_two();
    ASSERT_STREQ(tx()->get_instance(), "alpha");
        // Pane 1 belongs to beta while alpha stays current, so the rename must reach beta's
        // trigger.
        type_name(1, "beta/signal_set_1/trigger_1", "beta_trigger");
    EXPECT_STREQ(data_instance(1)->m_signal_sets[0]->m_triggers[0]->get_name(), "beta_trigger");
    delete_items(1, {"beta/signal_set_1/beta_trigger/log_b"});
    EXPECT_EQ(data_instance(1)->m_signal_sets[0]->m_triggers[0]->get_num_logs(), 0);
    // 3 is alpha's trigger_a with log_1, log_2 and log_p, which must be untouched.
    EXPECT_EQ(data_instance(0)->m_signal_sets[0]->m_triggers[0]->get_num_logs(), 3) << "alpha keeps its logs";
    EXPECT_STREQ(tx()->get_instance(), "alpha");
    delete_items(1, {"beta"});
    EXPECT_EQ(tx()->get_num_instances(), 1);
    EXPECT_STREQ(tx()->get_instance(), "alpha");
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

// While the power-up view is current, the instance's pane acts on that instance.
TEST_F(log_widget_test, with_the_power_up_view_current_the_pane_acts_on_its_instance)
{
    instance_tree alpha{"alpha", {{"signal_set_1", {{"trigger_1", {"log_1", "log_2"}}}}}};
    alpha.powerup = true;
    open_trees({alpha, {"beta"}});
    // Making beta current puts the power-up view in front, while alpha's pane still acts on alpha.
    tx()->set_instance(1);
    ASSERT_TRUE(tx()->is_powerup_trigger(1));
    delete_items(0, {"alpha/signal_set_1/trigger_1/log_1"});
    // trigger_1 had log_1 and log_2, so one is left after the delete.
    EXPECT_EQ(data_instance(0)->m_signal_sets[0]->m_triggers[0]->get_num_logs(), 1);
    EXPECT_TRUE(tx()->is_powerup_trigger(1));
    EXPECT_STREQ(tx()->get_instance(), "alpha");
    EXPECT_TRUE(standin::msg::internal_errors().empty());
}

TEST_F(log_widget_test, the_commands_act_only_while_the_tree_has_the_focus)
{
    open_two();
        const QList<QAction*> menu = log_pane(0)->get_tree()->actions();
    // The tree's context menu carries exactly these three actions, in this order.
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0], action_of(ACTION_DELETE));
    EXPECT_EQ(menu[1], action_of(ACTION_LOG_RENAME));
    EXPECT_EQ(menu[2], action_of(ACTION_SELECT_ALL));
    EXPECT_EQ(menu[0]->shortcut(), QKeySequence(QKeySequence::Delete));
    EXPECT_EQ(menu[1]->shortcut(), QKeySequence(Qt::Key_F2));
    // WidgetShortcut makes the Delete key fire only while the tree itself has the focus.
    EXPECT_EQ(menu[0]->shortcutContext(), Qt::WidgetShortcut);

    select_items(0, {"alpha/set_a/trigger_a/log_1"});
    // With the focus taken away, triggering the actions directly must do nothing: no question and
    // no change to the selection.
    log_pane(0)->get_tree()->clearFocus();
    action_of(ACTION_DELETE)->trigger();
    action_of(ACTION_SELECT_ALL)->trigger();
    EXPECT_TRUE(standin::msg::shown().empty()) << "no question without the focus";
    EXPECT_EQ(log_pane(0)->get_tree()->selectionModel()->selectedIndexes().size(), 1);
    focus(0);
    action_of(ACTION_SELECT_ALL)->trigger();
    // Select all selects every row, so the count equals the number of paths, given one index per
    // row.
    EXPECT_EQ(log_pane(0)->get_tree()->selectionModel()->selectedIndexes().size(), tree_paths(0).size());
    // After select all more than one item is selected, so rename is disabled.
    EXPECT_FALSE(action_of(ACTION_LOG_RENAME)->isEnabled()) << "rename takes one item";
}

TEST_F(log_widget_test, a_lock_mode_disables_delete)
{
    open_two();
        select_items(0, {"alpha/set_a/trigger_a/log_1"});
    // With one log selected and no lock mode, both delete and rename are available.
    EXPECT_TRUE(action_of(ACTION_DELETE)->isEnabled());
    EXPECT_TRUE(action_of(ACTION_LOG_RENAME)->isEnabled());
    tx()->set_lock_mode(SEDQ_LOCK_MODE_ALLOW_TRIGGER, false);
    // Changing the selection makes the action states be worked out again under the new lock mode.
    select_items(0, {"alpha/set_a/trigger_a/log_1", "alpha/set_b"});
    EXPECT_FALSE(action_of(ACTION_DELETE)->isEnabled());
}

// Box, menu entry and document agree whichever of them changes.
TEST_F(log_widget_test, the_logging_switch_follows_the_menu_and_the_document)
{
    open_two();
    // The box, the menu action and the document's flag are three views of one switch; each change
    // below starts from a different one.
    QCheckBox* box = log_pane(0)->get_logging_check_box();
    QAction* logging = action_of(ACTION_LOGGING);
    ASSERT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(logging->isChecked());
    EXPECT_TRUE(tx()->get_logging());
    EXPECT_TRUE(log_pane(1)->get_logging_check_box()->isChecked()) << "every pane's box follows the menu";
    logging->setChecked(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(tx()->get_logging());
    // The session's flag is changed behind both controls; the refresh with the logging hint must
    // bring both the box and the action back in line.
    SEDQ_REPOSITORY::session(tx())->set_gui_logging(true);
    tx()->update_all_views(nullptr, sedq_hint(SEDQ_UPDATE_REFRESH | SEDQ_UPDATE_LOG));
    refresh();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(logging->isChecked());
}
} // namespace
