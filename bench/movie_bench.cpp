// Entering a screen resource on one core: the checking pass and the name
// binding of a generated 1 MB resource with 2,000 names (budget 2 ms an
// entry). Loading the sample ATTRACT movie to its first frame (check, bind,
// the root's first frame; budget 5 ms), and one update step's frame and
// walk of a generated movie of 150 clips and 300 places, nothing drawn
// (budget 100 us), and the menu input step on a grid of 60 buttons with a
// press of down each step, the nearest-button search included (budget
// 20 us). Submitting and playing a menu-like frame's draw lists (40
// shapes and 20 texts' worth of quads, about 1,100 vertices) on the device,
// with the output cache reused and without; the menu-like frame as the
// program runs it, 40 shapes and 20 edit texts of 2 fonts placed, walked
// and played on the device (budget 2 ms with reuse, goal 0.5 ms; the figure
// without reuse reported). Re-tessellating the 40 shapes
// of a menu-like movie (budget 1 ms) and laying out 2,000 bytes of
// positioned text (budget 50 us). The resource is compiled once by our
// movie compiler: a root of
// 1,984 frames, each placing an instance of its own name (with the 16 glue
// names, 2,000), and 16 frames carrying a 62,000-byte tag each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/mem.h"
#include "frontend/dialog.h"
#include "frontend/dmv_host.h"
#include "frontend/shell_chain.h"
#include "frontend/drawlist.h"
#include "frontend/flash_shapes.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/text.h"
#include "frontend/shell.h"
#include "input/pad.h"
#include "moviebuild/moviebuild.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "resource/resource.h"

