// SEDQ_OBJECT_WIDGET: the keys of the editing commands. Each runs its command under its own
// condition, whatever the host action's state. Delete keeps the Delete command's: under a lock,
// and in the power-up view, whose drawing the run-time trigger shares, it takes nothing.
#include "sedq/advanced_trigger/sedq_object_widget.h"

#include "sedq/model/sedq_tx_manager.h"

#include <QAction>
#include <QKeyEvent>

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
// A key of the canvas and the command it runs. The window's action shows the key as its
// shortcut where `shown`; the rest are the canvas's own.
struct KEY
{
    Qt::KeyboardModifiers keys;
    int key;
    AFCQ_ACTION_ENUM command;
    bool shown;
};

// Inputs stand left of what they feed: Shift+Left opens an object, Shift+Right closes it. The
// keypad's Enter is Enter all the same.
constexpr KEY CANVAS_KEYS[] = {
    {Qt::NoModifier, Qt::Key_D, AFCQ_SEDQ_OBJECT_DETACH_ACTION, false},
    {Qt::NoModifier, Qt::Key_I, AFCQ_SEDQ_OBJECT_INSERT_ACTION, false},
    {Qt::NoModifier, Qt::Key_R, AFCQ_SEDQ_OBJECT_REMOVE_ACTION, false},
    {Qt::NoModifier, Qt::Key_A, AFCQ_SEDQ_OBJECT_APPEND_ACTION, false},
    {Qt::NoModifier, Qt::Key_Delete, AFCQ_EDIT_DELETE_ACTION, false},
    {Qt::NoModifier, Qt::Key_F2, AFCQ_SEDQ_OBJECT_RENAME_ACTION, true},
    {Qt::ShiftModifier, Qt::Key_Up, AFCQ_SEDQ_OBJECT_MOVE_UP_ACTION, true},
    {Qt::ShiftModifier, Qt::Key_Down, AFCQ_SEDQ_OBJECT_MOVE_DOWN_ACTION, true},
    {Qt::ShiftModifier, Qt::Key_Left, AFCQ_SEDQ_OBJECT_EXPAND_ACTION, true},
    {Qt::ShiftModifier, Qt::Key_Right, AFCQ_SEDQ_OBJECT_COLLAPSE_ACTION, true},
    {Qt::AltModifier, Qt::Key_Return, AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION, false},
    {Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Enter, AFCQ_SEDQ_OBJECT_PROPERTIES_ACTION, true},
};

const KEY* find_key(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers keys = event.modifiers() & ~Qt::KeypadModifier;
    for (const KEY& key : CANVAS_KEYS)
        if ((key.keys & ~Qt::KeypadModifier) == keys && key.key == event.key())
            return &key;
    return nullptr;
}
} // namespace

// The actions are the window's, showing the keys in its menus; the canvas takes the keys itself.
void SEDQ_OBJECT_WIDGET::set_shortcuts()
{
    for (const KEY& key : CANVAS_KEYS)
        if (key.shown)
        {
            QAction* action = m_tx->get_action(key.command, QVariant());
            action->setShortcut(QKeySequence(int(key.keys) | key.key));
            action->setShortcutContext(Qt::WidgetShortcut);
            addAction(action);
        }
}

bool SEDQ_OBJECT_WIDGET::is_own_key(const QKeyEvent& event)
{
    return find_key(event) != nullptr;
}

// True when the key named a command whose rule held; the rule is read as the key is pressed.
bool SEDQ_OBJECT_WIDGET::run_key(const QKeyEvent& event)
{
    const KEY* key = find_key(event);
    if (key == nullptr || !allows(key->command))
        return false;
    (this->*slot_of(key->command))();
    return true;
}
