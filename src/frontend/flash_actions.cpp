// The action interpreter: the value stack, the variables and the small set
// of actions the movies' scripts use. Scripts stop, play and jump clips and
// call the glue actions; everything they would compute is skipped.
#include <algorithm>
#include <cstring>

#include "frontend/movie.h"
#include "platform/sys.h"

namespace {

FlashPlayer sPlayer;

constexpr u32 kObjectBytes = 1 + 2 * sizeof(void*);  // kind, two references
enum : u8 { OBJECT_PLACE = 0, OBJECT_FUNCTION = 1 };

// Strings give 0 here because their size varies; the stack code handles them apart. For other
// types Flash_PushValue takes 0 to mean undefined.
u32 DataBytes(u8 type) {
  switch (type) {
    case FLASH_DOUBLE:
      return 8;
    case FLASH_INTEGER:
      return 4;
    case FLASH_SYMBOL:
      return 2;
    case FLASH_OBJECT:
      return kObjectBytes;
    default:
      return 0;
  }
}

void MakeNullObject(FlashValue* v) { Flash_MakeObject(v, nullptr); }

// The two pointers are copied as bytes because they start at data[1], behind the kind byte, where
// they need not be aligned.
void MakeFunction(FlashValue* v, const u8* parameters, const u8* blockEnd) {
  *v = FlashValue{};
  v->type = FLASH_OBJECT;
  v->length = kObjectBytes;
  v->data[0] = OBJECT_FUNCTION;
  std::memcpy(v->data + 1, &parameters, sizeof parameters);
  std::memcpy(v->data + 1 + sizeof(void*), &blockEnd, sizeof blockEnd);
}

// A function value made by DefineFunction in the current screen's movie.
bool FunctionOf(const FlashValue& v, const u8** parameters, const u8** blockEnd) {
  if (v.type != FLASH_OBJECT || v.data[0] != OBJECT_FUNCTION) return false;
  std::memcpy(parameters, v.data + 1, sizeof *parameters);
  std::memcpy(blockEnd, v.data + 1 + sizeof(void*), sizeof *blockEnd);
  const FlashScreen* s = Screen_GetCurrent();
  // Both pointers must lie inside the current screen's resource, in order, so a function left in
  // the globals by another movie is not followed. std::less gives a total order even for pointers
  // into different buffers, which a plain < does not.
  if (!s || !s->resource) return false;
  const u8* lo = s->resource;
  const u8* hi = s->resource + s->resourceSize;
  return !std::less<const u8*>()(*parameters, lo) && !std::less<const u8*>()(hi, *blockEnd) &&
         !std::less<const u8*>()(*blockEnd, *parameters);
}

i32 NumberOf(const FlashValue& v, i32 fallback) {
  if (v.type == FLASH_INTEGER) {
    i32 n;
    std::memcpy(&n, v.data, sizeof n);
    return n;
  }
  if (v.type == FLASH_DOUBLE) {
    f64 d;
    std::memcpy(&d, v.data, sizeof d);
    if (d != d) return fallback;
    // Clamps before the cast, since converting an out-of-range double to an integer is undefined;
    // inside the range the fraction is cut, so 2.9 gives 2.
    return d >= 2147483647.0 ? 2147483647 : d <= -2147483648.0 ? (-2147483647 - 1) : static_cast<i32>(d);
  }
  return fallback;
}

// Converts the value in place: a string passed in is a symbol afterwards, and GetVariable relies
// on that when it tests the type. Values that are neither give 0.
u16 SymbolOf(FlashValue* v) {
  Flash_ValueToSymbol(v);
  if (v->type != FLASH_SYMBOL) return 0;
  u16 id;
  std::memcpy(&id, v->data, sizeof id);
  return id;
}

// A limit ends the running block: one warning a screen and character.
void LimitReached(FlashPlayer* player, FlashSprite* clip, const char* what) {
  // Set before the early returns below, so the block stops even when no warning is printed.
  player->overflow = 1;
  FlashScreen* s = Screen_GetCurrent();
  const i32 character = clip ? clip->character : -1;
  if (!s) return;
  if (std::find(s->actionWarnings.begin(), s->actionWarnings.end(), character) != s->actionWarnings.end()) return;
  s->actionWarnings.push_back(character);
  Sys_Warnf("movie: a script of character %d stopped at the %s limit", static_cast<int>(character), what);
}

void Push(FlashPlayer* player, FlashSprite* clip, const FlashValue& v) {
  if (!Flash_PushValue(player, v)) LimitReached(player, clip, "value stack");
}

void Pop(FlashPlayer* player, FlashValue* out) { Flash_PopValue(player, out); }

constexpr u32 kMaxConstants = ACTION_MAX_CONSTANTS;

struct Block {
  // Holds the pointers Flash_ReadString returned, not copies of the text.
  const char* constants[kMaxConstants];
  u32 constantCount;
};

void PushAction(FlashPlayer* player, FlashReader* r, FlashSprite* clip, const Block& block) {
  // The overflow test ends the list once a push has failed, so no later value lands on the stack
  // without the ones before it.
  while (r->position < r->end && !player->overflow) {
    const u32 type = Flash_ReadU8(r);
    FlashValue v;
    switch (type) {
      case PUSH_STRING:
        Flash_MakeString(&v, Flash_ReadString(r));
        break;
      case PUSH_DOUBLE: {
        const f64 d = Flash_ReadDouble(r);
        u64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        Flash_MakeDouble(&v, bits);
        break;
      }
      case PUSH_INTEGER:
        Flash_MakeInt(&v, static_cast<i32>(Flash_ReadU32(r)));
        break;
      case PUSH_CONSTANT8: {
        const u32 index = Flash_ReadU8(r);
        // An index past the pool pushes the undefined value.
        if (index < block.constantCount)
          Flash_MakeString(&v, block.constants[index]);
        else
          Flash_MakeUndefined(&v);
        break;
      }
      default:
        // Booleans, null, registers and the rest: one undefined value, and
        // the rest of this Push is dropped.
        Flash_MakeUndefined(&v);
        Push(player, clip, v);
        return;
    }
    Push(player, clip, v);
  }
}

void GetVariable(FlashPlayer* player, FlashSprite* clip) {
  FlashValue name;
  Pop(player, &name);
  const u16 id = SymbolOf(&name);
  FlashValue v;
  // The type test tells a real name from the 0 that SymbolOf returns for a value that is no name.
  if (id == SYM_this && name.type == FLASH_SYMBOL)
    Flash_MakeObject(&v, clip ? clip->holder : nullptr);
  else if (id == SYM__parent && name.type == FLASH_SYMBOL)
    Flash_MakeObject(&v, clip && clip->holder && clip->holder->parent ? clip->holder->parent->holder : nullptr);
  else
    MakeNullObject(&v);  // variables are not read
  Push(player, clip, v);
}

void GetProperty(FlashPlayer* player, FlashSprite* clip) {
  FlashValue index, target, result;
  Pop(player, &index);
  Pop(player, &target);
  // An index that is not supported gives itself back as the result. A value that is no number
  // becomes -1, which no case matches.
  if (!Flash_GetProperty(player, &result, NumberOf(index, -1), clip)) result = index;
  // The length counts the closing zero, so more than 1 means a name of at least one character. The
  // result then goes into that variable and nothing is pushed.
  if (target.type == FLASH_STRING && target.length > 1) {
    if (!Flash_SetVariable(&player->globals, SymbolOf(&target), result)) LimitReached(player, clip, "variable");
    return;
  }
  Push(player, clip, result);
}

// Reads the header from r but measures the body against outer, because the body's code follows the
// record and is not part of its length.
void DefineFunction(FlashPlayer* player, FlashReader* r, FlashReader* outer, FlashSprite* clip) {
  const char* name = Flash_ReadString(r);
  const u8* parameters = r->position;
  const u32 count = Flash_ReadU16(r);
  for (u32 i = 0; i < count && !r->overrun; ++i) Flash_ReadString(r);
  const u32 codeSize = Flash_ReadU16(r);
  FlashValue f;
  // Keeps the position of the parameter count, so Flash_CallFunction can read the names again at
  // each call; the outer block's end bounds that reading.
  MakeFunction(&f, parameters, outer->end);
  if (name[0]) {
    FlashValue key;
    Flash_MakeString(&key, name);
    if (!Flash_SetVariable(&player->globals, SymbolOf(&key), f)) LimitReached(player, clip, "variable");
  } else {
    Push(player, clip, f);
  }
  // The body is skipped.
  const size_t left = static_cast<size_t>(outer->end - r->end);
  // Moving the end forward makes the interpreter's loop resume behind the body. With a record
  // ending at byte 40 and 30 bytes of code it resumes at 70, or at the block's end if that comes
  // first.
  r->end += codeSize < left ? codeSize : left;
}

}  // namespace