namespace {

// Compiles a movie source with our compiler; a refusal is printed, since a
// bench over a half-built movie would time the wrong thing.
MovieBuildOutput Compile(const char* name, const std::string& source) {
  MovieBuildOutput out;
  std::string error;
  if (!MovieBuild_CompileText(name, source, MovieBuild_HostReader(), &out, &error))
    std::fprintf(stderr, "%s\n", error.c_str());
  return out;
}

const std::vector<u8>& Resource() {
  static const std::vector<u8> data = [] {
    std::string s = "movie ATTRACT\nclip Box\n  frame\nend\nroot\n";
    const std::string filler(2 * 62000, 'e');
    for (int i = 0; i < 1984; ++i) {
      s += "  frame\n    place 1 Box name=Instance_";
      s += std::to_string(i);
      s += "\n";
      if (i % 124 == 0) {
        s += "    tag 2 ";
        s += filler;
        s += "\n";
      }
    }
    s += "end\n";
    return Compile("bench.movie.txt", s).data;
  }();
  return data;
}

void BM_EnterMovie(benchmark::State& state) {
  const std::vector<u8>& data = Resource();
  auto screen = std::make_unique<FlashScreen>();
  for (auto _ : state) {
    Flash_EnterMovie(screen.get(), "ATTRACT", data.data(), static_cast<u32>(data.size()), "bench.bin");
    benchmark::DoNotOptimize(screen->nameCount);
  }
  state.counters["names"] = screen->nameCount;
  state.counters["bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_EnterMovie)->Unit(benchmark::kMicrosecond);

FlashLoadMovieReply sReply;
void* Host(const ScreenMessage& m) { return m.kind == SYM_loadMovie ? &sReply : nullptr; }

std::vector<u8> ReadAll(const std::string& path) {
  std::vector<u8> out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    u8 buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
  }
  return out;
}

void BM_LoadAttractToFirstFrame(benchmark::State& state) {
  static const std::vector<u8> data =
      MovieBuild_MovieData(ReadAll(std::string(VARDLE_BINARY_DIR) + "/disc/stage/DMVBIN/ATTRACT.BIN"));
  if (data.empty()) {
    state.SkipWithError("no sample ATTRACT movie");
    return;
  }
  for (auto _ : state) {
    sReply = FlashLoadMovieReply{nullptr, data.data(), static_cast<u32>(data.size()), nullptr};
    Screen_RequestLoad("ATTRACT", Host, nullptr);
    Screen_Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(Screen_GetCurrent());
  }
  Screen_Shutdown();
}
BENCHMARK(BM_LoadAttractToFirstFrame)->Unit(benchmark::kMicrosecond);

// 50 clips of 3 frames in the root, each holding a bitmap and 2 clips of 2
// frames that show a bitmap each: 150 clips and 300 places, every clip
// playing and looping.
const std::vector<u8>& Busy() {
  static const std::vector<u8> data = [] {
    std::string s =
        "movie ATTRACT\ntexture bmp0_b 4 4 8888\n  fill 1 2 3 255\nbitmap B bmp0_b\n"
        "clip Leaf\n  frame\n    place 1 B\n  frame\n    move 1 at=1,1\nend\n"
        "clip Mid\n  frame\n    place 1 Leaf\n    place 2 Leaf at=5,5\n    place 3 B\n  frame\n  frame\n    script goto 1 play\nend\n"
        "root\n  frame\n";
    for (int i = 0; i < 50; ++i) s += "    place " + std::to_string(i + 1) + " Mid\n";
    s += "  frame\n  frame\nend\n";
    return Compile("busy.movie.txt", s).data;
  }();
  return data;
}

void BM_FrameAndWalk(benchmark::State& state) {
  const std::vector<u8>& data = Busy();
  sReply = FlashLoadMovieReply{nullptr, data.data(), static_cast<u32>(data.size()), nullptr};
  Screen_RequestLoad("ATTRACT", Host, nullptr);
  Screen_Update(1.0f / 60.0f);
  for (auto _ : state) Screen_Update(1.0f / 60.0f);
  state.counters["sprites"] = Flash_SpritesInUse();
  state.counters["places"] = Flash_PlacesInUse();
  Screen_Shutdown();
}
BENCHMARK(BM_FrameAndWalk)->Unit(benchmark::kMicrosecond);

// A menu-like frame: 40 shapes of two quads and 20 texts of ten glyph quads.
void BM_SubmitAndPlay(benchmark::State& state) {
  const bool reuse = state.range(0) != 0;
  Gs_Reset();
  KitRaster* raster = Kit_RasterCreate(640, 448, 0, KIT_RASTER_CAMERA);
  KitRaster* zraster = Kit_RasterCreate(640, 448, 0, KIT_RASTER_ZBUFFER);
  KitCamera* camera = Kit_CameraCreate();
  KitFrame* frame = Kit_FrameCreate();
  Kit_CameraSetFrame(camera, frame);
  Kit_CameraSetRaster(camera, raster);
  Kit_CameraSetZRaster(camera, zraster);
  DrawPools_Init();
  static FlashDrawList lists[60];
  for (int i = 0; i < 60; ++i) {
    DrawList_Clear(&lists[i]);
    Poly_Begin();
    Poly_SetColor(Draw_PackColor(40 * (i % 6), 200, 90, 200));
    const int quads = i < 40 ? 2 : 10;
    for (int q = 0; q < quads; ++q)
      Poly_AddRect(static_cast<f32>(20 + (i % 8) * 70 + q * 6), static_cast<f32>(30 + (i / 8) * 55), 5, 12, &lists[i]);
    DrawList_SetReuse(&lists[i], reuse);
  }
  FlashMatrix m;
  Flash_MatrixIdentity(&m);
  const f32 mul[4] = {1, 1, 1, 1}, add[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    DrawRecord_Clear();
    for (FlashDrawList& l : lists) DrawList_Submit(&l, m, mul, add);
    Kit_CameraBeginUpdate(camera);
    DrawPass_Begin();
    DrawRecord_Play();
    DrawPass_End();
    Kit_CameraEndUpdate(camera);
  }
  state.counters["vertices"] = DrawRecord_LastStats().sent;
  state.counters["transformed"] = DrawRecord_LastStats().transformed;
  DrawRecord_Clear();
  Kit_CameraDestroy(camera);
  Kit_FrameDestroy(frame);
  Kit_RasterDestroy(zraster);
  Kit_RasterDestroy(raster);
}
BENCHMARK(BM_SubmitAndPlay)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
// One menu of 5 x 12 buttons.
const std::vector<u8>& Grid() {
  static const std::vector<u8> data = [] {
    std::string s = "movie ATTRACT\nshape Box 0 0 80 20\nbutton Cell\n  record up,over,down,hit Box 1\nend\n"
                    "root\n  menu Grid_Menu\n";
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 5; ++c)
        s += "    place " + std::to_string(1 + r * 5 + c) + " Cell name=Cell_" + std::to_string(r) + "_" +
             std::to_string(c) + " at=" + std::to_string(60 + 100 * c) + "," + std::to_string(40 + 35 * r) + "\n";
    s += "  end\nend\n";
    return Compile("grid.movie.txt", s).data;
  }();
  return data;
}

// A menu-like movie: 40 shapes (gradient panels with outlines, rounded
// buttons, circles) and the two fonts of 20 edit texts. Placed: its root
// shows the shapes in a grid of 8 columns and the texts under them.
std::string MenuSource(bool placed) {
  std::string s = "movie ATTRACT\ninclude " + std::string(VARDLE_SOURCE_DIR) +
                  "/data/movies/fonts.txt\nfont Arial15\nfont AGBoldCn13\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    // Circles and rounded panels unstroked, rectangles with outlines of
    // width 6 and 2.
    static const char* const kKinds[4] = {"  use 1 0\n  circle 20 20 18\n", "  use 1 1\n  rect 0 0 180 40\n",
                                          "  use 1 0\n  roundrect 0 0 180 40 8\n", "  use 1 2\n  rect 0 0 180 40\n"};
    // Placed, the outlines are all of width 2: the capsules of width 6
    // would need more index entries than the pool holds for a whole frame.
    const char* kind = placed && i % 4 == 1 ? "  use 1 2\n  rect 0 0 180 40\n" : kKinds[i % 4];
    s += "shape S" + n + "\n  fill linear 20 40 90 255 60 110 200 255 0 0 0 40\n  stroke 6 250 250 250\n" +
         "  stroke 2 250 250 250\n" + kind + "end\n";
  }
  for (int i = 0; i < 20; ++i)
    s += "text T" + std::to_string(i) + " 0 0 180 30 " + (i % 2 ? "Arial15" : "AGBoldCn13") +
         " text=\"Menu item " + std::to_string(i) + "\" align=center\n";
  s += "root\n  frame\n";
  if (placed) {
    for (int i = 0; i < 40; ++i)
      s += "    place " + std::to_string(i + 1) + " S" + std::to_string(i) + " at=" + std::to_string(10 + (i % 8) * 78) +
           "," + std::to_string(20 + (i / 8) * 50) + "\n";
    for (int i = 0; i < 20; ++i)
      s += "    place " + std::to_string(41 + i) + " T" + std::to_string(i) + " at=" +
           std::to_string(10 + (i % 4) * 156) + "," + std::to_string(280 + (i / 4) * 34) + "\n";
  }
  s += "end\n";
  return s;
}

