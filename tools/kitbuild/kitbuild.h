// Builders of the scene layer's files from readable text sources: models
// (".dff"), texture dictionaries (".txd") and single native textures
// (".nat"), animations (".anm") and collision worlds (".bsp"). The source languages are described in docs/formats/.
// Everything works in memory, so tests build their fixtures with the same
// code the sample disc is built with.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Each returns false with "line N: what" in *error when the source is wrong.
bool KitBuild_Model(const std::string& source, std::vector<u8>* out, std::string* error);
bool KitBuild_TexDict(const std::string& source, std::vector<u8>* out, std::string* error);
// The first texture of a dictionary source, as one native texture chunk.
bool KitBuild_NativeTexture(const std::string& source, std::vector<u8>* out, std::string* error);
// The same with the texture renamed (the name of a head's texture is the
// head's name); an empty name keeps the source's.
bool KitBuild_NativeTextureNamed(const std::string& source, const std::string& name, std::vector<u8>* out,
                                 std::string* error);
bool KitBuild_Animation(const std::string& source, std::vector<u8>* out, std::string* error);
bool KitBuild_World(const std::string& source, std::vector<u8>* out, std::string* error);
// A ballpark animated-texture file (".crd", ".anm"; docs/formats/animtex.md).
bool KitBuild_AnimTex(const std::string& source, std::vector<u8>* out, std::string* error);
// The model compiler (docs/formats/meshsrc.md): a model whose geometry
// carries the skin chunk, the push buffer's mesh blob and material IDs.
bool KitBuild_MeshModel(const std::string& source, std::vector<u8>* out, std::string* error);

// Parses "0x..." or decimal hex bytes text ("0A 0B ..." without spaces too).
bool KitBuild_ParseHex(const std::string& text, std::vector<u8>* out);
