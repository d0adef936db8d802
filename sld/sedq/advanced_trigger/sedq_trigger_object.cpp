// The host tree interface of one advanced trigger condition.
#include "sedq/advanced_trigger/sedq_trigger_object.h"

#include "sedq/advanced_trigger/sedq_object.h"
#include "sedq/advanced_trigger/sedq_object_copy.h"
#include "sedq/model/sedq_verify.h"

#include <vector>

// One scene of the condition as an undo step keeps it: a copy of its own, never shown or edited,
// shared by every step that holds the same snapshot.
class SEDQ_TRIGGER_OBJECT::SCENE : public SDR_TREE_UNDO_STATE
{
public:
    ~SCENE() override { SEDQ_OBJECT::delete_objects(objects); }
    bool same_content(const SDR_TREE_UNDO_STATE& other) const override
    {
        const auto* scene = dynamic_cast<const SCENE*>(&other);
        return scene != nullptr && (scene == this || same_trees(objects, scene->objects, false));
    }
    QList<SEDQ_OBJECT*> objects;
};

SEDQ_TRIGGER_OBJECT::SEDQ_TRIGGER_OBJECT() = default;

// Objects first: destroying one only unlinks it from its parent and children, which are
// all in the same list and still alive at that moment.
SEDQ_TRIGGER_OBJECT::~SEDQ_TRIGGER_OBJECT()
{
    SEDQ_OBJECT::delete_objects(m_object_list);
    m_object_list.clear();
    for (QList<SEDQ_OBJECT*>* snapshot : m_undo_list) {
        if (snapshot)
            SEDQ_OBJECT::delete_objects(*snapshot);
        delete snapshot;
    }
    m_undo_list.clear();
}

SDR_TX_TREE_OBJECT* SEDQ_TRIGGER_OBJECT::get_child_object(int index)
{
    int seen = 0;
    for (SEDQ_OBJECT* object : m_object_list)
        if (object && object->get_parent() == nullptr && seen++ == index)
            return object;
    return nullptr;
}

int SEDQ_TRIGGER_OBJECT::get_child_count() const
{
    int count = 0;
    for (const SEDQ_OBJECT* object : m_object_list)
        if (object && object->get_parent() == nullptr)
            ++count;
    return count;
}

SDR_TX_TREE_OBJECT* SEDQ_TRIGGER_OBJECT::create_child_object(CHILD_OBJECT_TYPE)
{
    SEDQ_OBJECT* object = new SEDQ_OBJECT(SEDQ_OBJECT_COPY(), SEDQ_OBJECT::ORIGIN_POINT, this);
    m_object_list.append(object);
    return object;
}

bool SEDQ_TRIGGER_OBJECT::delete_child_object(SDR_TX_TREE_OBJECT*)
{
    SEDQ_REPORT("delete_child_object() should only be called on a SEDQ_SESSION_OBJECT");
    return false;
}

// Each object reads the copy asked for while the equation is written, and gets its own copy
// reference back afterwards, so that a canvas's working objects keep answering for the canvas.
// True when the last Result object is wired and its equation has no problem.
bool SEDQ_TRIGGER_OBJECT::get_equation(std::string* equation, const SDR_DATA_MNEMONICS* mnemonics,
                                       const SDR_TX_TRIGGER* trigger, int condition, bool is_powerup)
{
    if (!SEDQ_VERIFY(equation != NULL))
        return false;
    equation->clear();
    QList<SEDQ_OBJECT_COPY> kept;
    kept.reserve(m_object_list.size());
    for (SEDQ_OBJECT* object : m_object_list)
        kept.append(object ? object->get_copy() : SEDQ_OBJECT_COPY());
    for (int i = m_object_list.size() - 1; i >= 0; --i)
        if (SEDQ_OBJECT* object = m_object_list.at(i))
            object->set_copy(is_powerup ? SEDQ_OBJECT_COPY::powerup() : SEDQ_OBJECT_COPY::normal());

    SEDQ_OBJECT* result = nullptr;
    for (int i = m_object_list.size() - 1; i >= 0 && result == nullptr; --i)
        if (SEDQ_OBJECT* object = m_object_list.at(i); object && object->get_type() == SEDQ_OBJECT::LEVEL_RESULT)
            result = object;
    bool written = false;
    if (result != nullptr && !result->is_leaf()) {
        QString text;
        SEDQ_OBJECT::SEDQ_ERROR_TYPE error = SEDQ_OBJECT::ERROR_NONE;
        SEDQ_OBJECT* culprit = nullptr;
        result->get_equation(&text, mnemonics, trigger, &error, &culprit, condition, is_powerup);
        *equation = text.toLocal8Bit().toStdString();
        written = error == SEDQ_OBJECT::ERROR_NONE;
    }

    for (int i = 0; i < m_object_list.size(); ++i)
        if (SEDQ_OBJECT* object = m_object_list.at(i))
            object->set_copy(kept.at(i));
    return written;
}

bool SEDQ_TRIGGER_OBJECT::duplicate_trigger(bool to_powerup)
{
    bool ok = true;
    for (int i = m_object_list.size() - 1; i >= 0; --i)
        if (SEDQ_OBJECT* object = m_object_list.at(i))
            ok = object->duplicate_trigger(to_powerup) && ok;
    return ok;
}