MovieBuildOutput CompileMenu(bool placed) { return Compile("menu.movie.txt", MenuSource(placed)); }

const std::vector<u8>& Menu() {
  static const std::vector<u8> data = CompileMenu(false).data;
  return data;
}

void BM_MenuInputStep(benchmark::State& state) {
  const std::vector<u8>& data = Grid();
  sReply = FlashLoadMovieReply{nullptr, data.data(), static_cast<u32>(data.size()), nullptr};
  Screen_RequestLoad("ATTRACT", Host, nullptr);
  for (int i = 0; i < 4; ++i) Screen_Update(1.0f / 60.0f);
  PadSlot* pad = Pad_GetSlot(0);
  *pad = PadSlot{};
  pad->flags = PAD_FLAG_CONNECTED;
  Screen_ProcessMenuInput(nullptr);
  u32 down = 0;
  for (auto _ : state) {
    down ^= 1u;  // pressed one step, let go the next
    pad->current.held[PAD_BUTTON_DOWN] = down;
    pad->current.pressed[PAD_BUTTON_DOWN] = down;
    Screen_ProcessMenuInput(nullptr);
  }
  state.counters["buttons"] = Flash_SpritesInUse() - 1;
  *pad = PadSlot{};
  Screen_Shutdown();
}
BENCHMARK(BM_MenuInputStep)->Unit(benchmark::kMicrosecond);

