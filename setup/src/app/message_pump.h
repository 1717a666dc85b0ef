/*
 * Dispatching every pending window message, so a window stays painted and responsive while a
 * long step runs inside a message handler.
 */
#ifndef SETUP_APP_MESSAGE_PUMP_H
#define SETUP_APP_MESSAGE_PUMP_H

namespace setup {

void dispatch_pending_messages();

}  // namespace setup

#endif
