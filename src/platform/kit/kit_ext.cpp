// Extension registries: per class, the plugins' blocks laid end to end in
// registration order, and the stream callbacks that read and write their
// chunks inside an object's extension chunk.
#include <cstring>

#include "platform/kit/kit_local.h"

namespace {

// The size is kept as the plugin gave it; the next entry's offset counts it rounded up. A null
// callback is not called.
struct KitExtension {
  u32 pluginId;
  i32 offset;
  i32 size;
  KitExtCtor ctor;
  KitExtDtor dtor;
  KitExtCopy copy;
  KitExtRead read;
  KitExtWrite write;
  KitExtGetSize getSize;
  KitExtAlways always;
};

// The registries: filled between engine init and open, forgotten by
// Kit_EngineTerm.
struct KitRegistry {
  std::vector<KitExtension> exts;
  i32 total;
};
KitRegistry sRegistry[KIT_CLASS_COUNT];
// The engine has no KitExtObject to hold its block, so the block lives here and the engine
// callbacks get a null object.
std::vector<u8> sEngineBlock;
int sLiveObjects = 0;

KitExtension* Find(KitClass cls, u32 pluginId) {
  if (cls < 0 || cls >= KIT_CLASS_COUNT) return nullptr;
  for (KitExtension& e : sRegistry[cls].exts)
    if (e.pluginId == pluginId) return &e;
  return nullptr;
}

}  // namespace

void KitExt_EngineStart() {
  KitRegistry& r = sRegistry[KIT_CLASS_ENGINE];
  // Sized and zeroed before the constructors run, because they get only an offset and reach their
  // bytes through Kit_EngineGetExtension.
  sEngineBlock.assign(static_cast<size_t>(r.total), 0);
  for (KitExtension& e : r.exts)
    if (e.ctor) e.ctor(nullptr, e.offset, e.size);
}

void KitExt_EngineStop() {
  KitRegistry& r = sRegistry[KIT_CLASS_ENGINE];
  // Last registered goes first, so a plugin can still use the blocks registered before its own.
  for (auto it = r.exts.rbegin(); it != r.exts.rend(); ++it)
    if (it->dtor) it->dtor(nullptr, it->offset, it->size);
  sEngineBlock.clear();
}

void KitExt_Forget() {
  for (KitRegistry& r : sRegistry) {
    r.exts.clear();
    r.total = 0;
  }
}

// Returns the block offset or -1. Offset 0 is valid, so callers must test for a negative result.
i32 Kit_RegisterExtension(KitClass cls, i32 size, u32 pluginId, KitExtCtor ctor, KitExtDtor dtor, KitExtCopy copy) {
  if (cls < 0 || cls >= KIT_CLASS_COUNT || size < 0) return -1;
  // Blocks are sized when an object is made, so the layout may change only
  // while nothing exists that carries one.
  if (Kit_EngineGetState() != 1 || sLiveObjects != 0) return -1;
  if (Find(cls, pluginId)) return -1;
  KitRegistry& r = sRegistry[cls];
  // Keep every block 4-byte aligned.
  i32 offset = r.total;
  // Rounds up to a multiple of 4: sizes 5 and 8 take 8 bytes each, giving offsets 0 and 8 and a
  // total of 16.
  r.total += (size + 3) & ~3;
  r.exts.push_back(KitExtension{pluginId, offset, size, ctor, dtor, copy, nullptr, nullptr, nullptr, nullptr});
  return offset;
}

// Leaves the layout alone, so it needs no check of engine state or live objects. The plugin must
// be registered first, and a second call replaces the callbacks.
i32 Kit_RegisterExtensionStream(KitClass cls, u32 pluginId, KitExtRead read, KitExtWrite write,
                                KitExtGetSize getSize) {
  KitExtension* e = Find(cls, pluginId);
  if (!e) return -1;
  e->read = read;
  e->write = write;
  e->getSize = getSize;
  return e->offset;
}

i32 Kit_RegisterExtensionAlways(KitClass cls, u32 pluginId, KitExtAlways always) {
  KitExtension* e = Find(cls, pluginId);
  if (!e) return -1;
  e->always = always;
  return e->offset;
}