void BM_TessellateMenuShapes(benchmark::State& state) {
  const std::vector<u8>& data = Menu();
  auto screen = std::make_unique<FlashScreen>();
  Flash_EnterMovie(screen.get(), "ATTRACT", data.data(), static_cast<u32>(data.size()), "menu.bin");
  Screen_SetCurrent(screen.get());
  Flash_ResetShapes();
  CFlashShape* shapes[40] = {};
  for (auto _ : state) {
    for (i32 i = 0; i < 40; ++i) shapes[i] = Flash_CreateShape(nullptr, Screen_GetCharacter(screen.get(), i + 1));
    benchmark::DoNotOptimize(shapes);
    state.counters["vertices"] = DrawPools_VerticesInUse();
    for (CFlashShape* sh : shapes) Flash_ReleaseShape(sh);
  }
  Flash_ResetShapes();
  Screen_SetCurrent(nullptr);
}
BENCHMARK(BM_TessellateMenuShapes)->Unit(benchmark::kMicrosecond);

void BM_LayoutPositionedText(benchmark::State& state) {
  const std::vector<u8>& data = Menu();
  auto screen = std::make_unique<FlashScreen>();
  Flash_EnterMovie(screen.get(), "ATTRACT", data.data(), static_cast<u32>(data.size()), "menu.bin");
  Screen_SetCurrent(screen.get());
  Flash_ResetShapes();
  // Table rows: pen steps, colour codes and short cells, 2,000 bytes.
  std::string text;
  for (int row = 0; text.size() < 1960; ++row) {
    for (int cell = 0; cell < 6; ++cell)
      text += "\x01\x08\x0C\x80\x0D\x40\x0E\x20\x03\x05" + std::to_string(100 + row + cell) +
              "\x01\x06\x04\xC0";
    text += "\n";
  }
  text.resize(2000);
  FlashDrawList list;
  DrawList_Clear(&list);
  for (auto _ : state) {
    Text_Reset();
    Screen_SelectFont(SYM_Arial15);
    Text_SetBox(0, 0, 640, 480);
    Text_SetDrawList(&list);
    Text_Layout(nullptr, text.c_str());
    benchmark::DoNotOptimize(list.first);
    state.counters["vertices"] = DrawPools_VerticesInUse();
    DrawList_Free(&list);
  }
  Text_SetDrawList(nullptr);
  Flash_ResetShapes();
  Screen_SetCurrent(nullptr);
}
BENCHMARK(BM_LayoutPositionedText)->Unit(benchmark::kMicrosecond);

// The menu-like frame as the program runs it: the screen's frame and draw
// walk over the placed menu movie (entered through the host layer, its
// glyph pages from the movie's dictionary), then the movie pass played on
// the device. Reuse off: the record's reuse marks are cleared before the
// play, so every list is transformed again. The picture is not cleared
// between frames (the clear is the shell's, not the movie pass's).
// The sample front end's keyboard page (60 key buttons, the text panel) is
// timed the same way: its movie compiled from the sample's source, the page
// gone to after the load and its fade run out.
const MovieBuildOutput& SampleAttract() {
  static const MovieBuildOutput movie = [] {
    MovieBuildOutput out;
    std::string error;
    if (!MovieBuild_Compile(std::string(VARDLE_SOURCE_DIR) + "/data/movies/attract.movie.txt", MovieBuild_HostReader(),
                            &out, &error))
      std::fprintf(stderr, "%s\n", error.c_str());
    return out;
  }();
  return movie;
}