FlashPlayer* Flash_GetPlayer() {
  // The player starts zeroed, so a null records pointer marks the first use.
  if (!sPlayer.globals.records) Flash_ResetPlayer(&sPlayer);
  return &sPlayer;
}

void Flash_ResetPlayer(FlashPlayer* player) {
  player->globals.count = 0;
  player->globals.capacity = FLASH_GLOBALS;
  // The table points into the player itself, so a player copied by value would still use the
  // original's records.
  player->globals.records = player->globalRecords;
  MakeNullObject(&player->callResult);
  player->depth = 0;
  player->floor = 0;
  player->overflow = 0;
}

// ---- Values ---------------------------------------------------------------------------

void Flash_MakeInt(FlashValue* v, i32 n) {
  *v = FlashValue{};
  v->type = FLASH_INTEGER;
  v->length = 4;
  std::memcpy(v->data, &n, 4);
}

void Flash_MakeDouble(FlashValue* v, u64 bits) {
  *v = FlashValue{};
  v->type = FLASH_DOUBLE;
  v->length = 8;
  std::memcpy(v->data, &bits, 8);
}

// The length includes the closing zero: "abc" gives 4, and null or empty text gives 1. Longer text
// is cut at FLASH_STRING_MAX.
void Flash_MakeString(FlashValue* v, const char* text) {
  *v = FlashValue{};
  v->type = FLASH_STRING;
  size_t n = text ? std::strlen(text) : 0;
  if (n > FLASH_STRING_MAX) n = FLASH_STRING_MAX;
  if (n) std::memcpy(v->data, text, n);
  v->data[n] = 0;
  v->length = static_cast<u32>(n + 1);
}

