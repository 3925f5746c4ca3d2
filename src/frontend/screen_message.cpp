// The screen message protocol: what the runtime asks and tells the host
// handler, the shared reply buffer and integer reply cell, and the helpers
// handlers answer through.
#include <cstring>
#include <functional>

#include "frontend/menus.h"
#include "frontend/movie.h"

namespace {

// The shared replies: rewritten by every answer; never saved.
alignas(16) u8 sReplyBuffer[MOVIE_REPLY_BUFFER_SIZE];
// ref starts out pointing at the cell's own value. An integer answer is the address of such a
// pointer, not of the integer, so readers go through ref to reach the number.
FlashIntReplyCell sIntReply = {0, &sIntReply.value};

FlashScreen* Resolve(FlashScreen* screen) { return screen ? screen : Screen_GetCurrent(); }

// The first word of the reply buffer holds a pointer; memcpy stores and reads it without treating
// the byte array as a pointer object.
void SetFirstWord(const void* p) { std::memcpy(sReplyBuffer, &p, sizeof p); }
const void* FirstWord(const void* buffer) {
  const void* p;
  std::memcpy(&p, buffer, sizeof p);
  return p;
}

// The integer of an answer: through the reference the answer addresses.
i32 ReadInt(void* answer, i32 fallback) {
  // Both levels may be null: no answer at all, or an answer whose reference is null. Either one
  // gives the fallback.
  if (!answer) return fallback;
  i32* ref;
  std::memcpy(&ref, answer, sizeof ref);
  return ref ? *ref : fallback;
}

}  // namespace

// The pointer in the first word must end before the text area begins, or storing it would
// overwrite the start of the text it points to.
static_assert(sizeof(void*) <= MOVIE_REPLY_TEXT_OFFSET);

void* Screen_SendMessage(FlashScreen* screen, u16 kind, u16 object, i32 argument, void* reply) {
  FlashScreen* s = Resolve(screen);
  // Logging comes before the handler test, so a screen without a host still has its screen events
  // logged. The test takes in both ends and relies on the symbols from SYM_firstOfScreen to
  // SYM_endOfScreen being consecutive.
  if (s && kind >= SYM_firstOfScreen && kind <= SYM_endOfScreen) Screen_LogScreenEvent(s, kind, object);
  if (!s || !s->hostHandler) return nullptr;
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = s->currentMenu;
  m.frameTime = s->frameTime;
  m.argument = argument;
  m.reply = reply;
  return s->hostHandler(m);
}

void* Screen_SendEvent(FlashScreen* screen, u16 kind, u16 object) {
  return Screen_SendMessage(screen, kind, object, 0, nullptr);
}

i32 Screen_QueryInt(FlashScreen* screen, u16 kind, u16 object, i32 argument) {
  return ReadInt(Screen_SendMessage(screen, kind, object, argument, sReplyBuffer), 0);
}

i32 Screen_QueryIntData(FlashScreen* screen, u16 object, i32 argument) {
  return Screen_QueryInt(screen, SYM_intDataRequest, object, argument);
}

// The fallback goes out as the message's argument too, so the handler can see the value that will
// stand if it gives no answer.
i32 Screen_QueryIntOr(FlashScreen* screen, u16 object, i32 fallback) {
  return ReadInt(Screen_SendMessage(screen, SYM_intDataRequest, object, fallback, sReplyBuffer), fallback);
}

u16 Screen_QueryMarker(FlashScreen* screen, u16 object) {
  const i32 v = Screen_QueryInt(screen, SYM_markerDataRequest, object, 1);
  // Only the low 16 bits name a menu: 0x10005 gives 5, while 0x10000 gives 0 and so becomes
  // SYM_NoWhere.
  const u16 menu = static_cast<u16>(v & 0xFFFF);
  return menu ? menu : static_cast<u16>(SYM_NoWhere);
}

void* Screen_RequestString(FlashScreen* screen, u16 object, i32 argument, const char* fallback) {
  // The fallback is stored before the message goes out, so a handler that returns the buffer
  // untouched has answered with it. Pass the same pointer to Screen_ReadTextReply, which
  // recognises it by address and not by its characters.
  SetFirstWord(fallback);
  return Screen_SendMessage(screen, SYM_stringDataRequest, object, argument, sReplyBuffer);
}

const char* Screen_ReadTextReply(const void* answer, const char* fallback) {
  if (answer != sReplyBuffer) return nullptr;
  const char* text = static_cast<const char*>(FirstWord(sReplyBuffer));
  if (!text) return nullptr;
  // This must come before the range test, which would refuse a fallback stored outside the buffer.
  if (text == fallback) return fallback;
  // The text may start anywhere from the text offset up to the last byte. std::less is used
  // because a plain < between pointers into different objects has no specified result.
  const char* first = reinterpret_cast<const char*>(sReplyBuffer) + MOVIE_REPLY_TEXT_OFFSET;
  const char* end = reinterpret_cast<const char*>(sReplyBuffer) + MOVIE_REPLY_BUFFER_SIZE;
  // Only a text inside the buffer is read; one without a terminator is cut
  // at the buffer's end.
  if (std::less<const char*>()(text, first) || !std::less<const char*>()(text, end)) return nullptr;
  sReplyBuffer[MOVIE_REPLY_BUFFER_SIZE - 1] = 0;
  return text;
}

u8* Screen_GetReplyBuffer(FlashScreen*) { return sReplyBuffer; }

FlashIntReplyCell* Screen_GetIntReplyCell() { return &sIntReply; }

void Screen_ResetIntReplyCell() {
  sIntReply.value = 0;
  sIntReply.ref = &sIntReply.value;
}

void* Screen_ReplyInt(i32 value) {
  sIntReply.value = value;
  // The reference is set again with each answer because Screen_GetIntReplyCell hands out the cell
  // itself, and a holder may have pointed it elsewhere.
  sIntReply.ref = &sIntReply.value;
  return &sIntReply.ref;
}

void* Screen_ReplyText(const char* text) {
  char* out = reinterpret_cast<char*>(sReplyBuffer) + MOVIE_REPLY_TEXT_OFFSET;
  size_t n = text ? std::strlen(text) : 0;
  // Longer text is cut to MOVIE_REPLY_TEXT_MAX bytes and null becomes an empty string. The memmove
  // below stays correct when the text already lies in this buffer, and the pointer is written only
  // after the copy.
  if (n > MOVIE_REPLY_TEXT_MAX) n = MOVIE_REPLY_TEXT_MAX;
  if (n) std::memmove(out, text, n);
  out[n] = 0;
  SetFirstWord(out);
  return sReplyBuffer;
}
