// SEDQ_OBJECT_WIDGET: the host actions of the canvas: the context menu, the shortcuts, the
// connections that hold while the canvas has the focus, and the enable rule of every command.
#include "sedq/advanced_trigger/sedq_object_widget.h"

#include "sedq/frame/sedq_focus_route.h"
#include "sedq/frame/sedq_frame_wnd.h"
#include "sedq/model/sedq_lock_mode.h"
#include "sedq/model/sedq_tx_manager.h"
#include "sedq/model/sedq_util.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>

namespace
{
// The entries of the context menu in order, before and after the frame's Locate submenu;
// ACTION_NONE is a separator.
constexpr AFCQ_ACTION_ENUM MENU_BEFORE_LOCATE[] = {
    AFCQ_EDIT_UNDO_ACTION, AFCQ_EDIT_REDO_ACTION, AFCQ_ACTION_NONE, AFCQ_EDIT_CUT_ACTION, AFCQ_EDIT_COPY_ACTION,
    AFCQ_EDIT_PASTE_ACTION, AFCQ_EDIT_DELETE_ACTION, AFCQ_ACTION_NONE, AFCQ_EDIT_SELECT_ALL_ACTION,
    AFCQ_ACTION_NONE, AFCQ_SEDQ_OBJECT_ARRANGE_ALL_ACTION, AFCQ_ACTION_NONE};
constexpr AFCQ_ACTION_ENUM MENU_AFTER_LOCATE[] = {
    AFCQ_SEDQ_OBJECT_RENAME_ACTION, AFCQ_SEDQ_OBJECT_DETACH_ACTION, AFCQ_ACTION_NONE,
    AFCQ_SEDQ_OBJECT_INSERT_ACTION, AFCQ_SEDQ_OBJECT_REMOVE_ACTION, AFCQ_SEDQ_OBJECT_APPEND_ACTION,
    AFCQ_ACTION_NONE, AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION, AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION, AFCQ_ACTION_NONE,
    AFCQ_SEDQ_OBJECT_EXPAND_ACTION, AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION, AFCQ_ACTION_NONE,
    AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION};

// The commands connected for the canvas's life; the Edit menu's are connected while it has the
// focus.
constexpr AFCQ_ACTION_ENUM OWN_COMMANDS[] = {
    AFCQ_SEDQ_OBJECT_ARRANGE_ALL_ACTION, AFCQ_SEDQ_OBJECT_RENAME_ACTION,    AFCQ_SEDQ_OBJECT_DETACH_ACTION,
    AFCQ_SEDQ_OBJECT_INSERT_ACTION,      AFCQ_SEDQ_OBJECT_REMOVE_ACTION,    AFCQ_SEDQ_OBJECT_APPEND_ACTION,
    AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION,     AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION, AFCQ_SEDQ_OBJECT_EXPAND_ACTION,
    AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION,    AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION};
} // namespace

