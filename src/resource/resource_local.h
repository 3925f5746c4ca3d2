// What only the resource manager's own files use.
#pragma once

// The player-look hook of the animation layer.
#include "anim/anim.h"
#include "resource/resource.h"

// Heap reports of the resource manager ("resource(line): ...").
void Resource_Report(int line);
// Copies src into dst[size], cut to size - 1 characters (null src: "").
void Resource_CopyName(char* dst, u32 size, const char* src);
// Case-insensitive equality of two texts (null equals nothing).
int Resource_NoCaseEqual(const char* a, const char* b);
// The disc path a set opened the archive under; the loader finds it by it.
inline constexpr const char* RESOURCE_DIR_PORTRAITS = "portrait.dir";
inline constexpr const char* RESOURCE_DIR_HEADS = "heads.dir";
// Releases the named-model entry (clump, texture with its references
// forced to 1, names) whatever its use count.
void Resource_ClearNamedModel(ResourceManager* resources, int index);
// Names a free entry for a head and queues its model. -> 0 when the
// table has no entry with an empty file name.
int Resource_QueueNamedHead(ResourceManager* resources, const char* headName, int pinned);
