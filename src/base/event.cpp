#include "base/event.h"

#include <cstddef>
#include <cstring>

#include "base/staticinit.h"
#include "platform/sys.h"

// The listener list: emptied at static initialisation and by Event_Init at
// the start of every phase that registers its own listeners. Never saved.
static IntrusiveList sListeners;

static void Event_StaticInit() { List_Init(&sListeners, offsetof(EventListener, link)); }
static StaticInitRegistrar sEventInit(0, "event bus", Event_StaticInit);

void Event_Init() { List_Init(&sListeners, offsetof(EventListener, link)); }

int Event_RegisterListener(EventListener* listener, const char* name, EventCallback callback, const u8* codes) {
  if (codes == nullptr) {
    for (void* e = List_First(&sListeners); e; e = List_Next(&sListeners, e)) {
      if (e == listener) return List_Remove(&sListeners, listener);
    }
    return 0;
  }
  std::strncpy(listener->name, name ? name : "", sizeof(listener->name) - 1);
  listener->name[sizeof(listener->name) - 1] = '\0';
  listener->callback = callback;
  std::memset(listener->mask, 0, sizeof(listener->mask));
  for (const u8* c = codes; *c != 0; ++c) {
    if (*c < 128) listener->mask[*c >> 5] |= 1u << (*c & 31);
  }
  return List_Append(&sListeners, listener);
}

void Event_Post(u8 code, u32 a, u32 b) {
  // The walk reads each listener's successor after its callback returns, so
  // listeners appended during the post are reached, and a listener that
  // unlinks itself still leads on to its old successor.
  for (void* e = List_First(&sListeners); e; e = List_Next(&sListeners, e)) {
    EventListener* l = static_cast<EventListener*>(e);
    EventMessage message{code, a, b};
    if (code < 128 && (l->mask[code >> 5] & (1u << (code & 31))) && l->callback) l->callback(&message);
  }
}

int Event_GetListenerCount() { return List_GetCount(&sListeners); }

void Err_Error(const char* message) {
  // Printed as plain text: a message holding '%' must not be read as a format.
  Sys_Print("********Err_Error:");
  Sys_Print(message ? message : "");
  Sys_Print("\n");
  Sys_Halt("Err_Error");
}
