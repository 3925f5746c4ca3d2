// Stand-in for the texture subsystem's recomposition of compressed
// textures by precomputed GS chains: the patched chain is played on the
// device as GIF packets, nothing more is known of it yet.
#include "platform/kit/gs.h"
#include "render/pushbuf_interp_local.h"

void PushBuf_PlayGsChain(const u64* chain, u32 qwords) {
  Gs_ResetGifPath();
  Gs_PlayGif(chain, qwords);
}
