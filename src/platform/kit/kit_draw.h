// The scene layer's drawing half: render states and the device state
// shadows, camera projection, pipelines and clump rendering, immediate
// mode, particle tanks, raw packets. Everything draws through the software
// graphics device (gs.h) into the camera's raster in video memory.
#pragma once

#include <cstdint>

#include "platform/kit/kit_objects.h"

// ---------------------------------------------------------------------------
// Render states. Values: numbers, or a raster pointer for the texture
// raster. The entry point can be replaced (a renderer takes it over during
// its batches) and given back.
// ---------------------------------------------------------------------------

using KitStateValue = uintptr_t;
enum KitRenderState {
  KIT_RS_TEXTURE_RASTER = 1,
  KIT_RS_TEXTURE_ADDRESS = 2,    // 1 wrap, 2 mirror, 3 clamp (both directions)
  KIT_RS_TEXTURE_ADDRESS_U = 3,
  KIT_RS_TEXTURE_ADDRESS_V = 4,
  KIT_RS_ZTEST = 6,
  KIT_RS_SHADE_MODE = 7,         // 1 flat, 2 Gouraud
  KIT_RS_ZWRITE = 8,
  KIT_RS_TEXTURE_FILTER = 9,     // 1 nearest, 2 linear, 3-6 mipmapped
  KIT_RS_SRC_BLEND = 10,
  KIT_RS_DEST_BLEND = 11,
  KIT_RS_VERTEX_ALPHA = 12,
  KIT_RS_CULL_MODE = 20,         // 1 none, 2 back, 3 front
  KIT_RS_ALPHA_FUNC = 29,        // 1 never .. 8 always
  KIT_RS_ALPHA_REF = 30,
};
// Blend numbers: 1 zero, 2 one, 5 source alpha, 6 inverse source alpha,
// 7 destination alpha, 8 inverse destination alpha.

using KitRenderStateFn = int (*)(int state, KitStateValue value);
// -> 1 handled, 0 not.
int Kit_RenderStateSet(int state, KitStateValue value);
// The value last set through the kit's own entry point. -> 1, 0 unknown.
int Kit_RenderStateGet(int state, KitStateValue* value);
// Every render state and its register shadows back to the values the run
// started with (the state function, pipelines and cameras stay).
void Kit_RenderStatesReset();
KitRenderStateFn Kit_RenderStateGetFn();
void Kit_RenderStateSetFn(KitRenderStateFn fn);  // null restores the kit's own
int Kit_RenderStateDefault(int state, KitStateValue value);

// Console states: 1 dithering (0 off, 1 on with the standard matrix, any
// other value on with a matrix of 16 two-bit entries taken from it), 3 the
// alpha-test word (the low 14 bits of TEST: enable, function, reference,
// fail mode).
inline constexpr int KIT_CONSOLE_DITHER = 1;
inline constexpr int KIT_CONSOLE_ALPHA_TEST = 3;
int Kit_ConsoleStateSet(int state, u32 value);
int Kit_ConsoleStateGet(int state, u32* value);

// The device register values the kit keeps for context 1, shared with any
// renderer that writes the device (it reads and updates them).
struct KitGsShadows {
  u64 test1, tex1_1, clamp1, zbuf1, alpha1, frame1, xyoffset1;
  u32 primBits;  // 0x08 Gouraud, 0x10 textured, 0x40 blended
  u8 vertexAlpha;
  u8 secondAlpha;
  u8 srcBlend, destBlend;  // blend indexes 0-5
};
KitGsShadows* Kit_GetGsShadows();
// The TEST_1 and ZBUF_1 words the device gets for the shadows' values.
// While the current camera draws without a depth raster its draws pass the
// depth test always and never write depth, whatever the states ask, so
// they neither test against nor overwrite another buffer. The shadows keep
// the values asked for; every writer of these registers goes through here.
u64 Kit_GsDeviceTest(u64 test1);
u64 Kit_GsDeviceZbuf(u64 zbuf1);
// Writes TEST_1, ALPHA_1, TEX1_1, CLAMP_1, ZBUF_1, FRAME_1, XYOFFSET_1 from
// the shadows to the device.
void Kit_GsApplyShadows();