// Builds the menu from the two tables once; each separator is parented to the menu so it goes away
// with it. Without a window, the Locate submenu is skipped and the trailing separator of
// MENU_BEFORE_LOCATE alone divides the two halves.
void SEDQ_OBJECT_WIDGET::make_context_menu()
{
    m_context_menu = new QMenu();
    // Takes each table by reference as an array, so the range loop knows its length without a
    // separate count.
    auto add_entries = [this](auto const& entries)
    {
        for (AFCQ_ACTION_ENUM id : entries)
        {
            if (id == AFCQ_ACTION_NONE)
            {
                QAction* separator = sedq_get_separator_action();
                separator->setParent(m_context_menu);
                m_context_menu->addAction(separator);
            }
            else
                m_context_menu->addAction(m_tx->get_action(id, QVariant()));
        }
    };
    add_entries(MENU_BEFORE_LOCATE);
    // The window's one Locate submenu, shared with the node view: each slot answers only while
    // its widget has the focus.
    if (SEDQ_FRAME_WND* frame = SEDQ_FRAME_WND::of(m_tx))
    {
        AFCQ_LOCATE_MENU* locate = frame->get_locate_menu();
        m_context_menu->addMenu(locate);
        // UniqueConnection keeps one connection per slot on the shared submenu, so building the
        // menu again for this widget does not make a slot fire twice.
        connect(locate, &AFCQ_LOCATE_MENU::aboutToShow, this, &SEDQ_OBJECT_WIDGET::on_update_locate,
                Qt::UniqueConnection);
        connect(locate, &AFCQ_LOCATE_MENU::locate_triggered, this, &SEDQ_OBJECT_WIDGET::on_locate_triggered,
                Qt::UniqueConnection);
        connect(locate->get_design_file_action(), &QAction::triggered, this,
                &SEDQ_OBJECT_WIDGET::on_locate_design_file, Qt::UniqueConnection);
        // Divides the submenu from MENU_AFTER_LOCATE, whose first entry is a command, not a
        // separator.
        QAction* separator = sedq_get_separator_action();
        separator->setParent(m_context_menu);
        m_context_menu->addAction(separator);
    }
    add_entries(MENU_AFTER_LOCATE);
}

// Each command of OWN_COMMANDS starts disabled once connected; it is only turned on by an update
// rule.
void SEDQ_OBJECT_WIDGET::connect_actions()
{
    for (AFCQ_ACTION_ENUM id : OWN_COMMANDS)
        connect_action(id, slot_of(id));
}

// Maps a command to its handler. Any id not listed gives nullptr. Delete has a case here although
// it is not in OWN_COMMANDS.
SEDQ_OBJECT_WIDGET::SLOT SEDQ_OBJECT_WIDGET::slot_of(AFCQ_ACTION_ENUM id)
{
    switch (id)
    {
    case AFCQ_SEDQ_OBJECT_ARRANGE_ALL_ACTION: return &SEDQ_OBJECT_WIDGET::on_edit_arrange_all_objects;
    case AFCQ_SEDQ_OBJECT_RENAME_ACTION: return &SEDQ_OBJECT_WIDGET::on_rename;
    case AFCQ_SEDQ_OBJECT_DETACH_ACTION: return &SEDQ_OBJECT_WIDGET::on_detach;
    case AFCQ_SEDQ_OBJECT_INSERT_ACTION: return &SEDQ_OBJECT_WIDGET::on_insert;
    case AFCQ_SEDQ_OBJECT_REMOVE_ACTION: return &SEDQ_OBJECT_WIDGET::on_remove;
    case AFCQ_SEDQ_OBJECT_APPEND_ACTION: return &SEDQ_OBJECT_WIDGET::on_append;
    case AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION: return &SEDQ_OBJECT_WIDGET::on_move_up;
    case AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION: return &SEDQ_OBJECT_WIDGET::on_move_down;
    case AFCQ_SEDQ_OBJECT_EXPAND_ACTION: return &SEDQ_OBJECT_WIDGET::on_expand;
    case AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION: return &SEDQ_OBJECT_WIDGET::on_collapse;
    case AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION: return &SEDQ_OBJECT_WIDGET::on_properties;
    case AFCQ_EDIT_DELETE_ACTION: return &SEDQ_OBJECT_WIDGET::on_edit_delete;
    default: return nullptr;
    }
}

void SEDQ_OBJECT_WIDGET::connect_action(AFCQ_ACTION_ENUM id, SLOT slot)
{
    QAction* action = m_tx->get_action(id, QVariant());
    // A command the manager does not provide is ignored rather than connected.
    if (action == nullptr)
        return;
    // The action is turned off only when the connection is made, so a failed connect leaves its
    // state as it was.
    if (connect(action, &QAction::triggered, this, slot))
        action->setEnabled(false);
}

