#pragma once
// Work the user places in the window that the document keeps (the time bars): stored per
// instance like the panes' other state in the document, but a change marks the document
// modified, so that closing asks before it is lost. No undo step.
class SEDQ_TX_MANAGER;

void sedq_keep_int_state(SEDQ_TX_MANAGER* manager, int instance, const char* key, const int* values, int count);
