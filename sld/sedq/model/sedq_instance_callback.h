#pragma once
// The status callback of one acquisition request as the model's run reads it: it carries the
// index of the instance the request is for, and the entry itself, by which its reports find the
// instance again after other entries moved it. The instance manager's callback derives from it.

#include "host/chi.h"

class SDR_TX_INSTANCE;

class SEDQ_INSTANCE_CALLBACK : public CHI_CONTROL_ELA_INT
{
public:
    explicit SEDQ_INSTANCE_CALLBACK(int instance, const SDR_TX_INSTANCE* entry = nullptr)
        : m_instance(instance), m_entry(entry)
    {
    }

    // The index when the request was made.
    int get_instance() const { return m_instance; }
    const SDR_TX_INSTANCE* get_entry() const { return m_entry; }

protected:
    int m_instance;
    const SDR_TX_INSTANCE* m_entry;
};