void Flash_MakeSymbol(FlashValue* v, u16 id) {
  *v = FlashValue{};
  v->type = FLASH_SYMBOL;
  v->length = 2;
  std::memcpy(v->data, &id, 2);
}

void Flash_MakeObject(FlashValue* v, FlashPlace* place) {
  *v = FlashValue{};
  v->type = FLASH_OBJECT;
  v->length = kObjectBytes;
  v->data[0] = OBJECT_PLACE;
  std::memcpy(v->data + 1, &place, sizeof place);
}

void Flash_MakeUndefined(FlashValue* v) {
  *v = FlashValue{};
  v->type = FLASH_UNDEFINED;
}

// Returns 1 only when a string was converted; any other value, a symbol included, stays as it is
// and gives 0.
i32 Flash_ValueToSymbol(FlashValue* v) {
  if (v->type != FLASH_STRING) return 0;
  char text[FLASH_VALUE_DATA];
  std::memcpy(text, v->data, sizeof text);
  text[FLASH_VALUE_DATA - 1] = 0;
  Flash_MakeSymbol(v, Flash_LookupSymbolId(text));
  return 1;
}

FlashPlace* Flash_ValuePlace(const FlashValue& v) {
  if (v.type != FLASH_OBJECT || v.data[0] != OBJECT_PLACE) return nullptr;
  FlashPlace* p;
  std::memcpy(&p, v.data + 1, sizeof p);
  return p;
}

// ---- The stack: data bytes, then (strings) the length byte, then the type ---------------

