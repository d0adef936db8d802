#pragma once
// Reading the records a decoder plug-in hands back for an attach and after its options were
// set: table arrays with their counts, and the message buffers it wrote. Nothing here trusts a
// count without its array, a text pointer, or a buffer to end in a NUL.

#include "sedq/model/sedq_tx_manager.h"

struct PLUGIN_MNEMONIC_TABLE;

// One struct per record of `tables` (none for a null array or a count of 0 or less), in order,
// owned by the caller.
QList<SEDQ_TX_MANAGER::SEDQ_PLUGIN_STRUCT*> sedq_read_plugin_tables(const QString& plugin_name,
                                                                    const PLUGIN_MNEMONIC_TABLE* tables, int count,
                                                                    bool setup);

// A message buffer of `SEDQ_PLUGIN_TEXT_SIZE` bytes as the decoder left it, cut at its last
// byte or its first NUL, whichever comes first.
void sedq_read_plugin_message(QByteArray* message);

// The type code an option of a decoder's group record carries, and the type's name in the
// document ("string", "number", "file"); an unknown name is a string.
enum SEDQ_OPTION_TYPE_CODE
{
    SEDQ_OPTION_STRING = 0,
    SEDQ_OPTION_NUMBER = 1,
    SEDQ_OPTION_FILE = 2
};

inline int sedq_option_type_code(const QString& type)
{
    return type == QLatin1String("number") ? SEDQ_OPTION_NUMBER
           : type == QLatin1String("file") ? SEDQ_OPTION_FILE
                                           : SEDQ_OPTION_STRING;
}

inline QString sedq_option_type_name(int type)
{
    return type == SEDQ_OPTION_NUMBER ? QStringLiteral("number")
           : type == SEDQ_OPTION_FILE ? QStringLiteral("file")
                                      : QStringLiteral("string");
}