void SEDQ_OBJECT_WIDGET::disconnect_action(AFCQ_ACTION_ENUM id, SLOT slot)
{
    QAction* action = m_tx->get_action(id, QVariant());
    if (action == nullptr)
        return;
    // Turned off before the handler goes, so the action is never left enabled with nothing behind
    // it.
    action->setEnabled(false);
    disconnect(action, &QAction::triggered, this, slot);
}

void SEDQ_OBJECT_WIDGET::connect_action_when_focused(AFCQ_ACTION_ENUM id, SLOT slot)
{
    // Only records the pair. The connection itself is made and broken by route_focus_actions as
    // the focus comes and goes.
    m_focus_connections.append({id, slot});
}

bool SEDQ_OBJECT_WIDGET::holds_focus() const
{
    return sedq_holds_focus(this);
}

// Without a window (the wizard) no menu offers these commands.
void SEDQ_OBJECT_WIDGET::route_focus_actions(bool connect_them)
{
    // A repeated focus-in or focus-out does nothing, so connections are neither doubled nor
    // refreshed twice. Without a manager nothing is routed and m_focused stays unchanged.
    if (connect_them == m_focused || m_tx == nullptr)
        return;
    m_focused = connect_them;
    // With no window, m_focused still flips and the rules still run, but no action is connected.
    if (SEDQ_FRAME_WND::of(m_tx) != nullptr)
        for (const FOCUS_CONNECTION& entry : m_focus_connections)
        {
            QAction* action = m_tx->get_action(entry.id, QVariant());
            if (connect_them)
                connect(action, &QAction::triggered, this, entry.slot, Qt::UniqueConnection);
            else
                disconnect(action, &QAction::triggered, this, entry.slot);
        }
    // The window's actions are shared, so on gaining the focus their states are recomputed for
    // this canvas instead of keeping those of the last owner. Find and Find Next are done here
    // because update_all_rules does not cover them.
    if (connect_them)
    {
        on_update_find();
        on_update_find_next();
        update_all_rules();
    }
    // Repaints on both gaining and losing the routing.
    update_picture();
}

void SEDQ_OBJECT_WIDGET::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    route_focus_actions(true);
}

// A popup of the canvas (its menu, a rename editor) or the menu bar, or the window going
// inactive, leaves the canvas its window's focus widget: the commands stay routed here.
void SEDQ_OBJECT_WIDGET::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Any one of these keeps the commands routed here. m_menu_running is set while the context
    // menu runs, and holds_focus covers the canvas still being its window's focus widget.
    if (m_menu_running || holds_focus() || event->reason() == Qt::MenuBarFocusReason ||
        event->reason() == Qt::PopupFocusReason)
        return;
    route_focus_actions(false);
}

// Sets every shared action this canvas rules on, zoom included, but not Find or Find Next.
void SEDQ_OBJECT_WIDGET::update_all_rules()
{
    on_update_edit_undo();
    on_update_edit_redo();
    on_update_zoom_in();
    on_update_zoom_out();
    on_update_fit_in_window();
    on_update_edit_cut();
    on_update_edit_copy();
    on_update_edit_paste();
    on_update_edit_delete();
    on_update_properties();
    on_update_edit_undo();
    on_update_edit_redo();
    on_update_edit_select_all();
    on_update_remove();
    on_update_move_up();
    on_update_move_down();
    on_update_collapse();
    on_update_expand();
    on_update_rename();
    on_update_detach();
    on_update_insert();
    on_update_append();
}

// The Edit menu's subset plus Find and Find Next, without the canvas's own commands or zoom.
void SEDQ_OBJECT_WIDGET::update_edit_rules()
{
    on_update_edit_undo();
    on_update_edit_redo();
    on_update_edit_cut();
    on_update_edit_copy();
    on_update_edit_paste();
    on_update_edit_delete();
    on_update_edit_select_all();
    on_update_find();
    on_update_find_next();
}

