// SEDQ_OBJECT_WIDGET: the keys of the editing commands. Each runs its command under its own
// condition, whatever the host action's state. Delete keeps the Delete command's: under a lock,
// and in the power-up view, whose drawing the run-time trigger shares, it takes nothing.
#include "sedq/advanced_trigger/sedq_object_widget.h"

#include "sedq/advanced_trigger/sedq_object.h"

#include <QKeyEvent>

#include <iterator>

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
struct KEY
{
    Qt::KeyboardModifiers keys;
    int key;
};

// The canvas's keys, in the order of run_key's table.
constexpr KEY CANVAS_KEYS[] = {
    {Qt::NoModifier, Qt::Key_D},     {Qt::NoModifier, Qt::Key_I},     {Qt::NoModifier, Qt::Key_R},
    {Qt::NoModifier, Qt::Key_A},     {Qt::NoModifier, Qt::Key_F2},    {Qt::NoModifier, Qt::Key_Delete},
    {Qt::ShiftModifier, Qt::Key_Up}, {Qt::ShiftModifier, Qt::Key_Down}, {Qt::ShiftModifier, Qt::Key_Left},
    {Qt::ShiftModifier, Qt::Key_Right}, {Qt::AltModifier, Qt::Key_Return}, {Qt::AltModifier, Qt::Key_Enter},
};

// The keypad's Enter is Enter all the same.
Qt::KeyboardModifiers modifiers_of(const QKeyEvent& event)
{
    return event.modifiers() & ~Qt::KeypadModifier;
}
} // namespace

bool SEDQ_OBJECT_WIDGET::is_own_key(const QKeyEvent& event)
{
    for (const KEY& key : CANVAS_KEYS)
        if (key.keys == modifiers_of(event) && key.key == event.key())
            return true;
    return false;
}

// True when the key named a command whose condition held.
bool SEDQ_OBJECT_WIDGET::run_key(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers keys = modifiers_of(event);
    const bool selected = is_selected();
    const bool unlocked = is_unlocked();
    const bool child_selected = any_of(*m_object_list, &has_parent);
    const QList<SEDQ_OBJECT*> objects = *m_object_list;
    const bool conditions[] = {
        child_selected && unlocked,
        selected && unlocked,
        selected && !is_read_only_selection() && unlocked,
        selected && unlocked,
        get_selection_count() == 1,
        can_delete(),
        child_selected && unlocked,
        child_selected && unlocked,
        any_of(objects, &has_inputs),
        any_of(objects, &has_inputs),
        selected,
        selected,
    };
    const SLOT commands[] = {
        &SEDQ_OBJECT_WIDGET::on_detach,     &SEDQ_OBJECT_WIDGET::on_insert,     &SEDQ_OBJECT_WIDGET::on_remove,
        &SEDQ_OBJECT_WIDGET::on_append,     &SEDQ_OBJECT_WIDGET::on_rename,     &SEDQ_OBJECT_WIDGET::on_edit_delete,
        &SEDQ_OBJECT_WIDGET::on_move_up,    &SEDQ_OBJECT_WIDGET::on_move_down,  &SEDQ_OBJECT_WIDGET::on_expand,
        &SEDQ_OBJECT_WIDGET::on_collapse,   &SEDQ_OBJECT_WIDGET::on_properties, &SEDQ_OBJECT_WIDGET::on_properties,
    };
    static_assert(std::size(CANVAS_KEYS) == std::size(conditions) && std::size(conditions) == std::size(commands),
                  "one condition and one command per key");
    for (size_t i = 0; i < std::size(CANVAS_KEYS); ++i)
        if (CANVAS_KEYS[i].keys == keys && CANVAS_KEYS[i].key == event.key())
        {
            if (!conditions[i])
                return false;
            (this->*commands[i])();
            return true;
        }
    return false;
}
