// The player body's mesh source (docs/formats/meshsrc.md) from the body
// skeleton (data/anim/skeleton.csv) and the part layout
// (data/look/bodyparts.csv): one material per part number 0-204 (its ID's
// low byte the part), tubes and cards weighted to the skeleton's bones at
// their bind places. The skin's bones are the body map's: two unbound
// entries, then the skeleton's reduced-walk bones past the root in order.
#pragma once

#include <string>
#include <vector>

inline constexpr int BODYBUILD_PARTS = 205;

// Detail level 0 (near), 5 (middle) or 7 (far): fewer sides further out.
// The source carries the skeleton's bones as node frames below the root
// and a key-frame hierarchy of that many nodes on the root. A table may
// name another skeleton bank ("skeleton,bat"), its skin's bones
// ("skin,B0,B1,...", negative: unbound) and that it is not the complete
// player body ("complete,0": only the parts it gives, a material per part
// and texture). headName picks the table's "head,NAME,..." scales.
bool BodyBuild_MeshSource(const std::string& skeletonCsv, const std::string& partsCsv, int level, std::string* out,
                          std::string* error, const std::string& headName = std::string());

// Skin bone -> skeleton bone (-1 and -2 for the two unbound entries).
std::vector<int> BodyBuild_SkinBones(const std::string& skeletonCsv);
