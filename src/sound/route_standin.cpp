// Stand-ins for the director's two routes until the in-game routing
// exists: logged with the event code and its two words.
#include "base/standin_log.h"
#include "sound/audio_listener.h"

void Audio_RouteEvent(const EventMessage* message) {
  StandIn_Log("Audio_RouteEvent", message->code, static_cast<i32>(message->a), static_cast<i32>(message->b));
}
void Audio_RouteDuelEvent(const EventMessage* message) {
  StandIn_Log("Audio_RouteDuelEvent", message->code, static_cast<i32>(message->a), static_cast<i32>(message->b));
}