// A right click on a window that is not active opens the menu before the activation gives the
// canvas the focus: its commands are routed here for the run of the menu.
void SEDQ_OBJECT_WIDGET::context_menu(const QPoint& position)
{
    // Before make_context_menu has run, a right click does nothing.
    if (m_context_menu == nullptr)
        return;
    update_all_rules();
    // Arrange All has no rule of its own (allows gives false for it), so it is turned on after the
    // rules, even on a disabled canvas.
    enable(AFCQ_SEDQ_OBJECT_ARRANGE_ALL_ACTION, true);
    // The runner gets the address of m_menu_running, which focusOutEvent reads, and the lambda
    // that routes the commands in and out around the menu's run.
    sedq_run_routed_menu(this, m_context_menu, mapToGlobal(position), &m_menu_running,
                         [this](bool connected) { route_focus_actions(connected); });
}

// ---- the enable rules ------------------------------------------------------------------------

bool SEDQ_OBJECT_WIDGET::is_unlocked() const
{
    // Editing needs both the lock mode that allows everything and a shown instance that is not a
    // powerup trigger.
    return m_tx->get_lock_mode(false) == SEDQ_LOCK_MODE_ALLOW_ALL && !m_tx->is_powerup_trigger(m_shown_instance);
}

bool SEDQ_OBJECT_WIDGET::can_delete() const
{
    return is_selected() && !is_read_only_selection() && is_unlocked();
}

bool SEDQ_OBJECT_WIDGET::is_read_only_selection() const
{
    // A disabled canvas counts as read-only whatever is selected.
    if (is_disabled())
        return true;
    if (m_object_list == nullptr)
        return false;
    bool any = false;
    // True only when at least one object is selected and every selected one is a route condition
    // or level result. For example, one route condition plus one other object gives false, and no
    // selection gives false.
    for (const SEDQ_OBJECT* object : *m_object_list)
    {
        if (!object->is_selected())
            continue;
        const SEDQ_OBJECT::SEDQ_OBJECT_TYPE type = object->get_type();
        if (type != SEDQ_OBJECT::INCREMENTAL_ROUTE_CONDITION && type != SEDQ_OBJECT::LEVEL_RESULT)
            return false;
        any = true;
    }
    return any;
}

void SEDQ_OBJECT_WIDGET::enable(AFCQ_ACTION_ENUM id, bool on)
{
    m_tx->enable_action(id, on);
}

void SEDQ_OBJECT_WIDGET::on_update_edit_undo()
{
    // Undo needs a step behind the current position: with position 0 nothing can be undone.
    enable(AFCQ_EDIT_UNDO_ACTION, m_undo_list != nullptr && m_undo_position > 0 && is_enabled_canvas());
}

void SEDQ_OBJECT_WIDGET::on_update_edit_redo()
{
    // Redo needs an entry after the position. With 3 entries, positions 0 and 1 allow it and
    // position 2 does not.
    enable(AFCQ_EDIT_REDO_ACTION,
           m_undo_list != nullptr && m_undo_position < m_undo_list->size() - 1 && is_enabled_canvas());
}

void SEDQ_OBJECT_WIDGET::on_update_edit_cut()
{
    // The shared action is made visible each time this rule runs, whatever visibility it last had.
    m_tx->get_action(AFCQ_EDIT_CUT_ACTION, QVariant())->setVisible(true);
    enable(AFCQ_EDIT_CUT_ACTION, is_selected() && !is_read_only_selection() && is_unlocked());
}

void SEDQ_OBJECT_WIDGET::on_update_edit_copy()
{
    m_tx->get_action(AFCQ_EDIT_COPY_ACTION, QVariant())->setVisible(true);
    // Copy leaves the model unchanged, so unlike Cut it does not ask is_unlocked.
    enable(AFCQ_EDIT_COPY_ACTION, is_selected() && !is_read_only_selection());
}