// The vector-unit code marker: names whose microcode the vector unit
// holds. The kit's own drawing (atomics, immediate mode) loads the kit's
// code and sets KIT_VU1_CODE_ID; a renderer with code of its own uploads it
// when the marker names someone else and then sets its own identifier.
inline constexpr u32 KIT_VU1_CODE_ID = 0x4B495431;
u32 Kit_GetVu1CodeMarker();
void Kit_SetVu1CodeMarker(u32 id);

// ---------------------------------------------------------------------------
// Cameras on the device
// ---------------------------------------------------------------------------

inline constexpr int KIT_PROJECTION_PERSPECTIVE = 1;
inline constexpr int KIT_PROJECTION_PARALLEL = 2;
void Kit_CameraSetViewOffset(KitCamera* camera, f32 x, f32 y);
void Kit_CameraGetViewOffset(const KitCamera* camera, f32* x, f32* y);
void Kit_CameraSetProjection(KitCamera* camera, int projection);
int Kit_CameraGetProjection(const KitCamera* camera);
// Device depth = shift + scale / camera z (perspective; the far plane gives
// 0, the near plane the depth format's largest value).
f32 Kit_CameraGetZScale(const KitCamera* camera);
f32 Kit_CameraGetZShift(const KitCamera* camera);
// The camera between its begin and end update, or null.
KitCamera* Kit_CameraGetCurrent();

// ---------------------------------------------------------------------------
// Pipelines: a list of nodes whose bodies run per atomic.
// ---------------------------------------------------------------------------

struct KitPipelineNode;
struct KitNodeParams {
  KitAtomic* atomic;
  KitCamera* camera;
};
using KitNodeBodyFn = int (*)(KitPipelineNode* node, const KitNodeParams* params);
using KitNodeInitFn = int (*)(KitPipelineNode* node);

KitPipeline* Kit_PipelineCreate();  // unlocked, no nodes
void Kit_PipelineDestroy(KitPipeline* pipeline);
// Nodes are added while locked. -> 1, 0 when out of order.
int Kit_PipelineLock(KitPipeline* pipeline);
// -> the node, null when not locked. privateSize bytes of node data, zeroed.
KitPipelineNode* Kit_PipelineAddNode(KitPipeline* pipeline, const char* name, KitNodeBodyFn body, KitNodeInitFn init,
                                     u32 privateSize);
int Kit_PipelineUnlock(KitPipeline* pipeline);  // runs the nodes' init
void Kit_PipelineSetPluginId(KitPipeline* pipeline, u32 id, u32 data);
u32 Kit_PipelineGetPluginId(const KitPipeline* pipeline);
u32 Kit_PipelineGetPluginData(const KitPipeline* pipeline);
int Kit_PipelineCountNodes(const KitPipeline* pipeline);
void* Kit_PipelineNodeGetPrivate(KitPipelineNode* node);
const char* Kit_PipelineNodeGetName(const KitPipelineNode* node);
// The default atomic pipeline: sphere cull, near-plane and guard-band
// clipping, lighting, textured triangles.
KitPipeline* Kit_PipelineGetDefault();
// The default pipeline's work for one atomic (a node may call it).
int Kit_AtomicDrawDefault(KitAtomic* atomic, KitCamera* camera);

void Kit_AtomicSetPipeline(KitAtomic* atomic, KitPipeline* pipeline);  // null: default
KitPipeline* Kit_AtomicGetPipeline(const KitAtomic* atomic);
// Runs the atomic's pipeline with the current camera. -> 1, 0 no camera.
int Kit_AtomicRender(KitAtomic* atomic);
// Every atomic of the clump with the render flag, in list order.
void Kit_ClumpRender(KitClump* clump);
struct KitDrawStats {
  u64 clumpRenders;
  u64 atomicsDrawn;
  u64 atomicsCulled;
  u64 trianglesSent;
  u64 trianglesClipped;
};
const KitDrawStats* Kit_GetDrawStats();

// The pipeline-delivery registry: descriptions by id (room set by the
// plugin's attach parameter, 8 when attached with 0).
int Kit_PipelineDeliveryRegister(u32 id, const void* description);
const void* Kit_PipelineDeliveryFind(u32 id);
int Kit_PipelineDeliveryCount();