i32 Flash_PushValue(FlashPlayer* player, const FlashValue& value) {
  // The closing zero is not stored. "abc" takes five bytes: its three letters, the length byte 4,
  // then the type; an integer takes five as well, four of data and the type.
  u32 n = value.type == FLASH_STRING ? std::min<u32>(value.length ? value.length - 1 : 0, FLASH_STRING_MAX)
                                     : DataBytes(value.type);
  const u32 need = n + (value.type == FLASH_STRING ? 1 : 0) + 1;
  // The whole size is tested before anything is written, so a refused push leaves the stack
  // unchanged.
  if (player->depth + need > FLASH_STACK_BYTES) return 0;
  std::memcpy(player->stack + player->depth, value.data, n);
  player->depth += n;
  if (value.type == FLASH_STRING) player->stack[player->depth++] = static_cast<u8>(n + 1);
  // Types the stack does not know are kept as undefined.
  const u8 type = value.type == FLASH_STRING || DataBytes(value.type) ? value.type : u8{FLASH_UNDEFINED};
  player->stack[player->depth++] = type;
  return 1;
}

void Flash_PopValue(FlashPlayer* player, FlashValue* out) {
  Flash_MakeUndefined(out);
  // Below the stack, or below the running block's values: the undefined value.
  if (player->depth <= player->floor) return;
  // Reads backwards from the top: the type first, since it tells whether a length byte follows and
  // how many data bytes lie below.
  const u8 type = player->stack[--player->depth];
  u32 n = DataBytes(type);
  if (type == FLASH_STRING) {
    if (player->depth <= player->floor) return;
    n = player->stack[--player->depth];
    n = n ? n - 1 : 0;
  }
  // The depth is never under the floor here, so the unsigned subtraction cannot wrap. Without this
  // test a wrong length would take bytes belonging to the calling block.
  if (n > player->depth - player->floor) {  // never pushed so: down to the floor
    player->depth = player->floor;
    return;
  }
  player->depth -= n;
  out->type = type;
  std::memcpy(out->data, player->stack + player->depth, n);
  if (type == FLASH_STRING) {
    out->data[n] = 0;
    out->length = n + 1;
  } else {
    out->length = n;
  }
}

// ---- Variables -------------------------------------------------------------------------

FlashValue* Flash_SetVariable(FlashVarTable* table, u16 name, const FlashValue& value) {
  // An existing name is overwritten in its slot, so a full table still accepts new values for
  // names it holds; only a new name can fail, with null.
  for (i32 i = 0; i < table->count; ++i)
    if (table->records[i].name == name) {
      table->records[i].value = value;
      return &table->records[i].value;
    }
  if (table->count >= table->capacity) return nullptr;
  FlashVariable& v = table->records[table->count++];
  v.name = name;
  v.value = value;
  return &v.value;
}

FlashValue* Flash_SetSymbolVariable(FlashVarTable* table, u16 name, u16 symbol) {
  FlashValue v;
  Flash_MakeSymbol(&v, symbol);
  return Flash_SetVariable(table, name, v);
}

const FlashValue* Flash_GetVariable(const FlashVarTable* table, u16 name) {
  static FlashValue undefined = {FLASH_UNDEFINED, 0, {}};
  for (i32 i = 0; i < table->count; ++i)
    if (table->records[i].name == name) return &table->records[i].value;
  // Callers never get null. All misses share this one record, so it is set to undefined again each
  // time and a pointer to it should not be kept.
  undefined = FlashValue{FLASH_UNDEFINED, 0, {}};
  return &undefined;
}

const FlashVariable* Flash_GetVariableAt(const FlashVarTable* table, i32 index) {
  static FlashVariable undefined = {};
  if (index >= 0 && index < table->count) return &table->records[index];
  undefined = FlashVariable{0, FlashValue{FLASH_UNDEFINED, 0, {}}};
  return &undefined;
}

// ---- Properties ------------------------------------------------------------------------

i32 Flash_GetProperty(FlashPlayer*, FlashValue* out, i32 index, FlashSprite* clip) {
  auto number = [out](f64 d) {
    u64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    Flash_MakeDouble(out, bits);
  };
  switch (index) {
    case 4:
      Flash_MakeInt(out, clip ? clip->currentFrame : 0);
      return 1;
    // Position and size are not tracked: fixed numbers.
    case 0:
      number(1.2345000505447388);
      return 1;
    case 1:
      number(98765.3984375);
      return 1;
    case 8:
      number(1111.0999755859375);
      return 1;
    case 9:
      number(2222.199951171875);
      return 1;
    default:
      return 0;  // "Property (%d) not supported!"
  }
}

