// The renderer's pipeline descriptions, registered with the kit's
// pipeline-delivery registry at start-up. Their content is the renderer's
// own: each names its id; the push-buffer pipelines do the drawing.
#include "platform/kit/kit_draw.h"
#include "render/render.h"

namespace {

struct PipelineDescription {
  u32 id;
};

const PipelineDescription kDescriptions[] = {{0x1001}, {0x1002}, {0x1003}, {4}, {5}, {6}, {7}};

}  // namespace

int Render_RegisterPipelineDescriptions() {
  for (const PipelineDescription& d : kDescriptions)
    if (!Kit_PipelineDeliveryRegister(d.id, &d)) return 0;
  return 1;
}
