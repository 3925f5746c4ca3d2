// texbuild: textures of the sample disc from recipes (docs/formats/texrecipe.md).
//
//   texbuild txd RECIPE OUT
//       A texture dictionary of every texture of the recipe.
//   texbuild nat RECIPE OUT [NAME [SOURCE]]
//       The first texture (or the one named SOURCE) as one native texture,
//       renamed NAME when given.
//   texbuild files RECIPE OUTDIR
//       Every texture as an image file of the image path: NAME.kvq for
//       compressed textures, NAME.dds for the others.
//   texbuild seeds RECIPE OUTDIR
//       Fuzz seeds of every texture: OUTDIR/kvq/NAME (compressed
//       payloads), OUTDIR/dds/NAME.dds (image files) and OUTDIR/texplugin/NAME
//       (the texture plugin's chunk).
//   texbuild uniforms COLOURS UNIFORMS GLYPHS OUTDIR [CLUBS SPECIAL PICTURES]
//       The uniform dictionaries OUTDIR/{code}{variant letter}.txd of
//       every team row and allowed variant, from the club colours, the
//       uniform rows and the glyph cells; with CLUBS and SPECIAL (the team
//       rows after the clubs), also the recipe file PICTURES of the team
//       select's cap and uniform pictures of every team.
//   texbuild icons CLUBS COLOURS BASE OUT
//       A recipe file OUT: the recipes of BASE, then those of the 43 team
//       icons drawn from the club list and the club colours.
//
// Outputs are written to a temporary name and renamed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "texbuild/texbuild.h"

namespace fs = std::filesystem;

namespace {

bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const std::vector<u8>& bytes) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

int Usage() {
  std::fprintf(stderr,
               "usage: texbuild txd RECIPE OUT\n"
               "       texbuild nat RECIPE OUT [NAME [SOURCE]]\n"
               "       texbuild files RECIPE OUTDIR\n"
               "       texbuild seeds RECIPE OUTDIR\n"
               "       texbuild uniforms COLOURS UNIFORMS GLYPHS OUTDIR [CLUBS SPECIAL PICTURES]\n"
               "       texbuild icons CLUBS COLOURS BASE OUT\n");
  return 2;
}

