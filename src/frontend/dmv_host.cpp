// The movie host layer: built-in answers, movie loads from the resource
// manager and the material table.
#include "frontend/dmv_host.h"

#include <cstring>

#include "base/mem.h"
#include "core/ps2main.h"
#include "platform/kit/kit_objects.h"
#include "resource/resource.h"

// Answers the movie runtime's requests and supplies movies with their textures. DMV_LoadScreenSet
// asks the runtime for a load; a loadMovie message reaching DMV_HostHandler goes to DMV_LoadMovie,
// which finds the movie in its resource slot, builds a material table from its texture names and
// returns a filled reply. The texture getters then look up entries in that table. There is one
// static header and one static reply, so each successful load replaces what earlier callers were
// given pointers to.
KitTexture* gDmvZPageTexture = nullptr;

namespace {

// Set while DMV_LoadScreenSet asks the runtime for a load.
i16 sLoading = 0;
i32 sMovieSlot = -1;  // the resource slot of the movie last loaded
DmvMaterialHeader sHeader = {};
FlashLoadMovieReply sLoadReply = {};

// Packs both symbols into one constant, so a switch can match kind and object together.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }
constexpr i32 kNameMax = 64;  // a longer name is cut (and then not found)

u32 RenderWordFor(i32 page) {
  if (page == 3) return DMV_PAGE3_RENDER_WORD;
  if (page == 4) return DMV_PAGE4_RENDER_WORD;
  return DMV_PAGE_RENDER_WORD;
}

// Fills the entries from the names, in order (count names from first).
void BuildMaterials(DmvMaterial* table, const char* first, i32 count, const KitTexDictionary* dict) {
  const char* name = first;
  i32 previousPage = 0;
  for (i32 i = 0; i < count; ++i) {
    char copy[kNameMax] = {};
    const size_t length = std::strlen(name);
    std::memcpy(copy, name, length < kNameMax - 1 ? length : kNameMax - 1);
    // Cuts the extension from the copy only, since the lookup uses the bare name; the step to the
    // next name still needs the full length.
    if (char* dot = std::strrchr(copy, '.')) *dot = 0;
    DmvMaterial* entry = &table[i];
    entry->texture = dict ? Kit_TexDictFindTexture(dict, copy) : nullptr;
    // A name shorter than four characters yields -48, which matches no page and gets the default
    // render word.
    const i32 page = static_cast<i32>(static_cast<u8>(name[0] && name[1] && name[2] ? name[3] : 0)) - '0';
    // Only a change of page records an entry, so names of one page should stand together: with
    // pages 1, 1, 2, 1 the last entry replaces the first as the start of page 1.
    if (page != previousPage && page >= 1 && page <= 4) sHeader.pages[page - 1] = entry;
    previousPage = page;
    entry->pageRenderWord = RenderWordFor(page);
    name += length + 1;
  }
  sHeader.end = table + count;
}

}  // namespace

void* DMV_SetReplyWord(const ScreenMessage& m, i32 index, uintptr_t value) {
  void* record = m.reply ? m.reply : Screen_GetReplyBuffer(nullptr);
  // Two words are written, so the record must have room for index + 2 of them.
  u8* words = static_cast<u8*>(record) + static_cast<size_t>(index) * sizeof(uintptr_t);
  const uintptr_t pair[2] = {value, 0};
  std::memcpy(words, pair, sizeof pair);
  return record;
}

void* DMV_HostHandler(const ScreenMessage& m) {
  if (m.kind == SYM_platformIDRequest) return Screen_ReplyInt(DMV_PLATFORM_ID);
  if (m.kind == SYM_malloc) {
    // A negative size is treated as 0 rather than turning into a huge unsigned one.
    const u32 size = m.argument > 0 ? static_cast<u32>(m.argument) : 0;
    void* block = Mem_Alloc("DMV Malloc", size, 0);
    return DMV_SetReplyWord(m, 0, reinterpret_cast<uintptr_t>(block));
  }
  // Falls through to the switch, which returns null, so the screen set's handler still sees the
  // message.
  if (m.kind == SYM_startOfScreen) Shell_SetMenuSoundMask(35);
  switch (Key(m.kind, m.object)) {
    case Key(SYM_intDataRequest, SYM_availableMemory): return Screen_ReplyInt(static_cast<i32>(Mem_GetFreeSize()));
    case Key(SYM_loadOverlay, SYM_Null): return nullptr;
    case Key(SYM_loadMovie, SYM_Null): return DMV_LoadMovie(m);
    default: return nullptr;
  }
}

