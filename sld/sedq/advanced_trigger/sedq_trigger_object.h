#pragma once
// Persistence object of one advanced trigger condition (a trigger level or a storage
// qualifier pattern). It owns every object of the condition in one flat list, in creation
// order, the canvas's undo snapshots and the scene the document's undo steps keep; its tree
// children are the objects that feed nothing (the Result object and any loose objects).

#include "host/sdr/sdr_tx_tree_object.h"

#include <QList>

#include <memory>

class SEDQ_OBJECT;
struct SEDQ_OBJECT_COPY;

class SEDQ_TRIGGER_OBJECT : public SDR_TX_TREE_OBJECT
{
public:
    SEDQ_TRIGGER_OBJECT();
    ~SEDQ_TRIGGER_OBJECT() override;
    SEDQ_TRIGGER_OBJECT(const SEDQ_TRIGGER_OBJECT&) = delete;
    SEDQ_TRIGGER_OBJECT& operator=(const SEDQ_TRIGGER_OBJECT&) = delete;

    SDR_TX_TREE_OBJECT* get_child_object(int index) override;
    int get_child_count() const override;
    SDR_TX_TREE_OBJECT* create_child_object(CHILD_OBJECT_TYPE type) override;
    bool delete_child_object(SDR_TX_TREE_OBJECT* child) override;
    bool get_equation(std::string* equation, const SDR_DATA_MNEMONICS* mnemonics, const SDR_TX_TRIGGER* trigger, int condition,
                      bool is_powerup) override;
    bool duplicate_trigger(bool to_powerup) override;
    void generate_tree(void* factory) override;
    void set_attribute(char const* key, char const* value) override;
    void get_attributes() override;

    QList<SEDQ_OBJECT*>* get_object_list() { return &m_object_list; }
    QList<QList<SEDQ_OBJECT*>*>* get_undo_list() { return &m_undo_list; }
    int get_undo_position() const { return m_undo_position; }
    void set_undo_position(int position) { m_undo_position = position; }

    // What a step of the document's undo history keeps of the condition: a copy of its objects,
    // taken by the repository's edit bracket whoever changed them (the canvas, Duplicate
    // Trigger, a command). The state a bracket opens on is the one the last step closed with or
    // put back: the canvas changes objects under the pointer before it opens the bracket that
    // records the change.
    SDR_TREE_UNDO_STATE_PTR get_undo_state() override;
    SDR_TREE_UNDO_STATE_PTR get_undo_state_at_open() override;
    // A step that kept another state puts it back as the objects, and the canvas's history goes
    // on from it as from a snapshot of its own.
    void set_undo_state(const SDR_TREE_UNDO_STATE_PTR& state) override;
    // The objects as they stand become the state the next step opens on, without a step of
    // their own: a change that is no edit of the document (the Result of a condition first
    // shown, inputs shown or folded away).
    void settle();

private:
    class SCENE;
    static void clone_roots(QList<SEDQ_OBJECT*>* dest, const QList<SEDQ_OBJECT*>& source, SEDQ_OBJECT_COPY copy);
    // Whether the trees of the two lists (their roots in list order) hold the same objects.
    static bool same_trees(const QList<SEDQ_OBJECT*>& one, const QList<SEDQ_OBJECT*>& other, bool layout);
    // The state of the objects now: the kept one while they still hold it.
    std::shared_ptr<const SCENE> scene_now() const;
    void append_snapshot();

    std::shared_ptr<const SCENE> m_scene;
    QList<SEDQ_OBJECT*> m_object_list;
    QList<QList<SEDQ_OBJECT*>*> m_undo_list;
    int m_undo_position = 0;
};
