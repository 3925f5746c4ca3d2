// Stand-in for the textures' material setter until materials and textures
// in the push buffer exist: the material's colour and the textures-disabled
// flag go out as a material command when they change; no texture is set.
#include "platform/kit/kit_objects.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"

void PushBuf_SetMaterial(CPushBuffer* buffer, KitMaterial* material, int) {
  if (!buffer || !material) return;
  const u8* c = Kit_MaterialGetColor(material);
  u32 colour = static_cast<u32>(c[0]) | static_cast<u32>(c[1]) << 8 | static_cast<u32>(c[2]) << 16 |
               static_cast<u32>(c[3]) << 24;
  u32 flags = buffer->texturesDisabled ? PUSHBUF_MAT_UNTEXTURED : 0;
  if (colour != 0xFFFFFFFF) flags |= PUSHBUF_MAT_COLOURED;
  if (flags == buffer->materialFlags && colour == buffer->materialColour) return;
  PushBuf_CmdMaterial(buffer, static_cast<u16>(flags), colour, 0);
  buffer->materialFlags = flags;
  buffer->materialColour = colour;
}