void* DMV_LoadMovie(const ScreenMessage& m) {
  if (!m.reply) return nullptr;
  const FlashLoadMovieReply* request = static_cast<const FlashLoadMovieReply*>(m.reply);
  const ScreenSet* set = static_cast<const ScreenSet*>(request->descriptor);
  ResourceManager* resources = Main_GetResources();
  const ResourceMovieSlot* slot = set && resources ? Resource_GetMovieSlot(resources, set->movieSlot) : nullptr;
  if (!slot || !slot->data) return nullptr;  // asked again at the next update
  Main_HeapReport("DMV", 345);
  const KitTexDictionary* dict = slot->texDict;
  const char* first = nullptr;
  const i32 count = Screen_CountTextureNames(slot->data, slot->size, &first);
  // The spare entries follow the named ones: 10 names make a table of 26. The header's count and
  // end leave them out.
  const u32 bytes = (static_cast<u32>(count) + DMV_SPARE_MATERIALS) * sizeof(DmvMaterial);
  auto* table = static_cast<DmvMaterial*>(Mem_Alloc("DMV Material Table", bytes, 0));
  // Cleared: the heap does not clear a block, and an entry's texture is
  // read as a pointer.
  std::memset(static_cast<void*>(table), 0, bytes);
  const int mark = Mem_PushMark();
  // Reset before building, because BuildMaterials sets only pages that occur and pointers into the
  // previous table would otherwise remain.
  sHeader = DmvMaterialHeader{};
  sHeader.count = static_cast<u32>(count);
  sHeader.first = table;
  BuildMaterials(table, first, count, dict);
  gDmvZPageTexture = dict ? Kit_TexDictFindTexture(dict, "Z_PAGE_0") : nullptr;
  Mem_PopMark(mark);
  // Set only once the movie was found, so a failed load leaves DMV_GetMovieTexDict on the previous
  // one.
  sMovieSlot = set->movieSlot;
  // Starts from the request, so fields not set below go back as they came.
  sLoadReply = *request;
  sLoadReply.resource = static_cast<const u8*>(slot->data);
  sLoadReply.size = slot->size;
  sLoadReply.materials = &sHeader;
  Main_HeapReport("DMV", 390);
  return &sLoadReply;
}

void DMV_LoadScreenSet(const ScreenSet* descriptor) {
  if (!descriptor) return;
  // Makes DMV_IsScreenReady answer 0 to anything that asks during the request, even if an earlier
  // screen is still loaded.
  sLoading = 1;
  Screen_RequestLoad(descriptor->name, descriptor->handler, descriptor);
  sLoading = 0;
}

i32 DMV_IsMovieInMemory(i32 movieSlot) {
  ResourceManager* resources = Main_GetResources();
  const ResourceMovieSlot* slot = resources ? Resource_GetMovieSlot(resources, movieSlot) : nullptr;
  return slot && slot->data ? 1 : 0;
}

KitTexDictionary* DMV_GetMovieTexDict() {
  ResourceManager* resources = Main_GetResources();
  return sMovieSlot >= 0 && resources ? Resource_GetMovieTexDict(resources, sMovieSlot) : nullptr;
}

i32 DMV_IsScreenReady() { return sLoading == 0 && Screen_IsLoaded(nullptr) ? 1 : 0; }

const DmvMaterialHeader* DMV_GetMaterialHeader() { return &sHeader; }

KitTexture* DMV_GetMaterialTexture(const void* materials, i32 index) {
  const auto* h = static_cast<const DmvMaterialHeader*>(materials);
  // Spare entries are within the bound; they were cleared with the table, so they start without a
  // texture.
  if (!h || !h->first || index < 0 || static_cast<u32>(index) >= h->count + DMV_SPARE_MATERIALS) return nullptr;
  return h->first[index].texture;
}

KitTexture* DMV_MaterialTexture(const void* materials, i32 page, i32 index) {
  const auto* h = static_cast<const DmvMaterialHeader*>(materials);
  if (!h || !h->first || page < 0 || page > 4 || index < 0) return nullptr;
  const DmvMaterial* list = page == 0 ? h->first : h->pages[page - 1];
  if (!list) return nullptr;
  // Counted from the table's start in 64 bits, so a large index cannot overflow: page 2 starting
  // at entry 5 with index 3 gives entry 8. Only the table's end is checked, so an index may run on
  // into the next page's entries.
  const i64 at = (list - h->first) + static_cast<i64>(index);
  if (at >= static_cast<i64>(h->count) + DMV_SPARE_MATERIALS) return nullptr;
  return h->first[at].texture;
}