void MenuFrameWalkAndPlay(benchmark::State& state, const MovieBuildOutput& movie, u16 menu) {
  const bool reuse = state.range(0) != 0;
  static std::vector<u8> arena(1 << 20);
  static MemPool pool;
  MemPool* previous = Mem_GetCurrentPool();
  Mem_InitPool(&pool, "MenuBench", arena.data(), static_cast<u32>(arena.size()), 16, 0);
  Mem_SetCurrentPool(&pool);
  KitStream s;
  Kit_StreamInitMemory(&s, movie.txd.data(), static_cast<u32>(movie.txd.size()));
  u32 length = 0;
  KitTexDictionary* dict =
      Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr) ? Kit_TexDictStreamRead(&s, length) : nullptr;
  ResourceMovieSlot* slot = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_ATTRACT);
  const ResourceMovieSlot saved = *slot;
  slot->data = const_cast<u8*>(movie.data.data());
  slot->size = static_cast<u32>(movie.data.size());
  slot->texDict = dict;
  static constexpr ScreenSet kSet = {"ATTRACT", nullptr, RESOURCE_MOVIE_ATTRACT, 0};
  Gs_Reset();
  KitRaster* raster = Kit_RasterCreate(640, 448, 0, KIT_RASTER_CAMERA);
  KitRaster* zraster = Kit_RasterCreate(640, 448, 0, KIT_RASTER_ZBUFFER);
  KitCamera* camera = Kit_CameraCreate();
  KitFrame* frame = Kit_FrameCreate();
  Kit_CameraSetFrame(camera, frame);
  Kit_CameraSetRaster(camera, raster);
  Kit_CameraSetZRaster(camera, zraster);
  Screen_Shutdown();
  Screen_RequestLoad(kSet.name, DMV_HostHandler, &kSet);
  for (int i = 0; i < 3; ++i) Screen_Update(1.0f / 60.0f);
  if (menu) {
    Screen_GotoMenu(nullptr, menu);
    for (int i = 0; i < 30; ++i) Screen_Update(1.0f / 60.0f);
    if (Screen_GetCurrentMenu() != menu) state.SkipWithError("the menu was not reached");
  }
  if (!Screen_GetCurrent() || !dict) state.SkipWithError("the menu movie did not load");
  const GsStats before = *Gs_GetStats();
  for (auto _ : state) {
    Screen_Update(1.0f / 60.0f);
    if (!reuse)
      for (i32 i = 0; i < DrawRecord_Count(); ++i) const_cast<DrawSubmission*>(DrawRecord_Entry(i))->reuse = 0;
    Kit_CameraBeginUpdate(camera);
    Screen_Render(0);
    Kit_CameraEndUpdate(camera);
  }
  const double frames = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["primitives"] = static_cast<double>(Gs_GetStats()->primitives - before.primitives) / frames;
  state.counters["pixels"] = static_cast<double>(Gs_GetStats()->pixelsTested - before.pixelsTested) / frames;
  state.counters["shapes"] = Flash_ShapesInUse();
  state.counters["lists"] = DrawRecord_Count();
  state.counters["poolVertices"] = DrawPools_VerticesInUse();
  state.counters["poolPairs"] = DrawPools_PairsInUse();
  state.counters["poolHandles"] = DrawPools_HandlesInUse();
  state.counters["vertices"] = DrawRecord_LastStats().sent;
  state.counters["transformed"] = DrawRecord_LastStats().transformed;
  Screen_Shutdown();
  *slot = saved;
  if (dict) Kit_TexDictDestroy(dict);
  Kit_CameraDestroy(camera);
  Kit_FrameDestroy(frame);
  Kit_RasterDestroy(zraster);
  Kit_RasterDestroy(raster);
  Mem_SetCurrentPool(previous);
}