void SEDQ_OBJECT_WIDGET::on_update_edit_paste()
{
    m_tx->get_action(AFCQ_EDIT_PASTE_ACTION, QVariant())->setVisible(true);
    // Paste needs no selection, only a non-empty clipboard and an editable canvas.
    enable(AFCQ_EDIT_PASTE_ACTION, !m_clipboard.isEmpty() && is_enabled_canvas() && is_unlocked());
}

void SEDQ_OBJECT_WIDGET::on_update_edit_delete()
{
    // Delete follows the same rule as Remove, through can_delete.
    enable(AFCQ_EDIT_DELETE_ACTION, allows(AFCQ_EDIT_DELETE_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_edit_select_all()
{
    enable(AFCQ_EDIT_SELECT_ALL_ACTION,
           m_object_list != nullptr && !m_object_list->isEmpty() && is_enabled_canvas());
}

// The rule of each command of the canvas's own, read alike by the window's action and by the
// canvas's key (which is pressed with whatever state the action was last given).
bool SEDQ_OBJECT_WIDGET::allows(AFCQ_ACTION_ENUM id) const
{
    // A disabled canvas refuses every command, including those that only read the selection.
    if (!is_enabled_canvas())
        return false;
    switch (id)
    {
    // Rename needs exactly one selected object; two or none give false.
    case AFCQ_SEDQ_OBJECT_RENAME_ACTION: return get_selection_count() == 1;
    case AFCQ_SEDQ_OBJECT_DETACH_ACTION:
    case AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION:
    case AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION: return is_child_selected() && is_unlocked();
    case AFCQ_SEDQ_OBJECT_INSERT_ACTION:
    case AFCQ_SEDQ_OBJECT_APPEND_ACTION: return is_selected() && is_unlocked();
    case AFCQ_SEDQ_OBJECT_REMOVE_ACTION:
    case AFCQ_EDIT_DELETE_ACTION: return can_delete();
    case AFCQ_SEDQ_OBJECT_EXPAND_ACTION:
    // Expand and collapse change only the view, so they do not ask is_unlocked.
    case AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION: return is_parent_selected();
    case AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION: return is_selected();
    // Every other id, Arrange All among them, is refused here.
    default: return false;
    }
}

void SEDQ_OBJECT_WIDGET::on_update_rename()
{
    enable(AFCQ_SEDQ_OBJECT_RENAME_ACTION, allows(AFCQ_SEDQ_OBJECT_RENAME_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_detach()
{
    enable(AFCQ_SEDQ_OBJECT_DETACH_ACTION, allows(AFCQ_SEDQ_OBJECT_DETACH_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_insert()
{
    enable(AFCQ_SEDQ_OBJECT_INSERT_ACTION, allows(AFCQ_SEDQ_OBJECT_INSERT_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_remove()
{
    enable(AFCQ_SEDQ_OBJECT_REMOVE_ACTION, allows(AFCQ_SEDQ_OBJECT_REMOVE_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_append()
{
    enable(AFCQ_SEDQ_OBJECT_APPEND_ACTION, allows(AFCQ_SEDQ_OBJECT_APPEND_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_move_up()
{
    enable(AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION, allows(AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_move_down()
{
    enable(AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION, allows(AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_properties()
{
    enable(AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION, allows(AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_collapse()
{
    enable(AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION, allows(AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_expand()
{
    enable(AFCQ_SEDQ_OBJECT_EXPAND_ACTION, allows(AFCQ_SEDQ_OBJECT_EXPAND_ACTION));
}

void SEDQ_OBJECT_WIDGET::on_update_find()
{
    enable(AFCQ_EDIT_FIND_ACTION, is_enabled_canvas());
}

void SEDQ_OBJECT_WIDGET::on_update_find_next()
{
    // Find Next needs a previous search text; with an empty text it stays off.
    enable(AFCQ_EDIT_FIND_NEXT_ACTION, !m_find_state.text.isEmpty() && is_enabled_canvas());
}