i32 Kit_GetExtensionOffset(KitClass cls, u32 pluginId) {
  KitExtension* e = Find(cls, pluginId);
  return e ? e->offset : -1;
}

u8* Kit_EngineGetExtension(i32 offset) {
  if (offset < 0 || static_cast<size_t>(offset) >= sEngineBlock.size()) return nullptr;
  return sEngineBlock.data() + offset;
}

int Kit_CountLiveObjects() { return sLiveObjects; }

void KitExt_Construct(KitExtObject* object, KitClass cls, void* self) {
  KitRegistry& r = sRegistry[cls];
  // Class, size and block are set before the constructors run, since Kit_GetExtension relies on
  // all three.
  object->cls = cls;
  object->extSize = static_cast<u32>(r.total);
  object->ext = r.total > 0 ? new u8[static_cast<size_t>(r.total)]() : nullptr;
  ++sLiveObjects;
  for (KitExtension& e : r.exts)
    if (e.ctor) e.ctor(self, e.offset, e.size);
}

void KitExt_Destruct(KitExtObject* object, void* self) {
  KitRegistry& r = sRegistry[object->cls];
  // Registries cannot change while objects live, so the block still
  // matches the registry it was made from.
  for (auto it = r.exts.rbegin(); it != r.exts.rend(); ++it)
    if (it->dtor) it->dtor(self, it->offset, it->size);
  delete[] object->ext;
  object->ext = nullptr;
  object->raw.clear();
  --sLiveObjects;
}

// A void pointer must go back to its exact class before the KitExtObject part can be found.
// Classes without a case, such as the engine's, give null.
KitExtObject* KitExt_FromObject(KitClass cls, void* object) {
  if (!object) return nullptr;
  switch (cls) {
    case KIT_CLASS_FRAME: return static_cast<KitFrame*>(object);
    case KIT_CLASS_ATOMIC: return static_cast<KitAtomic*>(object);
    case KIT_CLASS_CLUMP: return static_cast<KitClump*>(object);
    case KIT_CLASS_GEOMETRY: return static_cast<KitGeometry*>(object);
    case KIT_CLASS_MATERIAL: return static_cast<KitMaterial*>(object);
    case KIT_CLASS_TEXTURE: return static_cast<KitTexture*>(object);
    case KIT_CLASS_WORLD: return static_cast<KitWorld*>(object);
    default: return nullptr;
  }
}

const KitExtObject* KitExt_FromObject(KitClass cls, const void* object) {
  return KitExt_FromObject(cls, const_cast<void*>(object));
}

u8* Kit_GetExtension(KitClass cls, void* object, i32 offset) {
  KitExtObject* o = KitExt_FromObject(cls, object);
  if (!o || o->cls != cls || offset < 0 || static_cast<u32>(offset) >= o->extSize) return nullptr;
  return o->ext + offset;
}

const u8* Kit_GetRawExtension(KitClass cls, const void* object, u32 pluginId, u32* size) {
  const KitExtObject* o = KitExt_FromObject(cls, object);
  if (!o) return nullptr;
  for (const KitRawChunk& c : o->raw)
    if (c.pluginId == pluginId) {
      if (size) *size = static_cast<u32>(c.body.size());
      // An empty body still answers non-null.
      static const u8 kEmpty = 0;
      // Null means no chunk was kept, and data() of an empty vector may be null, so a static byte
      // stands in.
      return c.body.empty() ? &kEmpty : c.body.data();
    }
  return nullptr;
}

// Copies the bytes. A chunk already kept is replaced in place, so its position in the written
// order stays; pointers from Kit_GetRawExtension may go stale.
int Kit_SetRawExtension(KitClass cls, void* object, u32 pluginId, const void* data, u32 size) {
  KitExtObject* o = KitExt_FromObject(cls, object);
  if (!o) return 0;
  const u8* b = static_cast<const u8*>(data);
  for (KitRawChunk& c : o->raw)
    if (c.pluginId == pluginId) {
      c.body.assign(b, b + size);
      return 1;
    }
  o->raw.push_back(KitRawChunk{pluginId, std::vector<u8>(b, b + size)});
  return 1;
}