int Uniforms(int argc, char** argv) {
  std::string colours, uniforms, glyphs, error;
  for (auto [path, text] : {std::pair{argv[2], &colours}, std::pair{argv[3], &uniforms}, std::pair{argv[4], &glyphs}})
    if (!ReadText(path, text)) {
      std::fprintf(stderr, "texbuild: cannot read %s\n", path);
      return 1;
    }
  std::vector<UniformDictionary> sets;
  if (!TexBuild_UniformRecipes(colours, uniforms, glyphs, &sets, &error)) {
    std::fprintf(stderr, "texbuild: uniforms: %s\n", error.c_str());
    return 1;
  }
  fs::create_directories(argv[5]);
  for (const UniformDictionary& set : sets) {
    const std::string path = std::string(argv[5]) + "/" + set.file;
    std::vector<TexRecipe> recipes;
    std::vector<u8> bytes;
    if (!TexBuild_ParseRecipes(set.recipes, ".", &recipes, &error) || !TexBuild_Dictionary(recipes, &bytes, &error) ||
        !WriteFile(path, bytes)) {
      std::fprintf(stderr, "texbuild: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
  }
  if (argc == 9) {
    std::string clubs, special, pictures;
    for (auto [path, text] : {std::pair{argv[6], &clubs}, std::pair{argv[7], &special}})
      if (!ReadText(path, text)) {
        std::fprintf(stderr, "texbuild: cannot read %s\n", path);
        return 1;
      }
    if (!TexBuild_TeamPictureRecipes(clubs + "\n" + special, colours, uniforms, &pictures, &error)) {
      std::fprintf(stderr, "texbuild: pictures: %s\n", error.c_str());
      return 1;
    }
    const std::string text = "# The team select's cap and uniform pictures, drawn by texbuild.\n" + pictures;
    if (!WriteFile(argv[8], std::vector<u8>(text.begin(), text.end()))) {
      std::fprintf(stderr, "texbuild: cannot write %s\n", argv[8]);
      return 1;
    }
  }
  return 0;
}

int Icons(char** argv) {
  std::string clubs, colours, base, icons, error;
  for (auto [path, text] : {std::pair{argv[2], &clubs}, std::pair{argv[3], &colours}, std::pair{argv[4], &base}})
    if (!ReadText(path, text)) {
      std::fprintf(stderr, "texbuild: cannot read %s\n", path);
      return 1;
    }
  if (!TexBuild_IconRecipes(clubs, colours, &icons, &error)) {
    std::fprintf(stderr, "texbuild: icons: %s\n", error.c_str());
    return 1;
  }
  const std::string text = base + "# The team icons, drawn by texbuild from the club list and colours.\n" + icons;
  if (!WriteFile(argv[5], std::vector<u8>(text.begin(), text.end()))) {
    std::fprintf(stderr, "texbuild: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 6 || argc == 9) && std::string(argv[1]) == "uniforms") return Uniforms(argc, argv);
  if (argc == 6 && std::string(argv[1]) == "icons") return Icons(argv);
  if (argc < 4) return Usage();
  const std::string op = argv[1], recipePath = argv[2], outPath = argv[3];
  std::string text, error;
  if (!ReadText(recipePath, &text)) {
    std::fprintf(stderr, "texbuild: cannot read %s\n", recipePath.c_str());
    return 1;
  }
  std::vector<TexRecipe> recipes;
  if (!TexBuild_ParseRecipes(text, fs::path(recipePath).parent_path().string(), &recipes, &error)) {
    std::fprintf(stderr, "texbuild: %s: %s\n", recipePath.c_str(), error.c_str());
    return 1;
  }
  std::vector<u8> bytes;
  if (op == "txd" && argc == 4) {
    if (!TexBuild_Dictionary(recipes, &bytes, &error) || !WriteFile(outPath, bytes)) {
      std::fprintf(stderr, "texbuild: %s: %s\n", outPath.c_str(), error.c_str());
      return 1;
    }
    return 0;
  }
  if (op == "nat" && argc == 6) {
    const std::string source = argv[5];
    std::vector<TexRecipe> chosen;
    for (const TexRecipe& r : recipes)
      if (r.name == source) chosen.push_back(r);
    if (chosen.empty()) {
      std::fprintf(stderr, "texbuild: %s has no texture %s\n", recipePath.c_str(), source.c_str());
      return 1;
    }
    recipes = chosen;
    argc = 5;
  }
  if (op == "nat" && (argc == 4 || argc == 5)) {
    if (!TexBuild_NativeTexture(recipes, argc == 5 ? argv[4] : "", &bytes, &error) || !WriteFile(outPath, bytes)) {
      std::fprintf(stderr, "texbuild: %s: %s\n", outPath.c_str(), error.c_str());
      return 1;
    }
    return 0;
  }
  if (op == "files" && argc == 4) {
    fs::create_directories(outPath);
    for (const TexRecipe& r : recipes) {
      const std::string path = outPath + "/" + r.name + (r.format == TEXBUILD_KVQ ? ".kvq" : ".dds");
      if (!TexBuild_ImageFile(r, &bytes, &error) || !WriteFile(path, bytes)) {
        std::fprintf(stderr, "texbuild: %s: %s\n", path.c_str(), error.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (op == "seeds" && argc == 4) {
    for (const char* sub : {"kvq", "dds", "texplugin"}) fs::create_directories(outPath + "/" + sub);
    for (const TexRecipe& r : recipes) {
      std::vector<u8> file, payload, chunk;
      bool ok = TexBuild_ImageFile(r, &file, &error);
      if (ok && r.format == TEXBUILD_KVQ) payload.assign(file.begin() + 128, file.end());
      ok = ok && TexBuild_PluginChunk(r, &chunk, &error);
      if (!ok || !WriteFile(outPath + "/dds/" + r.name + ".dds", file) ||
          (!payload.empty() && !WriteFile(outPath + "/kvq/" + r.name, payload)) ||
          !WriteFile(outPath + "/texplugin/" + r.name, chunk)) {
        std::fprintf(stderr, "texbuild: seeds of %s: %s\n", r.name.c_str(), error.c_str());
        return 1;
      }
    }
    return 0;
  }
  return Usage();
}