// ---------------------------------------------------------------------------
// Immediate mode
// ---------------------------------------------------------------------------

enum KitPrimType {
  KIT_PRIM_LINE_LIST = 1,
  KIT_PRIM_POLYLINE = 2,
  KIT_PRIM_TRI_LIST = 3,
  KIT_PRIM_TRI_STRIP = 4,
  KIT_PRIM_TRI_FAN = 5,
  KIT_PRIM_POINT_LIST = 6,
};
struct KitIm3DVertex {
  KitV3 pos;
  u8 rgba[4];
  f32 u, v;
};
inline constexpr u32 KIT_IM3D_TEXTURED = 0x20;  // use the texture-raster render state
// Transforms count vertices by ltm (null: identity) for the next renders.
// -> 1, 0 without a current camera or with no vertices.
int Kit_Im3DTransform(const KitIm3DVertex* vertices, i32 count, const KitMatrix* ltm, u32 flags);
int Kit_Im3DRenderPrimitive(int primType);
int Kit_Im3DRenderIndexedPrimitive(int primType, const u16* indices, i32 count);
void Kit_Im3DEnd();
// Screen vertices in pixels of the camera raster, depth from rhw (1 / z).
struct KitIm2DVertex {
  f32 x, y, z, rhw;
  u8 rgba[4];
  f32 u, v;
};
// Triangle lists, strips and fans, and line lists (each pair of vertices a
// line on the device's line primitive, its end pixel not drawn).
int Kit_Im2DRenderPrimitive(int primType, const KitIm2DVertex* vertices, i32 count);

// ---------------------------------------------------------------------------
// Particle tanks: an atomic drawing camera-facing quads.
// ---------------------------------------------------------------------------

inline constexpr u32 KIT_PTANK_POSITION = 0x01;   // KitV3
inline constexpr u32 KIT_PTANK_COLOR = 0x02;      // u8 rgba[4]
inline constexpr u32 KIT_PTANK_SIZE = 0x04;       // f32 width, height
inline constexpr u32 KIT_PTANK_ROTATION = 0x08;   // f32 degrees
inline constexpr u32 KIT_PTANK_UV2 = 0x10;        // f32 u0, v0, u1, v1
// Null for a count outside 1..65536 or channels without position.
KitAtomic* Kit_PTankCreate(i32 maxParticles, u32 channels);
void Kit_PTankDestroy(KitAtomic* tank);
// Pointer and stride of a channel's data. -> 1, 0 when not in the tank.
int Kit_PTankLockChannel(KitAtomic* tank, u32 channel, void** data, i32* stride);
void Kit_PTankUnlock(KitAtomic* tank);
void Kit_PTankSetActiveCount(KitAtomic* tank, i32 count);
i32 Kit_PTankGetActiveCount(const KitAtomic* tank);
i32 Kit_PTankGetMaxCount(const KitAtomic* tank);
// Values for channels the tank does not have.
void Kit_PTankSetConstants(KitAtomic* tank, const u8 rgba[4], f32 width, f32 height);
void Kit_PTankSetTexture(KitAtomic* tank, KitTexture* texture);  // adds a reference
int Kit_PTankIsTank(const KitAtomic* atomic);

// ---------------------------------------------------------------------------
// Raw packets and the queue
// ---------------------------------------------------------------------------

// Room for qwc quadwords of GIF packets in the kit's packet; the caller
// writes them at the pointer before its next kit call. -> null when qwc is
// 0 or above 65536.
u64* Kit_PacketOpenRoom(u32 qwc);
// Sends what is pending to the device; wait returns when it is done.
void Kit_DmaFlush();
void Kit_DmaWait();

// ---------------------------------------------------------------------------
// Free lists: fixed-size entries in blocks.
// ---------------------------------------------------------------------------

struct KitFreeList;
KitFreeList* Kit_FreeListCreate(u32 entrySize, u32 entriesPerBlock, u32 alignment);
void Kit_FreeListDestroy(KitFreeList* list);
void* Kit_FreeListAlloc(KitFreeList* list);
void Kit_FreeListFree(KitFreeList* list, void* entry);
u32 Kit_FreeListCountUsed(const KitFreeList* list);