// Accepts the same indices as Flash_GetProperty but stores nothing, so a later read is unaffected.
i32 Flash_SetProperty(FlashPlayer*, i32 index, const FlashValue&) {
  return index == 0 || index == 1 || index == 4 || index == 8 || index == 9 ? 1 : 0;
}

// ---- Calls -----------------------------------------------------------------------------

void Flash_CallFunction(FlashPlayer* player, FlashReader*, FlashSprite* clip, u16 function) {
  const u8* parameters = nullptr;
  const u8* blockEnd = nullptr;
  // Only a function DefineFunction made is called; any other value counts
  // as no function.
  const bool defined = FunctionOf(*Flash_GetVariable(&player->globals, function), &parameters, &blockEnd);
  FlashValue countValue;
  // The argument count lies on top with the arguments below it. They are popped even when no
  // function is defined, so the stack stays in step with the script.
  Pop(player, &countValue);
  const i32 count = NumberOf(countValue, 0);
  FlashVariable localRecords[FLASH_PARAMETERS];
  FlashVarTable locals{0, FLASH_PARAMETERS, localRecords};
  if (defined) {
    FlashReader r;
    Flash_ReaderInit(&r, parameters, blockEnd);
    // Only the low byte of the count is used, so at most 255 names are read.
    const u32 n = Flash_ReadU16(&r) & 0xFF;
    for (u32 i = 0; i < n && !r.overrun; ++i) {
      FlashValue key;
      Flash_MakeString(&key, Flash_ReadString(&r));
      if (locals.count >= locals.capacity) {
        LimitReached(player, clip, "parameter");
        return;
      }
      FlashVariable& v = localRecords[locals.count++];
      v.name = SymbolOf(&key);
      // A parameter the call gives no argument for keeps this undefined value.
      Flash_MakeUndefined(&v.value);
    }
    Flash_ReadU16(&r);  // code size
  }
  // The first popped is the first parameter; the rest are dropped.
  for (i32 i = 0; i < count && player->depth > player->floor; ++i) {
    FlashValue arg;
    Pop(player, &arg);
    if (i < locals.count) localRecords[i].value = arg;
  }
  // The function's own code is never run; only ids in this range reach the glue, so the SYM_AGlue
  // ids must stay consecutive. When the glue returns nonzero nothing is pushed here; otherwise
  // callResult is.
  if (defined && function >= SYM_AGlue_StartMovie && function <= SYM_AGlue_SetFrameBasedOnTargetPlatform &&
      Flash_RunGlueAction(player, function, clip, &locals))
    return;
  Push(player, clip, player->callResult);
}

// ---- The interpreter ----------------------------------------------------------------------