void BM_MenuFrameWalkAndPlay(benchmark::State& state) {
  static const MovieBuildOutput movie = CompileMenu(true);
  MenuFrameWalkAndPlay(state, movie, 0);
}
BENCHMARK(BM_MenuFrameWalkAndPlay)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_KeyboardFrameWalkAndPlay(benchmark::State& state) {
  MenuFrameWalkAndPlay(state, SampleAttract(), SYM_TypeWriter_Menu);
}
BENCHMARK(BM_KeyboardFrameWalkAndPlay)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A dialog box of 4 pages of 3 lines each over the sample ATTRACT movie
// (its font measures the text): one layout pass (budget 50 us). And one
// startOfFrame through the front end's dispatcher, the host layer and all
// 20 chain entries with no box open (budget 10 us).
struct DialogBench {
  std::vector<u8> movie, file;
  DialogFile dialogs{};
  bool ok = false;
  DialogBench() {
    movie = MovieBuild_MovieData(ReadAll(std::string(VARDLE_BINARY_DIR) + "/disc/stage/DMVBIN/ATTRACT.BIN"));
    std::string error;
    const std::string source =
        "dialog KillGame_Dialog dialog_choice\n"
        "  H \"Quit this game and go back to the main menu?\"\n"
        "  I \"The first page of the help text\\nwith a second line of words\\nand a third\"\n"
        "  I \"The second page of the help text\\nwith a second line of words\\nand a third\"\n"
        "  I \"The third page of the help text\\nwith a second line of words\\nand a third\"\n"
        "  I \"The fourth page of the help text\\nwith a second line of words\\nand a third\"\n"
        "  L \"Move\"\n  R \"Move\"\n  Z \"Yes\"\n  Z \"No\"\nend\n";
    if (movie.empty() || !MovieBuild_Dialogs("bench.dlg.txt", source, &file, &error)) return;
    ok = DialogFile_Bind(&dialogs, file.data(), static_cast<u32>(file.size()), DIALOG_NAME_ENTRIES - 1) == nullptr;
  }
  void Load() {
    sReply = FlashLoadMovieReply{nullptr, movie.data(), static_cast<u32>(movie.size()), nullptr};
    Screen_RequestLoad("ATTRACT", Host, nullptr);
    Screen_Update(1.0f / 60.0f);
  }
};

void BM_DialogLayoutPass(benchmark::State& state) {
  static DialogBench bench;
  if (!bench.ok) {
    state.SkipWithError("no sample ATTRACT movie or dialog");
    return;
  }
  bench.Load();
  Dialog_InstallFiles(&bench.dialogs, nullptr);
  DialogBox* box = Dialog_GetBox();
  *box = DialogBox{};
  box->record = DialogFile_Record(&bench.dialogs, 0);
  Dialog_ClearLayout();
  i32 page = 0;
  for (auto _ : state) {
    box->page = page++ & 3;
    Dialog_LayoutPass();
    benchmark::DoNotOptimize(Dialog_GetLayout()->outLength);
  }
  state.counters["lines"] = Dialog_GetLayout()->lineCount;
  *box = DialogBox{};
  Dialog_InstallFiles(nullptr, nullptr);
  Screen_Shutdown();
}
BENCHMARK(BM_DialogLayoutPass)->Unit(benchmark::kMicrosecond);

void BM_DispatcherStartOfFrame(benchmark::State& state) {
  static DialogBench bench;
  if (!bench.ok) {
    state.SkipWithError("no sample ATTRACT movie or dialog");
    return;
  }
  bench.Load();
  const ScreenMessage m{SYM_startOfFrame, 0, Screen_GetCurrentMenu(), 0, 1.0f / 60.0f, 0, nullptr};
  for (auto _ : state) benchmark::DoNotOptimize(Shell_MenuEventDispatcher(m));
  Screen_Shutdown();
}
BENCHMARK(BM_DispatcherStartOfFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
