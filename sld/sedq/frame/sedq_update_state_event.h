#pragma once
// The event that carries one engine status report of an acquisition request to the instance
// manager on the GUI thread. It holds copies of what the report said (the state word, the
// value, the log) and of the request's instance index and entry, so handling it never depends
// on the callback that posted it still being alive. The entry says which instance the report is
// for when other entries were inserted or removed before it since the request was made.

#include <QEvent>

class SDR_DATA_LOG;
class SDR_TX_INSTANCE;
class SEDQ_CONTROL_CMD_ELA_INT;

class SEDQ_UPDATE_STATE_EVENT : public QEvent
{
public:
    static constexpr QEvent::Type SEDQ_UPDATE_STATE_EVENT_TYPE = QEvent::User; // 1000

    SEDQ_UPDATE_STATE_EVENT(int flags, SEDQ_CONTROL_CMD_ELA_INT* sender, SDR_DATA_LOG* log, int instance,
                            int value, const SDR_TX_INSTANCE* entry = nullptr)
        : QEvent(SEDQ_UPDATE_STATE_EVENT_TYPE), m_flags(flags), m_sender(sender), m_log(log),
          m_instance(instance), m_value(value), m_entry(entry)
    {
    }
    ~SEDQ_UPDATE_STATE_EVENT() override = default;

    int m_flags;
    SEDQ_CONTROL_CMD_ELA_INT* m_sender;
    SDR_DATA_LOG* m_log;
    int m_instance;
    int m_value; // the value of this report; the sender may have a later one by now
    const SDR_TX_INSTANCE* m_entry; // null: the index alone names the instance
};
