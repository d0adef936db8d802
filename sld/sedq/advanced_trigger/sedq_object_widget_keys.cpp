// SEDQ_OBJECT_WIDGET: the keys of the editing commands. Each runs its command under its own
// condition, whatever the host action's state. Delete keeps the Delete command's: under a lock,
// and in the power-up view, whose drawing the run-time trigger shares, it takes nothing.
#include "sedq/advanced_trigger/sedq_object_widget.h"

#include "sedq/advanced_trigger/sedq_object.h"

#include <QKeyEvent>


namespace
{
bool any_of(const QList<SEDQ_OBJECT*>& objects, bool (*test)(const SEDQ_OBJECT&))
{
    for (const SEDQ_OBJECT* object : objects)
        if (object->is_selected() && test(*object))
            return true;
    return false;
}

bool has_parent(const SEDQ_OBJECT& object)
{
    return !object.is_root();
}

bool has_inputs(const SEDQ_OBJECT& object)
{
    return !object.is_leaf();
}
} // namespace

// The window's actions of these commands carry the same keys as shortcuts, and a shortcut runs
// its command with whatever enabled state the action was last given (at focus in, the context
// menu, a selection): under a lock, or once the instance acquires, that state is stale. The
// canvas takes its keys itself, so that each is decided by its command's rule when pressed.
bool SEDQ_OBJECT_WIDGET::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && is_own_key(*static_cast<QKeyEvent*>(event)))
    {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void SEDQ_OBJECT_WIDGET::keyPressEvent(QKeyEvent* event)
{
    if (is_disabled() || m_object_list == nullptr)
    {
        event->ignore();
        return;
    }
    run_key(*event);
    QWidget::keyPressEvent(event);
}

namespace
{
// What a key of the canvas asks for.
enum class KEY_COMMAND
{
    DETACH,
    INSERT,
    REMOVE,
    APPEND,
    RENAME,
    DELETE_SELECTION,
    MOVE_UP,
    MOVE_DOWN,
    EXPAND,
    COLLAPSE,
    PROPERTIES,
};

struct KEY
{
    Qt::KeyboardModifiers keys;
    int key;
    KEY_COMMAND command;
};

constexpr KEY CANVAS_KEYS[] = {
    {Qt::NoModifier, Qt::Key_D, KEY_COMMAND::DETACH},
    {Qt::NoModifier, Qt::Key_I, KEY_COMMAND::INSERT},
    {Qt::NoModifier, Qt::Key_R, KEY_COMMAND::REMOVE},
    {Qt::NoModifier, Qt::Key_A, KEY_COMMAND::APPEND},
    {Qt::NoModifier, Qt::Key_F2, KEY_COMMAND::RENAME},
    {Qt::NoModifier, Qt::Key_Delete, KEY_COMMAND::DELETE_SELECTION},
    {Qt::ShiftModifier, Qt::Key_Up, KEY_COMMAND::MOVE_UP},
    {Qt::ShiftModifier, Qt::Key_Down, KEY_COMMAND::MOVE_DOWN},
    {Qt::ShiftModifier, Qt::Key_Left, KEY_COMMAND::EXPAND},
    {Qt::ShiftModifier, Qt::Key_Right, KEY_COMMAND::COLLAPSE},
    {Qt::AltModifier, Qt::Key_Return, KEY_COMMAND::PROPERTIES},
    // The keypad's Enter is Enter all the same.
    {Qt::AltModifier, Qt::Key_Enter, KEY_COMMAND::PROPERTIES},
};

const KEY* find_key(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers keys = event.modifiers() & ~Qt::KeypadModifier;
    for (const KEY& key : CANVAS_KEYS)
        if (key.keys == keys && key.key == event.key())
            return &key;
    return nullptr;
}
} // namespace

bool SEDQ_OBJECT_WIDGET::is_own_key(const QKeyEvent& event)
{
    return find_key(event) != nullptr;
}

// True when the key named a command whose rule held; the rule is read as the key is pressed.
bool SEDQ_OBJECT_WIDGET::run_key(const QKeyEvent& event)
{
    const KEY* key = find_key(event);
    if (key == nullptr)
        return false;
    const bool selected = is_selected();
    const bool unlocked = is_unlocked();
    const bool child_selected = any_of(*m_object_list, &has_parent);
    struct
    {
        bool holds;
        SLOT run;
    } command{false, nullptr};
    switch (key->command)
    {
    case KEY_COMMAND::DETACH: command = {child_selected && unlocked, &SEDQ_OBJECT_WIDGET::on_detach}; break;
    case KEY_COMMAND::INSERT: command = {selected && unlocked, &SEDQ_OBJECT_WIDGET::on_insert}; break;
    case KEY_COMMAND::REMOVE:
        command = {selected && !is_read_only_selection() && unlocked, &SEDQ_OBJECT_WIDGET::on_remove};
        break;
    case KEY_COMMAND::APPEND: command = {selected && unlocked, &SEDQ_OBJECT_WIDGET::on_append}; break;
    case KEY_COMMAND::RENAME: command = {get_selection_count() == 1, &SEDQ_OBJECT_WIDGET::on_rename}; break;
    case KEY_COMMAND::DELETE_SELECTION: command = {can_delete(), &SEDQ_OBJECT_WIDGET::on_edit_delete}; break;
    case KEY_COMMAND::MOVE_UP: command = {child_selected && unlocked, &SEDQ_OBJECT_WIDGET::on_move_up}; break;
    case KEY_COMMAND::MOVE_DOWN: command = {child_selected && unlocked, &SEDQ_OBJECT_WIDGET::on_move_down}; break;
    case KEY_COMMAND::EXPAND: command = {any_of(*m_object_list, &has_inputs), &SEDQ_OBJECT_WIDGET::on_expand}; break;
    case KEY_COMMAND::COLLAPSE:
        command = {any_of(*m_object_list, &has_inputs), &SEDQ_OBJECT_WIDGET::on_collapse};
        break;
    case KEY_COMMAND::PROPERTIES: command = {selected, &SEDQ_OBJECT_WIDGET::on_properties}; break;
    }
    if (!command.holds)
        return false;
    (this->*command.run)();
    return true;
}