int Kit_CountRawExtensions(KitClass cls, const void* object) {
  const KitExtObject* o = KitExt_FromObject(cls, object);
  return o ? static_cast<int>(o->raw.size()) : 0;
}

int KitExt_Read(KitStream* stream, u32 end, KitClass cls, void* self, int keepRaw) {
  u32 length;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_EXTENSION, &length, "extension")) return 0;
  u32 extEnd = Kit_ChunkEnd(stream, length);
  KitExtObject* o = KitExt_FromObject(cls, self);
  while (Kit_StreamTell(stream) < extEnd) {
    KitChunkHeader h;
    // Each test relies on the one before: room for a header, then the header read, then its length
    // against what is left. Comparing with the remainder rather than adding first keeps a huge
    // length from wrapping around u32.
    if (extEnd - Kit_StreamTell(stream) < KIT_CHUNK_HEADER_SIZE || !Kit_StreamReadChunkHeader(stream, &h) ||
        h.length > extEnd - Kit_StreamTell(stream)) {
      Kit_Complain("a plugin chunk does not fit its extension chunk");
      return 0;
    }
    u32 chunkEnd = Kit_StreamTell(stream) + h.length;
    KitExtension* e = Find(cls, h.type);
    if (e && e->read) {
      // A plugin may read less than its chunk, as Kit_LeaveChunk skips the rest, but going past
      // the end fails the read.
      if (!e->read(stream, static_cast<i32>(h.length), self, e->offset, e->size) || Kit_StreamTell(stream) > chunkEnd) {
        Kit_Complain("plugin 0x%08X refused its chunk", h.type);
        return 0;
      }
      if (!Kit_LeaveChunk(stream, chunkEnd, "plugin chunk")) return 0;
    } else {
      // Reached also by a registered plugin without a read callback. The body is read even when
      // keepRaw is 0, because that moves the stream to the next chunk.
      KitRawChunk c{h.type, std::vector<u8>(h.length)};
      if (h.length && Kit_StreamRead(stream, c.body.data(), h.length) != h.length) {
        Kit_Complain("a plugin chunk is cut short");
        return 0;
      }
      if (keepRaw) o->raw.push_back(std::move(c));
    }
  }
  // Runs after the last chunk, so these callbacks see what the read callbacks stored, and they run
  // for plugins that had no chunk too.
  for (KitExtension& e : sRegistry[cls].exts)
    if (e.always && !e.always(self, e.offset, e.size)) {
      Kit_Complain("plugin 0x%08X refused the object", e.pluginId);
      return 0;
    }
  return 1;
}

int KitExt_Write(KitStream* stream, KitClass cls, const void* self) {
  const KitExtObject* o = KitExt_FromObject(cls, self);
  // The body is gathered in memory first, since the chunk header carrying its length goes ahead of
  // it. Registered plugins come first, then the kept chunks in their stored order.
  KitStream* body = Kit_StreamOpenMemoryWrite();
  int ok = 1;
  for (KitExtension& e : sRegistry[cls].exts) {
    if (!e.write || !e.getSize) continue;
    i32 size = e.getSize(self, e.offset, e.size);
    if (size <= 0) continue;
    KitStream* part = Kit_StreamOpenMemoryWrite();
    // A failure only clears ok: the loop goes on so that part and body are still closed, and
    // nothing more is added to body.
    if (!e.write(part, size, self, e.offset, e.size)) ok = 0;
    ok = ok && Kit_WriteChunk(body, e.pluginId, part);
    Kit_StreamClose(part);
  }
  for (const KitRawChunk& c : o->raw) {
    ok = ok && Kit_StreamWriteChunkHeader(body, c.pluginId, static_cast<u32>(c.body.size()));
    if (!c.body.empty()) ok = ok && Kit_StreamWrite(body, c.body.data(), static_cast<u32>(c.body.size()));
  }
  ok = ok && Kit_WriteChunk(stream, KIT_CHUNK_EXTENSION, body);
  Kit_StreamClose(body);
  return ok;
}