// The parse becomes a new Result object of this condition with its inputs.
void SEDQ_TRIGGER_OBJECT::generate_tree(void* factory)
{
    if (SEDQ_OBJECT* result = static_cast<SEDQ_OBJECT*>(create_child_object(CHILD_OBJECT_TRIGGER)))
        result->generate_tree(factory);
}

void SEDQ_TRIGGER_OBJECT::set_attribute(char const*, char const*)
{
}

void SEDQ_TRIGGER_OBJECT::get_attributes()
{
}

// ---- the document's undo steps -------------------------------------------------------------

void SEDQ_TRIGGER_OBJECT::clone_roots(QList<SEDQ_OBJECT*>* dest, const QList<SEDQ_OBJECT*>& source,
                                      SEDQ_OBJECT_COPY copy)
{
    for (const SEDQ_OBJECT* root : source)
    {
        if (root == nullptr || !root->is_root())
            continue;
        auto* made = new SEDQ_OBJECT(copy, SEDQ_OBJECT::ORIGIN_POINT, nullptr);
        made->clone(*root, dest, nullptr);
        dest->append(made);
    }
}

// Trees compared root by root, each walked in input order alongside its counterpart.
bool SEDQ_TRIGGER_OBJECT::same_trees(const QList<SEDQ_OBJECT*>& one, const QList<SEDQ_OBJECT*>& other, bool layout)
{
    const auto roots = [](const QList<SEDQ_OBJECT*>& objects) {
        std::vector<const SEDQ_OBJECT*> found;
        for (const SEDQ_OBJECT* object : objects)
            if (object != nullptr && object->is_root())
                found.push_back(object);
        return found;
    };
    const std::vector<const SEDQ_OBJECT*> left = roots(one);
    const std::vector<const SEDQ_OBJECT*> right = roots(other);
    if (left.size() != right.size())
        return false;
    std::vector<std::pair<const SEDQ_OBJECT*, const SEDQ_OBJECT*>> pending;
    for (size_t i = 0; i < left.size(); ++i)
        pending.emplace_back(left[i], right[i]);
    while (!pending.empty())
    {
        const auto pair = pending.back();
        pending.pop_back();
        const QList<SEDQ_OBJECT*>& a = pair.first->get_children();
        const QList<SEDQ_OBJECT*>& b = pair.second->get_children();
        if (a.size() != b.size() || !pair.first->get_property().same_entries(pair.second->get_property(), layout))
            return false;
        for (int i = 0; i < a.size(); ++i)
            pending.emplace_back(a.at(i), b.at(i));
    }
    return true;
}

std::shared_ptr<const SEDQ_TRIGGER_OBJECT::SCENE> SEDQ_TRIGGER_OBJECT::scene_now() const
{
    if (m_scene != nullptr && same_trees(m_object_list, m_scene->objects, true))
        return m_scene;
    auto scene = std::make_shared<SCENE>();
    clone_roots(&scene->objects, m_object_list, SEDQ_OBJECT_COPY());
    return scene;
}

SDR_TREE_UNDO_STATE_PTR SEDQ_TRIGGER_OBJECT::get_undo_state()
{
    m_scene = scene_now();
    return m_scene;
}

SDR_TREE_UNDO_STATE_PTR SEDQ_TRIGGER_OBJECT::get_undo_state_at_open()
{
    if (m_scene == nullptr)
        m_scene = scene_now();
    return m_scene;
}

void SEDQ_TRIGGER_OBJECT::settle()
{
    m_scene = scene_now();
}

// Every condition of the instance is handed its state on each step: one whose scene the step
// did not change is left as it is.
void SEDQ_TRIGGER_OBJECT::set_undo_state(const SDR_TREE_UNDO_STATE_PTR& state)
{
    auto scene = std::dynamic_pointer_cast<const SCENE>(state);
    if (scene == nullptr || scene == m_scene)
        return;
    const SEDQ_OBJECT_COPY copy = m_object_list.isEmpty() ? SEDQ_OBJECT_COPY() : m_object_list.first()->get_copy();
    SEDQ_OBJECT::delete_objects(m_object_list);
    m_object_list.clear();
    clone_roots(&m_object_list, scene->objects, copy);
    m_scene = std::move(scene);
    append_snapshot();
}

// The scene put back becomes the canvas's current snapshot, after the one it showed: its Undo
// then returns to the scene the document step replaced.
void SEDQ_TRIGGER_OBJECT::append_snapshot()
{
    while (m_undo_position >= 0 && m_undo_list.size() > m_undo_position + 1)
    {
        QList<SEDQ_OBJECT*>* last = m_undo_list.takeLast();
        SEDQ_OBJECT::delete_objects(*last);
        delete last;
    }
    auto* snapshot = new QList<SEDQ_OBJECT*>;
    clone_roots(snapshot, m_scene->objects, SEDQ_OBJECT_COPY());
    m_undo_list.append(snapshot);
    m_undo_position = m_undo_list.size() - 1;
}