void Flash_ExecuteActions(FlashPlayer* player, FlashReader* reader, FlashSprite* clip) {
  // Raising the floor to the present depth hides the caller's values from this block's pops. Both
  // are kept in locals, so blocks can nest.
  const u32 entry = player->depth;
  const u32 outerFloor = player->floor;
  player->floor = entry;
  player->overflow = 0;
  // Only the pool's counted entries are ever read.
  Block block;
  block.constantCount = 0;
  while (!player->overflow) {
    const u32 code = Flash_ReadU8(reader);
    if (code == ACTION_END) break;
    FlashReader r;
    // Codes below 0x80 carry no record, so their reader is empty. Higher codes have a 16-bit
    // length, which is cut to the bytes left in the block.
    Flash_ReaderInit(&r, reader->position, reader->position);
    if (code >= 0x80) {
      const u32 length = Flash_ReadU16(reader);
      const size_t left = static_cast<size_t>(reader->end - reader->position);
      Flash_ReaderInit(&r, reader->position, reader->position + (length < left ? length : left));
    }
    bool done = false;
    FlashValue a, b, c;
    switch (code) {
      case ACTION_PLAY:
      case ACTION_STOP:
        if (FlashSprite* owner = Flash_OwningClip(clip)) {
          if (code == ACTION_PLAY)
            owner->flags |= SPRITE_PLAYING;
          else
            owner->flags &= static_cast<u16>(~SPRITE_PLAYING);
        }
        break;
      case ACTION_POP:
        Pop(player, &a);
        break;
      case ACTION_GET_VARIABLE:
        GetVariable(player, clip);
        break;
      case ACTION_SET_VARIABLE:
        // The value lies on top and the name below it.
        Pop(player, &a);
        Pop(player, &b);
        if (!Flash_SetVariable(&player->globals, SymbolOf(&b), a)) LimitReached(player, clip, "variable");
        break;
      case 0x22:  // GetProperty
        GetProperty(player, clip);
        break;
      case 0x23:  // SetProperty: "Set X Pos: " and the rest; no effect
        // Popped in the order value, property index, target; the target is not used.
        Pop(player, &a);
        Pop(player, &b);
        Pop(player, &c);
        Flash_SetProperty(player, NumberOf(b, -1), a);
        break;
      case ACTION_CALL_FUNCTION:
        Pop(player, &a);
        Flash_CallFunction(player, &r, clip, SymbolOf(&a));
        break;
      case ACTION_RETURN:
        done = true;
        break;
      case 0x40:  // NewObject: the name again; the arguments stay
        Pop(player, &a);
        Pop(player, &b);
        Push(player, clip, a);
        break;
      case 0x4F:  // SetMember
        Pop(player, &a);
        Pop(player, &b);
        Pop(player, &c);
        break;
      case 0x52:  // CallMethod
        // The method's name is on top and its object below. The object is dropped, so the call
        // goes by name alone, like a plain function call.
        Pop(player, &a);
        Pop(player, &b);
        Flash_CallFunction(player, &r, clip, SymbolOf(&a));
        break;
      case ACTION_GOTO_FRAME: {
        FlashValue frame;
        // The record counts frames from 0 while the value passed on counts from 1: a stored 4
        // becomes frame 5.
        Flash_MakeInt(&frame, static_cast<i32>(Flash_ReadU16(&r)) + 1);
        const FlashSprite* owner = Flash_OwningClip(clip);
        // Passes the owner's present playing flag on, so the jump itself asks for no change
        // between playing and stopped.
        Flash_GotoClipFrame(player, frame, clip, 0, owner && (owner->flags & SPRITE_PLAYING));
        break;
      }
      case ACTION_CONSTANT_POOL: {
        // The low byte is read as signed: up to 127 strings are taken, while 128 to 255 turn
        // negative and leave the pool empty. kMaxConstants must cover 127.
        const i32 n = static_cast<i8>(Flash_ReadU16(&r) & 0xFF);
        block.constantCount = 0;
        for (i32 i = 0; i < n && !r.overrun; ++i) block.constants[block.constantCount++] = Flash_ReadString(&r);
        break;
      }
      case ACTION_PUSH:
        PushAction(player, &r, clip, block);
        break;
      case ACTION_DEFINE_FUNCTION:
        DefineFunction(player, &r, reader, clip);
        break;
      case ACTION_GOTO_FRAME2: {
        const u32 flags = Flash_ReadU8(&r);
        Pop(player, &a);
        // The bias word is present only when bit 1 of the flags is set, so it must not be read
        // otherwise; bit 0 is passed on as the play flag.
        const i32 bias = flags & 2 ? static_cast<i32>(Flash_ReadU16(&r)) : 0;
        Flash_GotoClipFrame(player, a, clip, bias, flags & 1);
        break;
      }
      default:
        // GetURL, WaitForFrame, Jump, If and every other code: nothing.
        break;
    }
    // Uses the record's end, not how far the action read, so ignored actions and unread bytes are
    // stepped over. The end DefineFunction moved takes effect here too.
    if (code >= 0x80) reader->position = r.end;
    if (done) break;
  }
  // The block leaves the stack as it found it, and its one result.
  player->depth = entry;
  // The caller's floor comes back before the result is pushed, so the caller can pop it.
  player->floor = outerFloor;
  // A limit reached in this block ends this block only; a caller's loop goes on.
  player->overflow = 0;
  FlashValue result;
  // The result is a null object whatever the script left on the stack, also after ACTION_RETURN.
  MakeNullObject(&result);
  Flash_PushValue(player, result);
}

// Flash_RunGlueAction: frontend/glue_standin.cpp until the menus exist.
